// The engine binding: the real engine found next to the program, the arguments as the engine
// receives them, a missing library or entry point as a run-time failure that names it, the order
// of the folders it looks in, and no library ever taken from the working folder.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <functional>

#include "engine/engine_binding.h"
#include "engine/library_width.h"
#include "failures/runtime_failure.h"
#include "os/libraries/shared_libraries.h"
#include "recording_engine.h"
#include "support/system_encoding.h"

namespace {

QByteArray contentsOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeFile(const QString& path, const QByteArray& contents) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

using EngineCall = std::function<void(EngineBinding&)>;

// The description of the failure that `call` raises, or "(no failure)".
QString failureOf(EngineBinding& engine, const EngineCall& call) {
  try {
    call(engine);
  } catch (const RuntimeFailure& failure) {
    return failure.description();
  }
  return QStringLiteral("(no failure)");
}

// Restores the working folder and the library path when a test ends.
class WorkingFolderGuard {
 public:
  WorkingFolderGuard() : folder_(QDir::currentPath()), libraryPath_(qgetenv("LD_LIBRARY_PATH")) {}
  ~WorkingFolderGuard() {
    QDir::setCurrent(folder_);
    qputenv("LD_LIBRARY_PATH", libraryPath_);
  }

 private:
  QString folder_;
  QByteArray libraryPath_;
};

}  // namespace

// An engine call with one path argument given, the others plain ASCII.
using EnginePathCall = std::function<int16_t(EngineBinding&, const QString& path)>;

Q_DECLARE_METATYPE(EngineCall)
Q_DECLARE_METATYPE(EnginePathCall)

namespace {

// The bare file name of the library `name` on this system: "libNAME.so", "NAME.dll".
QString fileNameOf(const char* name) {
  return QString::fromStdString(engine::libraryFileNames(name).back());
}

// Whether the system names libraries by a soname'd file too and searches a library path.
bool hasSonamesAndLibraryPath() {
  return engine::libraryFileNames("x").size() > 1;
}

// The start of a library file of the width other than this program's, as the system's loader
// reads it: an ELF identification, or a PE file's DOS header and file header for a ".dll".
QByteArray libraryOfTheOtherWidth(const QString& fileName) {
  const bool thirtyTwo = programWidth == 64;
  if (!fileName.endsWith(QStringLiteral(".dll"))) {
    QByteArray elf(
        "\x7f"
        "ELF",
        4);
    elf += char(thirtyTwo ? 1 : 2);  // class
    elf += char(1);                  // little-endian
    elf += char(1);                  // version
    return elf + QByteArray(57, '\0');
  }
  QByteArray pe(0x200, '\0');
  pe[0] = 'M';
  pe[1] = 'Z';
  qToLittleEndian<quint32>(0x40, pe.data() + 0x3c);
  pe.replace(0x40, 4, QByteArray("PE\0\0", 4));
  qToLittleEndian<quint16>(thirtyTwo ? 0x014c : 0x8664, pe.data() + 0x44);
  return pe;
}

}  // namespace

class TestEngineBinding : public QObject {
  Q_OBJECT

 private slots:
  void realEngineIsFoundNextToTheProgram();
  void argumentsReachTheEngineAsEightBitText();
  void pathsTheEncodingLacksNeverReachTheEngine_data();
  void pathsTheEncodingLacksNeverReachTheEngine();
  void missingLibraryIsAFailureNamingIt_data();
  void missingLibraryIsAFailureNamingIt();
  void missingEntryPointIsAFailureNamingIt();
  void loaderFailureNamesTheWidthAndTheFoldersSearched();
  void resolvingAheadFindsEveryEntryPointOrFailsNamingTheMissingOne();
  void providesTellsWhetherAnEntryPointExists();
  void failureDescriptionComesFromTheEngineThatHasOne();
  void sonamedFileIsLoadedBeforeTheBareName();
  void foldersAreSearchedInOrder_data();
  void foldersAreSearchedInOrder();
  void libraryInTheWorkingFolderIsNeverLoaded_data();
  void libraryInTheWorkingFolderIsNeverLoaded();
};

