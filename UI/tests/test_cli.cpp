// rsa-cli as a script runs it, with the real engine and real files: its exit codes and the one
// line on standard error for each cause of failure, its files set against the window's runs on
// the same input, and the key sets it makes, checked by libcrypto.

#include <openssl/bn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "engine/engine_binding.h"
#include "filechooser/drive_table_source.h"
#include "support/independent_prime_check.h"
#include "support/test_files.h"
#include "support/textbook_key.h"
#include "wizards/decryption_run.h"
#include "wizards/encryption_run.h"

namespace {

// The exit code stays -1 if the program does not start, crashes or runs out of time, so such a run
// cannot pass for one of the codes 0, 1 and 2 that the tests expect.
struct CliRun {
  int exitCode = -1;
  QByteArray output;
  QByteArray errors;
};

// The line ends of what a console program writes in text mode: CR LF on Windows.
QByteArray withoutCarriageReturns(QByteArray text) {
  // Only the pair CR LF changes. A CR on its own stays and still shows up in a comparison.
  return text.replace("\r\n", "\n");
}

// rsa-cli with `arguments`, in the working folder `folder`, its standard streams pipes.
CliRun runCli(const QStringList& arguments, const QString& folder) {
  // The arguments go to the program as a list with no shell between, so an empty one or one with
  // "\" in it needs no quoting here. An empty `folder` leaves the program in this test's own
  // working folder; callers that pass one give the key folder as a full path.
  QProcess cli;
  cli.setWorkingDirectory(folder);
  cli.start(QStringLiteral(RSA_CLI_PROGRAM), arguments);
  CliRun run;
  // Ten minutes, since making a large key set takes a varying time. After kill() the second wait
  // lets the process end before the QProcess is destroyed.
  if (!cli.waitForFinished(600000)) {
    cli.kill();
    cli.waitForFinished();
    return run;
  }
  // exitCode() means something only after a normal exit, so a crash is turned into -1.
  run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
  // Standard output is kept byte for byte: decrypted text may arrive there, and its CR LF pairs
  // are part of what is tested.
  run.output = cli.readAllStandardOutput();
  run.errors = withoutCarriageReturns(cli.readAllStandardError());
  return run;
}

// Every byte value but CR on lines of their own, an empty line, a CR alone, and a last line
// without a line break: what the window's runs treat each in its own way.
QByteArray sampleText() {
  QByteArray text = "The quick brown fox\r\n\r\nnaïve € text\rLF alone\n inside\r\n";
  for (int code = 0; code < 256; ++code) {
    // A CR would end the line in the middle of the run. LF stays in, because roundTrip expects a
    // lone LF to come back unchanged.
    if (code != '\r') text += static_cast<char>(code);
  }
  return text + "\r\nlast line";
}

// `path`, absolute, as a user types it with a drive letter and "\" between folders: on a system
// whose paths have no drive, c: stands for the root of the file system.
QString typedWithDrive(const QString& path) {
  // "/tmp/a/pq.txt" becomes "c:\tmp\a\pq.txt"; a path that already starts with a drive only has
  // its separators turned.
  QString typed = path.startsWith(u'/') ? QStringLiteral("c:") + path : path;
  return typed.replace(u'/', u'\\');
}

using BigNumber = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

// The number that `decimal` holds, or a null pointer if the text is not a decimal number from end
// to end. BN_dec2bn returns how many characters it used, so "65537\n", trimmed, gives 5 of 5 and
// is taken, while "12x" gives 2 of 3 and is refused.
BigNumber numberOf(const QByteArray& decimal) {
  BIGNUM* parsed = nullptr;
  const QByteArray digits = decimal.trimmed();
  if (BN_dec2bn(&parsed, digits.constData()) != digits.size()) {
    // A partly read number has already been allocated and must be released here; BN_free accepts
    // null as well.
    BN_free(parsed);
    parsed = nullptr;
  }
  return {parsed, &BN_free};
}

}  // namespace

class TestCli : public QObject {
  Q_OBJECT

  QTemporaryDir folder_;
  // The engine for the window's runs, which happen inside this test process. rsa-cli is a separate
  // process and is given nothing of this object.
  EngineBinding engine_{QStringLiteral("encryptdecrypt"), QStringLiteral(REAL_ENGINE_DIR)};

  // One temporary folder serves all the tests, so each test takes names of its own below it. The
  // fixed names that roundTrip and the window helpers use are written anew on each call.
  QString path(const QString& name) const { return folder_.filePath(name); }

