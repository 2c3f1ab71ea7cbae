#pragma once
// Runs the registered benchmarks, for the benchmark programs that need a main of their own.

// With the allocator set up as the program sets it at its start (freed memory kept for reuse),
// for the benchmarks that measure the program's own roads.
int runBenchmarksWithProgramMemory(int argc, char **argv);

// As they are set up, for a main that has made its own preparations.
int runRegisteredBenchmarks(int argc, char **argv);
