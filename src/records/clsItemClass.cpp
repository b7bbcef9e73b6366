/*
 * Loads and saves item classification rows on the record's connection, with every operation's
 * errors wrapped as the class's record error. LoadItemClass reads a row into the public fields.
 * Update updates the row named by Code, or inserts one, first giving it the code after the highest
 * when Code is empty or "New".
 */
#include "records/clsItemClass.h"

#include "app/SqlText.h"
#include "records/ActiveConnection.h"
#include "records/FieldValues.h"
#include "records/RecordError.h"

namespace {

/** The code after the highest one: its trailing digits counted up, keeping their width ("C09" gives "C10", "99"
 *  gives "100"), a 1 appended when it has none, "1" when the table is empty. The highest code is the text maximum,
 *  so codes of mixed widths may give one that is taken; the insert then fails and says so. */
std::string nextCode(const std::string& highest)
{
    // Walks back over the trailing digits: for "C09" start stops at 1, so the number part is "09".
    std::size_t start = highest.size();
    while (start > 0 && highest[start - 1] >= '0' && highest[start - 1] <= '9')
        --start;
    std::string number = highest.substr(start);
    if (number.empty())
        return highest + "1";
    std::size_t i = number.size();
    // Trailing 9s become 0 and the first other digit goes up by one, as in column addition: "09"
    // becomes "10".
    while (i > 0 && number[i - 1] == '9')
        number[--i] = '0';
    if (i == 0)
        number.insert(0, "1");
    else
        ++number[i - 1];
    return highest.substr(0, start) + number;
}

} // namespace

db::Connection& clsItemClass::connection() const { return records::requireConnection(m_connection, "clsItemClass"); }

void clsItemClass::reset()
{
    Code.clear();
    Description.clear();
    Status.clear();
}

bool clsItemClass::LoadItemClass(const std::string& code)
{
    return records::classMember("clsItemClass:LoadItemClass Method", [&] {
        // Compares with the public Code, so a code already held or set by hand counts as loaded
        // without a query; an empty code while Code is empty also returns here.
        if (code == Code)
            return true;
        if (records::trimmed(code).empty()) {
            reset();
            return true;
        }
        db::Recordset row = connection().open(
            "Select * From INVENTORY..tbInvClassification Where ItemClassificationID = '" + app::sqlText(code) + "'");
        if (row.recordCount() == 0) {
            reset();
            return false;
        }
        row.moveFirst();
        Code = records::textField(row, "ItemClassificationID", "");
        Description = records::textField(row, "ItemClassificationName", "");
        Status = records::textField(row, "Status", "A");
        return true;
    });
}

bool clsItemClass::Update()
{
    return records::classMember("clsItemClass:Update Method", [&] {
        db::Connection& db = connection();
        // Looks up the row by Code to choose between update and insert; when no row has that code
        // the insert path follows.
        const bool found = db.open("Select * From INVENTORY..tbInvClassification Where ItemClassificationID = '"
                                 + app::sqlText(Code) + "'")
                               .recordCount()
            > 0;
        if (found) {
            db.execute("Update INVENTORY..tbInvClassification Set ItemClassificationName = '"
                + app::sqlText(Description) + "', Status = '" + app::sqlText(Status)
                + "' Where ItemClassificationID = '" + app::sqlText(Code) + "'");
            return true;
        }
        if (Code.empty() || Code == "New") {
            db::Recordset highest
                = db.open("Select Max( ItemClassificationID ) As MaxCode From INVENTORY..tbInvClassification ");
            std::string maxCode;
            if (highest.recordCount() > 0) {
                highest.moveFirst();
                maxCode = records::textField(highest, "MaxCode", "");
            }
            // Trimmed before counting on, so padding around the highest code is not carried into
            // the new one; an empty table gives "1".
            Code = nextCode(records::trimmed(maxCode));
        }
        db.execute("Insert Into INVENTORY..tbInvClassification (ItemClassificationID,ItemClassificationName, Status ) "
                   "Values ('"
            + app::sqlText(Code) + "','" + app::sqlText(Description) + "','" + app::sqlText(Status) + "')");
        return true;
    });
}