  // The window's encryption and decryption runs on the same files.
  QByteArray windowCipher(const QString& text, const QString& e, const QString& n) {
    const QString output = path(QStringLiteral("window-cipher.txt"));
    const EncryptionFiles files{text, e, n, output};
    if (encryptFile(engine_, machineDriveSource()->read(), files) != RunOutcome::completed) {
      // A marker instead of an empty array: a failed run here must not look equal to an empty file
      // left by rsa-cli.
      return "<failed>";
    }
    return readFile(output);
  }
  QByteArray windowText(const QString& cipher, const QString& d, const QString& n) {
    const QString output = path(QStringLiteral("window-text.txt"));
    const DecryptionFiles files{cipher, d, n, output};
    if (decryptFile(engine_, machineDriveSource()->read(), files, nullptr) !=
        RunOutcome::completed) {
      return "<failed>";
    }
    return readFile(output);
  }

  // Encrypts and decrypts the sample text with the key files of `keys`; the files are the
  // window's, and the text comes back as the window gives it back.
  void roundTrip(const QString& keys) {
    // A failed QCOMPARE returns from this helper only, not from the test that called it, so the
    // tests call it as their last step.
    const QDir key(keys);
    writeFile(path(QStringLiteral("plain.txt")), sampleText());
    const QString plain = path(QStringLiteral("plain.txt"));
    const QString cipher = path(QStringLiteral("cipher.txt"));
    const QString text = path(QStringLiteral("text.txt"));
    const QString e = key.filePath(QStringLiteral("e.txt"));
    const QString d = key.filePath(QStringLiteral("d.txt"));
    const QString n = key.filePath(QStringLiteral("n.txt"));
    const CliRun encrypted =
        runCli({QStringLiteral("encrypt"), plain, e, n, cipher}, folder_.path());
    QCOMPARE(encrypted.errors, QByteArray());
    QCOMPARE(encrypted.exitCode, 0);
    // Equal bytes can be asked for because the encryption adds nothing random: the same text and
    // key give the same tokens. The window's run writes a file of its own, so cipher.txt is still
    // rsa-cli's when it is decrypted below.
    QCOMPARE(readFile(cipher), windowCipher(plain, e, n));
    const CliRun decrypted =
        runCli({QStringLiteral("decrypt"), cipher, d, n, text}, folder_.path());
    QCOMPARE(decrypted.errors, QByteArray());
    QCOMPARE(decrypted.exitCode, 0);
    QCOMPARE(readFile(text), windowText(cipher, d, n));
    // Each line end comes back as CR LF, the lone CR included. The pairs are first reduced to CR,
    // as replacing CR directly would turn "\r\n" into "\r\n\n". So "fox\r\n" stays as it is,
    // "text\rLF" becomes "text\r\nLF", and a lone LF is not touched.
    QByteArray expected = sampleText().replace("\r\n", "\r").replace('\r', "\r\n");
    // The sample ends in "last line" with no line break, yet the decrypted file has two line ends
    // after it.
    QCOMPARE(readFile(text), expected + "\r\n\r\n");
  }

 private slots:
  // Qt Test runs this before the tests and skips them if it fails; without the folder none of
  // their paths would work.
  void initTestCase() { QVERIFY(folder_.isValid()); }

  // Qt Test pairs the two by name: the function ending in _data fills the table once, then the
  // test runs once for each row.
  void failuresExitWithTheirLine_data();
  void failuresExitWithTheirLine();
  void usageErrorsExitWithTheUsage_data();
  void usageErrorsExitWithTheUsage();
  void helpAndVersionOnStandardOutput();
  void textbookKeyRoundTripsAsTheWindowRuns();
  void keySetOf2048BitsRoundTripsAsTheWindowRuns();
  void keySetOf512BitsHoldsAKey();
  void keysRefusesAFolderHoldingAnyOfItsFiles_data();
  void keysRefusesAFolderHoldingAnyOfItsFiles();
  void decryptToStandardOutputWritesTheOutputFilesBytes();
  void keyToolsWriteWhatTheEngineWrites();
  void noProgressWithoutATerminal();
};

