/*
 * Each tool runs inside trapFailure: it collects its inputs, hands one engine call to the runner
 * and passes the result to showResult. An exception from any of these steps becomes a message box
 * under the tool's title. A return inside the lambda ends the tool quietly, which is how an empty
 * answer and a program that is closing are handled. The tools keep no state between calls, only
 * references to the objects they work with.
 */
#include "keytools/key_tools.h"

#include "dialogs/dialogs.h"
#include "engine/engine_binding.h"
#include "failures/error_trap.h"
#include "keytools/key_tool_work.h"
#include "keytools/number_of_bits.h"
#include "outputs/output_folder.h"

// All four arguments are kept as references, so each must outlive this object.
KeyTools::KeyTools(Dialogs& dialogs, EngineBinding& engine, LongWorkRunner& runner,
                   const drives::DriveTable& drives)
    : dialogs_(dialogs), engine_(engine), runner_(runner), drives_(drives) {}

void KeyTools::calculateN() {
  trapFailure(dialogs_, QStringLiteral("Calculate n"), MessageIcon::information, [this] {
    const QString pqfile =
        dialogs_.askText(QStringLiteral("Enter path of the file containing p and q"),
                         QStringLiteral("Input p, q file"));
    // An empty answer, which Cancel gives too, ends the tool before the engine is called, so
    // nothing has been written by then.
    if (pqfile.isEmpty()) return;
    const QString nfile =
        dialogs_.askText(QStringLiteral("Enter path of the file in which n is to be stored"),
                         QStringLiteral("Input n file"));
    if (nfile.isEmpty()) return;

    // A missing engine or entry point raises here, after the questions have been answered, and the
    // trap shows it. The lambda may run on another thread; its captured references stay valid
    // because this call waits for the runner.
    const std::optional<int16_t> result = runKeyToolCall(
        runner_, engine_, "calcn", QStringLiteral("Calculate n"), QStringLiteral("Calculating n"),
        [&] { return engine_.calcn(pqfile, nfile); });
    // No result means that the program ended during the call, so no box is shown.
    if (!result) return;
    showResult(
        *result,
        {QStringLiteral("n successfully calculated and stored"), QStringLiteral("n calculated")},
        {QStringLiteral("Wrong file path"), QStringLiteral("n not calculated")},
        MessageIcon::information, nfile);
  });
}

void KeyTools::findDFromE() {
  trapFailure(dialogs_, QStringLiteral("Calulate d from e"), MessageIcon::information, [this] {
    const QString efile = dialogs_.askText(QStringLiteral("Enter path of the file containing e"),
                                           QStringLiteral("Input e file"));
    if (efile.isEmpty()) return;
    const QString pqfile =
        dialogs_.askText(QStringLiteral("Enter path of the file containing p and q"),
                         QStringLiteral("Input p, q file"));
    if (pqfile.isEmpty()) return;
    const QString dfile =
        dialogs_.askText(QStringLiteral("Enter path of the file in which d is to be stored"),
                         QStringLiteral("Input d file"));
    if (dfile.isEmpty()) return;

    // The engine takes the p,q file first, although the user is asked for e first.
    const std::optional<int16_t> result =
        runKeyToolCall(runner_, engine_, "calcdfrome", QStringLiteral("Find d from e"),
                       QStringLiteral("Calculating d from e"),
                       [&] { return engine_.calcdfrome(pqfile, efile, dfile); });
    if (!result) return;
    // A failure here has the exclamation icon, unlike the other two tools, which pass the
    // information icon for both outcomes.
    showResult(*result,
               {QStringLiteral("d successfully calculated and stored"),
                QStringLiteral("d calculation complete")},
               {QStringLiteral("Wrong choice of p/q/e or wrong filepath"),
                QStringLiteral("Calculate d from e")},
               MessageIcon::exclamation, dfile);
  });
}

void KeyTools::generatePrime() {
  trapFailure(dialogs_, QStringLiteral("Generate prime"), MessageIcon::information, [this] {
    const QString typedBits = dialogs_.askText(
        QStringLiteral("Enter order of prime(number of bits in the prime)"), QString());
    if (typedBits.isEmpty()) return;
    // Text that is no number, such as "abc", or one out of range, such as "40000", raises here and
    // the trap shows it. "0" and "-5" are returned and meet the box below.
    const int16_t bits = numberOfBits(typedBits);
    if (bits <= 0) {
      dialogs_.showMessage(QStringLiteral("Number of bits in prime cannot be <= 0"),
                           QStringLiteral("Zero bits"), MessageIcon::information);
      return;
    }
    // Not tested for "": Cancel hands the engine an empty path, and its result picks the box.
    const QString primefile = dialogs_.askText(
        QStringLiteral("Enter path of the file in which prime number is to be stored"),
        QStringLiteral("Input prime file"));

    // Must start as false, because a search without progress reports leaves it untouched.
    bool cancelled = false;
    const std::optional<int16_t> result =
        searchPrime(runner_, engine_, bits, primefile, &cancelled);
    // Tested before the result, as both a cancelled search and a closing program return nullopt;
    // only the cancelled one gets a box.
    if (cancelled) {
      dialogs_.showMessage(
          QStringLiteral("Prime search cancelled by the user; no prime file was written"),
          QStringLiteral("Generate prime"), MessageIcon::information);
      return;
    }
    if (!result) return;
    showResult(*result,
               {QStringLiteral("Prime number successfully generated and stored"),
                QStringLiteral("Prime generated")},
               {QStringLiteral("Wrong output file path"), QStringLiteral("Prime not generated")},
               MessageIcon::information, primefile);
  });
}

// Only 0 is success; every other value leads to the same failure box, whatever the number. The
// last argument of each box is the smaller text under the message: a note on where `output` went,
// or the engine's own description of the failure. That description is asked for after the call has
// failed, so no other engine call should come between the two.
void KeyTools::showResult(int16_t result, const Box& success, const Box& failure,
                          MessageIcon failureIcon, const QString& output) {
  if (result == 0) {
    dialogs_.showMessage(success.text, success.title, MessageIcon::information,
                         relativeOutputNote(output, drives_));
  } else {
    dialogs_.showMessage(failure.text, failure.title, failureIcon, engine_.failureDescription());
  }
}
