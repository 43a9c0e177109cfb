// Bad answers at every prompt of the key tools and of both wizards, with the real engine: each
// answer ends in the command's own message for it (or quietly, where the command ends quietly),
// leaves no stray file behind, and the window stays usable: a normal run of the same command
// succeeds right after it.
//
// The tests may run as root, whom permission bits do not stop. So a file that cannot be read is a
// path through a regular file ("pq.txt\inner.txt") or into a missing folder, and a file that
// cannot be written is one in /proc, where nobody may create files.

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "engine/engine_binding.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/textbook_key.h"
#include "support/window_fixture.h"
#include "support/wizard_clicks.h"
#include "support/wizard_state.h"

namespace {

enum class Command { calculateN, findD, generatePrime, encrypt, decrypt };
enum class Role {
  pqFile,
  eFile,
  keyOutput,
  numberOfBits,
  primeOutput,
  encryptOutput,
  decryptOutput
};
enum class Answer {
  empty,
  blanks,
  folder,
  throughRegularFile,
  inMissingFolder,
  inReadOnlyFolder,
  longName,
  longPath,
  nonAscii
};
enum class Outcome { quiet, trap, engineFailure, success };

const QList<Answer> allAnswers = {
    Answer::empty,           Answer::blanks,           Answer::folder,   Answer::throughRegularFile,
    Answer::inMissingFolder, Answer::inReadOnlyFolder, Answer::longName, Answer::longPath,
    Answer::nonAscii};

const char* answerName(Answer answer) {
  switch (answer) {
    case Answer::empty:
      return "empty";
    case Answer::blanks:
      return "blanks";
    case Answer::folder:
      return "a folder";
    case Answer::throughRegularFile:
      return "through a regular file";
    case Answer::inMissingFolder:
      return "in a missing folder";
    case Answer::inReadOnlyFolder:
      return "in a folder nobody may write in";
    case Answer::longName:
      return "a name of 5000 characters";
    case Answer::longPath:
      return "a path of 5000 characters";
    case Answer::nonAscii:
      return "non-ASCII";
  }
  return "?";
}

struct CommandPrompts {
  Command command;
  const char* name;
  QList<Role> prompts;
};

const QList<CommandPrompts> commands = {
    {Command::calculateN, "Calculate n", {Role::pqFile, Role::keyOutput}},
    {Command::findD, "Find d from e", {Role::eFile, Role::pqFile, Role::keyOutput}},
    {Command::generatePrime, "Generate prime", {Role::numberOfBits, Role::primeOutput}},
    {Command::encrypt, "Encryption wizard", {Role::encryptOutput}},
    {Command::decrypt, "Decryption wizard", {Role::decryptOutput}},
};

// What each kind of answer leads to at a prompt of each role, in the order of allAnswers.
//  - An empty answer ends the key tools' path prompts quietly, except the prime file's, whose
//    answer goes to the engine untested. The encryption wizard's output path is not tested for
//    being empty either: creating the output file fails in the error trap. The decryption wizard
//    ends quietly.
//  - Blanks are a valid file name, in the working folder: paths go on as typed. On Windows a
//    name loses the blanks at its end, so blanks name the working folder itself: a folder.
//  - The rest cannot be read or written; non-ASCII paths work.
QList<Outcome> outcomesAt(Role role) {
  using enum Outcome;
  switch (role) {
    case Role::pqFile:
    case Role::eFile:
      return {quiet,         engineFailure, engineFailure, engineFailure, engineFailure,
              engineFailure, engineFailure, engineFailure, success};
    case Role::keyOutput:
      return {quiet,         success,       engineFailure, engineFailure, engineFailure,
              engineFailure, engineFailure, engineFailure, success};
    case Role::primeOutput:
      return {engineFailure, success,       engineFailure, engineFailure, engineFailure,
              engineFailure, engineFailure, engineFailure, success};
    case Role::numberOfBits:
      return {quiet, trap, trap, trap, trap, trap, trap, trap, trap};
    case Role::encryptOutput:
      return {trap, success, trap, trap, trap, trap, trap, trap, success};
    case Role::decryptOutput:
      return {quiet, success, trap, trap, trap, trap, trap, trap, success};
  }
  return {};
}

// Whether blanks name a file (rather than the working folder) on this system.
constexpr bool blanksNameAFile() {
#ifdef Q_OS_WIN
  return false;
#else
  return true;
#endif
}

// outcomesAt as this system has them.
QList<Outcome> outcomesOfThisSystemAt(Role role) {
  QList<Outcome> outcomes = outcomesAt(role);
  if (!blanksNameAFile())
    outcomes[allAnswers.indexOf(Answer::blanks)] = outcomes[allAnswers.indexOf(Answer::folder)];
  return outcomes;
}

bool continues(Outcome outcome) {
  return outcome == Outcome::engineFailure || outcome == Outcome::success;
}

// The command's boxes: success, engine failure, and the error trap's title and icon.
struct CommandBoxes {
  QString success, failure, trapTitle, trapIcon;
};

CommandBoxes boxesOf(Command command) {
  switch (command) {
    case Command::calculateN:
      return {"n successfully calculated and stored | n calculated | information",
              "Wrong file path | n not calculated | information", "Calculate n", "information"};
    case Command::findD:
      return {"d successfully calculated and stored | d calculation complete | information",
              "Wrong choice of p/q/e or wrong filepath | Calculate d from e | exclamation",
              "Calulate d from e", "information"};
    case Command::generatePrime:
      return {"Prime number successfully generated and stored | Prime generated | information",
              "Wrong output file path | Prime not generated | information", "Generate prime",
              "information"};
    case Command::encrypt:
      return {"File successfully encrypted | Encryption complete | information",
              "Wrong file path | Encrypt message | information", "Encryption error", "exclamation"};
    case Command::decrypt:
      return {"File successfully decrypted | Decryption complete | information",
              "Wrong file path | Decrypt message | information", "Decryption error", "exclamation"};
  }
  return {};
}

unsigned long powerModulo(unsigned long base, unsigned long exponent, unsigned long modulus) {
  unsigned long result = 1;
  for (base %= modulus; exponent > 0; exponent >>= 1, base = base * base % modulus) {
    if (exponent & 1) result = result * base % modulus;
  }
  return result;
}

const QByteArray plainText = "Hi\r\n";

QByteArray cipherOf(const QByteArray& lineWithoutBreak) {
  QByteArray cipher;
  for (const char c : lineWithoutBreak) {
    cipher += QByteArray::number(static_cast<qulonglong>(
                  powerModulo(static_cast<unsigned char>(c), textbook::e, textbook::n))) +
              '+';
  }
  return cipher + "\r\n";
}

// A name of letters beyond ASCII, "çé漢", as far as the system can name files with it: on Windows
// the program names files in the ANSI code page, which holds few of them (no 漢 in Western ones).
QString nonAsciiName() {
  QString letters = QStringLiteral("\u00e7\u00e9\u6f22");
#ifdef Q_OS_WIN
  QString name;
  for (const QChar letter : letters) {
    if (QString::fromLocal8Bit(QString(letter).toLocal8Bit()) == letter) name += letter;
  }
  return name;
#else
  return letters;
#endif
}

const QString nonAsciiFolder = nonAsciiName();

bool isPrime(qulonglong n) {
  if (n < 2) return false;
  for (qulonglong divisor = 2; divisor * divisor <= n; ++divisor) {
    if (n % divisor == 0) return false;
  }
  return true;
}

}  // namespace

