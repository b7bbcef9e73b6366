#pragma once

#include "db/Value.h"

#include <optional>
#include <string>
#include <string_view>

// Pure helpers of the ODBC connection: how a column type is read, exact money text, driver messages and
// connection-string parts. Kept apart from the handles so they can be checked without a driver.
namespace db::odbc {

/** How the values of a result column are fetched. */
enum class Fetch { Boolean, Integer, Double, Currency, Text, DateTime, Time };

/** The value type and fetch method of a column, from the ODBC type and scale that SQLDescribeCol reports. */
struct ColumnKind {
    ValueType type = ValueType::Text;
    Fetch fetch = Fetch::Text;

    bool operator==(const ColumnKind&) const = default;
};

/** The kind of a column of this ODBC SQL type; unknown types (binary, GUID, XML) are read as text. */
ColumnKind columnKind(int sqlType, int decimalDigits);

/** An exact amount from decimal text such as "-1234.5000" or ".5"; more than four decimals round half away from
 *  zero. Nothing when the text is not a plain decimal number or does not fit in a Currency. */
std::optional<Currency> parseCurrency(std::string_view text);

/** A Currency as plain decimal text with four decimals ("-0.5000"), the form a DECIMAL(19,4) parameter takes. */
std::string currencyText(Currency amount);

/** A driver message without the leading "[vendor][driver][server]" tags. */
std::string stripDriverTags(std::string_view message);

/** The value of a key of an ODBC connection string (key case ignored, {braced} values unwrapped); empty when
 *  the key is absent. */
std::string connectionStringPart(std::string_view connectionString, std::string_view key);

/** The connection string with "ClientCharset=UTF-8" added when it names the FreeTDS driver and sets no client
 *  charset, so that text travels as UTF-8 whatever the process locale is. */
std::string withUtf8ClientCharset(std::string connectionString);

} // namespace db::odbc
