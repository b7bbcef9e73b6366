/*
 * Reads and writes one row of INVENTORY..tbInvSupplier and holds its payment terms, loaded on
 * first use by the row's TermsID. LoadSupplier and SearchSupplier fill the record; Update inserts
 * or updates it by SupplierID. Each public member runs inside classMember under its own name.
 */
#include "records/clsSupplier.h"

#include "app/SqlText.h"
#include "core/Convert.h"
#include "records/ActiveConnection.h"
#include "records/CodeLookup.h"
#include "records/FieldValues.h"
#include "records/RecordError.h"

namespace {

std::string quoted(const std::string& text) { return app::sqlText(text); }

const char* digit(bool flag) { return flag ? "1" : "0"; }

} // namespace

db::Connection& clsSupplier::connection() const { return records::requireConnection(m_connection, "clsSupplier"); }

// Dropping the terms record makes the next Terms call load the terms of whatever supplier is
// loaded then.
void clsSupplier::reset()
{
    for (std::string* text :
        {&SupplierID, &SupplierName, &Status, &SupplierType, &Address1, &Address2, &Address3, &TelNum, &ContactPerson})
        text->clear();
    FreeGoods = false;
    VATSupplier = false;
    m_termsID = 0;
    m_terms.reset();
}

clsTerms& clsSupplier::Terms()
{
    return records::classMember("clsSupplier:Terms Property Get", [&]() -> clsTerms& {
        // The record is built and loaded before it is kept, so a failed load leaves no half-made
        // terms behind.
        if (!m_terms) {
            auto terms = std::make_unique<clsTerms>();
            terms->ActiveConnection(m_connection);
            terms->LoadTerms(m_termsID);
            m_terms = std::move(terms);
        }
        return *m_terms;
    });
}

bool clsSupplier::LoadSupplier(const std::string& code)
{
    return records::classMember("clsSupplier:LoadSupplier Method", [&] {
        // Asking for the loaded supplier reads nothing; this also holds for a blank code while the
        // record is blank.
        if (code == SupplierID)
            return true;
        // A blank or all-space code clears the record and counts as success.
        if (records::trimmed(code).empty()) {
            reset();
            return true;
        }
        db::Recordset row
            = connection().open("Select * From INVENTORY..tbInvSupplier Where SupplierID = '" + quoted(code) + "'");
        // The reset follows the query, so a failed query leaves the loaded supplier in place; a
        // missing row leaves the record cleared.
        reset();
        if (row.recordCount() == 0)
            return false;
        row.moveFirst();
        SupplierID = records::textField(row, "SupplierID", "");
        SupplierName = records::textField(row, "SupplierName", "");
        Status = records::textField(row, "Status", "");
        SupplierType = records::textField(row, "SupplierType", "");
        Address1 = records::textField(row, "Address1", "");
        Address2 = records::textField(row, "Address2", "");
        Address3 = records::textField(row, "Address3", "");
        TelNum = records::textField(row, "TelNum", "");
        ContactPerson = records::textField(row, "ContactPerson", "");
        FreeGoods = records::booleanField(row, "FreeGoods", false);
        VATSupplier = records::booleanField(row, "isVAT", false);
        m_termsID = records::integerField(row, "TermsID", 0);
        return true;
    });
}

bool clsSupplier::SearchSupplier(const std::string& text)
{
    return records::classMember("clsSupplier:SearchSupplier Method", [&] {
        const auto picked = records::pickCode(records::LookupType::Supplier, text);
        // Nothing picked gives False with the record unchanged.
        return picked && LoadSupplier(*picked);
    });
}

std::string clsSupplier::termsText() const
{
    // Loaded terms win over the stored key; 0 is written as SQL null. Example: no terms loaded and
    // TermsID 30 gives "30".
    const int16_t code = m_terms ? m_terms->Code : m_termsID;
    return code == 0 ? "null" : core::numberText(code);
}

bool clsSupplier::Update()
{
    return records::classMember("clsSupplier:Update Method", [&] {
        db::Connection& db = connection();
        if (db.open("Select SupplierID From INVENTORY..tbInvSupplier Where SupplierID = '" + quoted(SupplierID) + "'")
                .recordCount()
            > 0) {
            db.execute(updateStatement());
            return true;
        }
        // Written in the column's width: a narrower text would turn 10000 into '*'.
        db::Recordset next = db.open("Select Convert( VarChar(10),Max( Convert(Integer,SupplierID) ) + 1) As "
                                     "NewSupplierID From INVENTORY..tbInvSupplier ");
        // The fallback when the next-code query returns no row or no value; "1" is also the
        // default textField is given.
        SupplierID = "1";
        if (next.recordCount() > 0) {
            next.moveFirst();
            SupplierID = records::textField(next, "NewSupplierID", "1");
        }
        db.execute(insertStatement());
        return true;
    });
}

std::string clsSupplier::insertStatement() const
{
    // The name is stored followed by one blank, as the suite's other programs store it.
    return "Insert Into INVENTORY..tbInvSupplier (SupplierID, SupplierName, Status, SupplierType, Address1, Address2, "
           "Address3, TermsID, TelNum, FreeGoods, isVAT, ContactPerson ) Values ('"
        + quoted(SupplierID) + "','" + quoted(SupplierName) + " ','" + quoted(Status) + "','" + quoted(SupplierType)
        + "','" + quoted(Address1) + "','" + quoted(Address2) + "','" + quoted(Address3) + "'," + termsText() + ",'"
        + quoted(TelNum) + "', " + digit(FreeGoods) + "," + digit(VATSupplier) + ",'" + quoted(ContactPerson) + "' )";
}

std::string clsSupplier::updateStatement() const
{
    return "Update INVENTORY..tbInvSupplier Set SupplierName = '" + quoted(SupplierName) + "', Status = '"
        + quoted(Status) + "', SupplierType = '" + quoted(SupplierType) + "', Address1 = '" + quoted(Address1)
        + "', Address2 = '" + quoted(Address2) + "', Address3 = '" + quoted(Address3) + "', TermsID = " + termsText()
        + ", TelNum = '" + quoted(TelNum) + "', " + "FreeGoods = " + digit(FreeGoods)
        + ", isVAT = " + digit(VATSupplier) + ", ContactPerson = '" + quoted(ContactPerson) + "' where SupplierID = '"
        + quoted(SupplierID) + "'";
}
