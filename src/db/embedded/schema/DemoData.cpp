#include "db/embedded/schema/DemoData.h"

#include "db/Error.h"
#include "db/embedded/schema/DemoBuilder.h"

#include <sqlite3.h>

#include <memory>

namespace db::embedded::schema {

namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

void exec(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return;
    const std::string text = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw db::Error::fromServer("demo", text + " (" + sql + ")", sqlite3_extended_errcode(db));
}

void removeServer(const std::filesystem::path& folder)
{
    std::error_code ignored; // best effort: the error that brought us here is the one to report
    for (const auto& name : schema::databaseNames()) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            auto file = schema::databaseFile(folder, name);
            file += suffix;
            std::filesystem::remove(file, ignored);
        }
    }
}

} // namespace

const ScrambledPasswords& scrambledPasswords()
{
    // kDemoPassword, kSupervisorPassword and kStaffPassword scrambled with the password key; the demo test checks
    // them against the scrambling routine.
    static const ScrambledPasswords passwords{"5BC54ECB53DD422219", "5BF4 F F1C373A3B21", "5BE86BE763EB6BE756"};
    return passwords;
}

void createDemoServer(
    const std::filesystem::path& folder, const DemoOptions& options, const schema::PrepareConnection& prepare)
{
    schema::createServer(folder, prepare);
    try {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open(":memory:", &raw);
        std::unique_ptr<sqlite3, Closer> db(raw);
        if (rc != SQLITE_OK)
            throw db::Error::fromServer("demo", raw ? sqlite3_errmsg(raw) : "out of memory", rc);
        if (prepare)
            prepare(db.get());
        for (const auto& name : schema::databaseNames()) {
            sqlite3_stmt* attach = nullptr;
            if (sqlite3_prepare_v2(db.get(), "ATTACH ? AS ?", -1, &attach, nullptr) != SQLITE_OK)
                throw db::Error::fromServer("demo", sqlite3_errmsg(db.get()), sqlite3_extended_errcode(db.get()));
            const std::string file = schema::databaseFile(folder, name).string();
            sqlite3_bind_text(attach, 1, file.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(attach, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            const int stepped = sqlite3_step(attach);
            sqlite3_finalize(attach);
            if (stepped != SQLITE_DONE)
                throw db::Error::fromServer("demo", sqlite3_errmsg(db.get()), sqlite3_extended_errcode(db.get()));
            // The files are new and written in one go: nothing to protect until the transaction commits.
            exec(db.get(), "PRAGMA \"" + name + "\".synchronous = OFF");
            exec(db.get(), "PRAGMA \"" + name + "\".cache_size = -262144");
        }

        exec(db.get(), "BEGIN");
        try {
            DemoBuilder(db.get(), options).build();
            exec(db.get(), "COMMIT");
        } catch (...) {
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        // Fresh statistics let the planner choose the indexes the statements were written for.
        exec(db.get(), "ANALYZE");
    } catch (...) {
        removeServer(folder);
        throw;
    }
}

} // namespace db::embedded::schema
