#include "db/Value.h"

#include "core/Convert.h"

#include <cmath>

namespace db {

namespace {

// Lets std::visit take one lambda per alternative, so each conversion below handles every type the
// variant can hold.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>; // clang 14 (the fuzzing build) does not deduce it for aggregates

} // namespace

Currency Currency::fromDouble(double amount)
{
    // Scales to ten-thousandths and rounds half away from zero: a product of 2.5 becomes 3 and one
    // of -2.5 becomes -3.
    return Currency{static_cast<int64_t>(core::roundHalfAway(amount * 10000.0, 0))};
}

bool Value::isNumber() const
{
    const auto t = type();
    return t == ValueType::Integer || t == ValueType::Double || t == ValueType::Currency;
}

std::string Value::toText() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return std::string(); },
                          [](bool b) { return std::string(b ? "True" : "False"); },
                          [](int64_t i) { return std::to_string(i); },
                          [](double d) { return core::numberText(d); },
                          [](Currency c) { return core::numberText(c.toDouble()); },
                          [](const std::string& s) { return s; },
                          [](const core::DateTime& d) { return core::regionalDateTimeText(d); },
                      },
        m_data);
}

double Value::toDouble() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return 0.0; },
                          [](bool b) { return b ? -1.0 : 0.0; },
                          [](int64_t i) { return static_cast<double>(i); },
                          [](double d) { return d; },
                          [](Currency c) { return c.toDouble(); },
                          [](const std::string& s) { return core::toNumber(s); },
                          [](const core::DateTime& d) { return static_cast<double>(d.serialMs()) / 86400000.0; },
                      },
        m_data);
}

int64_t Value::toInt() const
{
    if (const auto* i = std::get_if<int64_t>(&m_data))
        return *i;
    // Anything but a held integer is rounded half away from zero, so 2.5 gives 3 and -2.5 gives
    // -3; text goes through core::toNumber first.
    return static_cast<int64_t>(core::roundHalfAway(toDouble(), 0));
}

Currency Value::toCurrency() const
{
    if (const auto* c = std::get_if<Currency>(&m_data))
        return *c;
    return Currency::fromDouble(toDouble());
}

bool Value::toBool() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return false; },
                          [](bool b) { return b; },
                          [](int64_t i) { return i != 0; },
                          [](double d) { return d != 0.0; },
                          [](Currency c) { return c.tenThousandths != 0; },
                          [](const std::string& s) { return core::toBoolean(s); },
                          [](const core::DateTime& d) { return d.serialMs() != 0; },
                      },
        m_data);
}

core::DateTime Value::toDateTime() const
{
    if (const auto* d = std::get_if<core::DateTime>(&m_data))
        return *d;
    if (const auto* s = std::get_if<std::string>(&m_data)) {
        if (auto parsed = core::parseDateTime(*s))
            return *parsed;
        throw core::ConversionError("The text '" + *s + "' is not a date.");
    }
    if (isNumber())
        return core::DateTime::fromSerialMs(static_cast<int64_t>(std::llround(toDouble() * 86400000.0)));
    // Null and Booleans are not numbers and end here.
    throw core::ConversionError("The value '" + toText() + "' is not a date.");
}

} // namespace db