void TestEngineBinding::realEngineIsFoundNextToTheProgram() {
  // The program hands the binding its own folder, where the build puts the engine.
  const QString programFolder = QCoreApplication::applicationDirPath();
  QCOMPARE(QDir(programFolder).canonicalPath(),
           QDir(QStringLiteral(REAL_ENGINE_DIR)).canonicalPath());
  EngineBinding engine(QStringLiteral("encryptdecrypt"), programFolder);
  QCOMPARE(engine.libraryFileName(), fileNameOf("encryptdecrypt"));

  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const QString pq = folder.filePath(QStringLiteral("pq.txt"));
  const QString e = folder.filePath(QStringLiteral("e.txt"));
  QVERIFY(writeFile(pq, "61\r\n53\r\n"));
  QVERIFY(writeFile(e, "17\r\n"));
  const QString n = folder.filePath(QStringLiteral("n.txt"));
  const QString d = folder.filePath(QStringLiteral("d.txt"));
  QCOMPARE(engine.calcn(pq, n), int16_t{0});
  QCOMPARE(contentsOf(n).trimmed(), QByteArray("3233"));
  QCOMPARE(engine.calcdfrome(pq, e, d), int16_t{0});
  QCOMPARE(contentsOf(d).trimmed(), QByteArray("2753"));

  const QString cipher = folder.filePath(QStringLiteral("cipher.txt"));
  QVERIFY(writeFile(cipher, ""));
  QCOMPARE(engine.encryptmsg(65, e, n, cipher), int16_t{0});
  const QByteArray token = contentsOf(cipher).split('+').first();
  QCOMPARE(engine.decryptmsg(token, d, n), int16_t{65});
  // A failure the engine reports is an answer, not a run-time failure.
  QCOMPARE(engine.calcn(folder.filePath(QStringLiteral("missing.txt")), n), int16_t{1});
}

void TestEngineBinding::argumentsReachTheEngineAsEightBitText() {
  recording_reset();
  recording_answer_next("decryptmsg", 42);
  EngineBinding engine(QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR));
  const QString accented = QStringLiteral("c:/tmp/cl\u00e9 \u00fc.txt");
  QCOMPARE(engine.encryptmsg(255, accented, QStringLiteral("c:/n.txt"), QStringLiteral("c:/out")),
           int16_t{0});
  QCOMPARE(engine.putenter(QStringLiteral("c:/out")), int16_t{0});
  QCOMPARE(engine.decryptmsg(QByteArray("1234"), QStringLiteral("d"), QStringLiteral("n")),
           int16_t{42});
  QCOMPARE(engine.calcn(QStringLiteral("c:\\pq.txt"), QStringLiteral("c:\\n.txt")), int16_t{0});
  QCOMPARE(engine.calcdfrome(QStringLiteral("pq"), QStringLiteral("e"), QStringLiteral("d")),
           int16_t{0});
  QCOMPARE(engine.findprime(32767, QStringLiteral("p")), int16_t{0});
  const QStringList expected{
      QStringLiteral("encryptmsg(255|c:/tmp/cl\u00e9 \u00fc.txt|c:/n.txt|c:/out)"),
      QStringLiteral("putenter(c:/out)"),
      QStringLiteral("decryptmsg(1234|d|n)"),
      QStringLiteral("calcn(c:\\pq.txt|c:\\n.txt)"),
      QStringLiteral("calcdfrome(pq|e|d)"),
      QStringLiteral("findprime(32767|p)"),
  };
  // Read back as the system's encoding: on Windows the ANSI code page, whose "\u00e9" is one byte.
  QStringList calls;
  for (int i = 0; i < recording_call_count(); ++i) {
    calls << QString::fromLocal8Bit(recording_call(i));
  }
  QCOMPARE(calls, expected);
}

