#pragma once

#include "db/Connection.h"

#include <cstdint>
#include <string>

/** Terms of payment, a row of INVENTORY..tbInvTerms. Errors of every operation are raised as application error
 *  9999 from "clsTerms:<operation> Method". */
class clsTerms {
public:
    int16_t Code = 0; ///< TermsID
    std::string Description; ///< Terms
    int16_t NumberOfDays = 0; ///< NoDays
    std::string Status;

    /** The connection the operations run on; not owned, and it must outlive this record. */
    void ActiveConnection(db::Connection* connection) { m_connection = connection; }

    /** Loads the first row whose code is the code or whose description is the (trimmed) description; False
     *  (after a reset) when there is none. The loaded code is not read again; code 0 resets and gives True. */
    bool LoadTerms(int16_t code, const std::string& description = {});

    /** Lets the user pick terms in the code lookup, then loads them. False when nothing was picked. */
    bool SearchTerms(const std::string& text);

    /** Saves the terms; terms not in the table are inserted under the next free code. True when done. */
    bool Update();

private:
    void reset();
    db::Connection& connection() const;

    db::Connection* m_connection = nullptr;
};