// File names are relative to a folder that the test makes and fills for each row, and names with
// "missing" in them are not made there. A line that ends in "\n" is the whole message; one without
// it is only the start, and the system's own reason follows.
void TestCli::failuresExitWithTheirLine_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QByteArray>("line");  // the line on standard error, up to the system's reason

  QTest::newRow("prime, no bits") << QStringList{"prime", "0", "p.txt"}
                                  << QByteArray(
                                         "rsa-cli prime: Number of bits in prime cannot be "
                                         "<= 0\n");
  QTest::newRow("prime, letters")
      << QStringList{"prime", "twelve", "p.txt"}
      << QByteArray(
             "rsa-cli prime: \"twelve\" is not a number of bits: type a whole number such "
             "as 512\n");
  QTest::newRow("prime, too many bits")
      << QStringList{"prime", "40000", "p.txt"}
      << QByteArray("rsa-cli prime: A prime can have at most 32767 bits; \"40000\" is too many\n");
  QTest::newRow("prime, one bit")
      << QStringList{"prime", "1", "p.txt"}
      << QByteArray(
             "rsa-cli prime: Wrong output file path: No prime of 1 bit exists for the prime "
             "file \"p.txt\": a prime has at least 2 bits.\n");
  QTest::newRow("prime, missing folder")
      << QStringList{"prime", "64", "missing/p.txt"}
      << QByteArray(
             "rsa-cli prime: Wrong output file path: The prime file \"missing/p.txt\" "
             "cannot be made: its folder does not exist");
  QTest::newRow("n, missing p,q file")
      << QStringList{"n", "missing.txt", "n-out.txt"}
      << QByteArray("rsa-cli n: Wrong file path: The p,q file \"missing.txt\" cannot be read: ");
  QTest::newRow("n, output in a missing folder")
      << QStringList{"n", "pq.txt", "missing/n-out.txt"}
      << QByteArray(
             "rsa-cli n: Wrong file path: The n file \"missing/n-out.txt\" cannot be "
             "written: ");
  // The e file is a well-formed key file, so the count of its numbers is what is refused.
  QTest::newRow("n, p,q file of one number")
      << QStringList{"n", "e.txt", "n-out.txt"}
      << QByteArray(
             "rsa-cli n: Wrong file path: The p,q file \"e.txt\" holds one number, but a "
             "p,q file holds two numbers.\n");
  QTest::newRow("d, p not prime")
      << QStringList{"d", "notprime-pq.txt", "e.txt", "d-out.txt"}
      << QByteArray(
             "rsa-cli d: Wrong choice of p/q/e or wrong filepath: p = 62 is not prime (p "
             "and q from the p,q file \"notprime-pq.txt\", e from the e file \"e.txt\").\n");
  // 61 is prime, so this pair passes the test that the row before fails and is refused only for
  // being equal.
  QTest::newRow("d, p equal to q")
      << QStringList{"d", "same-pq.txt", "e.txt", "d-out.txt"}
      << QByteArray(
             "rsa-cli d: Wrong choice of p/q/e or wrong filepath: p and q are both 61: RSA "
             "needs two different primes (p and q from the p,q file \"same-pq.txt\", e from "
             "the e file \"e.txt\").\n");
  QTest::newRow("d, missing e")
      << QStringList{"d", "pq.txt", "missing.txt", "d-out.txt"}
      << QByteArray(
             "rsa-cli d: Wrong choice of p/q/e or wrong filepath: The e file \"missing.txt\" "
             "cannot be read: ");
  // With p = 61 and q = 53, (p-1)(q-1) is 60 * 52 = 3120 = 4 * 780, so 4 divides it and e = 4 has
  // no inverse.
  QTest::newRow("d, e sharing a factor")
      << QStringList{"d", "pq.txt", "even-e.txt", "d-out.txt"}
      << QByteArray(
             "rsa-cli d: Wrong choice of p/q/e or wrong filepath: e = 4 shares the factor "
             "4 with (p-1)(q-1) = 3120 (p and q from the p,q file \"pq.txt\", e from the e "
             "file \"even-e.txt\").\n");
  QTest::newRow("encrypt, missing text")
      << QStringList{"encrypt", "missing.txt", "e.txt", "n.txt", "out.txt"}
      << QByteArray("rsa-cli encrypt: The file missing.txt could not be opened for reading: ");
  // The same file under another spelling: comparing the typed names would miss it. The message
  // repeats the path as typed.
  QTest::newRow("encrypt, output over the text")
      << QStringList{"encrypt", "plain.txt", "e.txt", "n.txt", "./plain.txt"}
      << QByteArray(
             "rsa-cli encrypt: The output file ./plain.txt is the file to encrypt; "
             "writing it would destroy that file. Choose another output file.\n");
  QTest::newRow("encrypt, output over n")
      << QStringList{"encrypt", "plain.txt", "e.txt", "n.txt", "n.txt"}
      << QByteArray(
             "rsa-cli encrypt: The output file n.txt is the file holding n; "
             "writing it would destroy that file. Choose another output file.\n");
  QTest::newRow("encrypt, missing e")
      << QStringList{"encrypt", "plain.txt", "missing.txt", "n.txt", "out.txt"}
      << QByteArray(
             "rsa-cli encrypt: Wrong file path: The e file \"missing.txt\" cannot be read: ");
  // The text file stands in the place of n; its first line, "text", is what the message quotes.
  QTest::newRow("encrypt, n not a number")
      << QStringList{"encrypt", "plain.txt", "e.txt", "plain.txt", "out.txt"}
      << QByteArray(
             "rsa-cli encrypt: Wrong file path: The n file \"plain.txt\" has on line 1 "
             "\"text\", which is not a number (a key file holds numbers in decimal or as "
             "\"0x\" hexadecimal, one a line).\n");
  QTest::newRow("encrypt, output in a missing folder")
      << QStringList{"encrypt", "plain.txt", "e.txt", "n.txt", "missing/out.txt"}
      << QByteArray("rsa-cli encrypt: The output file missing/out.txt could not be created: ");
  // long.txt is a single line of 32768 characters, one more than the limit, so the message names
  // the first character that does not fit.
  QTest::newRow("encrypt, overlong line")
      << QStringList{"encrypt", "long.txt", "e.txt", "n.txt", "out.txt"}
      << QByteArray(
             "rsa-cli encrypt: Overflow: line 1 of long.txt reaches character 32768, more "
             "than the 32767 that a line can hold\n");
  QTest::newRow("decrypt, missing cipher")
      << QStringList{"decrypt", "missing.txt", "d.txt", "n.txt", "out.txt"}
      << QByteArray("rsa-cli decrypt: The file missing.txt could not be opened for reading: ");
  QTest::newRow("decrypt, a line without +")
      << QStringList{"decrypt", "plain.txt", "d.txt", "n.txt", "out.txt"}
      << QByteArray(
             "rsa-cli decrypt: Line 1 of plain.txt is not a cipher line: it holds no "
             "\"+\"\n");
  // "3000+1313+ " has its last "+" at character 10, so the stray space is character 11.
  QTest::newRow("decrypt, text after the last +")
      << QStringList{"decrypt", "stray-cipher.txt", "d.txt", "n.txt", "out.txt"}
      << QByteArray(
             "rsa-cli decrypt: Line 1 of stray-cipher.txt has text after its last \"+\", "
             "from character 11\n");
  // The token equals n, the smallest value that is out of range: with n = 3233 a token may be 0 to
  // 3232.
  QTest::newRow("decrypt, token not below n")
      << QStringList{"decrypt", "big-cipher.txt", "d.txt", "n.txt", "out.txt"}
      << QByteArray(
             "rsa-cli decrypt: Token 1 of line 1 of big-cipher.txt (from character 1) is "
             "a decimal number not below n: the key does not match the cipher file, or "
             "the file is damaged: The token \"3233\" is not the decimal form of a number "
             "below n = 3233.\n");
  // 100 is below n, so this token passes the range check of the row before and fails only on what
  // it decrypts to.
  QTest::newRow("decrypt, token of another key")
      << QStringList{"decrypt", "other-key-cipher.txt", "d.txt", "n.txt", "out.txt"}
      << QByteArray(
             "rsa-cli decrypt: Token 1 of line 1 of other-key-cipher.txt (from character 1) "
             "does not decrypt to a character: the key does not match the cipher file: The "
             "token \"100\" decrypts to a number above 255, no character: the d file "
             "\"d.txt\" and the n file \"n.txt\" are not the key it was made with.\n");
  // cipher.txt exists in the row's folder, so the d file is the only one that cannot be read.
  QTest::newRow("decrypt, missing d")
      << QStringList{"decrypt", "cipher.txt", "missing.txt", "n.txt", "out.txt"}
      << QByteArray(
             "rsa-cli decrypt: Wrong file path: The d file \"missing.txt\" cannot be read: ");
  QTest::newRow("decrypt, output over d")
      << QStringList{"decrypt", "cipher.txt", "d.txt", "n.txt", "d.txt"}
      << QByteArray(
             "rsa-cli decrypt: The output file d.txt is the file holding d; "
             "writing it would destroy that file. Choose another output file.\n");
  QTest::newRow("keys, odd bits")
      << QStringList{"keys", "513", "set"}
      << QByteArray(
             "rsa-cli keys: A key set has an even number of bits from 16 to 32766; "
             "\"513\" is not one\n");
  // 14 and 32767 lie just outside the range of even sizes, 16 to 32766.
  QTest::newRow("keys, too few bits")
      << QStringList{"keys", "14", "set"}
      << QByteArray(
             "rsa-cli keys: A key set has an even number of bits from 16 to 32766; "
             "\"14\" is not one\n");
  QTest::newRow("keys, too many bits")
      << QStringList{"keys", "32767", "set"}
      << QByteArray(
             "rsa-cli keys: A key set has an even number of bits from 16 to 32766; "
             "\"32767\" is not one\n");
  QTest::newRow("keys, even e")
      << QStringList{"keys", "64", "set", "--e", "65536"}
      << QByteArray(
             "rsa-cli keys: E must be odd and at least 3, since (p-1)(q-1) is even; "
             "\"65536\" is not\n");
  // This row gives the option as "--e=1", the row before as two arguments; both spellings have to
  // reach the same check.
  QTest::newRow("keys, e of 1") << QStringList{"keys", "64", "set", "--e=1"}
                                << QByteArray(
                                       "rsa-cli keys: E must be odd and at least 3, since "
                                       "(p-1)(q-1) is even; \"1\" is not\n");
  // 0x11 is 17, which is odd and large enough, so it is refused for its notation alone. Key files
  // do accept hexadecimal, the option does not.
  QTest::newRow("keys, e not a number")
      << QStringList{"keys", "64", "set", "--e", "0x11"}
      << QByteArray("rsa-cli keys: E must be a whole number in decimal; \"0x11\" is not one\n");
  // No --e is given, so the default 65537 applies. The limit for 16 bits is 2^15 = 32768, which
  // makes the default too large.
  QTest::newRow("keys, e too large for the bits")
      << QStringList{"keys", "16", "set"}
      << QByteArray(
             "rsa-cli keys: E = 65537 is too large for a key of 16 bits: it must be below "
             "2^15\n");
  QTest::newRow("keys, folder is a file")
      << QStringList{"keys", "64", "e.txt"} << QByteArray("rsa-cli keys: e.txt is not a folder\n");
  // The parent of the folder is an ordinary file, so the folder cannot be created.
  QTest::newRow("keys, folder inside a file")
      << QStringList{"keys", "64", "e.txt/set"}
      << QByteArray("rsa-cli keys: The folder e.txt/set could not be made\n");
}

