#include "commands/key_commands.h"

#include "commands/engine_work.h"
#include "engine/engine_binding.h"
#include "failures/runtime_failure.h"
#include "keytools/number_of_bits.h"

void primeCommand(CommandContext& context, const QStringList& arguments) {
  const int16_t bits = numberOfBits(arguments[0]);
  if (bits <= 0) throw RuntimeFailure(QStringLiteral("Number of bits in prime cannot be <= 0"));
  const QString& primefile = arguments[1];
  const QString doing = QStringLiteral("a prime of %1 bits to %2").arg(bits).arg(primefile);
  if (searchPrime(context, bits, primefile, QStringLiteral("Prime of %1 bits").arg(bits)) != 0) {
    throw RuntimeFailure(engineFailure(QStringLiteral("Wrong output file path"),
                                       QStringLiteral("the engine could not write ") + doing));
  }
}

void nCommand(CommandContext& context, const QStringList& arguments) {
  const QString& pqfile = arguments[0];
  const QString& nfile = arguments[1];
  const int16_t result = uncancellableCall(
      context, "calcn", QStringLiteral("Calculating n"),
      [&engine = context.engine, pqfile, nfile] { return engine.calcn(pqfile, nfile); });
  if (result != 0) {
    throw RuntimeFailure(engineFailure(
        QStringLiteral("Wrong file path"),
        QStringLiteral("the engine could not compute n from %1 into %2").arg(pqfile, nfile)));
  }
}

void dCommand(CommandContext& context, const QStringList& arguments) {
  const QString& pqfile = arguments[0];
  const QString& efile = arguments[1];
  const QString& dfile = arguments[2];
  const int16_t result =
      uncancellableCall(context, "calcdfrome", QStringLiteral("Calculating d from e"),
                        [&engine = context.engine, pqfile, efile, dfile] {
                          return engine.calcdfrome(pqfile, efile, dfile);
                        });
  if (result != 0) {
    throw RuntimeFailure(
        engineFailure(QStringLiteral("Wrong choice of p/q/e or wrong filepath"),
                      QStringLiteral("the engine could not compute d from %1 and %2 into %3")
                          .arg(pqfile, efile, dfile)));
  }
}
