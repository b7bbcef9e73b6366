#pragma once

#include "db/Connection.h"
#include "records/clsTerms.h"

#include <cstdint>
#include <memory>
#include <string>

/** A supplier (or manufacturer), a row of INVENTORY..tbInvSupplier, with its terms of payment as a record of its
 *  own, loaded on first use. Errors of every operation are raised as application error 9999 from
 *  "clsSupplier:<operation> Method". */
class clsSupplier {
public:
    clsSupplier() = default;
    clsSupplier(const clsSupplier&) = delete;
    clsSupplier& operator=(const clsSupplier&) = delete;

    std::string SupplierID;
    std::string SupplierName;
    std::string Status;
    std::string SupplierType;
    std::string Address1;
    std::string Address2;
    std::string Address3;
    std::string TelNum;
    std::string ContactPerson;
    bool FreeGoods = false;
    bool VATSupplier = false; ///< isVAT

    /** The connection the operations run on and the terms record gets; not owned, and it must outlive this
     *  record. */
    void ActiveConnection(db::Connection* connection) { m_connection = connection; }

    /** The supplier's terms, loaded on first use by the loaded row's TermsID; errors are raised from
     *  "clsSupplier:Terms Property Get". */
    clsTerms& Terms();
    void Terms(std::unique_ptr<clsTerms> terms) { m_terms = std::move(terms); }

    /** Loads the supplier; False (after a reset) when there is none. The loaded code is not read again; a blank
     *  code resets and gives True. */
    bool LoadSupplier(const std::string& code);

    /** Lets the user pick a supplier in the code lookup, then loads it. False when nothing was picked. */
    bool SearchSupplier(const std::string& text);

    /** Saves the supplier; one not in the table is inserted under the next free numeric code. Terms with code 0
     *  are written as null. True when done. */
    bool Update();

private:
    void reset();
    db::Connection& connection() const;
    std::string termsText() const;
    std::string insertStatement() const;
    std::string updateStatement() const;

    db::Connection* m_connection = nullptr;
    std::unique_ptr<clsTerms> m_terms;
    int16_t m_termsID = 0; ///< TermsID of the loaded row
};
