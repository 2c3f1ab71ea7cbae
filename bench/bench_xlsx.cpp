// The result-table workbook: 2,000 table rows of eight columns, from setRows to the renamed
// file. Budget 0.3 s.

#include "bench/common/OutputRoads.h"
#include "bench/common/ProgramMemory.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The table is built before the timed loop, so only the writing counts. Every iteration writes to
// the same path, and the temporary folder is removed with its content when dir is destroyed.
static void BM_Workbook2000Rows(benchmark::State &state)
{
    const QStringList headers = {"测点", "深度\n(m)", "L-X\n(mm)", "L-X'\n(mm)", "L-Y\n(mm)",
                                 "L-Y'\n(mm)", "孔径\n(mm)", "垂直度\n(%)"};
    QVector<QStringList> table;
    for (int i = 0; i < int(state.range(0)); ++i) {
        QStringList row;
        row << QString::number(i * 0.05, 'f', 2);
        // The remainder keeps the values between 1000.0 and 1399.0: row 2, column 3 gives 1000 +
        // (14 + 39) % 400 = 1053.0.
        for (int c = 0; c < 6; ++c)
            row << QString::number(1000 + (i * 7 + c * 13) % 400, 'f', 1);
        table.append(row);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("table.xlsx");
    for (auto _ : state)
        if (!writeWorkbook(headers, table, path))
            state.SkipWithError("the workbook was not saved");
    state.SetLabel("budget: 300 ms");
}
BENCHMARK(BM_Workbook2000Rows)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Comes before QCoreApplication, whose own allocations then fall under the setting too.
    setProgramMemory();
    QCoreApplication app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