class TestBadInput : public WindowFixture {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> folder_;
  QString workingFolderBefore_;
  EngineBinding engine_{QStringLiteral("encryptdecrypt"), QStringLiteral(REAL_ENGINE_DIR)};

  QString native(const QString& name) const { return folder_->filePath(name); }
  QString typed(const QString& name) const { return driveC(native(name)); }

  // The answer of a kind at a prompt of a role, as the user types it.
  QString answerFor(Answer answer, Role role) const {
    switch (answer) {
      case Answer::empty:
        return QString();
      case Answer::blanks:
        return QStringLiteral("   ");
      case Answer::folder:
        return typed(QStringLiteral("sub"));
      case Answer::throughRegularFile:
        return typed(QStringLiteral("pq.txt/inner.txt"));
      case Answer::inMissingFolder:
        return typed(QStringLiteral("missing/out.txt"));
      case Answer::inReadOnlyFolder:
        return QStringLiteral("c:\\proc\\rsa-bad-input-test.txt");
      case Answer::longName:
        return typed(QString(5000, u'n'));
      case Answer::longPath: {
        QString path = typed(QString());
        while (path.size() < 5000) path += u'\\' + QString(99, u'f');
        return path;
      }
      case Answer::nonAscii:
        return typed(nonAsciiFolder + u'/' + nonAsciiFolder + u'-' + roleFileName(role));
    }
    return QString();
  }

