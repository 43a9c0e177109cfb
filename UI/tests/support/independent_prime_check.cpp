#include "support/independent_prime_check.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>

IndependentCheck checkWithOpenssl(const QByteArray& decimal) {
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"), {QStringLiteral("prime"), QString::fromLatin1(decimal)});
  // A check of a large prime takes a while, much longer on a busy machine.
  if (!openssl.waitForFinished(180000) || openssl.exitCode() != 0) return {};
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
