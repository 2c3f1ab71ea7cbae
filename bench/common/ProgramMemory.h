#pragma once
// Runs the registered benchmarks with the allocator set up as the program sets it at its start
// (freed memory kept for reuse), for the benchmarks that measure the program's own roads.

int runBenchmarksWithProgramMemory(int argc, char **argv);
