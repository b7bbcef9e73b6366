#pragma once

#include "db/embedded/tsql/Error.h"
#include "db/embedded/tsql/OperatorExpr.h"
#include "db/embedded/tsql/SqlType.h"

// The result type of every written expression, as SQL Server decides it: data type precedence, and the precision and
// scale of decimal results (README: "Result types").
namespace db::embedded::tsql {

/** The digits a value of an exact numeric type may have: 10 for int, 19 for bigint and money, 18 for a decimal of
 *  unknown precision. */
int precisionOf(const SqlType& type);

/** The places after the point of an exact numeric type: 4 for money, 0 for the integers. */
int scaleOf(const SqlType& type);

/** The type of `a op b` (+ - * / %) on numbers, Unknown when an operand's type is known only at run time. Text
 *  takes the other operand's type. Throws SQL Server's refusal of `%` on float. */
SqlType arithmeticType(OperatorType op, const SqlType& a, const SqlType& b, SourcePos pos);

/** The one type that the values of a CASE, a UNION column or COALESCE take: the operand of higher precedence, a
 *  decimal wide enough for both. */
SqlType commonType(const SqlType& a, const SqlType& b);

/** SUM of a column of this type: int stays int, a decimal widens to 38 digits. */
SqlType sumType(const SqlType& operand);

/** AVG: as SUM, and a decimal keeps at least six places. */
SqlType averageType(const SqlType& operand);

} // namespace db::embedded::tsql
