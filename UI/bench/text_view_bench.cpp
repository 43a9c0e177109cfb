// The decrypted text view on a long paragraph and on a long text of short lines: setting the
// text, a paint, scrolling by line and by page, Ctrl+End, and a resize, which lays out afresh.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <array>

#include "display/decrypted_text_view.h"

namespace {

// Words of several lengths, `size` bytes of them, a CR LF after every `wordsPerLine` words (none
// when 0).
QByteArray words(qsizetype size, int wordsPerLine) {
  static const std::array<const char*, 7> some{"a",      "quick",        "brownish", "fox",
                                               "jumped", "effortlessly", "over"};
  QByteArray text;
  text.reserve(size + 16);
  for (int word = 1; text.size() < size; ++word) {
    text += some[static_cast<size_t>(word * 5 % 7)];
    text += wordsPerLine > 0 && word % wordsPerLine == 0 ? "\r\n" : " ";
  }
  return text + "\r\n";
}

const QByteArray& textOf(int which) {
  static const QByteArray line32k = words(32 * 1024, 0);
  static const QByteArray lines20m = words(20'000'000, 12);
  static const QByteArray line20m = words(20'000'000, 0);
  return which == 0 ? line32k : which == 1 ? lines20m : line20m;
}

void label(benchmark::State& state) {
  static const std::array<const char*, 3> names{"32 KiB line", "20 MB of lines", "20 MB line"};
  state.SetLabel(names[static_cast<size_t>(state.range(0))]);
}

struct Shown {
  DecryptedTextView view;
  explicit Shown(const QByteArray& text) {
    view.resize(440, 121);
    view.show();
    view.setText(text, text.size() - 2);
  }
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&view, &press);
  }
};

void setText(benchmark::State& state) {
  const QByteArray& text = textOf(static_cast<int>(state.range(0)));
  DecryptedTextView view;
  view.resize(440, 121);
  for (auto _ : state) view.setText(text, text.size() - 2);
  label(state);
}

void paint(benchmark::State& state) {
  Shown shown(textOf(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(shown.view.grab());
  label(state);
}

// 100 presses of Down, then 100 of PageDown, from the top.
void scrollDown(benchmark::State& state) {
  Shown shown(textOf(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    shown.key(Qt::Key_Home, Qt::ControlModifier);
    for (int press = 0; press < 100; ++press) shown.key(Qt::Key_Down);
    for (int press = 0; press < 100; ++press) shown.key(Qt::Key_PageDown);
  }
  label(state);
}

void toEnd(benchmark::State& state) {
  Shown shown(textOf(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    shown.key(Qt::Key_Home, Qt::ControlModifier);
    shown.key(Qt::Key_End, Qt::ControlModifier);
    benchmark::DoNotOptimize(shown.view.grab());
  }
  label(state);
}

void resize(benchmark::State& state) {
  Shown shown(textOf(static_cast<int>(state.range(0))));
  int width = 440;
  for (auto _ : state) {
    width = width == 440 ? 441 : 440;
    shown.view.resize(width, 121);
    benchmark::DoNotOptimize(shown.view.grab());
  }
  label(state);
}

}  // namespace

BENCHMARK(setText)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(paint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollDown)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(toEnd)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(resize)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