void TestEngineBinding::pathsTheEncodingLacksNeverReachTheEngine_data() {
  QTest::addColumn<EnginePathCall>("call");
  QTest::addColumn<int>("failure");
  const QString a = QStringLiteral("c:/a.txt");
  const int failed = ENCRYPTDECRYPT_FAILED;
  QTest::newRow("encryptmsg, e file") << EnginePathCall([=](EngineBinding& e, const QString& p) {
    return e.encryptmsg(65, p, a, a);
  }) << failed;
  QTest::newRow("encryptmsg, n file") << EnginePathCall([=](EngineBinding& e, const QString& p) {
    return e.encryptmsg(65, a, p, a);
  }) << failed;
  QTest::newRow("encryptmsg, cipher file")
      << EnginePathCall(
             [=](EngineBinding& e, const QString& p) { return e.encryptmsg(65, a, a, p); })
      << failed;
  QTest::newRow("putenter") << EnginePathCall([](EngineBinding& e, const QString& p) {
    return e.putenter(p);
  }) << failed;
  QTest::newRow("decryptmsg, d file") << EnginePathCall([=](EngineBinding& e, const QString& p) {
    return e.decryptmsg("65", p, a);
  }) << ENCRYPTDECRYPT_KEY_UNREADABLE;
  QTest::newRow("decryptmsg, n file") << EnginePathCall([=](EngineBinding& e, const QString& p) {
    return e.decryptmsg("65", a, p);
  }) << ENCRYPTDECRYPT_KEY_UNREADABLE;
  QTest::newRow("calcn, p,q file")
      << EnginePathCall([=](EngineBinding& e, const QString& p) { return e.calcn(p, a); })
      << failed;
  QTest::newRow("calcn, n file") << EnginePathCall([=](EngineBinding& e, const QString& p) {
    return e.calcn(a, p);
  }) << failed;
  QTest::newRow("calcdfrome, p,q file")
      << EnginePathCall([=](EngineBinding& e, const QString& p) { return e.calcdfrome(p, a, a); })
      << failed;
  QTest::newRow("calcdfrome, e file")
      << EnginePathCall([=](EngineBinding& e, const QString& p) { return e.calcdfrome(a, p, a); })
      << failed;
  QTest::newRow("calcdfrome, d file")
      << EnginePathCall([=](EngineBinding& e, const QString& p) { return e.calcdfrome(a, a, p); })
      << failed;
  QTest::newRow("findprime") << EnginePathCall([](EngineBinding& e, const QString& p) {
    return e.findprime(16, p);
  }) << failed;
  QTest::newRow("findprimeprogress") << EnginePathCall([](EngineBinding& e, const QString& p) {
    return e.findprimeprogress(16, p, [](uint64_t, uint64_t) { return true; });
  }) << failed;
}

// Such a path would reach the engine as another name: the binding answers the entry point's
// failure, as for a wrong path, and calls nothing; the same path in characters the encoding holds
// is handed over.
void TestEngineBinding::pathsTheEncodingLacksNeverReachTheEngine() {
  QFETCH(EnginePathCall, call);
  QFETCH(int, failure);
  recording_reset();
  EngineBinding engine(QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR));
  const QString lacking =
      QStringLiteral("c:/cl\u00e9s/") + lackingInTheSystemEncoding() + QStringLiteral(".txt");
  QCOMPARE(int{call(engine, lacking)}, failure);
  QCOMPARE(recording_call_count(), 0);
  // Why, naming the path as given.
  QVERIFY2(
      engine.failureDescription().contains(lacking) &&
          engine.failureDescription().contains(QStringLiteral("cannot be handed to the engine")),
      qPrintable(engine.failureDescription()));
  const QString held = QStringLiteral("c:/cl\u00e9s/b.txt");
  QVERIFY(int{call(engine, held)} != failure);
  QCOMPARE(recording_call_count(), 1);
  QCOMPARE(engine.failureDescription(), QString());
  QVERIFY2(QString::fromLocal8Bit(recording_call(0)).contains(held), recording_call(0));
}

void TestEngineBinding::missingLibraryIsAFailureNamingIt_data() {
  QTest::addColumn<EngineCall>("call");
  const QString path = QStringLiteral("x");
  QTest::newRow("encryptmsg") << EngineCall(
      [=](EngineBinding& e) { e.encryptmsg(1, path, path, path); });
  QTest::newRow("putenter") << EngineCall([=](EngineBinding& e) { e.putenter(path); });
  QTest::newRow("decryptmsg") << EngineCall(
      [=](EngineBinding& e) { e.decryptmsg("1", path, path); });
  QTest::newRow("calcn") << EngineCall([=](EngineBinding& e) { e.calcn(path, path); });
  QTest::newRow("calcdfrome") << EngineCall(
      [=](EngineBinding& e) { e.calcdfrome(path, path, path); });
  QTest::newRow("findprime") << EngineCall([=](EngineBinding& e) { e.findprime(8, path); });
}

void TestEngineBinding::missingLibraryIsAFailureNamingIt() {
  QFETCH(EngineCall, call);
  QTemporaryDir programFolder;
  QVERIFY(programFolder.isValid());
  // Nothing is loaded until the first call.
  EngineBinding engine(QStringLiteral("nosuchengine"), programFolder.path());
  const QString description = failureOf(engine, call);
  QVERIFY2(description.contains(fileNameOf("nosuchengine")), qPrintable(description));
  // A second call tries again and fails the same way.
  QCOMPARE(failureOf(engine, call), description);
}

