// Fuzzes the embedded server's T-SQL translation (statement shapes, lexer, parser, SQLite writer) with arbitrary
// batches against the real schema of the four databases, and has SQLite prepare every statement written. A batch
// outside the supported subset must be refused with a TranslateError; anything else that escapes, or a written
// statement SQLite cannot read, is a fault.
#include "db/embedded/procedures/Procedures.h"
#include "db/embedded/schema/Schema.h"
#include "db/embedded/tsql/Catalog.h"
#include "db/embedded/tsql/Error.h"
#include "db/embedded/tsql/Functions.h"
#include "db/embedded/tsql/Translator.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace db::embedded;

void run(sqlite3* handle, const std::string& sql)
{
    if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "setting up failed: %s\n", sqlite3_errmsg(handle));
        std::abort();
    }
}

sqlite3* openMemory(const std::string& name)
{
    sqlite3* handle = nullptr;
    const std::string uri = "file:" + name + "?mode=memory&cache=shared";
    sqlite3_open_v2(uri.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    tsql::registerFunctions(handle);
    procedures::registerFunctions(handle);
    return handle;
}

/** The four databases with their tables, in memory, attached to one handle as the embedded server attaches its
 *  files; the handles that hold each database stay open for the whole run. */
struct Server {
    Server()
    {
        handle = openMemory("fuzz_main");
        for (const auto& name : schema::databaseNames()) {
            databases.push_back(openMemory("fuzz_" + name));
            schema::createDatabase(databases.back(), name);
            run(handle, "ATTACH DATABASE 'file:fuzz_" + name + "?mode=memory&cache=shared' AS \"" + name + "\"");
        }
        catalog = std::make_unique<tsql::SqliteCatalog>(handle);
        translator = std::make_unique<tsql::Translator>(
            *catalog, tsql::DatabaseSettings{schema::databaseNames(), "INVENTORY", false});
    }

    ~Server()
    {
        translator.reset();
        catalog.reset();
        sqlite3_close(handle);
        for (sqlite3* database : databases)
            sqlite3_close(database);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    sqlite3* handle = nullptr;
    std::vector<sqlite3*> databases;
    std::unique_ptr<tsql::SqliteCatalog> catalog;
    std::unique_ptr<tsql::Translator> translator;
};

void prepare(sqlite3* handle, const std::string& sql, std::string_view batch)
{
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(handle, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    sqlite3_finalize(statement);
    // Text SQLite cannot even read means the writer produced broken SQL (or a statement cut short). Other refusals
    // (a function the server does not have, an ORDER BY term a UNION lacks) are statements SQL Server refuses too,
    // reported with SQLite's words.
    const std::string message = sqlite3_errmsg(handle);
    const bool unreadable = message.find("syntax error") != std::string::npos
        || message.starts_with("unrecognized token") || message.starts_with("incomplete input");
    if (rc == SQLITE_OK || !unreadable)
        return;
    std::fprintf(stderr, "SQLite refused the translation of\n%.*s\nas\n%s\n%s\n", static_cast<int>(batch.size()),
        batch.data(), sql.c_str(), message.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static Server server;
    const std::string_view batch(reinterpret_cast<const char*>(bytes), size);
    tsql::TranslatedBatch translated;
    try {
        translated = server.translator->translate(batch);
    } catch (const tsql::TranslateError&) {
        return 0;
    }
    for (const tsql::Step& step : translated.translation->steps) {
        if (!step.sql.empty())
            prepare(server.handle, step.sql, batch);
    }
    return 0;
}
