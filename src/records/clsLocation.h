#pragma once

#include "db/Connection.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/** One row of tbInvLocation. The two location kinds are stored negated: IsWareHouse is True exactly when the
 *  column isWarehouse is 0, IsDispensingArea likewise, so a new object describes a location that is, in database
 *  terms, neither. Columns an older schema lacks are neither read nor written. Every operation raises application
 *  error base + 100 from "prjInventory.clsLocation.<operation>" in place of an error it meets. */
class clsLocation {
public:
    bool InRequestLocation = false;
    std::string DivID;
    bool AllowedForPO = false;
    bool IsDispensingArea = true;
    bool IsWareHouse = true;
    std::string Status = "A";
    double MarkUp = 0;
    bool UseListCost = false;
    bool isPharmaceutical = false;
    bool isVATABLE = false;
    std::string Code; ///< LocationID, up to 4 characters
    std::string Description; ///< Location, up to 50 characters
    std::string POPrefix;
    std::string RRPrefix;
    bool ExcludePriceUpdate = false;
    bool Branch = false;
    double CeilingDays = 0;
    double FloorDays = 0;
    double LTDays = 0;
    std::string DivName;
    std::string WDPrefix;

    /** Loads the location; False (and every property at its default) when there is none. Site "TOLMI" reads it
     *  through the procedure that adds the division. */
    bool LoadLocation(const std::string& LocationID, db::Connection& connection);

    /** Saves the location; one not yet in the table gets the next free numeric LocationID as its Code first.
     *  True when done. */
    bool Update(db::Connection& connection);

    /** Writes the row: inserts it when IsNew, else updates it by Code. */
    void RunUpdate(bool IsNew, db::Connection& connection);

private:
    /** The batch that writes the row, for a table with these columns (upper-case names). */
    static std::string updateBatch(bool isNew, const std::map<std::string, int16_t>& columns);
    std::vector<db::Parameter> updateParameters() const;
    void reset() { *this = clsLocation(); }
    void loadRow(const db::Recordset& row);

    // Kept from the row without properties.
    std::string m_PRPrefix;
    std::string m_RespCode;
    std::string m_RespAcronym;
    std::string m_SectionHeadID;
    std::string m_SectionID;
    bool m_isPharmaPrice = false;
};
