// The key tools with the real engine library: the textbook key, the engine's failures, and
// primes checked by an independent primality test.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "engine/engine_binding.h"
#include "support/independent_prime_check.h"
#include "support/system_encoding.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/textbook_key.h"
#include "support/window_fixture.h"

namespace {

QByteArray numberIn(const QString& path) {
  return readFile(path).trimmed();
}

}  // namespace

class KeyToolsRealEngineTest : public WindowFixture {
  Q_OBJECT

 private slots:
  // Each test in a folder of its own, with an engine and a window of its own.
  void init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    engine = std::make_unique<EngineBinding>(QStringLiteral("encryptdecrypt"),
                                             QStringLiteral(REAL_ENGINE_DIR));
    openWindow(*engine, driveCOnly(), Showing::notShown);
  }

  void cleanup() {
    closeWindow();
    engine.reset();
  }

  void textbookKeyGivesNAndD();
  void engineFailuresGiveTheFailureBoxes();
  void namesOutsideAsciiReachTheEngineUnchanged();
  void generatedPrimeHasExactlyTheBitsAsked_data();
  void generatedPrimeHasExactlyTheBitsAsked();

 private:
  QString file(const QString& name) const { return folder->filePath(name); }

  // File > "Calculate n" with the files of the folder that its prompts ask for, in order.
  void calculateN(const QString& pq, const QString& n) {
    dialogs_->answer(driveC(file(pq)));
    dialogs_->answer(driveC(file(n)));
    ui().mnufilecalculaten->trigger();
  }

  // File > "Find d from e" likewise.
  void findD(const QString& e, const QString& pq, const QString& d) {
    dialogs_->answer(driveC(file(e)));
    dialogs_->answer(driveC(file(pq)));
    dialogs_->answer(driveC(file(d)));
    ui().mnufilefinddfrome->trigger();
  }

  std::unique_ptr<QTemporaryDir> folder;
  std::unique_ptr<EngineBinding> engine;
};

void KeyToolsRealEngineTest::textbookKeyGivesNAndD() {
  writeFile(file("pq.txt"), textbook::pqFile);
  writeFile(file("e.txt"), textbook::eFile);

  calculateN("pq.txt", "n.txt");
  findD("e.txt", "pq.txt", "d.txt");

  QCOMPARE(shownMessages(*dialogs_),
           (QStringList{"n successfully calculated and stored | n calculated | information",
                        "d successfully calculated and stored | d calculation complete | "
                        "information"}));
  QCOMPARE(numberIn(file("n.txt")), QByteArray("3233"));
  QCOMPARE(numberIn(file("d.txt")), QByteArray("2753"));
}

void KeyToolsRealEngineTest::engineFailuresGiveTheFailureBoxes() {
  // 21 shares the factor 3 with phi = (61-1)(53-1), so no d exists.
  writeFile(file("pq.txt"), textbook::pqFile);
  writeFile(file("e.txt"), "21\n");

  calculateN("missing-pq.txt", "n.txt");
  findD("e.txt", "pq.txt", "d.txt");
  dialogs_->answer(QStringLiteral("64"));
  dialogs_->answer(driveC(file("no-such-folder/prime.txt")));
  ui().mnufilegenerateprime->trigger();

  QCOMPARE(shownMessages(*dialogs_),
           (QStringList{"Wrong file path | n not calculated | information",
                        "Wrong choice of p/q/e or wrong filepath | Calculate d from e | "
                        "exclamation",
                        "Wrong output file path | Prime not generated | information"}));
  QVERIFY(!QFile::exists(file("n.txt")));
  QVERIFY(!QFile::exists(file("d.txt")));
}

// Through the program and the engine together: names that the system's encoding holds ("é", "ü",
// "£" and "€" are in Windows-1252, and UTF-8 holds every character) name the same files at both
// ends; a name it lacks names none and is refused as a wrong path.
void KeyToolsRealEngineTest::namesOutsideAsciiReachTheEngineUnchanged() {
  const QString accented = QStringLiteral("cl\u00e9s \u00fc\u00a3\u20ac");
  if (QString::fromLocal8Bit(accented.toLocal8Bit()) != accented) {
    QSKIP("the system's 8-bit encoding lacks one of these characters");
  }
  QVERIFY(QDir(folder->path()).mkdir(accented));
  const QString pq = accented + QStringLiteral("/p,q \u00e9.txt");
  const QString e = accented + QStringLiteral("/e \u00fc.txt");
  const QString n = accented + QStringLiteral("/n \u00a3.txt");
  const QString d = accented + QStringLiteral("/d \u20ac.txt");
  writeFile(file(pq), textbook::pqFile);
  writeFile(file(e), textbook::eFile);

  calculateN(pq, n);
  findD(e, pq, d);
  calculateN(pq, accented + u'/' + lackingInTheSystemEncoding() + QStringLiteral(".txt"));

  QCOMPARE(shownMessages(*dialogs_),
           (QStringList{"n successfully calculated and stored | n calculated | information",
                        "d successfully calculated and stored | d calculation complete | "
                        "information",
                        "Wrong file path | n not calculated | information"}));
  QCOMPARE(numberIn(file(n)), QByteArray("3233"));
  QCOMPARE(numberIn(file(d)), QByteArray("2753"));
  // Nothing was written under another name.
  QCOMPARE(QDir(file(accented)).entryList(QDir::Files | QDir::Hidden, QDir::Name),
           (QStringList{"d \u20ac.txt", "e \u00fc.txt", "n \u00a3.txt", "p,q \u00e9.txt"}));
}

void KeyToolsRealEngineTest::generatedPrimeHasExactlyTheBitsAsked_data() {
  QTest::addColumn<int>("bits");
  for (int bits : {2, 64, 512}) QTest::addRow("%d bits", bits) << bits;
}

void KeyToolsRealEngineTest::generatedPrimeHasExactlyTheBitsAsked() {
  QFETCH(int, bits);
  const QString primeFile = file(QStringLiteral("prime%1.txt").arg(bits));

  dialogs_->answer(QString::number(bits));
  dialogs_->answer(driveC(primeFile));
  ui().mnufilegenerateprime->trigger();

  QCOMPARE(shownMessages(*dialogs_),
           QStringList{"Prime number successfully generated and stored | Prime generated | "
                       "information"});
  const QByteArray prime = numberIn(primeFile);
  const IndependentCheck check = checkWithLibcrypto(prime);
  QVERIFY2(check.prime, prime.constData());
  QCOMPARE(check.bits, bits);
}

QTEST_MAIN(KeyToolsRealEngineTest)
#include "test_keytools_real_engine.moc"
