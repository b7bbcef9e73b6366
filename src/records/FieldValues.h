#pragma once

#include "core/DateTime.h"
#include "db/Recordset.h"
#include "db/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/** Reading the fields of a record's current row into the types of its properties. A Null field gives the fallback
 *  when one is given; without a fallback a Null is an error ("Invalid use of Null", naming the field), as is a value
 *  that does not convert. */
namespace records {

/** The date-time zero, 30 December 1899: the date value 0 of the suite's tables. */
inline constexpr core::DateTime kDateZero{1899, 12, 30};

std::string textField(const db::Recordset& row, std::string_view name, std::optional<std::string> ifNull = {});
double doubleField(const db::Recordset& row, std::string_view name, std::optional<double> ifNull = {});
/** A 16-bit integer; a value outside its range fails with "Overflow". */
int16_t integerField(const db::Recordset& row, std::string_view name, std::optional<int16_t> ifNull = {});
bool booleanField(const db::Recordset& row, std::string_view name, std::optional<bool> ifNull = {});
db::Currency currencyField(const db::Recordset& row, std::string_view name, std::optional<db::Currency> ifNull = {});
core::DateTime dateField(const db::Recordset& row, std::string_view name, std::optional<core::DateTime> ifNull = {});

/** A value as a 16-bit integer, rounded half away from zero; fails with "Overflow" outside the range. */
int16_t toInteger(const db::Value& value);

/** The text without its leading and trailing spaces. */
std::string trimmed(std::string_view text);

} // namespace records