// A library of the other width is named for what it is, under the folder it lies in and with the
// system's own message whole; a library found nowhere names every folder searched, each with the
// system's separators.
void TestEngineBinding::loaderFailureNamesTheWidthAndTheFoldersSearched() {
  WorkingFolderGuard guard;
  qputenv("LD_LIBRARY_PATH", QByteArray());
  QTemporaryDir programFolder, libraryFolder;
  QVERIFY(programFolder.isValid() && libraryFolder.isValid());
  const QString file = programFolder.filePath(
      QString::fromStdString(engine::libraryFileNames("otherwidth").front()));
  QVERIFY(writeFile(file, libraryOfTheOtherWidth(file)));
  EngineBinding otherWidth(QStringLiteral("otherwidth"), programFolder.path(),
                           libraryFolder.path());
  const EngineCall calcn = [](EngineBinding& e) {
    e.calcn(QStringLiteral("pq"), QStringLiteral("n"));
  };
  const QString wrongWidth = failureOf(otherWidth, calcn);
  const QString loadedFrom =
      QStringLiteral("The engine library %1 could not be loaded from %2: ")
          .arg(fileNameOf("otherwidth"), QDir::toNativeSeparators(programFolder.path()));
  const QString widthNote =
      QStringLiteral(". It is a %1-bit engine; this %2-bit program needs the %2-bit one.")
          .arg(programWidth == 64 ? 32 : 64)
          .arg(programWidth);
  QVERIFY2(wrongWidth.startsWith(loadedFrom) && wrongWidth.endsWith(widthNote),
           qPrintable(wrongWidth));
  // The system's own words lie between, with nothing left to fill in.
  const QString systemWords = wrongWidth.sliced(
      loadedFrom.size(), wrongWidth.size() - loadedFrom.size() - widthNote.size());
  QVERIFY2(systemWords.size() >= 10, qPrintable(wrongWidth));
  QVERIFY2(!systemWords.contains(QRegularExpression(QStringLiteral("%[0-9]"))),
           qPrintable(wrongWidth));

  EngineBinding nowhere(QStringLiteral("nosuchengine"), programFolder.path(), libraryFolder.path());
  QStringList searched{QDir::toNativeSeparators(programFolder.path())};
  if (hasSonamesAndLibraryPath()) searched << QDir::toNativeSeparators(libraryFolder.path());
  QCOMPARE(failureOf(nowhere, calcn),
           QStringLiteral("The engine library %1 could not be loaded: it was not found in %2")
               .arg(fileNameOf("nosuchengine"), searched.join(QStringLiteral(", "))));
}

void TestEngineBinding::missingEntryPointIsAFailureNamingIt() {
  EngineBinding engine(QStringLiteral("partialengine"), QStringLiteral(PARTIAL_ENGINE_DIR));
  QCOMPARE(engine.calcn(QStringLiteral("pq"), QStringLiteral("n")), int16_t{7});
  const QString description =
      failureOf(engine, [](EngineBinding& e) { e.findprime(16, QStringLiteral("p")); });
  QVERIFY2(description.contains(QStringLiteral("findprime")) &&
               description.contains(fileNameOf("partialengine")),
           qPrintable(description));
  // The entry points that exist still answer.
  QCOMPARE(engine.putenter(QStringLiteral("c")), int16_t{7});
  QCOMPARE(engine.calcn(QStringLiteral("pq"), QStringLiteral("n")), int16_t{7});
}

void TestEngineBinding::resolvingAheadFindsEveryEntryPointOrFailsNamingTheMissingOne() {
  EngineBinding engine(QStringLiteral("partialengine"), QStringLiteral(PARTIAL_ENGINE_DIR));
  QCOMPARE(failureOf(engine,
                     [](EngineBinding& e) {
                       e.resolve({"calcn", "putenter"});
                     }),
           QStringLiteral("(no failure)"));
  const QString description = failureOf(engine, [](EngineBinding& e) {
    e.resolve({"calcn", "findprime"});
  });
  QVERIFY2(description.contains(QStringLiteral("\"findprime\"")) &&
               description.contains(fileNameOf("partialengine")),
           qPrintable(description));
  QCOMPARE(engine.calcn(QStringLiteral("pq"), QStringLiteral("n")), int16_t{7});

  QTemporaryDir emptyFolder;
  QVERIFY(emptyFolder.isValid());
  EngineBinding missing(QStringLiteral("nosuchengine"), emptyFolder.path());
  QVERIFY(failureOf(missing, [](EngineBinding& e) {
            e.resolve({"calcn"});
          }).contains(fileNameOf("nosuchengine")));
}

