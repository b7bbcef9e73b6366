/*
 * Helpers for the ODBC connection. columnKind maps a column's SQL type and decimal digits to a
 * value type and a fetch method. parseCurrency and currencyText convert between text and
 * Currency's ten-thousandths. stripDriverTags removes the leading bracketed tags from driver
 * messages. connectionStringPart walks a connection string one part at a time, using
 * connectionPartEnd to find where each part ends, and returns a key's value, matching the key
 * without regard to case. withUtf8ClientCharset uses it to add ClientCharset=UTF-8 for FreeTDS
 * drivers that set no charset.
 */
#include "db/odbc/OdbcSupport.h"

#include "db/ConnectionString.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <sql.h>
#include <sqlext.h>

namespace db::odbc {

namespace {

// SQL Server types that unixODBC's headers do not name (time(n) and datetimeoffset).
constexpr int sqlServerTime2 = -154;
constexpr int sqlServerDateTimeOffset = -155;

// DECIMAL(19,4) is SQL Server's money; four decimals fit a Currency exactly, more would be cut.
constexpr int currencyScale = 4;

std::string_view trim(std::string_view text)
{
    // The cast to unsigned char keeps bytes above 127 from reaching isspace as negative values.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// A part's value as typed: a braced value without its braces, with "}}" read as '}'.
std::string partValue(std::string_view typed)
{
    typed = trim(typed);
    // An unbraced value comes back trimmed and otherwise as typed.
    if (!typed.starts_with('{'))
        return std::string(typed);
    typed.remove_prefix(1);
    // A missing closing brace is tolerated, and everything after the opening brace is taken as the
    // value.
    if (typed.ends_with('}'))
        typed.remove_suffix(1);
    std::string value;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        value += typed[i];
        // For example, "{a}}b}" loses its outer braces to become "a}}b", and then reads as "a}b".
        if (typed[i] == '}' && i + 1 < typed.size() && typed[i + 1] == '}')
            ++i;
    }
    return value;
}

std::string lowerCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

ColumnKind columnKind(int sqlType, int decimalDigits)
{
    switch (sqlType) {
    case SQL_BIT:
        return {ValueType::Boolean, Fetch::Boolean};
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return {ValueType::Integer, Fetch::Integer};
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return {ValueType::Double, Fetch::Double};
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // For example, DECIMAL(19,4) becomes a Currency, but DECIMAL(10,6) becomes a Double.
        if (decimalDigits <= currencyScale)
            return {ValueType::Currency, Fetch::Currency};
        return {ValueType::Double, Fetch::Double};
    case SQL_DATE:
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
    case sqlServerDateTimeOffset:
        return {ValueType::DateTime, Fetch::DateTime};
    case SQL_TIME:
    case SQL_TYPE_TIME:
    case sqlServerTime2:
        return {ValueType::DateTime, Fetch::Time};
    default:
        // Any type not listed above, for example character data, is fetched as text.
        return {ValueType::Text, Fetch::Text};
    }
}

std::optional<Currency> parseCurrency(std::string_view text)
{
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // Either side of the point may be empty, so ".5" and "5." parse, while "", "." and "-" return
    // nullopt.
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    if (!std::ranges::all_of(whole, isDigit) || !std::ranges::all_of(fraction, isDigit))
        return std::nullopt;

    // The magnitude in ten-thousandths, limited so that the signed result fits in 64 bits.
    const uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    for (char digit : whole) {
        // This keeps the running value within uint64. The exact limit is checked once the value is
        // scaled to ten-thousandths.
        if (magnitude > limit / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + static_cast<uint64_t>(digit - '0');
    }
    uint64_t fractionUnits = 0;
    // Missing digits are padded with zeros, so "12.3" gives 3000 here.
    for (int i = 0; i < currencyScale; ++i)
        fractionUnits = fractionUnits * 10 + (i < static_cast<int>(fraction.size()) ? fraction[i] - '0' : 0);
    // Only the fifth decimal decides rounding, half up. For example, "1.23456" gives 12345 + 1 =
    // 12346, and later digits are ignored.
    const bool roundUp = static_cast<int>(fraction.size()) > currencyScale && fraction[currencyScale] >= '5';

    if (magnitude > (limit - fractionUnits - (roundUp ? 1 : 0)) / 10000)
        return std::nullopt;
    magnitude = magnitude * 10000 + fractionUnits + (roundUp ? 1 : 0);
    if (negative)
        return Currency{static_cast<int64_t>(0 - magnitude)};
    return Currency{static_cast<int64_t>(magnitude)};
}

std::string currencyText(Currency amount)
{
    const bool negative = amount.tenThousandths < 0;
    const uint64_t magnitude
        = negative ? 0 - static_cast<uint64_t>(amount.tenThousandths) : static_cast<uint64_t>(amount.tenThousandths);
    std::string fraction = std::to_string(magnitude % 10000);
    // The remainder is padded to four digits: -12345 becomes "-1.2345", and 5 becomes "0.0005".
    fraction.insert(0, 4 - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction;
}

std::string stripDriverTags(std::string_view message)
{
    // For example, "[unixODBC][FreeTDS][SQL Server]Login failed" becomes "Login failed". A '['
    // with no ']' after it ends the loop.
    while (message.starts_with('[')) {
        const std::size_t close = message.find(']');
        if (close == std::string_view::npos)
            break;
        message.remove_prefix(close + 1);
    }
    return std::string(message);
}

std::string connectionStringPart(std::string_view connectionString, std::string_view key)
{
    for (std::size_t start = 0; start < connectionString.size();) {
        const std::size_t end = connectionPartEnd(connectionString, start);
        const std::string_view part = connectionString.substr(start, end - start);
        const std::size_t equals = part.find('=');
        if (equals != std::string_view::npos && equalsIgnoringCase(trim(part.substr(0, equals)), key))
            return partValue(part.substr(equals + 1));
        // Adding one steps past the separator. A key that is not found gives an empty string, the
        // same as an empty value.
        start = end + 1;
    }
    return {};
}

std::string withUtf8ClientCharset(std::string connectionString)
{
    const std::string driver = lowerCase(connectionStringPart(connectionString, "Driver"));
    const bool freeTds = driver.find("freetds") != std::string::npos || driver.find("tdsodbc") != std::string::npos;
    if (!freeTds || !connectionStringPart(connectionString, "ClientCharset").empty())
        return connectionString;
    const std::string_view trimmed = trim(connectionString);
    // A separator is added only when the trimmed string is non-empty and does not already end in
    // ';'.
    if (!trimmed.empty() && !trimmed.ends_with(';'))
        connectionString += ';';
    return connectionString + "ClientCharset=UTF-8";
}

} // namespace db::odbc
