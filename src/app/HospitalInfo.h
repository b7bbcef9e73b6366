#pragma once

#include "db/Value.h"

#include <string>

namespace modInventory {

/** What a screen says when LoadHospitalInfo finds no hospital row. */
inline constexpr const char* kHospitalInfoMissing = "An error occured while loading hospital information.";

/** Loads the hospital information (Company, Address1, ServerDate, ClientName and the two flags) from
 *  INVENTORY..tbHospitalInfo and reloads InvSwitches. False when there is no row: the earlier values are kept and
 *  the screen that asked says kHospitalInfoMissing. Database errors and the switches' error pass to the caller. */
bool LoadHospitalInfo();

/** Whether the pharmacy switch with this IDKey is on; False when it has no row. */
bool GetPharmaSwitch(const std::string& idKey);

/** The fallback when the value is Null, else the value. */
using db::NzValue;

/** How many withdrawal-request rows carry this document number. */
double DocumentCount(const std::string& documentNumber);

/** The outpatient-department password of the hospital; "" when there is no hospital row. */
std::string GetOPDPassword();

} // namespace modInventory
