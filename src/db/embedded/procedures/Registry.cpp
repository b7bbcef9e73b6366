/*
 * Keeps the tables of the suite's procedures, scalar functions and system procedures, and finds an
 * entry by name with case ignored. Each table is a function-local static built on first use, so
 * the pointers the find functions return stay valid for the rest of the program. A call through
 * Procedure or SystemProcedure checks the argument count before its body runs. routineCatalog
 * turns the procedure and function tables into catalog entries, parsing each entry's parameter
 * text into name and type pairs.
 */
#include "db/embedded/procedures/ProcedureList.h"

#include "db/Error.h"
#include "db/embedded/SqliteSupport.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace db::embedded::procedures {

namespace {

// SQL Server's numbers for a call with too few or too many arguments.
constexpr int32_t missingArgumentNumber = 201;
constexpr int32_t tooManyArgumentsNumber = 8144;

// Lengths must match, because the four-iterator std::equal returns false on unequal ranges:
// "SP_HELP" matches "sp_help", but "sp_help" does not match "sp_helpindex". Bytes go through
// unsigned char so that std::tolower never sees a negative value.
bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

void checkArgumentCount(std::string_view name, int minArguments, int maxArguments, std::size_t given)
{
    // The size is narrowed to int so it compares with the table's int bounds.
    const int count = static_cast<int>(given);
    // The minimum is checked first, so a routine with bounds 1 and 1 gives error 201 for no
    // arguments and error 8144 for two.
    if (count < minArguments)
        throw db::Error(missingArgumentNumber, db::embedded::errorSource,
            "Procedure " + std::string(name) + " expects " + std::to_string(minArguments) + " arguments, but "
                + std::to_string(count) + " were supplied.");
    if (count > maxArguments)
        throw db::Error(tooManyArgumentsNumber, db::embedded::errorSource,
            "Procedure " + std::string(name) + " has too many arguments specified (" + std::to_string(count)
                + " given, at most " + std::to_string(maxArguments) + ").");
}

/** "@A varchar(4), @B int" as the catalog's parameters. */
std::vector<tsql::CatalogColumn> parameterList(std::string_view text)
{
    // Pieces are split on ", " and each piece at its first space: "@A varchar(4), @B int" gives
    // ("@A", "varchar(4)") and ("@B", "int"). Empty text gives no parameters, as for the routines
    // whose text is "".
    std::vector<tsql::CatalogColumn> parameters;
    while (!text.empty()) {
        // find returns npos on the last piece; clamping it to the size takes the rest of the text
        // whole.
        const auto end = std::min(text.find(", "), text.size());
        const std::string_view one = text.substr(0, end);
        // A piece without a space becomes a name with an empty type, since the type starts at
        // min(space + 1, size).
        const auto space = std::min(one.find(' '), one.size());
        parameters.push_back(
            {std::string(one.substr(0, space)), std::string(one.substr(std::min(space + 1, one.size())))});
        // Skips the piece and its ", ", clamped so the prefix never passes the end and the loop
        // ends on the last piece.
        text.remove_prefix(std::min(end + 2, text.size()));
    }
    return parameters;
}

} // namespace

// Once the count is within bounds, the body gets the arguments as given, so trailing optional ones
// are simply absent (sp_InvReq_LoadRequestList accepts 2 to 5).
db::Recordset Procedure::call(Context& context, const std::vector<db::Value>& arguments) const
{
    checkArgumentCount(name, minArguments, maxArguments, arguments.size());
    return body(context, arguments);
}

// Same count check as Procedure::call, but the body may return several recordsets.
std::vector<db::Recordset> SystemProcedure::call(Context& context, const std::vector<db::Value>& arguments) const
{
    checkArgumentCount(name, minArguments, maxArguments, arguments.size());
    return body(context, arguments);
}