void TestCli::failuresExitWithTheirLine() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, line);
  // The row's name gives the folder its name, "prime, no bits" becoming "prime,_no_bits", so no
  // row sees files that another row left.
  const QString work = path(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
  QVERIFY(QDir().mkpath(work));
  textbook::writeKeyFiles(work);
  const QDir in(work);
  // Every row gets the full set of inputs, whether it uses them or not, so that the one thing
  // wrong is what its arguments point at.
  writeFile(in.filePath(QStringLiteral("plain.txt")), "text\r\n");
  writeFile(in.filePath(QStringLiteral("long.txt")), QByteArray(32768, 'x'));
  writeFile(in.filePath(QStringLiteral("notprime-pq.txt")), "62\n53\n");
  writeFile(in.filePath(QStringLiteral("same-pq.txt")), "61\n61\n");
  writeFile(in.filePath(QStringLiteral("even-e.txt")), "4\n");
  writeFile(in.filePath(QStringLiteral("cipher.txt")), "3000+1313+\r\n");
  writeFile(in.filePath(QStringLiteral("stray-cipher.txt")), "3000+1313+ \r\n");
  writeFile(in.filePath(QStringLiteral("big-cipher.txt")), "3233+\r\n");
  // 100^d mod n = 1391 with the textbook key: no byte.
  writeFile(in.filePath(QStringLiteral("other-key-cipher.txt")), "100+\r\n");
  // Taken after the inputs are written and before the program runs. Hidden entries are listed too,
  // so a leftover temporary file whose name starts with a dot would be noticed.
  const QStringList before = in.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  const CliRun run = runCli(arguments, work);
  QCOMPARE(run.exitCode, 1);
  QCOMPARE(run.output, QByteArray());
  // One line, which begins as expected; where it ends with the system's reason, that follows.
  QCOMPARE(run.errors.count('\n'), 1);
  QVERIFY2(run.errors.endsWith('\n'), run.errors.constData());
  // For a row whose line ends in "\n", this and the single line break checked above fix the whole
  // text. For the others only the part before the system's reason is compared, since that reason
  // differs between systems.
  QCOMPARE(run.errors.left(line.size()), line);
  // A failure before the work leaves no file behind, but the window's own emptied output.
  QStringList after = in.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  // Nothing happens if out.txt is not there, so the test accepts a failed run with or without it.
  after.removeAll(QStringLiteral("out.txt"));
  QCOMPARE(after, before);
}

