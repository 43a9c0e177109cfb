// The one main() of the engine's benchmarks.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
