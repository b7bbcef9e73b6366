#pragma once

#include "db/Connection.h"

namespace db {

/** A positional parameter that binds a value with its own type (a Null as text). */
inline Parameter parameterOf(const Value& value)
{
    ParameterType type = ParameterType::Text;
    switch (value.type()) {
    case ValueType::Boolean:
        type = ParameterType::Boolean;
        break;
    case ValueType::Integer:
        type = ParameterType::Integer;
        break;
    case ValueType::Double:
        type = ParameterType::Double;
        break;
    case ValueType::Currency:
        type = ParameterType::Currency;
        break;
    case ValueType::DateTime:
        type = ParameterType::DateTime;
        break;
    case ValueType::Null:
    case ValueType::Text:
        break;
    }
    return {"", type, 0, value};
}

} // namespace db
