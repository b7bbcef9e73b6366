/*
 * Declares the bodies of the suite's procedures, grouped by the source file that defines each
 * group. The first five groups take a Context and Arguments and return one Recordset, the shape of
 * Procedure::Body, so they can be stored in Procedure entries. The last group returns a vector of
 * Recordsets, the shape of SystemProcedure::Body. Arguments are the positional Values as the
 * caller passed them, read through the helpers of ProcedureSupport.h.
 */
#pragma once

// The procedures of each group, as the registry lists them.

#include "db/embedded/procedures/ProcedureSupport.h"

namespace db::embedded::procedures {

// location_procedures.cpp
db::Recordset sp_Inv_UserLocation(Context& context, const Arguments& arguments);
db::Recordset sp_inv_getSpecificLocation(Context& context, const Arguments& arguments);
db::Recordset sp_Inv_LoadLocationWithDivision(Context& context, const Arguments& arguments);

// item_procedures.cpp
db::Recordset sp_Inv_SearchItem_In_Invent(Context& context, const Arguments& arguments);
db::Recordset sp_Inv_KitofItems(Context& context, const Arguments& arguments);
db::Recordset sp_Inv_KitofItems_PerItem(Context& context, const Arguments& arguments);
db::Recordset sp_InvReq_LoadRequestList(Context& context, const Arguments& arguments);

// employee_procedures.cpp
db::Recordset sp_Inv_SearchEmployee(Context& context, const Arguments& arguments);
db::Recordset sp_Inv_GetDefaultEmployee(Context& context, const Arguments& arguments);
db::Recordset sp_Inv_ListEmployees(Context& context, const Arguments& arguments);

// request_procedures.cpp
db::Recordset sp_inv_checkCurrentRequest(Context& context, const Arguments& arguments);
db::Recordset sp_inv_getMRISDocNum(Context& context, const Arguments& arguments);
db::Recordset sp_Inv_LoadWithdrawalRequest(Context& context, const Arguments& arguments);

// posting_procedures.cpp
db::Recordset sp_Inv_GetWDTransDetails(Context& context, const Arguments& arguments);
db::Recordset sp_Inv_GetWDKitTransDetails(Context& context, const Arguments& arguments);
db::Recordset sp_Inv_WithdrawalPosting_Auto(Context& context, const Arguments& arguments);
db::Recordset sp_Inv_WithdrawalPosting_Auto_Kit(Context& context, const Arguments& arguments);
db::Recordset sp_Inv_Insert_Withdrawal_WD(Context& context, const Arguments& arguments);
db::Recordset sp_Inv_Insert_Withdrawal_RT(Context& context, const Arguments& arguments);

// system_procedures.cpp
std::vector<db::Recordset> sp_help(Context& context, const Arguments& arguments);
// A system procedure may give several results, so these bodies return a vector instead of a single
// Recordset.
std::vector<db::Recordset> sp_tables(Context& context, const Arguments& arguments);
std::vector<db::Recordset> sp_columns(Context& context, const Arguments& arguments);
std::vector<db::Recordset> sp_helpindex(Context& context, const Arguments& arguments);
std::vector<db::Recordset> sp_helptext(Context& context, const Arguments& arguments);

} // namespace db::embedded::procedures