// Mistakes in the command line itself, found before any file is looked at: the rows name files
// such as "a" that do not exist, and the message is still about the usage.
void TestCli::usageErrorsExitWithTheUsage_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QByteArray>("line");
  QTest::newRow("nothing") << QStringList{} << QByteArray("rsa-cli: no command given\n");
  QTest::newRow("unknown command")
      << QStringList{"sign", "a"} << QByteArray("rsa-cli: unknown command sign\n");
  QTest::newRow("too few arguments")
      << QStringList{"encrypt", "a", "b", "c"}
      << QByteArray(
             "rsa-cli: encrypt takes 4 arguments (TEXTFILE EFILE NFILE CIPHERFILE), not "
             "3\n");
  QTest::newRow("too many arguments")
      << QStringList{"n", "a", "b", "c"}
      << QByteArray("rsa-cli: n takes 2 arguments (PQFILE NFILE), not 3\n");
  // Without the option the count of arguments would be right, so the option alone is the cause.
  QTest::newRow("unknown option") << QStringList{"n", "--fast", "a", "b"}
                                  << QByteArray("rsa-cli: unknown option --fast\n");
  // The leading "-" makes this an option, not a number, so it ends as a usage error with code 2,
  // whereas "prime 0" fails with code 1.
  QTest::newRow("negative bits") << QStringList{"prime", "-5", "p.txt"}
                                 << QByteArray("rsa-cli: unknown option -5\n");
  // --e is known, but belongs to another command; the message differs from that for an unknown
  // option.
  QTest::newRow("e of another command")
      << QStringList{"n", "a", "b", "--e", "3"}
      << QByteArray("rsa-cli: --e is an option of keys, not of n\n");
  // An empty argument counts as given, so the number of arguments is right and the message names
  // the one that is empty.
  QTest::newRow("empty argument") << QStringList{"n", "pq.txt", ""}
                                  << QByteArray("rsa-cli: NFILE of n is empty\n");
  QTest::newRow("e without its value")
      << QStringList{"keys", "64", "set", "--e"} << QByteArray("rsa-cli: --e needs a value\n");
}

