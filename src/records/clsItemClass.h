#pragma once

#include "db/Connection.h"

#include <string>

/** An item classification, a row of INVENTORY..tbInvClassification. Errors of every operation are raised as
 *  application error 9999 from "clsItemClass:<operation> Method". */
class clsItemClass {
public:
    std::string Code; ///< ItemClassificationID
    std::string Description; ///< ItemClassificationName
    std::string Status;

    /** The connection the operations run on; not owned, and it must outlive this record. */
    void ActiveConnection(db::Connection* connection) { m_connection = connection; }

    /** Loads the classification; False (after a reset) when there is none. The loaded code is not read again; a
     *  blank code resets and gives True. */
    bool LoadItemClass(const std::string& code);

    /** Saves the classification; an unknown one is inserted, under the next code when Code is empty or "New".
     *  True when done. */
    bool Update();

private:
    void reset();
    db::Connection& connection() const;

    db::Connection* m_connection = nullptr;
};