  static QString roleFileName(Role role) {
    switch (role) {
      case Role::pqFile:
        return QStringLiteral("pq.txt");
      case Role::eFile:
        return QStringLiteral("e.txt");
      case Role::keyOutput:
        return QStringLiteral("key-out.txt");
      case Role::numberOfBits:
      case Role::primeOutput:
        return QStringLiteral("prime-out.txt");
      case Role::encryptOutput:
        return QStringLiteral("cipher-out.txt");
      case Role::decryptOutput:
        return QStringLiteral("plain-out.txt");
    }
    return QString();
  }

  QString goodAnswer(Role role) const {
    if (role == Role::numberOfBits) return QStringLiteral("16");
    return typed(roleFileName(role));
  }

  // Every file and folder under the test's folder, by relative path.
  QSet<QString> listing() const {
    QSet<QString> entries;
    QDirIterator it(folder_->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      entries << QDir(folder_->path()).relativeFilePath(path) + (it.fileInfo().isDir() ? "/" : "");
    }
    return entries;
  }

  // The wizard up to its output prompt, which gets `output`; the boxes of the first two steps
  // are dropped.
  void runWizard(Command command, const QString& output, const QString& filesFolder = QString()) {
    const bool encrypting = command == Command::encrypt;
    runUpToStep3(*window_, encrypting ? Wizard::encryption : Wizard::decryption,
                 native(filesFolder), encrypting ? "plain.txt" : "cipher.txt");
    QCOMPARE(dialogs_->messages().size(), 2);
    dialogs_->clear();
    dialogs_->answer(output);
    QTest::mouseClick(encrypting ? ui().cmdencstep3 : ui().cmddecstep3, Qt::LeftButton);
  }

  void trigger(Command command) {
    switch (command) {
      case Command::calculateN:
        ui().mnufilecalculaten->trigger();
        return;
      case Command::findD:
        ui().mnufilefinddfrome->trigger();
        return;
      case Command::generatePrime:
        ui().mnufilegenerateprime->trigger();
        return;
      case Command::encrypt:
      case Command::decrypt:
        return;
    }
  }

