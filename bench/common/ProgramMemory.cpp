/*
 * Sets the allocator and runs the registered Google Benchmark cases; an argument that is not
 * recognised ends the run with 1 before any case has started.
 */
#include "ProgramMemory.h"

#include "platform/MemoryReuse.h"

#include <benchmark/benchmark.h>

void setProgramMemory()
{
    platform::keepFreedMemory(platform::kKeptFreedMemory);
}

int runBenchmarksWithProgramMemory(int argc, char **argv)
{
    setProgramMemory();
    return runRegisteredBenchmarks(argc, argv);
}

int runRegisteredBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
