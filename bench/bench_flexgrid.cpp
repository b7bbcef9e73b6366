// Binding a large request list to the grid and reading it back, as the list screens do.
#include "db/Recordset.h"
#include "ui/FlexGrid.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

namespace {

// 10,000 records of 12 fields, 120,000 cells in all; readTextMatrix's items-processed figure
// multiplies these constants rather than counting the cells it read.
constexpr int kRecords = 10000;
constexpr int kFields = 12;

// Fields 0, 3, 6 and 9 are Double, holding record * 1.25 + field (record 2, field 3 gives 5.5);
// the other eight are text such as "ROW 2 FIELD 4", so the grid formats both kinds.
db::Recordset listRows()
{
    std::vector<db::Column> columns;
    for (int field = 0; field < kFields; ++field)
        columns.push_back(
            {"Field" + std::to_string(field), field % 3 == 0 ? db::ValueType::Double : db::ValueType::Text});
    std::vector<db::Recordset::Row> rows(kRecords);
    for (int record = 0; record < kRecords; ++record) {
        for (int field = 0; field < kFields; ++field) {
            if (field % 3 == 0)
                rows[record].emplace_back(record * 1.25 + field);
            else
                rows[record].emplace_back("ROW " + std::to_string(record) + " FIELD " + std::to_string(field));
        }
    }
    return db::Recordset(std::move(columns), std::move(rows));
}

void bindRecordset(benchmark::State& state)
{
    // The recordset is built once outside the loop, so only the binding is timed.
    const db::Recordset records = listRows();
    ui::FlexGrid grid;
    grid.resize(800, 600);
    grid.show();
    for (auto _ : state) {
        // Repainting is off while the data source is replaced and back on afterwards, so each
        // iteration times one rebind of the whole recordset plus the repaint that follows.
        grid.setRedraw(false);
        grid.setDataSource(records);
        grid.setRedraw(true);
        benchmark::DoNotOptimize(grid.Rows());
    }
    // The row count after the last bind shows that the data reached the grid.
    state.counters["rows"] = grid.Rows();
}
BENCHMARK(bindRecordset)->Unit(benchmark::kMillisecond);

void readTextMatrix(benchmark::State& state)
{
    ui::FlexGrid grid;
    grid.setDataSource(listRows());
    for (auto _ : state) {
        qsizetype length = 0;
        // Both loops start at 1, so index 0 of the rows and of the columns is never read.
        for (int row = 1; row < grid.Rows(); ++row) {
            for (int col = 1; col < grid.Cols(); ++col)
                length += grid.TextMatrix(row, col).size();
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * kRecords * kFields);
}
BENCHMARK(readTextMatrix)->Unit(benchmark::kMillisecond);

// The request list's colouring pass: the first cell of every row, with repainting off.
void colourEveryRow(benchmark::State& state)
{
    ui::FlexGrid grid;
    grid.resize(800, 600);
    grid.show();
    grid.setDataSource(listRows());
    for (auto _ : state) {
        grid.setRedraw(false);
        for (int row = 1; row < grid.Rows(); ++row) {
            grid.setRow(row);
            grid.setCol(0);
            // setRow and setCol pick the cell that setCellBackColor paints, so they must come
            // first; odd rows get pink and even rows white.
            grid.setCellBackColor(row % 2 ? QColor(0xFF, 0xC0, 0xFF) : QColor(Qt::white));
        }
        grid.setRedraw(true);
    }
}
BENCHMARK(colourEveryRow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A platform the user already set is kept; otherwise the offscreen one lets the widgets be
    // created and shown without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The QApplication must exist before any FlexGrid is built inside the benchmarks.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Any argument that Google Benchmark did not consume ends the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
