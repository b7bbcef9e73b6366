// The suite's scalar functions, registered on the connection's handle so that they work inside any expression.
#include "db/embedded/procedures/ProcedureSupport.h"

#include "core/DateTime.h"
#include "db/embedded/SqliteSupport.h"

#include <sqlite3.h>

#include <exception>

namespace db::embedded::procedures {

namespace {

std::string textOf(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return textArgument({db::Value(text ? std::string(text) : std::string())}, 0);
}

// What is left of the unit's procurement-plan allocation for the item: the PPMP of its stock row, which
// acknowledged transfers lower; without a stock row, this year's planned quantity; 0 when the item is not planned.
double remainingPlan(Context& context, const std::string& unit, const std::string& item)
{
    const db::Value year(static_cast<int64_t>(core::DateTime::now().year));
    const db::Recordset result = context.query(
        "SELECT COALESCE((SELECT PPMP FROM INVENTORY.tbInvent WHERE LocationID = ?1 AND ItemID = ?2),"
        " (SELECT PlanQty FROM INVENTORY.tbInvPPMP WHERE LocationID = ?1 AND ItemID = ?2 AND PlanYear = ?3), 0)",
        {unit, item, year});
    return result.at(0, 0).toDouble();
}

// The quantity of the item at the location in lots whose expiry date has come.
double expiredQuantity(Context& context, const std::string& item, const std::string& location)
{
    const db::Recordset result = context.query("SELECT COALESCE(SUM(Quantity), 0) FROM INVENTORY.tbInvLotExpiry"
                                               " WHERE ItemID = ? AND LocationID = ? AND ExpiryDate <= ?",
        {item, location, core::DateTime::now().isoText()});
    return result.at(0, 0).toDouble();
}

template <double (*compute)(Context&, const std::string&, const std::string&)>
void callFunction(sqlite3_context* call, int, sqlite3_value** arguments)
{
    try {
        Context context(sqlite3_context_db_handle(call));
        sqlite3_result_double(call, compute(context, textOf(arguments[0]), textOf(arguments[1])));
    } catch (const std::exception& e) {
        sqlite3_result_error(call, e.what(), -1);
    }
}

void registerFunction(sqlite3* handle, const char* name, void (*function)(sqlite3_context*, int, sqlite3_value**))
{
    if (sqlite3_create_function_v2(handle, name, 2, SQLITE_UTF8, nullptr, function, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw db::embedded::sqliteError(handle);
}

} // namespace

void registerFunctions(sqlite3* handle)
{
    registerFunction(handle, "fn_InvReq_GetPPMP", callFunction<remainingPlan>);
    registerFunction(handle, "fn_inv_getExpiredQty", callFunction<expiredQuantity>);
}

} // namespace db::embedded::procedures
