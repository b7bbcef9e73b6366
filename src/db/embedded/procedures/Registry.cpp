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

bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

db::Recordset Procedure::call(Context& context, const std::vector<db::Value>& arguments) const
{
    const int count = static_cast<int>(arguments.size());
    if (count < minArguments)
        throw db::Error(missingArgumentNumber, db::embedded::errorSource,
            "Procedure " + std::string(name) + " expects " + std::to_string(minArguments) + " arguments, but "
                + std::to_string(count) + " were supplied.");
    if (count > maxArguments)
        throw db::Error(tooManyArgumentsNumber, db::embedded::errorSource,
            "Procedure " + std::string(name) + " has too many arguments specified (" + std::to_string(count)
                + " given, at most " + std::to_string(maxArguments) + ").");
    return body(context, arguments);
}

const std::vector<Procedure>& allProcedures()
{
    static const std::vector<Procedure> procedures = {
        {"sp_Inv_UserLocation", 1, 1, sp_Inv_UserLocation},
        {"sp_inv_getSpecificLocation", 0, 0, sp_inv_getSpecificLocation},
        {"sp_Inv_LoadLocationWithDivision", 1, 1, sp_Inv_LoadLocationWithDivision},
        {"sp_Inv_SearchItem_In_Invent", 2, 2, sp_Inv_SearchItem_In_Invent},
        {"sp_Inv_KitofItems", 1, 1, sp_Inv_KitofItems},
        {"sp_Inv_KitofItems_PerItem", 2, 2, sp_Inv_KitofItems_PerItem},
        {"sp_InvReq_LoadRequestList", 2, 5, sp_InvReq_LoadRequestList},
        {"sp_Inv_SearchEmployee", 1, 1, sp_Inv_SearchEmployee},
        {"sp_Inv_GetDefaultEmployee", 1, 1, sp_Inv_GetDefaultEmployee},
        {"sp_Inv_ListEmployees", 0, 1, sp_Inv_ListEmployees},
        {"sp_inv_checkCurrentRequest", 2, 4, sp_inv_checkCurrentRequest},
        {"sp_inv_getMRISDocNum", 0, 0, sp_inv_getMRISDocNum},
        {"sp_Inv_LoadWithdrawalRequest", 1, 1, sp_Inv_LoadWithdrawalRequest},
        {"sp_Inv_GetWDTransDetails", 1, 1, sp_Inv_GetWDTransDetails},
        {"sp_Inv_GetWDKitTransDetails", 1, 1, sp_Inv_GetWDKitTransDetails},
        {"sp_Inv_WithdrawalPosting_Auto", 13, 13, sp_Inv_WithdrawalPosting_Auto},
        {"sp_Inv_WithdrawalPosting_Auto_Kit", 13, 13, sp_Inv_WithdrawalPosting_Auto_Kit},
        {"sp_Inv_Insert_Withdrawal_WD", 7, 7, sp_Inv_Insert_Withdrawal_WD},
        {"sp_Inv_Insert_Withdrawal_RT", 7, 7, sp_Inv_Insert_Withdrawal_RT},
    };
    return procedures;
}

const Procedure* findProcedure(std::string_view name)
{
    const auto& procedures = allProcedures();
    const auto found = std::find_if(procedures.begin(), procedures.end(),
        [name](const Procedure& procedure) { return sameName(procedure.name, name); });
    return found == procedures.end() ? nullptr : &*found;
}

const ScalarFunction* findFunction(std::string_view name)
{
    static const ScalarFunction functions[] = {
        {"fn_InvReq_GetPPMP", 2, db::ValueType::Double},
        {"fn_inv_getExpiredQty", 2, db::ValueType::Double},
    };
    for (const ScalarFunction& function : functions) {
        if (sameName(function.name, name))
            return &function;
    }
    return nullptr;
}

} // namespace db::embedded::procedures
