#include "commands/key_set.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "engine/engine_binding.h"
#include "failures/runtime_failure.h"
#include "keytools/key_tool_work.h"
#include "keytools/number_of_bits.h"
#include "session/terminal_runner.h"
#include "wizards/run_progress.h"
#include "wizards/wizard_paths.h"

namespace {

constexpr int16_t fewestBits = 16;
constexpr int16_t mostBits = 32766;
const QString defaultE = QStringLiteral("65537");
// Pairs of primes drawn before the command gives up: about 39% of pairs give an n one bit short,
// and an e of 3 misses 3 pairs in 4; a hundred misses in a row do not happen by chance.
constexpr int mostPairs = 100;

int16_t keyBits(const QString& typed) {
  const int16_t bits = numberOfBits(typed);
  if (bits < fewestBits || bits > mostBits || bits % 2 != 0) {
    throw RuntimeFailure(QStringLiteral("A key set has an even number of bits from %1 to %2; "
                                        "\"%3\" is not one")
                             .arg(fewestBits)
                             .arg(mostBits)
                             .arg(typed));
  }
  return bits;
}

bool isDecimal(const QString& text) {
  return !text.isEmpty() &&
         std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Decimal numbers without leading zeros, compared as numbers.
bool decimalBelow(const QString& number, const QString& bound) {
  if (number.size() != bound.size()) return number.size() < bound.size();
  return number < bound;
}

// E in decimal without leading zeros: odd and at least 3, as no even e can share no factor with
// the even (p-1)(q-1).
QString publicExponent(const QString& typed) {
  if (!isDecimal(typed)) {
    throw RuntimeFailure(
        QStringLiteral("E must be a whole number in decimal; \"%1\" is not one").arg(typed));
  }
  QString e = typed;
  while (e.size() > 1 && e.front() == u'0') e.remove(0, 1);
  const int lastDigit = e.back().digitValue();
  if ((e.size() == 1 && lastDigit < 3) || lastDigit % 2 == 0) {
    throw RuntimeFailure(QStringLiteral("E must be odd and at least 3, since (p-1)(q-1) is "
                                        "even; \"%1\" is not")
                             .arg(typed));
  }
  return e;
}

// The number a key file written by the engine holds, in decimal.
QString numberIn(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw RuntimeFailure(
        QStringLiteral("The file %1 could not be read: %2").arg(path, file.errorString()));
  }
  return QString::fromLatin1(file.readAll()).trimmed();
}

void writeKeyFile(const QString& path, const QString& numbers, QFileDevice::Permissions access) {
  QFile file(path);
  const QByteArray bytes = numbers.toLatin1();
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, access) ||
      file.write(bytes) != bytes.size() || !file.flush()) {
    throw RuntimeFailure(
        QStringLiteral("The file %1 could not be written: %2").arg(path, file.errorString()));
  }
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions everyone =
    ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// The folder of the set: refused when it holds any file of a set; made when missing, and then
// removed again unless the set is put into it.
class SetFolder {
 public:
  SetFolder(const QString& typed, const drives::DriveTable& table)
      : typed_(typed), path_(QFileInfo(nativeFileName(typed, table)).absoluteFilePath()) {
    const QFileInfo folder(path_);
    if (folder.exists() && !folder.isDir()) {
      throw RuntimeFailure(QStringLiteral("%1 is not a folder").arg(typed_));
    }
    for (const QString& name : keySetFileNames()) {
      const QFileInfo file(QDir(path_).filePath(name));
      if (file.exists() || file.isSymLink()) {
        throw RuntimeFailure(QStringLiteral("The folder %1 already holds %2; nothing was written")
                                 .arg(typed_, name));
      }
    }
    made_ = !folder.exists();
    if (made_ && !QDir().mkpath(path_)) {
      throw RuntimeFailure(QStringLiteral("The folder %1 could not be made").arg(typed_));
    }
  }
  ~SetFolder() { removeIfMade(); }
  SetFolder(const SetFolder&) = delete;
  SetFolder& operator=(const SetFolder&) = delete;

  const QString& path() const { return path_; }
  const QString& typed() const { return typed_; }
  void keep() { kept_ = true; }
  // The folder goes again when the command made it and the set is not in it.
  void removeIfMade() const {
    if (made_ && !kept_) QDir().rmdir(path_);
  }

 private:
  QString typed_;
  QString path_;
  bool made_ = false;
  bool kept_ = false;
};

class KeySetMaker {
 public:
  KeySetMaker(CommandContext& context, const QString& workFolder, int16_t bits, QString e)
      : context_(context), work_(workFolder), bits_(bits), e_(std::move(e)) {}

  // Makes the set's four files in the work folder.
  void make() {
    writeKeyFile(work(QStringLiteral("e.txt")), e_ + u'\n', everyone);
    const QString smallestN = powerOfTwo(bits_ - 1);
    if (!decimalBelow(e_, smallestN)) {
      throw RuntimeFailure(QStringLiteral("E = %1 is too large for a key of %2 bits: it must be "
                                          "below 2^%3")
                               .arg(e_)
                               .arg(bits_)
                               .arg(bits_ - 1));
    }
    for (int pair = 0; pair < mostPairs; ++pair) {
      if (tryPair(smallestN)) return;
    }
    throw RuntimeFailure(QStringLiteral("No d was found for E = %1 with %2 pairs of primes of %3 "
                                        "bits")
                             .arg(e_)
                             .arg(mostPairs)
                             .arg(bits_ / 2));
  }

