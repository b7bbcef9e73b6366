#pragma once

#include "db/Connection.h"

#include <cstdint>
#include <string>

/** A unit of measure, a row of INVENTORY..tbInvUnitOfMeasure. Errors of every operation are raised as application
 *  error 9999 from "clsUnitOfMeasure:<operation> Method". */
class clsUnitOfMeasure {
public:
    int16_t Code = 0; ///< UnitOfMeasureID
    std::string Description; ///< UnitOfMeasure
    std::string Status;

    /** The connection the operations run on; not owned, and it must outlive this record. */
    void ActiveConnection(db::Connection* connection) { m_connection = connection; }

    /** Loads the unit; False (after a reset) when there is none. The loaded code is not read again; code 0 resets
     *  and gives True. */
    bool LoadUOM(int16_t code);

    /** Lets the user pick a unit in the code lookup, then loads it. False when nothing was picked. */
    bool SearchUOM(const std::string& text);

    /** Saves the unit; a unit not in the table is inserted under the next free code. True when done. */
    bool Update();

private:
    void reset();
    db::Connection& connection() const;

    db::Connection* m_connection = nullptr;
};
