#pragma once

#include "core/DateTime.h"

#include <cstdint>
#include <string>
#include <variant>

namespace db {

/** SQL Server money: a fixed-point amount held in ten-thousandths. */
struct Currency {
    int64_t tenThousandths = 0;

    static Currency fromDouble(double amount);
    double toDouble() const { return static_cast<double>(tenThousandths) / 10000.0; }
    auto operator<=>(const Currency&) const = default;
};

enum class ValueType { Null, Boolean, Integer, Double, Currency, Text, DateTime };

/** One field value as the server returns it; Null is a value of its own. */
class Value {
public:
    Value() = default;
    Value(bool b)
        : m_data(b)
    {
    }
    Value(int i)
        : m_data(int64_t{i})
    {
    }
    Value(int64_t i)
        : m_data(i)
    {
    }
    Value(double d)
        : m_data(d)
    {
    }
    Value(Currency c)
        : m_data(c)
    {
    }
    Value(std::string s)
        : m_data(std::move(s))
    {
    }
    Value(const char* s)
        : m_data(std::string(s))
    {
    }
    Value(core::DateTime d)
        : m_data(d)
    {
    }

    static Value null() { return {}; }

    ValueType type() const { return static_cast<ValueType>(m_data.index()); }
    bool isNull() const { return type() == ValueType::Null; }
    bool isNumber() const;

    /** The value as text: Booleans "True"/"False", numbers in their shortest plain form, date-times in the
     *  regional format, Null as "". */
    std::string toText() const;
    /** The value as a number; text must be numeric, Null is 0. Throws core::ConversionError otherwise. */
    double toDouble() const;
    /** toDouble rounded half away from zero to a 64-bit integer. */
    int64_t toInt() const;
    /** The value as a Boolean: non-zero numbers, "True"/"False" in any case and numeric text; Null is False.
     *  Throws core::ConversionError otherwise. */
    bool toBool() const;
    /** The value as a date-time: a date-time, or a text that reads as one. Throws core::ConversionError otherwise. */
    core::DateTime toDateTime() const;

    /** The value as money: a Currency as it is, any other value through toDouble. */
    Currency toCurrency() const;

    const std::string* textIf() const { return std::get_if<std::string>(&m_data); }

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, int64_t, double, Currency, std::string, core::DateTime> m_data;
};

/** The fallback when the value is Null, else the value. */
inline Value NzValue(const Value& value, const Value& fallback) { return value.isNull() ? fallback : value; }

} // namespace db