 private:
  QString work(const QString& name) const { return QDir(work_).filePath(name); }

  // 2^`exponent` in decimal, as the engine's calcn writes it from 2^`exponent` in hexadecimal
  // and 1.
  QString powerOfTwo(int exponent) {
    const QString hex =
        QStringLiteral("0x%1%2").arg(1 << (exponent % 4)).arg(QString(exponent / 4, u'0'));
    const QString pq = work(QStringLiteral("power-of-two-pq.txt"));
    const QString n = work(QStringLiteral("power-of-two.txt"));
    writeKeyFile(pq, hex + QStringLiteral("\n1\n"), ownerOnly);
    calculateN(pq, n);
    return numberIn(n);
  }

  // What the engine says of its last failure, or what was being done where it says nothing.
  QString causeOr(const QString& doing) const {
    const QString& cause = context_.runner.lastFailure();
    return cause.isEmpty() ? doing : cause;
  }

  // One of the key tools' engine calls that cannot stop part way; false when it failed.
  bool keyToolCall(const char* entryPoint, const QString& title, const QString& what,
                   const std::function<int16_t()>& call) {
    context_.runner.setLabel(QString());
    return runKeyToolCall(context_.runner, context_.engine, entryPoint, title, what, call) == 0;
  }

  void calculateN(const QString& pq, const QString& n) {
    if (!keyToolCall("calcn", QStringLiteral("Calculate n"), QStringLiteral("Calculating n"),
                     [&] { return context_.engine.calcn(pq, n); })) {
      throw RuntimeFailure(
          QStringLiteral("Wrong file path: ") +
          causeOr(QStringLiteral("the engine could not compute n in %1").arg(work_)));
    }
  }

  QString prime(const QString& name) {
    const QString file = work(name + QStringLiteral(".txt"));
    context_.runner.setLabel(name + QStringLiteral(": "));
    const std::optional<int16_t> result =
        searchPrime(context_.runner, context_.engine, static_cast<int16_t>(bits_ / 2), file);
    if (!result) throw RunCancelled(QStringLiteral("Stopped; nothing was written"));
    if (*result != 0) {
      throw RuntimeFailure(
          QStringLiteral("Wrong output file path: ") +
          causeOr(QStringLiteral("the engine could not write a prime into %1").arg(work_)));
    }
    return numberIn(file);
  }

  // One pair of primes: true when it makes the set.
  bool tryPair(const QString& smallestN) {
    const QString p = prime(QStringLiteral("p"));
    const QString q = prime(QStringLiteral("q"));
    if (p == q) return false;
    const QString pq = work(QStringLiteral("pq.txt"));
    QFile::remove(pq);
    writeKeyFile(pq, p + u'\n' + q + u'\n', ownerOnly);
    calculateN(pq, work(QStringLiteral("n.txt")));
    if (decimalBelow(numberIn(work(QStringLiteral("n.txt"))), smallestN)) return false;
    const QString e = work(QStringLiteral("e.txt"));
    const QString d = work(QStringLiteral("d.txt"));
    // calcdfrome fails, writing nothing, when E shares a factor with (p-1)(q-1) or is not below
    // it: then another pair.
    return keyToolCall("calcdfrome", QStringLiteral("Find d from e"),
                       QStringLiteral("Calculating d from e"),
                       [&] { return context_.engine.calcdfrome(pq, e, d); });
  }

  CommandContext& context_;
  QString work_;
  int bits_;
  QString e_;
};

// Renames the set's files from `work` into `folder`, none over a file there: all of them, or,
// when one cannot be put in place, none.
void putInPlace(const QString& work, const SetFolder& folder) {
  QStringList placed;
  for (const QString& name : keySetFileNames()) {
    const QString target = QDir(folder.path()).filePath(name);
    QFile file(QDir(work).filePath(name));
    if (!file.rename(target)) {
      const QString why = file.errorString();
      for (const QString& done : placed) {
        QFile::rename(QDir(folder.path()).filePath(done), QDir(work).filePath(done));
      }
      throw RuntimeFailure(QStringLiteral("%1 could not be put into the folder %2: %3; nothing "
                                          "was written")
                               .arg(name, folder.typed(), why));
    }
    placed += name;
  }
}

}  // namespace

const QStringList& keySetFileNames() {
  static const QStringList names = {QStringLiteral("pq.txt"), QStringLiteral("n.txt"),
                                    QStringLiteral("e.txt"), QStringLiteral("d.txt")};
  return names;
}

void keysCommand(CommandContext& context, const QStringList& arguments,
                 const std::optional<QString>& e) {
  const int16_t bits = keyBits(arguments[0]);
  const QString exponent = publicExponent(e.value_or(defaultE));
  SetFolder folder(arguments[1], context.drives);
  // Hidden, and in the same file system, so that the set's files are renamed into place.
  QTemporaryDir work(QDir(folder.path()).filePath(QStringLiteral(".rsa-cli-keys-XXXXXX")));
  if (!work.isValid()) {
    throw RuntimeFailure(QStringLiteral("No work folder could be made in %1: %2")
                             .arg(folder.typed(), work.errorString()));
  }
  // A stop during n or d is not waited for: what the command made goes first.
  context.runner.setStopCleanup([&] {
    work.remove();
    folder.removeIfMade();
  });
  KeySetMaker(context, work.path(), bits, exponent).make();
  context.runner.setStopCleanup(nullptr);
  putInPlace(work.path(), folder);
  folder.keep();
}
