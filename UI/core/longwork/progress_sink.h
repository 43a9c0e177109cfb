#pragma once
// What long work tells the window about itself while it runs, and how the window asks it to stop.
// The work writes from its own thread at any rate; the progress window reads a few times a
// second on the window's thread. Everything is a relaxed atomic: a reading may mix figures of two
// neighbouring reports, which the window shows for a tenth of a second at most.

#include <atomic>
#include <cstdint>

class ProgressSink {
 public:
  // Bytes of the file read so far, of the file's size.
  void reportBytes(uint64_t done, uint64_t total) noexcept {
    total_.store(total, std::memory_order_relaxed);
    done_.store(done, std::memory_order_relaxed);
  }
  // Prime candidates fully tested so far, and the number expected for this size.
  void reportCandidates(uint64_t tested, uint64_t expected) noexcept {
    reportBytes(tested, expected);
  }

  // Whether Cancel was chosen (or the window asked to close); the work polls it and stops.
  bool cancelRequested() const noexcept { return cancel_.load(std::memory_order_relaxed); }
  void requestCancel() noexcept { cancel_.store(true, std::memory_order_relaxed); }

  struct Figures {
    uint64_t done = 0;
    uint64_t total = 0;
  };
  // The last figures reported: bytes or candidates, as the work reports them.
  Figures figures() const noexcept {
    return {done_.load(std::memory_order_relaxed), total_.load(std::memory_order_relaxed)};
  }

 private:
  std::atomic<uint64_t> done_{0};
  std::atomic<uint64_t> total_{0};
  std::atomic<bool> cancel_{false};
};
