#pragma once

// Helpers shared by the procedure files: reading arguments, typing results, and the item-code condition.

#include "db/embedded/procedures/Procedures.h"

#include "core/DateTime.h"
#include "db/Error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace db::embedded::procedures {

using Arguments = std::vector<db::Value>;

/** An error raised by a procedure, numbered as SQL Server numbers errors raised by procedure code. */
db::Error procedureError(std::string description);

/** Argument i as text with blanks around removed (Null and a missing argument give ""). */
std::string textArgument(const Arguments& arguments, std::size_t i);

/** Argument i as a whole number; throws db::Error naming the argument when it is not one. */
int64_t integerArgument(const Arguments& arguments, std::size_t i, std::string_view name);

/** Argument i as a number; throws db::Error naming the argument when it is not one. */
double numberArgument(const Arguments& arguments, std::size_t i, std::string_view name);

/** Argument i as a Boolean: 'True'/'False', a number or numeric text; Null, blank or missing is False. Throws
 *  db::Error naming the argument otherwise. */
bool booleanArgument(const Arguments& arguments, std::size_t i, std::string_view name);

/** Argument i as a date-time (a date-time, or a text SQL Server reads as one); throws db::Error otherwise. */
core::DateTime dateArgument(const Arguments& arguments, std::size_t i, std::string_view name);

/** The rows of raw under the given names and types, cell by cell converted to the column's type (SQLite gives an
 *  expression no declared type). raw must have exactly as many columns. */
db::Recordset typed(const db::Recordset& raw, const std::vector<db::Column>& columns);

/** A condition that column holds the item code of argument; appends its parameters. A code written without quotes
 *  reaches a procedure as a number, its leading zeros lost, so a number also matches an all-digit code of the same
 *  value ("00123" for 123). */
std::string itemCodeCondition(std::string_view column, const db::Value& argument, std::vector<db::Value>& parameters);

/** SQL Server's day zero, 1900-01-01, which the suite gives for a date that is not set. */
inline constexpr const char* dayZero = "1900-01-01 00:00:00.000";

/** "LastName, FirstName MiddleName" of a tbPasswordMain row aliased as alias, as SQL text. */
std::string employeeNameSql(std::string_view alias);

/** "ItemName ItemDesc" of a tbInvMaster row aliased as alias, as the request screen shows a product. */
std::string productNameSql(std::string_view alias);

} // namespace db::embedded::procedures
