/*
 * Reads, searches and saves one row of INVENTORY..tbInvTerms by building SQL text on the
 * connection set through ActiveConnection. Each public operation runs inside records::classMember
 * under its own name. LoadTerms fills the public fields that Update later writes back, so a caller
 * loads or fills the fields before saving.
 */
#include "records/clsTerms.h"

#include "app/SqlText.h"
#include "core/Convert.h"
#include "records/ActiveConnection.h"
#include "records/CodeLookup.h"
#include "records/FieldValues.h"
#include "records/RecordError.h"

db::Connection& clsTerms::connection() const { return records::requireConnection(m_connection, "clsTerms"); }

void clsTerms::reset()
{
    Code = 0;
    Description.clear();
    NumberOfDays = 0;
    Status.clear();
}

bool clsTerms::LoadTerms(int16_t code, const std::string& description)
{
    return records::classMember("clsTerms:LoadTerms Method", [&] {
        // Asking again for the code already held skips the query, so a row changed in the table
        // since is not read again.
        if (code == Code)
            return true;
        if (code == 0) {
            reset();
            return true;
        }
        // A row matching either the code or the trimmed description is accepted; when both match
        // different rows, moveFirst below takes the first.
        db::Recordset row = connection().open("Select * From INVENTORY..tbInvTerms Where TermsID = "
            + core::signedNumberText(code) + " or Terms = '" + app::sqlText(records::trimmed(description)) + "'");
        if (row.recordCount() == 0) {
            reset();
            return false;
        }
        row.moveFirst();
        Code = records::integerField(row, "TermsID");
        Description = records::textField(row, "Terms", "");
        NumberOfDays = records::integerField(row, "NoDays", 0);
        Status = records::textField(row, "Status", "");
        return true;
    });
}

bool clsTerms::SearchTerms(const std::string& text)
{
    return records::classMember("clsTerms:SearchTerms Method", [&] {
        const auto picked = records::pickCode(records::LookupType::Terms, text);
        // An empty pick gives False before any load; the picked value is turned through db::Value
        // into the integer code.
        return picked && LoadTerms(records::toInteger(db::Value(*picked)));
    });
}

bool clsTerms::Update()
{
    return records::classMember("clsTerms:Update Method", [&] {
        db::Connection& db = connection();
        // Whether the current Code already has a row decides between changing that row and
        // inserting a new one.
        if (db.open("Select * From INVENTORY..tbInvTerms Where TermsID = " + core::numberText(Code)).recordCount()
            > 0) {
            db.execute("Update INVENTORY..tbInvTerms Set Terms = '" + app::sqlText(Description)
                + "', NoDays = " + core::numberText(NumberOfDays) + ", Status = '" + app::sqlText(Status)
                + "' Where TermsID = " + core::numberText(Code));
            return true;
        }
        // The first terms of an empty table get code 1 (the maximum is then Null).
        db::Recordset next = db.open("Select Max( TermsID ) + 1 As NewCode From INVENTORY..tbInvTerms");
        // Code is overwritten with the new code, so the caller sees it afterwards; with a highest
        // TermsID of 7 the new row gets 8.
        Code = 1;
        if (next.recordCount() > 0) {
            next.moveFirst();
            Code = records::integerField(next, "NewCode", 1);
        }
        db.execute("Insert Into INVENTORY..tbInvTerms ( TermsID, Terms, NoDays, Status ) Values ("
            + core::signedNumberText(Code) + ",'" + app::sqlText(Description) + "',"
            + core::signedNumberText(NumberOfDays) + ",'" + app::sqlText(Status) + "')");
        return true;
    });
}
