/*
 * Reads typed fields of a recordset's current row. An optional fallback is used only when the
 * field is Null. A Null field with no fallback throws db::Error with kInvalidUseOfNull. An integer
 * field outside 16 bits throws kOverflow.
 */
#include "records/FieldValues.h"

#include "db/Error.h"

#include <limits>

namespace records {

namespace {

// The run-time error numbers a Null or an out-of-range number raise.
constexpr int32_t kOverflow = 6;
constexpr int32_t kInvalidUseOfNull = 94;

/** The field's value, or nothing when it is Null and a fallback exists; a Null without a fallback fails. */
const db::Value* present(const db::Recordset& row, std::string_view name, bool hasFallback)
{
    // Returns null only when a fallback exists. The callers then dereference that fallback, which
    // is present in exactly this case.
    const db::Value& value = row.field(name);
    if (!value.isNull())
        return &value;
    if (hasFallback)
        return nullptr;
    throw db::Error(kInvalidUseOfNull, "records", "Invalid use of Null (field " + std::string(name) + ")");
}

} // namespace

// Strips spaces only. Text that is empty or all spaces gives "".
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

int16_t toInteger(const db::Value& value)
{
    const int64_t number = value.toInt();
    // The allowed range is -32768 to 32767. For example, 40000 throws Overflow, while -32768 is
    // returned unchanged.
    if (number < std::numeric_limits<int16_t>::min() || number > std::numeric_limits<int16_t>::max())
        throw db::Error(kOverflow, "records", "Overflow (" + value.toText() + " is no 16-bit integer)");
    return static_cast<int16_t>(number);
}

std::string textField(const db::Recordset& row, std::string_view name, std::optional<std::string> ifNull)
{
    // Passing std::nullopt as ifNull makes a Null field throw. Every typed reader below follows
    // this pattern, and its fallback never covers a failed conversion.
    const db::Value* value = present(row, name, ifNull.has_value());
    return value ? value->toText() : *ifNull;
}

double doubleField(const db::Recordset& row, std::string_view name, std::optional<double> ifNull)
{
    const db::Value* value = present(row, name, ifNull.has_value());
    return value ? value->toDouble() : *ifNull;
}

int16_t integerField(const db::Recordset& row, std::string_view name, std::optional<int16_t> ifNull)
{
    const db::Value* value = present(row, name, ifNull.has_value());
    return value ? toInteger(*value) : *ifNull;
}

bool booleanField(const db::Recordset& row, std::string_view name, std::optional<bool> ifNull)
{
    const db::Value* value = present(row, name, ifNull.has_value());
    return value ? value->toBool() : *ifNull;
}

db::Currency currencyField(const db::Recordset& row, std::string_view name, std::optional<db::Currency> ifNull)
{
    const db::Value* value = present(row, name, ifNull.has_value());
    return value ? value->toCurrency() : *ifNull;
}

core::DateTime dateField(const db::Recordset& row, std::string_view name, std::optional<core::DateTime> ifNull)
{
    const db::Value* value = present(row, name, ifNull.has_value());
    return value ? value->toDateTime() : *ifNull;
}

} // namespace records
