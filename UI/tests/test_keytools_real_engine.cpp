// The key tools with the real engine library: the textbook key, the engine's failures, and
// primes checked by an independent primality test.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "dialogs/dialogs.h"
#include "engine/engine_binding.h"
#include "mainwindow/frmRSA.h"
#include "support/scripted_dialogs.h"

namespace {

drives::DriveTable rootDriveOnly() {
  return drives::DriveTable({drives::Drive{'c', "/", drives::DriveState::ready, ""}});
}

// The path as a user types it: "c:\tmp\x\pq.txt" for /tmp/x/pq.txt.
QString typedPath(const QString& nativePath) {
  return QStringLiteral("c:") + QDir::cleanPath(nativePath).replace(u'/', u'\\');
}

void writeFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(content), content.size());
}

QByteArray numberIn(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("(no file)");
  return file.readAll().trimmed();
}

QStringList messagesShown(const ScriptedDialogs& dialogs) {
  QStringList shown;
  for (const ShownMessage& message : dialogs.messages()) shown << describe(message);
  return shown;
}

// Asks openssl whether `decimal` is prime; its answer gives the number in hexadecimal, from
// which the exact number of bits follows.
struct IndependentCheck {
  bool prime = false;
  int bits = 0;
};

IndependentCheck checkWithOpenssl(const QByteArray& decimal) {
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"), {QStringLiteral("prime"), QString::fromLatin1(decimal)});
  if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return {};
  const QString answer = QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
  static const QRegularExpression form(QStringLiteral("^([0-9A-F]+) \\(([0-9]+)\\) is prime$"));
  const QRegularExpressionMatch match = form.match(answer);
  if (!match.hasMatch() || match.captured(2).toLatin1() != decimal) return {};
  const QString hex = match.captured(1);
  const int leading = hex.left(1).toInt(nullptr, 16);
  int leadingBits = 0;
  for (int rest = leading; rest > 0; rest >>= 1) ++leadingBits;
  return {true, 4 * static_cast<int>(hex.size() - 1) + leadingBits};
}

}  // namespace

class KeyToolsRealEngineTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test in a folder of its own.
  void init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
  }

  void textbookKeyGivesNAndD();
  void engineFailuresGiveTheFailureBoxes();
  void generatedPrimeHasExactlyTheBitsAsked_data();
  void generatedPrimeHasExactlyTheBitsAsked();

 private:
  QString file(const QString& name) const { return folder->filePath(name); }

  std::unique_ptr<QTemporaryDir> folder;
};

void KeyToolsRealEngineTest::textbookKeyGivesNAndD() {
  writeFile(file("pq.txt"), "61\n53\n");
  writeFile(file("e.txt"), "17\n");
  ScriptedDialogs dialogs;
  EngineBinding engine(QStringLiteral("encryptdecrypt"), QStringLiteral(REAL_ENGINE_DIR));
  frmRSA window(dialogs, engine, rootDriveOnly());

  dialogs.answer(typedPath(file("pq.txt")));
  dialogs.answer(typedPath(file("n.txt")));
  window.mnufilecalculaten->trigger();
  dialogs.answer(typedPath(file("e.txt")));
  dialogs.answer(typedPath(file("pq.txt")));
  dialogs.answer(typedPath(file("d.txt")));
  window.mnufilefinddfrome->trigger();

  QCOMPARE(messagesShown(dialogs),
           (QStringList{"n successfully calculated and stored | n calculated | information",
                        "d successfully calculated and stored | d calculation complete | "
                        "information"}));
  QCOMPARE(numberIn(file("n.txt")), QByteArray("3233"));
  QCOMPARE(numberIn(file("d.txt")), QByteArray("2753"));
}

void KeyToolsRealEngineTest::engineFailuresGiveTheFailureBoxes() {
  // 21 shares the factor 3 with phi = (61-1)(53-1), so no d exists.
  writeFile(file("pq.txt"), "61\n53\n");
  writeFile(file("e.txt"), "21\n");
  ScriptedDialogs dialogs;
  EngineBinding engine(QStringLiteral("encryptdecrypt"), QStringLiteral(REAL_ENGINE_DIR));
  frmRSA window(dialogs, engine, rootDriveOnly());

  dialogs.answer(typedPath(file("missing-pq.txt")));
  dialogs.answer(typedPath(file("n.txt")));
  window.mnufilecalculaten->trigger();
  dialogs.answer(typedPath(file("e.txt")));
  dialogs.answer(typedPath(file("pq.txt")));
  dialogs.answer(typedPath(file("d.txt")));
  window.mnufilefinddfrome->trigger();
  dialogs.answer(QStringLiteral("64"));
  dialogs.answer(typedPath(file("no-such-folder/prime.txt")));
  window.mnufilegenerateprime->trigger();

  QCOMPARE(messagesShown(dialogs),
           (QStringList{"Wrong file path | n not calculated | information",
                        "Wrong choice of p/q/e or wrong filepath | Calculate d from e | "
                        "exclamation",
                        "Wrong output file path | Prime not generated | information"}));
  QVERIFY(!QFile::exists(file("n.txt")));
  QVERIFY(!QFile::exists(file("d.txt")));
}

void KeyToolsRealEngineTest::generatedPrimeHasExactlyTheBitsAsked_data() {
  QTest::addColumn<int>("bits");
  for (int bits : {2, 64, 512}) QTest::addRow("%d bits", bits) << bits;
}

void KeyToolsRealEngineTest::generatedPrimeHasExactlyTheBitsAsked() {
  QFETCH(int, bits);
  ScriptedDialogs dialogs;
  EngineBinding engine(QStringLiteral("encryptdecrypt"), QStringLiteral(REAL_ENGINE_DIR));
  frmRSA window(dialogs, engine, rootDriveOnly());
  const QString primeFile = file(QStringLiteral("prime%1.txt").arg(bits));

  dialogs.answer(QString::number(bits));
  dialogs.answer(typedPath(primeFile));
  window.mnufilegenerateprime->trigger();

  QCOMPARE(messagesShown(dialogs),
           QStringList{"Prime number successfully generated and stored | Prime generated | "
                       "information"});
  const QByteArray prime = numberIn(primeFile);
  const IndependentCheck check = checkWithOpenssl(prime);
  QVERIFY2(check.prime, prime.constData());
  QCOMPARE(check.bits, bits);
}

QTEST_MAIN(KeyToolsRealEngineTest)
#include "test_keytools_real_engine.moc"
