#include "ProgramMemory.h"

#include "platform/MemoryReuse.h"

#include <benchmark/benchmark.h>

int runBenchmarksWithProgramMemory(int argc, char **argv)
{
    platform::keepFreedMemory(platform::kKeptFreedMemory);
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