void TestCli::usageErrorsExitWithTheUsage() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, line);
  const CliRun run = runCli(arguments, folder_.path());
  QCOMPARE(run.exitCode, 2);
  QCOMPARE(run.output, QByteArray());
  // The message and the usage are checked as one piece, so no other text may stand before or
  // between them.
  QVERIFY2(run.errors.startsWith(line + "Usage: rsa-cli prime BITS PRIMEFILE\n"),
           run.errors.constData());
  // Seven spaces, the width of "Usage: ", put the later commands under the first one.
  QVERIFY(run.errors.contains("\n       rsa-cli keys BITS FOLDER [--e E]\n"));
}

void TestCli::helpAndVersionOnStandardOutput() {
  const CliRun help = runCli({QStringLiteral("--help")}, folder_.path());
  QCOMPARE(help.exitCode, 0);
  QCOMPARE(help.errors, QByteArray());
  const QByteArray helpText = withoutCarriageReturns(help.output);
  for (const char* command : {"prime", "n", "d", "encrypt", "decrypt", "keys"}) {
    // The line break, the two spaces and the space after the name matter for "n" and "d", which
    // would otherwise be found inside almost any word.
    QVERIFY2(helpText.contains(QByteArray("\n  ") + command + ' '), command);
  }
  QVERIFY(helpText.contains("  130  stopped by Ctrl+C"));

  // Help is given although BITS and FOLDER are absent, so it must be handled before the arguments
  // are counted.
  const CliRun keysHelp = runCli({QStringLiteral("keys"), QStringLiteral("--help")}, {});
  QCOMPARE(keysHelp.exitCode, 0);
  QVERIFY(withoutCarriageReturns(keysHelp.output)
              .startsWith("Usage: rsa-cli keys BITS FOLDER [--e E]\n\nWrites a whole key set"));

  const CliRun version = runCli({QStringLiteral("--version")}, folder_.path());
  QCOMPARE(version.exitCode, 0);
  QCOMPARE(withoutCarriageReturns(version.output), QByteArray("rsa-cli " RSA_VERSION "\n"));
}

// n = 3233 is small but above 255, so every byte value of the sample text is below n and can be
// encrypted.
void TestCli::textbookKeyRoundTripsAsTheWindowRuns() {
  const QString keys = path(QStringLiteral("textbook"));
  QVERIFY(QDir().mkpath(keys));
  textbook::writeKeyFiles(keys);
  roundTrip(keys);
}

void TestCli::keySetOf2048BitsRoundTripsAsTheWindowRuns() {
  const QString keys = path(QStringLiteral("set2048"));
  // The key folder does not exist yet; rsa-cli has to make it.
  const CliRun made = runCli({QStringLiteral("keys"), QStringLiteral("2048"), keys}, {});
  QCOMPARE(made.errors, QByteArray());
  QCOMPARE(made.exitCode, 0);
  QCOMPARE(BN_num_bits(numberOf(readFile(QDir(keys).filePath(QStringLiteral("n.txt")))).get()),
           2048);
  roundTrip(keys);
}

