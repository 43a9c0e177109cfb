// What programs that call the installed library see of the engine at their exit and in a child
// made by fork: a C program (tests/clients/c_client.c) and a Python one through ctypes that forks
// as multiprocessing does (tests/clients/python_client.py), each in a process of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "caller_processes.h"
#include "key_files_fixture.h"
#include "scoped_mount.h"

namespace engine::testing {
namespace {

class CallerProcess : public KeyFilesTest {
 protected:
  void SetUp() override {
    write("e.txt", "17\n");
    write("e19.txt", "19\n");
    write("d.txt", "2753\n");
    write("n.txt", "3233\n");
  }

  // A worker still running when main returns is the case itself: no thread leak reported.
  static Outcome runC(const std::string& arguments, const std::filesystem::path& in) {
    return runCaller("TSAN_OPTIONS=\"$TSAN_OPTIONS:report_thread_leaks=0\" exec " ENGINE_C_CLIENT
                     " " +
                     arguments + " '" + in.string() + "'");
  }

  // Under AddressSanitizer its runtime goes first; Python's own leaks are not the case.
  static Outcome runPython(const std::string& arguments, const std::filesystem::path& in) {
    const std::string runtime = ENGINE_SANITIZER_RUNTIME;
    const std::string preload =
        runtime.empty()
            ? std::string()
            : "LD_PRELOAD='" + runtime + "' ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ";
    return runCaller(preload + "exec python3 " ENGINE_PYTHON_CLIENT " " ENGINE_LIBRARY_PATH " '" +
                     in.string() + "' " + arguments);
  }

  // A worker that has written to many cipher files ends (giving back its runs and their watches)
  // while main returns and the process runs its exit handlers; or main returns while a worker is
  // still inside a call. Either way the process ends as main said. Each case has a folder of its
  // own (a run let go begins again only on an empty file), on a tmpfs where one can be mounted:
  // thousands of files made and dropped in memory rather than on a disk that other work keeps
  // busy.
  void checkExits(
      const std::function<Outcome(const std::string&, const std::filesystem::path&)>& run,
      std::initializer_list<const char*> cases) const {
    int index = 0;
    for (const char* arguments : cases) {
      const std::filesystem::path in = folder / ("exit-" + std::to_string(index++));
      std::filesystem::create_directory(in);
      const ScopedMount memory(in, std::size_t{256} << 20);
      writeFile(in / "e.txt", "17\n");
      writeFile(in / "n.txt", "3233\n");
      const Outcome outcome = run(arguments, in);
      EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0)
          << arguments << ": " << describe(outcome) << outcome.report;
      EXPECT_EQ(outcome.report.find("failed"), std::string::npos) << arguments << outcome.report;
    }
  }
};

const char* const pythonUnderThreadSanitizer =
    "ThreadSanitizer's runtime cannot be loaded into python3, which is not built with it; the C "
    "client's case runs under it";

// More files than a thread keeps runs of, and fewer.
TEST_F(CallerProcess, ExitsWithMainsStatusWhileAWorkerEndsOrIsInACall) {
  checkExits(runC, {"worker-then-exit 4000", "worker-then-exit 1000", "worker-then-exit 100",
                    "worker-then-exit 100", "exit-during-calls", "exit-during-calls",
                    "exit-during-calls"});
}

// The interpreter takes longer than a C program to reach the exit handlers: a worker's end meets
// them only where it has more to give back.
TEST_F(CallerProcess, ExitsWithMainsStatusWhileAWorkerEndsOrIsInACall_FromPython) {
  if (threadSanitized()) GTEST_SKIP() << pythonUnderThreadSanitizer;
  checkExits(runPython, {"worker-then-exit 8000", "worker-then-exit 4000", "exit-during-calls",
                         "exit-during-calls"});
}

// The child's call reads its own notices: the parent still sees that its e file was renamed
// over (its next token is under another key, which the run refuses), and that its cipher file was
// replaced within a line (which fails the run rather than writing into the moved file).
struct ForkCase {
  const char* name;
  const char* expectedOfMoved;  // the moved cipher file, where there is one
};

class AfterFork : public CallerProcess, public ::testing::WithParamInterface<ForkCase> {
 protected:
  void check(const Outcome& outcome, const std::string& who) {
    const std::string what = who + ": " + describe(outcome) + "\n" + outcome.report;
    ASSERT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0) << what;
    EXPECT_EQ(outcome.results.at("encryptmsg"), 0) << what;
    EXPECT_EQ(outcome.results.at("child-decryptmsg"), 65) << what;
    EXPECT_EQ(outcome.results.at("child-status"), 0) << what;
    EXPECT_EQ(outcome.results.at("after-encryptmsg"), 1) << what;
    if (GetParam().expectedOfMoved != nullptr) {
      EXPECT_EQ(outcome.results.at("after-putenter"), 1) << what;
      EXPECT_EQ(readFile(folder / "moved.txt"), GetParam().expectedOfMoved) << what;
      EXPECT_EQ(readFile(folder / "cipher.txt"), "") << what;
    } else {
      EXPECT_EQ(readFile(folder / "cipher.txt").substr(0, 7), "1632+\r\n") << what;
    }
  }
};

TEST_P(AfterFork, AChildsCallTakesNoneOfTheParentsNotices_FromC) {
  check(runC(std::string("fork-") + GetParam().name, folder.path()), "C");
}

TEST_P(AfterFork, AChildsCallTakesNoneOfTheParentsNotices_FromPythonMultiprocessing) {
  if (threadSanitized()) GTEST_SKIP() << pythonUnderThreadSanitizer;
  check(runPython(GetParam().name, folder.path()), "Python");
}

INSTANTIATE_TEST_SUITE_P(, AfterFork,
                         ::testing::Values(ForkCase{"rekeyed", nullptr},
                                           ForkCase{"replaced", "1632+1632+"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine::testing
