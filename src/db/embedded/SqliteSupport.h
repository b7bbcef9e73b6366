#pragma once

#include "db/Error.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace db::embedded {

/** The source named by every error of the embedded server. */
inline constexpr const char* errorSource = "EmbeddedConnection";

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct HandleCloser {
    void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};
using HandlePtr = std::unique_ptr<sqlite3, HandleCloser>;

/** The error SQLite last reported on a handle: its message and its extended result code. */
inline Error sqliteError(sqlite3* handle)
{
    return Error::fromServer(errorSource, sqlite3_errmsg(handle), sqlite3_extended_errcode(handle));
}

/** An error of the embedded server itself, outside any statement. */
inline Error serverError(int code, std::string description) { return Error(code, errorSource, std::move(description)); }

/** A text as an SQLite string literal. */
std::string quoted(const std::string& text);

/** Runs statements that return no rows; throws the handle's error when one fails. */
void run(sqlite3* handle, const std::string& sql);

/** Prepares one statement; throws the handle's error when it cannot be. */
StatementPtr prepare(sqlite3* handle, const std::string& sql);

/** The first column of the first row of a query, as text (empty for Null); throws when there is no row. */
std::string queryText(sqlite3* handle, const std::string& sql);

/** Every row of a query, each value as text (empty for Null). */
std::vector<std::vector<std::string>> queryRows(sqlite3* handle, const std::string& sql);

} // namespace db::embedded