const std::vector<Procedure>& allProcedures()
{
    // Each entry holds the name, the minimum and maximum argument counts, the body, the parameter
    // text that routineCatalog parses, and a description. findProcedure searches in this order and
    // returns the first case-insensitive match.
    static const std::vector<Procedure> procedures = {
        {"sp_Inv_UserLocation", 1, 1, sp_Inv_UserLocation, "@UserID varchar(10)",
            "The active locations the user is assigned to, by name."},
        {"sp_inv_getSpecificLocation", 0, 0, sp_inv_getSpecificLocation, "",
            "The active locations that issue stock (warehouses, dispensing areas), by name."},
        {"sp_Inv_LoadLocationWithDivision", 1, 1, sp_Inv_LoadLocationWithDivision, "@LocationID varchar(4)",
            "The location with its division's name."},
        {"sp_Inv_SearchItem_In_Invent", 2, 2, sp_Inv_SearchItem_In_Invent,
            "@ItemID varchar(15), @LocationID varchar(4)",
            "The item as stocked at the location; a blank location sums the whole hospital."},
        {"sp_Inv_KitofItems", 1, 1, sp_Inv_KitofItems, "@KitID varchar(15)",
            "The components of a kit with their quantities and costs."},
        {"sp_Inv_KitofItems_PerItem", 2, 2, sp_Inv_KitofItems_PerItem, "@KitID varchar(15), @ItemID varchar(15)",
            "One component of a kit with its quantity and cost."},
        {"sp_InvReq_LoadRequestList", 2, 5, sp_InvReq_LoadRequestList,
            "@SourceID varchar(4), @UnitID varchar(4), @ItemPattern varchar(100), @CategoryPattern varchar(100), "
            "@InStockOnly bit",
            "The unit's procurement-plan items of this year that match the patterns, with what is left of each "
            "allocation and the source's stock."},
        {"sp_Inv_SearchEmployee", 1, 1, sp_Inv_SearchEmployee, "@SearchText varchar(100)",
            "The active employee with that code, else those whose name begins with the text."},
        {"sp_Inv_GetDefaultEmployee", 1, 1, sp_Inv_GetDefaultEmployee, "@Kind int",
            "The site's default officer: 1 receiving, 2 validating."},
        {"sp_Inv_ListEmployees", 0, 1, sp_Inv_ListEmployees, "@SearchText varchar(100)",
            "Active employees whose code begins with the text or whose name contains it, by name."},
        {"sp_inv_checkCurrentRequest", 2, 4, sp_inv_checkCurrentRequest,
            "@ItemID varchar(15), @UnitID varchar(4), @DocumentNumber varchar(20), @RequestOrder varchar(20)",
            "Other pending requests and request orders of the unit for the item."},
        {"sp_inv_getMRISDocNum", 0, 0, sp_inv_getMRISDocNum, "",
            "The next MRIS document number, one above the last issued."},
        {"sp_Inv_LoadWithdrawalRequest", 1, 1, sp_Inv_LoadWithdrawalRequest, "@DocumentNumber varchar(20)",
            "The lines of a request (or consolidation) with its header repeated."},
        {"sp_Inv_GetWDTransDetails", 1, 1, sp_Inv_GetWDTransDetails, "@RecordNumber int",
            "The transfer's item lines tagged to be received as pieces and not yet posted."},
        {"sp_Inv_GetWDKitTransDetails", 1, 1, sp_Inv_GetWDKitTransDetails, "@RecordNumber int",
            "The transfer's kit lines tagged to be received as pieces and not yet posted."},
        {"sp_Inv_WithdrawalPosting_Auto", 13, 13, sp_Inv_WithdrawalPosting_Auto,
            "@SourceItem varchar(15), @ReceivingItem varchar(15), @SourceLocation varchar(4), @RecordNumber int, "
            "@TransDate datetime, @QtyTransferred float, @QtyReceived float, @AveCostSource money, @AveCostRec money, "
            "@ListCostSource money, @ListCostRec money, @UserID varchar(10), @TargetLocation varchar(4)",
            "Receives one tagged item line at the target as its receiving item."},
        {"sp_Inv_WithdrawalPosting_Auto_Kit", 13, 13, sp_Inv_WithdrawalPosting_Auto_Kit,
            "@SourceItem varchar(15), @ReceivingItem varchar(15), @SourceLocation varchar(4), @RecordNumber int, "
            "@TransDate datetime, @QtyTransferred float, @QtyReceived float, @AveCostSource money, @AveCostRec money, "
            "@ListCostSource money, @ListCostRec money, @UserID varchar(10), @TargetLocation varchar(4)",
            "Receives one tagged kit line at the target as its receiving item."},
        {"sp_Inv_Insert_Withdrawal_WD", 7, 7, sp_Inv_Insert_Withdrawal_WD,
            "@SourceID varchar(4), @TargetID varchar(4), @TransDate datetime, @TransferNumber varchar(20), @ReleasedBy "
            "varchar(10), @RecordNumber int, @AsPieces bit",
            "Issues a transfer: its lines leave the source's stock."},
        {"sp_Inv_Insert_Withdrawal_RT", 7, 7, sp_Inv_Insert_Withdrawal_RT,
            "@TransDate datetime, @TargetID varchar(4), @SourceID varchar(4), @UserID varchar(10), @TransferNumber "
            "varchar(20), @RecordNumber int, @AsPieces bit",
            "Receives a transfer: its lines are added to the target's stock."},
    };
    return procedures;
}

