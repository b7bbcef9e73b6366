#pragma once

#include "core/DateTime.h"
#include "db/Error.h"
#include "db/embedded/procedures/Procedures.h"
#include "db/embedded/schema/Schema.h"
#include "db/embedded/tsql/Functions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace proceduretest {

namespace fs = std::filesystem;

/** A date-time of the fixture rows. */
inline core::DateTime dateTime(int year, int month, int day, int hour = 0, int minute = 0)
{
    core::DateTime value;
    value.year = year;
    value.month = month;
    value.day = day;
    value.hour = hour;
    value.minute = minute;
    return value;
}

/** A server with the suite's tables in a temporary folder, opened as the embedded connection opens it: an empty
 *  main database with the four files attached under their names, the collation and the functions registered.
 *  Each test writes only the rows it needs. */
class ProcedureServer : public ::testing::Test {
protected:
    ProcedureServer()
        : m_folder(fs::temp_directory_path() / ("invreq-procedures-" + std::to_string(std::random_device{}())))
    {
        db::embedded::schema::createServer(
            m_folder, [](sqlite3* handle) { db::embedded::tsql::registerFunctions(handle); });
        EXPECT_EQ(sqlite3_open(":memory:", &m_handle), SQLITE_OK);
        db::embedded::tsql::registerFunctions(m_handle);
        for (const auto& name : db::embedded::schema::databaseNames())
            exec("ATTACH DATABASE '" + db::embedded::schema::databaseFile(m_folder, name).string() + "' AS \"" + name
                + "\"");
        db::embedded::procedures::registerFunctions(m_handle);
    }
    ~ProcedureServer() override
    {
        sqlite3_close(m_handle);
        fs::remove_all(m_folder);
    }

    /** Runs fixture SQL; fails the test when SQLite refuses it. */
    void exec(const std::string& sql)
    {
        char* message = nullptr;
        if (sqlite3_exec(m_handle, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (message ? message : "");
            sqlite3_free(message);
        }
    }

    /** Calls a procedure by name as a dispatcher would. */
    db::Recordset call(std::string_view name, const std::vector<db::Value>& arguments = {})
    {
        const db::embedded::procedures::Procedure* procedure = db::embedded::procedures::findProcedure(name);
        if (!procedure)
            throw std::runtime_error("no procedure " + std::string(name));
        return procedure->call(m_context, arguments);
    }

    db::Recordset query(const std::string& sql) { return m_context.query(sql); }
    db::Value scalar(const std::string& sql) { return query(sql).at(0, 0); }

    /** One column of a result as texts, row by row. */
    static std::vector<std::string> texts(const db::Recordset& result, std::string_view column)
    {
        std::vector<std::string> values;
        const int index = result.fieldIndex(column);
        EXPECT_GE(index, 0) << column;
        for (std::size_t row = 0; index >= 0 && row < result.recordCount(); ++row)
            values.push_back(result.at(row, static_cast<std::size_t>(index)).toText());
        return values;
    }

    /** The value of a named column in a row. */
    static const db::Value& field(const db::Recordset& result, std::size_t row, std::string_view column)
    {
        const int index = result.fieldIndex(column);
        if (index < 0)
            throw std::runtime_error("no column " + std::string(column));
        return result.at(row, static_cast<std::size_t>(index));
    }

    fs::path m_folder;
    sqlite3* m_handle = nullptr;
    db::embedded::procedures::Context m_context{nullptr};

    void SetUp() override { m_context = db::embedded::procedures::Context(m_handle); }
};

} // namespace proceduretest
