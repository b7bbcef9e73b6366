// Locations: a user's locations, the locations that issue stock, and one location with its division.
#include "db/embedded/procedures/ProcedureList.h"

namespace db::embedded::procedures {

namespace {

const std::vector<db::Column> locationListColumns = {
    {"Location", db::ValueType::Text},
    {"LocationID", db::ValueType::Text},
};

constexpr const char* isActive = "(L.Status IS NULL OR L.Status <> 'I')";

} // namespace

// The active locations the user is assigned to, by name.
db::Recordset sp_Inv_UserLocation(Context& context, const Arguments& arguments)
{
    const std::string sql = "SELECT L.Location, L.LocationID FROM INVENTORY.tbInvUserLocation U"
                            " JOIN INVENTORY.tbInvLocation L ON L.LocationID = U.LocationID"
                            " WHERE U.UserID = ? AND "
        + std::string(isActive) + " ORDER BY L.Location";
    return typed(context.query(sql, {textArgument(arguments, 0)}), locationListColumns);
}

// The active locations that issue stock: warehouses and dispensing areas (both flags are stored negated, 0 marks
// the kind), the sources a request may be addressed to.
db::Recordset sp_inv_getSpecificLocation(Context& context, const Arguments&)
{
    const std::string sql = "SELECT L.Location, L.LocationID FROM INVENTORY.tbInvLocation L"
                            " WHERE (L.isWarehouse = 0 OR L.isDispensingArea = 0) AND "
        + std::string(isActive) + " ORDER BY L.Location";
    return typed(context.query(sql), locationListColumns);
}

// The location row, every column of tbInvLocation, with the name of its division.
db::Recordset sp_Inv_LoadLocationWithDivision(Context& context, const Arguments& arguments)
{
    return context.query("SELECT L.*, D.DivisionName FROM INVENTORY.tbInvLocation L"
                         " LEFT JOIN INVENTORY.tbInvDivision D ON D.DivisionID = L.DivisionID"
                         " WHERE L.LocationID = ?",
        {textArgument(arguments, 0)});
}

} // namespace db::embedded::procedures
