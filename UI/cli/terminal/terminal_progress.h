#pragma once
// Long work's progress on a terminal: one line on standard error, redrawn in place, with what is
// being done, a bar, the figures and the time left, as the window's progress window shows them.
// Where standard error is no terminal (a script's log) or the user asked for quiet, nothing.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>

#include "longwork/progress_figures.h"

class TerminalProgress {
 public:
  // What the work reports, and so what the line shows.
  enum class Figures {
    bytes,       // bytes read of the file's size
    candidates,  // prime candidates tested of the number expected
    none         // nothing but the time that has passed
  };

  // Draws nothing unless `shown`. `what` says what is being done ("Encrypting notes.txt").
  TerminalProgress(bool shown, QString what, Figures figures);
  // Erases the line, so that what follows on the terminal starts on a clean one.
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // The figures so far; the line is drawn at once the first time, then at most ten times a
  // second.
  void report(uint64_t done, uint64_t total);
  // For work without figures: the line with the time that has passed.
  void tick() { report(0, 0); }
  // Takes the line away, before other output to the same terminal; a later report draws it
  // again.
  void erase();

 private:
  void draw();

  bool shown_;
  QString what_;
  Figures figures_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDrawn_;
  bool drawn_ = false;
  uint64_t done_ = 0;
  uint64_t total_ = 0;
  TimeLeftEstimate estimate_;
  qsizetype drawnWidth_ = 0;
};
