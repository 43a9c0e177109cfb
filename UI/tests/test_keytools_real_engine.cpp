// The key tools with the real engine library: the textbook key, the engine's failures, and
// primes checked by an independent primality test.

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "engine/engine_binding.h"
#include "support/independent_prime_check.h"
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
