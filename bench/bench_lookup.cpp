// Search as you type in the item lookup on a large hospital: the time from a keystroke in txtSearch to the grid
// filled with the matching items, on a demo server of --scale 50 (about 100,000 items). A user types a word letter
// by letter and expects the list to follow at once; the goal is a p95 under 50 ms per keystroke.
//
// The server folder is $INVREQ_BENCH_SERVER, else /tmp/invreq-bench-demo-50; it is built on the first run (minutes).
// Counters: p50/p95/max per keystroke in ms of wall time, cpu_p50/cpu_p95 in ms of this process's processor time (the
// figure to read on a busy machine), and the same for the statement alone (what the grid adds is the rest). The
// search runs on a worker thread; typeAhead times what a keystroke holds the typing thread when keys come faster
// than the searches.
#include "app/AppState.h"
#include "app/SettingsStore.h"
#include "db/Recordset.h"
#include "db/embedded/schema/DemoData.h"
#include "db/embedded/tsql/Functions.h"
#include "dialogs/frmItemLookup.h"
#include "ui/FlexGrid.h"
#include "ui/SearchRunner.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What a user types, one keystroke at a time; "<" clears the box (one keystroke: select all and delete).
const std::vector<std::string> kTyping = {"PARACETAMOL", "<", "AMOX", "<", "GAUZE", "<", "SYRINGE", "<", "10025", "<"};
constexpr const char* kWard = "30";
constexpr const char* kWarehouse = "20";

std::string serverFolder()
{
    const char* folder = std::getenv("INVREQ_BENCH_SERVER");
    return folder ? folder : "/tmp/invreq-bench-demo-50";
}

// The demo server, logged in as its head nurse as start-up does; the lookup reads the inventory connection.
db::Connection& server()
{
    [[maybe_unused]] static const bool loggedIn = [] {
        const std::string folder = serverFolder();
        if (!std::filesystem::exists(std::filesystem::path(folder) / "INVENTORY.db")) {
            db::embedded::schema::DemoOptions options;
            options.scale = 50;
            db::embedded::schema::createDemoServer(
                folder, options, [](sqlite3* handle) { db::embedded::tsql::registerFunctions(handle); });
        }
        app::useSettingsFile(QString::fromStdString(folder + "/bench-settings.ini"));
        auto& user = app::state().CurrentUser;
        user = std::make_unique<Tavrin_User::clsCurrentUser>();
        user->PasswordDeptCode = "4";
        const QString refused = user->attemptLogin({folder, "1001", "DEMO1234", "", ""});
        if (!refused.isEmpty())
            throw std::runtime_error(refused.toStdString());
        app::InvConnection().setDefaultDatabase("INVENTORY");
        return true;
    }();
    return app::InvConnection();
}

/** The keystrokes of kTyping, each as the text it leaves in the box. */
std::vector<std::string> typedTexts()
{
    std::vector<std::string> texts;
    std::string text;
    for (const auto& word : kTyping) {
        if (word == "<") {
            text.clear();
            texts.push_back(text);
            continue;
        }
        for (char c : word)
            texts.push_back(text += c);
    }
    return texts;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

double cpuMillisSince(std::clock_t start)
{
    return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

void report(benchmark::State& state, const std::vector<double>& millis, const std::vector<double>& cpuMillis)
{
    state.counters["cpu_p50_ms"] = percentile(cpuMillis, 0.50);
    state.counters["cpu_p95_ms"] = percentile(cpuMillis, 0.95);
    state.counters["p50_ms"] = percentile(millis, 0.50);
    state.counters["p95_ms"] = percentile(millis, 0.95);
    state.counters["max_ms"] = percentile(millis, 1.0);
    state.counters["keystrokes"] = static_cast<double>(millis.size());
}

/** Types one keystroke of the text into the box. */
void type(QLineEdit& search, const std::string& text)
{
    if (text.empty()) {
        search.selectAll();
        QTest::keyClick(&search, Qt::Key_Delete);
    } else {
        QTest::keyClick(&search, text.back());
    }
}

/** One keystroke, as the user types it, until the search it starts has filled the grid and the screen is painted. */
void keystroke(frmItemLookup& lookup, QLineEdit& search, const std::string& text, const int& searches)
{
    const int before = searches;
    type(search, text);
    ui::SearchRunner::finishAll();
    if (searches == before)
        throw std::logic_error("The keystroke started no search.");
    lookup.repaint();
}

/** Times `each` for the keystrokes of the typing in turn, one an iteration, and reports the figures. */
template <typename Each>
void timeKeystrokes(benchmark::State& state, Each&& each)
{
    const std::vector<std::string> texts = typedTexts();
    std::vector<double> millis;
    std::vector<double> cpuMillis;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::clock_t cpuStart = std::clock();
        const auto start = Clock::now();
        each(texts[next]);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        cpuMillis.push_back(cpuMillisSince(cpuStart));
        state.SetIterationTime(ms / 1000.0);
        millis.push_back(ms);
        next = (next + 1) % texts.size();
    }
    report(state, millis, cpuMillis);
}

void typeToFilledGrid(benchmark::State& state)
{
    db::Connection& connection = server();
    int searches = 0;
    connection.setTraceHook([&searches](const std::string&) { ++searches; });
    frmItemLookup lookup;
    lookup.LocationName("WARD");
    lookup.LocationID(kWard);
    lookup.SourceLocationID(kWarehouse);
    lookup.Load();
    lookup.resize(1000, 600);
    lookup.show();
    auto& search = *lookup.findChild<QLineEdit*>("txtSearch");
    timeKeystrokes(state, [&](const std::string& text) { keystroke(lookup, search, text, searches); });
    connection.setTraceHook({});
}
BENCHMARK(typeToFilledGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3 * 37);

// Typing faster than the searches: each keystroke's own time on the typing thread (its key event and the start of
// its search, which stops the search still running), without waiting for any result. The figure is how long the
// typing thread is held per keystroke.
void typeAhead(benchmark::State& state)
{
    server();
    frmItemLookup lookup;
    lookup.LocationID(kWard);
    lookup.SourceLocationID(kWarehouse);
    lookup.Load();
    lookup.show();
    auto& search = *lookup.findChild<QLineEdit*>("txtSearch");
    timeKeystrokes(state, [&](const std::string& text) {
        type(search, text);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    });
    ui::SearchRunner::finishAll();
}
BENCHMARK(typeAhead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3 * 37);

// The statement of each keystroke alone, read into a recordset: the floor under the keystroke figures.
void statementOnly(benchmark::State& state)
{
    db::Connection& connection = server();
    frmItemLookup lookup;
    lookup.LocationID(kWard);
    lookup.SourceLocationID(kWarehouse);
    std::size_t rows = 0;
    timeKeystrokes(
        state, [&](const std::string& text) { rows += connection.open(lookup.Search_Query(text)).recordCount(); });
    state.counters["rows_per_search"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(statementOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3 * 37);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