void TestEngineBinding::providesTellsWhetherAnEntryPointExists() {
  EngineBinding partial(QStringLiteral("partialengine"), QStringLiteral(PARTIAL_ENGINE_DIR));
  QVERIFY(partial.provides("calcn"));
  QVERIFY(!partial.provides("findprime"));
  QVERIFY(!partial.provides("findprimeprogress"));

  recording_reset();
  EngineBinding recording(QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR));
  QVERIFY(recording.provides("findprimeprogress"));
  // Resolved by the question: the call itself goes straight to the engine.
  QCOMPARE(recording.findprimeprogress(64, QStringLiteral("p"), nullptr), int16_t{0});
  QCOMPARE(recording_call_count(), 1);

  QTemporaryDir emptyFolder;
  QVERIFY(emptyFolder.isValid());
  EngineBinding missing(QStringLiteral("nosuchengine"), emptyFolder.path());
  QVERIFY(failureOf(missing, [](EngineBinding& e) {
            e.provides("calcn");
          }).contains(fileNameOf("nosuchengine")));
}

void TestEngineBinding::failureDescriptionComesFromTheEngineThatHasOne() {
  EngineBinding engine(QStringLiteral("encryptdecrypt"), QStringLiteral(REAL_ENGINE_DIR));
  QVERIFY(engine.engineversion() >= 256);
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  QCOMPARE(engine.findprime(1, folder.filePath(QStringLiteral("p.txt"))), int16_t{1});
  const QString description = engine.lastfailure();
  QVERIFY2(description.contains(QStringLiteral("2 bits")), qPrintable(description));
  QVERIFY(!description.contains(QLatin1Char('\0')));
  const QString pq = folder.filePath(QStringLiteral("pq.txt"));
  QVERIFY(writeFile(pq, "61\n53\n"));
  QCOMPARE(engine.calcn(pq, folder.filePath(QStringLiteral("n.txt"))), int16_t{0});
  QCOMPARE(engine.lastfailure(), QString());

  // An engine from before the two entry points: no description, no version, and no failure.
  EngineBinding older(QStringLiteral("partialengine"), QStringLiteral(PARTIAL_ENGINE_DIR));
  QCOMPARE(older.lastfailure(), QString());
  QCOMPARE(older.engineversion(), int16_t{0});
}

void TestEngineBinding::sonamedFileIsLoadedBeforeTheBareName() {
  if (!hasSonamesAndLibraryPath()) QSKIP("this system's libraries have one file name only");
  QTemporaryDir programFolder;
  QVERIFY(programFolder.isValid());
  const QString sonamed = programFolder.filePath(QStringLiteral("libinstalledengine.so.1"));
  QVERIFY(QFile::copy(QStringLiteral(RECORDING_ENGINE_DIR "/") + fileNameOf("recordingengine"),
                      sonamed));
  // An installed engine without its development link is found by its soname'd file.
  EngineBinding installed(QStringLiteral("installedengine"), programFolder.path());
  QCOMPARE(installed.findprime(16, QStringLiteral("p")), int16_t{0});

  // With a different library under the bare name beside it (one that lacks findprime), the
  // soname'd file is still the one loaded.
  const QString bare = programFolder.filePath(QStringLiteral("libinstalledengine.so"));
  QVERIFY(QFile::copy(QStringLiteral(PARTIAL_ENGINE_DIR "/") + fileNameOf("partialengine"), bare));
  EngineBinding both(QStringLiteral("installedengine"), programFolder.path());
  QCOMPARE(both.findprime(16, QStringLiteral("p")), int16_t{0});
  QVERIFY(QFile::remove(sonamed));
  EngineBinding bareOnly(QStringLiteral("installedengine"), programFolder.path());
  QCOMPARE(bareOnly.calcn(QStringLiteral("pq"), QStringLiteral("n")), int16_t{7});
}