void TestCli::keySetOf512BitsHoldsAKey() {
  const QString keys = path(QStringLiteral("set512"));
  const CliRun made = runCli({QStringLiteral("keys"), QStringLiteral("512"), keys}, {});
  QCOMPARE(made.errors, QByteArray());
  QCOMPARE(made.exitCode, 0);
  QCOMPARE(made.output, QByteArray());
  const QDir set(keys);
  // The four files and nothing else: the work folder is gone.
  QCOMPARE(set.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList({"d.txt", "e.txt", "n.txt", "pq.txt"}));
  const QList<QByteArray> pq = readFile(set.filePath(QStringLiteral("pq.txt"))).split('\n');
  QCOMPARE(pq.size(), 3);  // p, q and the final line break
  QCOMPARE(pq[2], QByteArray());
  // The primes are judged by libcrypto instead of the engine that made them, so an error in the
  // engine's own prime test cannot hide itself.
  for (const QByteArray& prime : {pq[0], pq[1]}) {
    const IndependentCheck check = checkWithLibcrypto(prime);
    QVERIFY2(check.prime, prime.constData());
    QCOMPARE(check.bits, 256);
  }
  // With p = q the product (p-1)(q-1) used below would not be the right modulus for d, and the d
  // command refuses such a pair.
  QVERIFY(pq[0] != pq[1]);
  QCOMPARE(readFile(set.filePath(QStringLiteral("e.txt"))), QByteArray("65537\n"));
  // Working memory that the BN_mul and BN_mod_mul calls below share; the smart pointer frees it
  // even when a check returns early.
  const std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> context(BN_CTX_new(), &BN_CTX_free);
  const BigNumber p = numberOf(pq[0]);
  const BigNumber q = numberOf(pq[1]);
  const BigNumber n = numberOf(readFile(set.filePath(QStringLiteral("n.txt"))));
  const BigNumber e = numberOf("65537");
  const BigNumber d = numberOf(readFile(set.filePath(QStringLiteral("d.txt"))));
  // numberOf gives null for text that is not a number. These two come from files not examined so
  // far, while p and q have passed the prime check.
  QVERIFY(n && d);
  const BigNumber product(BN_new(), &BN_free);
  QVERIFY(BN_mul(product.get(), p.get(), q.get(), context.get()));
  QCOMPARE(BN_cmp(product.get(), n.get()), 0);
  // Two primes of 256 bits can have a product of only 511 bits. On a small scale, with 4-bit
  // primes, 11 * 11 = 121 has 7 bits and 13 * 11 = 143 has 8. So p and q must be large enough for
  // the full length.
  QCOMPARE(BN_num_bits(n.get()), 512);
  // e * d = 1 modulo (p-1)(q-1).
  const BigNumber phi(BN_new(), &BN_free);
  // BN_sub_word changes its number in place, so p-1 and q-1 are made on copies.
  const BigNumber pLess(BN_dup(p.get()), &BN_free);
  const BigNumber qLess(BN_dup(q.get()), &BN_free);
  QVERIFY(BN_sub_word(pLess.get(), 1) && BN_sub_word(qLess.get(), 1));
  QVERIFY(BN_mul(phi.get(), pLess.get(), qLess.get(), context.get()));
  const BigNumber ed(BN_new(), &BN_free);
  // For p = 61 and q = 53 the modulus is 3120; e = 7 with d = 1783 gives 12481 = 4 * 3120 + 1 and
  // passes. A d computed modulo the least common multiple 780, here 223, also decrypts but gives
  // 1561 and fails: the test asks for the inverse modulo the full product.
  QVERIFY(BN_mod_mul(ed.get(), e.get(), d.get(), phi.get(), context.get()));
  QVERIFY(BN_is_one(ed.get()));
  // The p,q file is as secret as d, and protected as the engine protects the d files it writes.
  QCOMPARE(QFile::permissions(set.filePath(QStringLiteral("pq.txt"))),
           QFile::permissions(set.filePath(QStringLiteral("d.txt"))));
}

void TestCli::keysRefusesAFolderHoldingAnyOfItsFiles_data() {
  QTest::addColumn<QString>("name");
  // Each file is tried on its own, so a check that looked for only some of the four would fail a
  // row.
  for (const char* name : {"pq.txt", "n.txt", "e.txt", "d.txt"}) {
    QTest::newRow(name) << QString::fromLatin1(name);
  }
}

