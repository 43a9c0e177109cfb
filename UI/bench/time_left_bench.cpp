// The estimate of the time left on a real encryption run, against the time really left: the
// wizard's run on a worker thread feeding a progress sink as the window's flow does, read every
// 100 ms as the progress window reads it, with the real engine and a 2048-bit key, and with
// other work competing for the processors where asked (threads that spin and rest in turn, for
// spans of a fraction of a second to a few seconds, as a busy machine's builds do).
//   time_left_bench [KIB [LOAD_THREADS [RECORD_FILE]]]   (KIB of text, 2048; no load threads)
// Run it under taskset to give it two processors. Prints the run's length, the estimate at a few
// points of it and the largest error from a tenth of the run on; RECORD_FILE, where given, gets the
// readings in the form of the progress tests' recorded runs.

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_files.h"
#include "engine/engine_binding.h"
#include "longwork/progress_figures.h"
#include "longwork/progress_sink.h"
#include "support/progress_record.h"
#include "wizards/encryption_run.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds refreshInterval{100};

milliseconds since(Clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// Threads that spin for a while and rest for a while, each span drawn from 0.2 to 3 s, until
// stopped; the same spans at every run.
class CompetingLoad {
 public:
  explicit CompetingLoad(int threads) {
    for (int index = 0; index < threads; ++index) {
      threads_.emplace_back([this, index] { run(static_cast<unsigned>(index)); });
    }
  }
  CompetingLoad(const CompetingLoad&) = delete;
  CompetingLoad& operator=(const CompetingLoad&) = delete;
  ~CompetingLoad() {
    stop_ = true;
    for (std::thread& thread : threads_) thread.join();
  }

 private:
  void run(unsigned seed) {
    std::mt19937 random(seed + 1);
    std::uniform_int_distribution<int> span(200, 3000);
    volatile unsigned sink = 0;
    while (!stop_) {
      const auto spinUntil = Clock::now() + milliseconds(span(random));
      while (!stop_ && Clock::now() < spinUntil) sink = sink + 1;
      const auto restUntil = Clock::now() + milliseconds(span(random));
      while (!stop_ && Clock::now() < restUntil) std::this_thread::sleep_for(milliseconds(50));
    }
  }

  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

struct Measured {
  ProgressRecord record;
  std::exception_ptr failure;
};

Measured measureRun(const RunFolder& files, qsizetype kib, int loadThreads) {
  writeFile(files.plain, sampleText(kib * 1024));
  EngineBinding engine(QStringLiteral("encryptdecrypt"), QStringLiteral(ENGINE_DIR));
  const drives::DriveTable table;
  ProgressSink sink;
  Measured measured;
  std::atomic<bool> finished{false};
  milliseconds end{0};

  CompetingLoad load(loadThreads);
  const Clock::time_point start = Clock::now();
  std::thread worker([&] {
    RunProgress progress;
    progress.report = [&sink](qint64 bytesRead, qint64 fileSize) {
      sink.reportBytes(static_cast<uint64_t>(bytesRead), static_cast<uint64_t>(fileSize));
    };
    try {
      if (encryptFile(engine, table, {files.plain, files.e, files.n, files.cipher}, &progress) !=
          RunOutcome::completed) {
        throw std::runtime_error("the engine failed: " + engine.failureDescription().toStdString());
      }
    } catch (...) {
      measured.failure = std::current_exception();
    }
    end = since(start);
    finished = true;
  });
  while (!finished) {
    std::this_thread::sleep_for(refreshInterval);
    if (finished) break;
    const ProgressSink::Figures seen = sink.figures();
    measured.record.readings.push_back({since(start), seen.done});
    measured.record.total = seen.total;
  }
  worker.join();
  measured.record.end = end;
  return measured;
}

// The estimate at the first reading past `fraction` of the work, against the time really left.
void showEstimateAt(const ProgressRecord& record, double fraction) {
  TimeLeftEstimate estimate;
  for (const ProgressReading& reading : record.readings) {
    estimate.observe(reading.at, reading.done);
    if (static_cast<double>(reading.done) < fraction * static_cast<double>(record.total)) continue;
    const double reallyLeft = std::chrono::duration<double>(record.end - reading.at).count();
    const auto left = estimate.left(record.total);
    std::printf("at %3.0f%%: estimate %6s s, really left %7.1f s\n", fraction * 100,
                left ? std::to_string(left->count()).c_str() : "none", reallyLeft);
    return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const qsizetype kib = argc > 1 ? std::stoll(argv[1]) : 2048;
    const int loadThreads = argc > 2 ? std::stoi(argv[2]) : 0;
    const RunFolder files;
    const Measured measured = measureRun(files, kib, loadThreads);
    if (measured.failure) std::rethrow_exception(measured.failure);
    const ProgressRecord& record = measured.record;
    std::printf("encrypted %lld bytes in %.1f s, %zu readings, %d competing threads\n",
                static_cast<long long>(record.total),
                std::chrono::duration<double>(record.end).count(), record.readings.size(),
                loadThreads);
    for (const double fraction : {0.1, 0.25, 0.5, 0.75, 0.9}) showEstimateAt(record, fraction);
    std::printf("worst_error_from_10pct=%.3f (goal: at most 0.25)\n",
                worstTimeLeftError(record, 0.1));
    if (argc > 3) {
      const QStringList comment = {
          QStringLiteral("The progress of a real encryption run as the progress window reads it: "
                         "every 100 ms,"),
          QStringLiteral("the place in the file of the character being encrypted (%1 KiB of "
                         "text, a 2048-bit key,")
              .arg(kib),
          QStringLiteral("%1 competing threads), made by time_left_bench on %2.")
              .arg(loadThreads)
              .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate)),
          QStringLiteral("Lines: milliseconds since the run began, bytes done; the total and the "
                         "end as noted.")};
      if (!writeProgressRecord(QString::fromLocal8Bit(argv[3]), record, comment)) {
        throw std::runtime_error("cannot write the record");
      }
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "time_left_bench: %s\n", failure.what());
    return 1;
  }
  return 0;
}