void TestEngineBinding::foldersAreSearchedInOrder_data() {
  // Which engine lies in each folder: the recording engine, the partial one (without findprime),
  // or none; the first folder that holds one is the one loaded.
  QTest::addColumn<QString>("inProgramFolder");
  QTest::addColumn<QString>("inLibraryPath");
  QTest::addColumn<QString>("inLibraryFolder");
  QTest::addColumn<bool>("hasFindprime");
  const QString recording = QStringLiteral("recording"), partial = QStringLiteral("partial"), none;
  QTest::newRow("program folder first") << recording << partial << partial << true;
  QTest::newRow("program folder before the others") << partial << recording << recording << false;
  QTest::newRow("library path next") << none << recording << partial << true;
  QTest::newRow("library path before the library folder") << none << partial << recording << false;
  QTest::newRow("library folder last") << none << none << recording << true;
}

void TestEngineBinding::foldersAreSearchedInOrder() {
  if (!hasSonamesAndLibraryPath()) QSKIP("this system searches only the program's folder");
  QFETCH(QString, inProgramFolder);
  QFETCH(QString, inLibraryPath);
  QFETCH(QString, inLibraryFolder);
  QFETCH(bool, hasFindprime);
  WorkingFolderGuard guard;
  QTemporaryDir programFolder, libraryPathFolder, libraryFolder;
  QVERIFY(programFolder.isValid() && libraryPathFolder.isValid() && libraryFolder.isValid());
  const auto place = [](const QString& engine, const QTemporaryDir& folder) {
    if (engine.isEmpty()) return true;
    const QString source =
        engine == QLatin1String("recording")
            ? QStringLiteral(RECORDING_ENGINE_DIR "/") + fileNameOf("recordingengine")
            : QStringLiteral(PARTIAL_ENGINE_DIR "/") + fileNameOf("partialengine");
    return QFile::copy(source, folder.filePath(QStringLiteral("liborderedengine.so.1")));
  };
  QVERIFY(place(inProgramFolder, programFolder));
  QVERIFY(place(inLibraryPath, libraryPathFolder));
  QVERIFY(place(inLibraryFolder, libraryFolder));
  // Relative and empty entries around the absolute one are passed over.
  qputenv("LD_LIBRARY_PATH", "lib::" + QFile::encodeName(libraryPathFolder.path()) + ":.");

  EngineBinding engine(QStringLiteral("orderedengine"), programFolder.path(), libraryFolder.path());
  QCOMPARE(engine.provides("findprime"), hasFindprime);
  QVERIFY(engine.provides("calcn"));
}

void TestEngineBinding::libraryInTheWorkingFolderIsNeverLoaded_data() {
  QTest::addColumn<QString>("programFolder");
  QTest::addColumn<QByteArray>("libraryPath");  // LD_LIBRARY_PATH while the binding looks
  QTest::addColumn<QString>("libraryFolder");
  const QString installed = EngineBinding::installedLibraryFolder();
  QTest::newRow("no program folder") << "" << QByteArray() << installed;
  QTest::newRow("program folder \".\"") << "." << QByteArray() << installed;
  QTest::newRow("relative program folder") << "sub/.." << QByteArray() << installed;
  QTest::newRow("empty entries in the library path") << "" << QByteArray(":.::") << installed;
  QTest::newRow("relative library folder") << "" << QByteArray() << "sub/..";
}

void TestEngineBinding::libraryInTheWorkingFolderIsNeverLoaded() {
  QFETCH(QString, programFolder);
  QFETCH(QByteArray, libraryPath);
  QFETCH(QString, libraryFolder);
  WorkingFolderGuard guard;
  QTemporaryDir working;
  QVERIFY(working.isValid());
  QVERIFY(QDir(working.path()).mkdir(QStringLiteral("sub")));
  // A working copy of the recording engine under a name of its own.
  const QString planted = working.filePath(fileNameOf("plantedengine"));
  QVERIFY(QFile::copy(QStringLiteral(RECORDING_ENGINE_DIR "/") + fileNameOf("recordingengine"),
                      planted));
  QVERIFY(QDir::setCurrent(working.path()));
  qputenv("LD_LIBRARY_PATH", libraryPath);

  EngineBinding engine(QStringLiteral("plantedengine"), programFolder, libraryFolder);
  const QString description =
      failureOf(engine, [](EngineBinding& e) { e.putenter(QStringLiteral("c")); });
  QVERIFY2(description.contains(fileNameOf("plantedengine")), qPrintable(description));

  // The same file is loaded when it lies in the program's folder, so the refusal above is the
  // binding's and not the file's.
  EngineBinding fromProgramFolder(QStringLiteral("plantedengine"), working.path());
  QCOMPARE(fromProgramFolder.putenter(QStringLiteral("c")), int16_t{0});
}

QTEST_MAIN(TestEngineBinding)
#include "test_engine_binding.moc"