const Procedure* findProcedure(std::string_view name)
{
    const auto& procedures = allProcedures();
    const auto found = std::find_if(procedures.begin(), procedures.end(),
        [name](const Procedure& procedure) { return sameName(procedure.name, name); });
    // The pointer addresses an element of the static vector, never a copy.
    return found == procedures.end() ? nullptr : &*found;
}

const std::vector<ScalarFunction>& allFunctions()
{
    // Each entry holds the name, the argument count, the result type, the parameter text and a
    // description. These two names, each with two arguments, are also the ones registerFunctions
    // puts on the SQLite handle, where they return doubles.
    static const std::vector<ScalarFunction> functions = {
        {"fn_InvReq_GetPPMP", 2, db::ValueType::Double, "@UnitID varchar(4), @ItemID varchar(15)",
            "What is left of the unit's procurement-plan allocation of the item."},
        {"fn_inv_getExpiredQty", 2, db::ValueType::Double, "@ItemID varchar(15), @LocationID varchar(4)",
            "The quantity of the item at the location in lots whose expiry date has come."},
    };
    return functions;
}

const ScalarFunction* findFunction(std::string_view name)
{
    // A linear scan over two entries; the first case-insensitive match wins.
    for (const ScalarFunction& function : allFunctions()) {
        if (sameName(function.name, name))
            return &function;
    }
    return nullptr;
}

const SystemProcedure* findSystemProcedure(std::string_view name)
{
    // These entries are kept out of routineCatalog, so they can be reached only through this
    // lookup.
    static const SystemProcedure procedures[] = {
        {"sp_help", 0, 1, sp_help, "@objname nvarchar(776)",
            "Without a name, every object of the database; with one, the table or view with its columns and "
            "indexes, or the procedure with its parameters."},
        {"sp_tables", 0, 1, sp_tables, "@table_name nvarchar(384)",
            "The tables and views of the database whose names are LIKE the pattern (all without one)."},
        {"sp_columns", 1, 1, sp_columns, "@table_name nvarchar(384)", "The columns of a table or view."},
        {"sp_helpindex", 1, 1, sp_helpindex, "@objname nvarchar(776)", "The indexes of a table and their keys."},
        {"sp_helptext", 1, 1, sp_helptext, "@objname nvarchar(776)",
            "The definition of a view, or what a procedure or function of the server does."},
    };
    for (const SystemProcedure& procedure : procedures) {
        if (sameName(procedure.name, name))
            return &procedure;
    }
    return nullptr;
}

std::vector<tsql::CatalogRoutine> routineCatalog()
{
    std::vector<tsql::CatalogRoutine> routines;
    // Procedures are listed first, flagged as not functions, with an empty result type.
    for (const Procedure& p : allProcedures())
        routines.push_back({std::string(p.name), false, parameterList(p.parameters), {}, std::string(p.description)});
    for (const ScalarFunction& f : allFunctions())
        routines.push_back({std::string(f.name), true, parameterList(f.parameters),
            f.resultType == db::ValueType::Double ? "float" : "int", std::string(f.description)});
    return routines;
}

} // namespace db::embedded::procedures
