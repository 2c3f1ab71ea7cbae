#pragma once
// The allocator as the program sets it, and a main for the benchmark programs. Every benchmark
// process sets the allocator first thing, so that what it measures is what the program meets.

// Sets the allocator up as the program does at its start (freed memory kept for reuse). Called
// before anything is allocated that the benchmarks measure.
void setProgramMemory();

// setProgramMemory, then every registered benchmark.
int runBenchmarksWithProgramMemory(int argc, char **argv);

// The registered benchmarks as they are set up, for a main that has made its own preparations
// (setProgramMemory among them).
int runRegisteredBenchmarks(int argc, char **argv);
