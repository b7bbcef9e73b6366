// Employees: look one up by code, the site's default officers, and the picker's list.
#include "db/embedded/procedures/ProcedureList.h"

namespace db::embedded::procedures {

namespace {

using db::ValueType;

constexpr const char* isActive = "(e.Status IS NULL OR e.Status <> 'I')";

const std::vector<db::Column> searchColumns = {
    {"Employee ID", ValueType::Text},
    {"Employee Name", ValueType::Text},
    {"LastName", ValueType::Text},
    {"FirstName", ValueType::Text},
    {"MiddleName", ValueType::Text},
};

const std::vector<db::Column> nameColumns = {
    {"Employee ID", ValueType::Text},
    {"Employee Name", ValueType::Text},
};

std::string searchSelect()
{
    return "SELECT e.EmployeeID, " + employeeNameSql("e")
        + ", e.LastName, e.FirstName, e.MiddleName FROM PASSWORD.tbPasswordMain e WHERE " + isActive;
}

} // namespace

// The active employee whose code is the text; when no code matches, the active employees whose name ("Last, First
// Middle") or last name begins with it. A blank text finds no one.
db::Recordset sp_Inv_SearchEmployee(Context& context, const Arguments& arguments)
{
    const std::string text = textArgument(arguments, 0);
    if (text.empty())
        return typed(context.query(searchSelect() + " AND 0"), searchColumns);
    db::Recordset byCode = context.query(searchSelect() + " AND e.EmployeeID = ?", {text});
    if (byCode.recordCount() > 0)
        return typed(byCode, searchColumns);
    const std::string byName = searchSelect() + " AND (" + employeeNameSql("e")
        + " LIKE ? || '%' OR e.LastName LIKE ? || '%') ORDER BY e.LastName, e.FirstName, e.EmployeeID";
    return typed(context.query(byName, {text, text}), searchColumns);
}

// The site's default officer of a kind: 1 the receiving officer, 2 the validating officer.
db::Recordset sp_Inv_GetDefaultEmployee(Context& context, const Arguments& arguments)
{
    const std::string sql = "SELECT e.EmployeeID, " + employeeNameSql("e")
        + " FROM INVENTORY.tbInvDefaultEmployee d"
          " JOIN PASSWORD.tbPasswordMain e ON e.EmployeeID = d.EmployeeID"
          " WHERE d.OfficerType = ?";
    return typed(context.query(sql, {integerArgument(arguments, 0, "officer type")}), nameColumns);
}

// Active employees for the picker, by name: those whose code begins with the text or whose name contains it; all of
// them for a blank text. The text is part of a LIKE pattern, as on SQL Server: "[%]" finds a percent sign.
db::Recordset sp_Inv_ListEmployees(Context& context, const Arguments& arguments)
{
    const std::string text = textArgument(arguments, 0);
    const std::string sql = "SELECT e.EmployeeID, " + employeeNameSql("e") + " FROM PASSWORD.tbPasswordMain e WHERE "
        + isActive + " AND (tsql_like(e.EmployeeID, ? || '%') OR tsql_like(" + employeeNameSql("e")
        + ", '%' || ? || '%')) ORDER BY 2, e.EmployeeID";
    return typed(context.query(sql, {text, text}), nameColumns);
}

} // namespace db::embedded::procedures
