#pragma once

#include <string>

class QComboBox;

namespace ui {
class DataCombo;
}

namespace modInventory {

/** Fills a location combo (list field "Location", bound column "LocationID") with the first matching choice: the
 *  user's locations, non-warehouse or non-dispensing locations, order locations, or every active location. With
 *  no rows the combo keeps its list. With selectDefault the bound text becomes DefaultLocation. Errors are shown
 *  ("Called from: Sub LoadLocation -") and end the routine. */
void LoadLocation(ui::DataCombo& combo, bool excludeDispensing, bool selectDefault = false,
    bool excludeWarehouse = false, bool orderLocationsOnly = false, bool userLocations = false);

/** Fills a location combo (list field "Location", bound column "LocationID") with the listed locations: a list such
 *  as "('18','19','20')", or for site "KLWE" one LocationID whose name becomes the shown text; site "TZRA" asks its
 *  stored procedure. Errors pass to the caller. */
void LoadSpecificLocation(ui::DataCombo& combo, const std::string& locationIds);

/** Replaces the combo's list with the departments, by name. Errors pass to the caller. */
void LoadDepartment(QComboBox& combo);

/** Replaces the combo's list with the sections of the department, by name. */
void LoadSection(QComboBox& combo, const std::string& departmentId);

/** Whether the location with this name exists and, with checkType, holds an inventory type the user may request
 *  from ("Unauthorized Access..." when not). Gives its LocationID and whether it can request (not both a warehouse
 *  and a dispensing area). Errors are shown and give False. */
bool CheckLocationAccess(const std::string& locationName, std::string& locationId, bool& requestable, bool checkType);

} // namespace modInventory
