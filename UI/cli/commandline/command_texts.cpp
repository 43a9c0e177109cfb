#include "commandline/command_texts.h"

namespace {

QString lines(std::initializer_list<const char*> text) {
  QString joined;
  for (const char* line : text) joined += QString::fromUtf8(line) + u'\n';
  return joined;
}

const QString exitCodes = lines({
    "Exit status:",
    "  0    the command did what it was asked",
    "  1    it failed: one line on standard error names the command, the file and the cause",
    "  2    the command line is wrong: the usage follows on standard error",
    "  130  stopped by Ctrl+C (143 by SIGTERM); the output it had begun is removed",
});

}  // namespace

const QList<CommandText>& commandTexts() {
  static const QList<CommandText> commands = {
      {QStringLiteral("prime"),
       {QStringLiteral("BITS"), QStringLiteral("PRIMEFILE")},
       QString(),
       QStringLiteral("write a prime of exactly BITS bits (1 to 32767) to PRIMEFILE"),
       lines({"Writes a prime of exactly BITS bits, its top bit set, to PRIMEFILE, readable by",
              "its owner only, as Generate prime does. BITS is a whole number; a prime has at",
              "least 2 bits."})},
      {QStringLiteral("n"),
       {QStringLiteral("PQFILE"), QStringLiteral("NFILE")},
       QString(),
       QStringLiteral("write n = p*q to NFILE from the p,q file PQFILE"),
       lines({"Reads p and q from PQFILE (p, a line break, q) and writes n = p*q to NFILE, as",
              "Calculate n does."})},
      {QStringLiteral("d"),
       {QStringLiteral("PQFILE"), QStringLiteral("EFILE"), QStringLiteral("DFILE")},
       QString(),
       QStringLiteral("write d, the inverse of e modulo (p-1)(q-1), to DFILE"),
       lines({"Reads p and q from PQFILE and e from EFILE and writes d, the inverse of e modulo",
              "(p-1)(q-1), to DFILE, readable by its owner only, as Find d from e does. It fails",
              "when p or q is not prime, p = q, or e shares a factor with (p-1)(q-1)."})},
      {QStringLiteral("encrypt"),
       {QStringLiteral("TEXTFILE"), QStringLiteral("EFILE"), QStringLiteral("NFILE"),
        QStringLiteral("CIPHERFILE")},
       QString(),
       QStringLiteral("encrypt TEXTFILE with e and n into CIPHERFILE"),
       lines({"Encrypts every byte of TEXTFILE with e from EFILE and n from NFILE into",
              "CIPHERFILE, one cipher token and a \"+\" for each byte and a CR LF for each line,",
              "as the encryption wizard does. CIPHERFILE is created or emptied first; it may not",
              "be one of the other three files."})},
      {QStringLiteral("decrypt"),
       {QStringLiteral("CIPHERFILE"), QStringLiteral("DFILE"), QStringLiteral("NFILE"),
        QStringLiteral("OUTPUTFILE")},
       QString(),
       QStringLiteral("decrypt CIPHERFILE with d and n into OUTPUTFILE (\"-\": standard output)"),
       lines({"Decrypts CIPHERFILE with d from DFILE and n from NFILE and writes the text to",
              "OUTPUTFILE, each line ended by CR LF and one more CR LF at the end, as the",
              "decryption wizard does. OUTPUTFILE \"-\" writes the same bytes to standard output",
              "instead. Nothing is written when a token does not decrypt."})},
      {QStringLiteral("keys"),
       {QStringLiteral("BITS"), QStringLiteral("FOLDER")},
       QStringLiteral("[--e E]"),
       QStringLiteral("write a whole key set of BITS bits into FOLDER"),
       lines({"Writes a whole key set into FOLDER, which is made if missing: pq.txt (p, then q),",
              "n.txt, e.txt (E, 65537 unless --e gives another) and d.txt. p and q are distinct",
              "primes of BITS/2 bits each, chosen so that n = p*q has exactly BITS bits and E",
              "shares no factor with (p-1)(q-1). BITS is even, from 16 to 32766; E is odd, at",
              "least 3 and below 2^(BITS-1) (65537 needs at least 18 bits). pq.txt and d.txt are",
              "readable by their owner only. Nothing is written when FOLDER already holds any",
              "of the four files."})},
  };
  return commands;
}

const CommandText* commandText(const QString& name) {
  for (const CommandText& command : commandTexts()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

QString synopsis(const CommandText& command) {
  QString text = QStringLiteral("rsa-cli ") + command.name + u' ' + command.arguments.join(u' ');
  if (!command.options.isEmpty()) text += u' ' + command.options;
  return text;
}

QString usageText() {
  QString text;
  for (const CommandText& command : commandTexts()) {
    text += (text.isEmpty() ? QStringLiteral("Usage: ") : QStringLiteral("       ")) +
            synopsis(command) + u'\n';
  }
  return text + QStringLiteral(
                    "       rsa-cli --help | --version | COMMAND --help\n"
                    "Every command also takes --quiet.\n");
}

QString helpText() {
  QString text = lines({
      "rsa-cli: encrypt and decrypt text files with RSA, and prepare the keys, from a terminal.",
      "The same runs, checks and files as the window's: a cipher file made here is the one the",
      "window makes from the same text and key. Paths may begin with a drive letter (c:\\ is",
      "the root of the file system) and use \"\\\" or \"/\" between folders.",
      "",
  });
  text += usageText() + u'\n' + QStringLiteral("Commands:\n");
  for (const CommandText& command : commandTexts()) {
    text += QStringLiteral("  %1 %2\n").arg(command.name, -8).arg(command.summary);
  }
  text += u'\n' + lines({
                      "Options:",
                      "  -q, --quiet    no progress line, even on a terminal (without a terminal",
                      "                 there is none anyway)",
                      "  --e E          keys: the public exponent, 65537 unless given",
                      "  -h, --help     this help; after a command, the command's",
                      "  --version      the program's version",
                      "",
                  });
  return text + exitCodes;
}

QString commandHelpText(const CommandText& command) {
  return QStringLiteral("Usage: ") + synopsis(command) + QStringLiteral("\n\n") + command.details +
         u'\n' + exitCodes;
}

QString versionText() {
  return QStringLiteral("rsa-cli " RSA_VERSION "\n");
}