  // What a completed run writes to the output file of `role`.
  void checkOutputFile(Command command, const QString& nativePath) {
    const QByteArray written = readFile(nativePath);
    switch (command) {
      case Command::calculateN:
        QCOMPARE(written, QByteArray("3233\n"));
        return;
      case Command::findD:
        QCOMPARE(written, QByteArray("2753\n"));
        return;
      case Command::generatePrime: {
        const qulonglong prime = written.trimmed().toULongLong();
        QVERIFY2(prime >= 1u << 15 && prime < 1u << 16 && isPrime(prime), written.constData());
        return;
      }
      case Command::encrypt:
        QCOMPARE(written, cipherOf("Hi"));
        return;
      case Command::decrypt:
        QCOMPARE(written, plainText + "\r\n");
        return;
    }
  }

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // Blanks name a file in the working folder; keep it inside the test's folder.
    workingFolderBefore_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder_->path()));
    QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("sub")));
    QVERIFY2(nonAsciiFolder.size() > 0 && nonAsciiFolder.at(0).unicode() > 127,
             "the system names no file with a letter beyond ASCII");
    QVERIFY(QDir(folder_->path()).mkdir(nonAsciiFolder));
    for (const QString& place : {QString(), nonAsciiFolder + u'/'}) {
      textbook::writeKeyFiles(native(place));
      writeFile(native(place + "plain.txt"), plainText);
      writeFile(native(place + "cipher.txt"), cipherOf("Hi"));
    }
    writeFile(native(nonAsciiFolder + u'/' + nonAsciiFolder + "-pq.txt"), textbook::pqFile);
    writeFile(native(nonAsciiFolder + u'/' + nonAsciiFolder + "-e.txt"), textbook::eFile);
    openWindow(engine_, driveCOnly());
  }

  void cleanup() {
    closeWindow();
    QDir::setCurrent(workingFolderBefore_);
    folder_.reset();
  }

  void everyPromptMeetsEveryBadAnswer_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("badPrompt");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("outcome");
    for (const CommandPrompts& entry : commands) {
      for (int prompt = 0; prompt < entry.prompts.size(); ++prompt) {
        const QList<Outcome> outcomes = outcomesOfThisSystemAt(entry.prompts[prompt]);
        for (int i = 0; i < allAnswers.size(); ++i) {
          QTest::addRow("%s, prompt %d, %s", entry.name, prompt + 1, answerName(allAnswers[i]))
              << static_cast<int>(entry.command) << prompt << static_cast<int>(allAnswers[i])
              << static_cast<int>(outcomes[i]);
        }
      }
    }
  }

  void everyPromptMeetsEveryBadAnswer() {
    QFETCH(int, command);
    QFETCH(int, badPrompt);
    QFETCH(int, answer);
    QFETCH(int, outcome);
    const auto theCommand = static_cast<Command>(command);
    const auto theAnswer = static_cast<Answer>(answer);
    const auto expected = static_cast<Outcome>(outcome);
    const QList<Role>& prompts = commands[command].prompts;
    const Role badRole = prompts[badPrompt];
    const QString bad = answerFor(theAnswer, badRole);
    const CommandBoxes boxes = boxesOf(theCommand);
    const QSet<QString> before = listing();

    // The output file that a completed run writes: the bad answer's, when it was the output.
    const Role outputRole = prompts.last();
    const bool badIsOutput = badPrompt == prompts.size() - 1 && badRole != Role::numberOfBits;
    QString written;
    if (expected == Outcome::success) {
      written = badIsOutput
                    ? (theAnswer == Answer::blanks ? QStringLiteral("   ")
                                                   : nonAsciiFolder + u'/' + nonAsciiFolder + u'-' +
                                                         roleFileName(outputRole))
                    : roleFileName(outputRole);
    }

    if (theCommand == Command::encrypt || theCommand == Command::decrypt) {
      // Non-ASCII names all the way: the chosen files as well as the output.
      runWizard(theCommand, bad, theAnswer == Answer::nonAscii ? nonAsciiFolder : QString());
      if (QTest::currentTestFailed()) return;
    } else {
      for (int prompt = 0; prompt < prompts.size(); ++prompt) {
        if (prompt < badPrompt) dialogs_->answer(goodAnswer(prompts[prompt]));
        if (prompt == badPrompt) dialogs_->answer(bad);
        if (prompt > badPrompt && continues(expected))
          dialogs_->answer(goodAnswer(prompts[prompt]));
      }
      trigger(theCommand);
    }

    const QStringList shown = takeMessages(*dialogs_);
    switch (expected) {
      case Outcome::quiet:
        QCOMPARE(shown, QStringList());
        break;
      case Outcome::engineFailure:
        QCOMPARE(shown, QStringList{boxes.failure});
        break;
      case Outcome::success:
        QCOMPARE(shown, QStringList{boxes.success});
        break;
      case Outcome::trap: {
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].endsWith(" | " + boxes.trapTitle + " | " + boxes.trapIcon),
                 qPrintable(shown[0]));
        // A clear description names the path or value concerned.
        if (!bad.isEmpty()) QVERIFY2(shown[0].contains(bad), qPrintable(shown[0].left(300)));
        break;
      }
    }

    // Nothing left behind but the output of a completed run; the folder answered is still one.
    QSet<QString> expectedListing = before;
    if (!written.isEmpty()) expectedListing << written;
    QCOMPARE(listing(), expectedListing);
    QVERIFY(QFileInfo(native(QStringLiteral("sub"))).isDir());
    if (!written.isEmpty()) checkOutputFile(theCommand, native(written));

    // The window is where the outcome leaves it, and a normal run succeeds from there.
    if (theCommand == Command::decrypt && expected == Outcome::quiet) {
      QCOMPARE(wizardState(*window_),
               (QStringList{"go disabled", "Select file containing n", "text hidden/hidden"}));
    } else {
      const bool decrypted = theCommand == Command::decrypt && expected == Outcome::success;
      QCOMPARE(wizardState(*window_), homeState(decrypted ? "shown" : "hidden"));
    }
    QFile::remove(native(roleFileName(outputRole)));
    if (theCommand == Command::encrypt || theCommand == Command::decrypt) {
      runWizard(theCommand, goodAnswer(outputRole));
    } else {
      for (const Role role : prompts) dialogs_->answer(goodAnswer(role));
      trigger(theCommand);
    }
    QCOMPARE(takeMessages(*dialogs_), QStringList{boxes.success});
    checkOutputFile(theCommand, native(roleFileName(outputRole)));
  }
};

QTEST_MAIN(TestBadInput)
#include "test_bad_input.moc"
