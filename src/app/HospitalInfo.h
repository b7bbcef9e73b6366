#pragma once

#include "db/Value.h"

#include <string>

class QAbstractItemView;

namespace modInventory {

/** Loads the hospital information (Company, Address1, ServerDate, ClientName and the two flags) from
 *  INVENTORY..tbHospitalInfo and reloads InvSwitches. With no row it says so and keeps the earlier values. Database
 *  errors and the switches' error pass to the caller. */
void LoadHospitalInfo();

/** Whether the pharmacy switch with this IDKey is on; False when it has no row. */
bool GetPharmaSwitch(const std::string& idKey);

/** The fallback when the value is Null, else the value. */
using db::NzValue;

/** How many withdrawal-request rows carry this document number. */
double DocumentCount(const std::string& documentNumber);

/** The outpatient-department password of the hospital; "" when there is no hospital row. */
std::string GetOPDPassword();

/** The focus highlight of a list grid with rows: the tool-tip background when it has the focus, the window
 *  background when not, always with the window text colour. */
void SetGridFocusColours(QAbstractItemView& grid, bool hasFocus);

} // namespace modInventory