void TestCli::keysRefusesAFolderHoldingAnyOfItsFiles() {
  QFETCH(QString, name);
  const QString keys = path(QStringLiteral("holding-") + name);
  QVERIFY(QDir().mkpath(keys));
  writeFile(QDir(keys).filePath(name), "mine\n");
  // 64 bits and the default e are valid, which leaves the file in the folder as the only reason to
  // refuse.
  const CliRun run = runCli({QStringLiteral("keys"), QStringLiteral("64"), keys}, {});
  QCOMPARE(run.exitCode, 1);
  // Both values go into a single arg() call, so a "%" followed by a digit in the folder's path is
  // not taken for a place to fill.
  QCOMPARE(run.errors, QStringLiteral("rsa-cli keys: The folder %1 already holds %2; nothing was "
                                      "written\n")
                           .arg(keys, name)
                           .toUtf8());
  // The refusal must come before anything is made: no other key file and no hidden entry may be
  // there, and the file that was there keeps its content.
  QCOMPARE(QDir(keys).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList{name});
  QCOMPARE(readFile(QDir(keys).filePath(name)), QByteArray("mine\n"));
}

void TestCli::decryptToStandardOutputWritesTheOutputFilesBytes() {
  const QString keys = path(QStringLiteral("to-output"));
  QVERIFY(QDir().mkpath(keys));
  textbook::writeKeyFiles(keys);
  const QDir in(keys);
  writeFile(in.filePath(QStringLiteral("plain.txt")), sampleText());
  // The names are relative, and rsa-cli finds them because the key folder is its working folder.
  QCOMPARE(runCli({"encrypt", "plain.txt", "e.txt", "n.txt", "cipher.txt"}, keys).exitCode, 0);
  QCOMPARE(runCli({"decrypt", "cipher.txt", "d.txt", "n.txt", "text.txt"}, keys).exitCode, 0);
  // "-" in the place of the output file sends the text to standard output.
  const CliRun toOutput = runCli({"decrypt", "cipher.txt", "d.txt", "n.txt", "-"}, keys);
  QCOMPARE(toOutput.errors, QByteArray());
  QCOMPARE(toOutput.exitCode, 0);
  // Compared without changing line ends. If the program wrote in text mode on Windows, each "\r\n"
  // would arrive as "\r\r\n" and fail here.
  QCOMPARE(toOutput.output, readFile(in.filePath(QStringLiteral("text.txt"))));
  QVERIFY(!QFileInfo::exists(in.filePath(QStringLiteral("-"))));
}

void TestCli::keyToolsWriteWhatTheEngineWrites() {
  const QString keys = path(QStringLiteral("tools"));
  QVERIFY(QDir().mkpath(keys));
  const QDir in(keys);
  // Only the inputs are written; n.txt and d.txt have to come from rsa-cli and are compared with
  // the known files of the same key.
  writeFile(in.filePath(QStringLiteral("pq.txt")), textbook::pqFile);
  writeFile(in.filePath(QStringLiteral("e.txt")), textbook::eFile);
  // Paths as the window takes what a user types: "\" between folders too, and a drive letter.
  QCOMPARE(runCli({"n", "pq.txt", ".\\n.txt"}, keys).exitCode, 0);
  QCOMPARE(readFile(in.filePath(QStringLiteral("n.txt"))), textbook::nFile);
  // The drive letter and backslashes are given for the input file here, so reading translates
  // paths as writing does. This step also needs the e file written above.
  QCOMPARE(
      runCli({"d", typedWithDrive(in.filePath(QStringLiteral("pq.txt"))), "e.txt", "d.txt"}, keys)
          .exitCode,
      0);
  QCOMPARE(readFile(in.filePath(QStringLiteral("d.txt"))), textbook::dFile);
  const CliRun prime = runCli({"prime", "300", "prime.txt"}, keys);
  QCOMPARE(prime.errors, QByteArray());
  QCOMPARE(prime.exitCode, 0);
  const IndependentCheck check =
      checkWithLibcrypto(readFile(in.filePath(QStringLiteral("prime.txt"))).trimmed());
  QVERIFY(check.prime);
  QCOMPARE(check.bits, 300);
}

// runCli connects both streams to pipes, so the program has no terminal to draw on. A successful
// run must then leave both of them empty, as a script that treats text on standard error as a
// failure would need.
void TestCli::noProgressWithoutATerminal() {
  const QString keys = path(QStringLiteral("quiet"));
  const CliRun made = runCli({QStringLiteral("keys"), QStringLiteral("1024"), keys}, {});
  QCOMPARE(made.exitCode, 0);
  QCOMPARE(made.errors, QByteArray());
  QCOMPARE(made.output, QByteArray());
}

// Runs the tests under a QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code that Q_OBJECT requires for a class defined in a source file.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
