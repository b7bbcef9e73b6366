/*
 * Reads, searches and saves one row of INVENTORY..tbInvUnitOfMeasure through SQL text on the
 * connection given by ActiveConnection, each public operation wrapped in records::classMember
 * under its own name. LoadUOM fills Code, Description and Status from a row, and Update writes
 * those fields back, inserting a new row when Code has none.
 */
#include "records/clsUnitOfMeasure.h"

#include "app/SqlText.h"
#include "core/Convert.h"
#include "records/ActiveConnection.h"
#include "records/CodeLookup.h"
#include "records/FieldValues.h"
#include "records/RecordError.h"

db::Connection& clsUnitOfMeasure::connection() const
{
    return records::requireConnection(m_connection, "clsUnitOfMeasure");
}

void clsUnitOfMeasure::reset()
{
    Code = 0;
    Description.clear();
    Status.clear();
}

bool clsUnitOfMeasure::LoadUOM(int16_t code)
{
    return records::classMember("clsUnitOfMeasure:LoadUOM Method", [&] {
        // The code already held is not queried again, so LoadUOM(Code) keeps the fields even if
        // they were edited in memory since.
        if (code == Code)
            return true;
        if (code == 0) {
            reset();
            return true;
        }
        // Only the code is matched here, unlike the terms record, which also matches a
        // description.
        db::Recordset row = connection().open(
            "Select * From INVENTORY..tbInvUnitOfMeasure Where UnitOfMeasureID = " + core::numberText(code));
        if (row.recordCount() == 0) {
            reset();
            return false;
        }
        row.moveFirst();
        Code = records::integerField(row, "UnitOfMeasureID");
        Description = records::textField(row, "UnitOfMeasure", "");
        Status = records::textField(row, "Status", "");
        return true;
    });
}

bool clsUnitOfMeasure::SearchUOM(const std::string& text)
{
    return records::classMember("clsUnitOfMeasure:SearchUOM Method", [&] {
        const auto picked = records::pickCode(records::LookupType::UnitOfMeasure, text);
        // When nothing is picked the result is False and the fields stay as they were.
        return picked && LoadUOM(records::toInteger(db::Value(*picked)));
    });
}

bool clsUnitOfMeasure::Update()
{
    return records::classMember("clsUnitOfMeasure:Update Method", [&] {
        db::Connection& db = connection();
        const std::string found = "Select UnitOfMeasureID From INVENTORY..tbInvUnitOfMeasure Where UnitOfMeasureID = ";
        // Only the key column is selected, since its presence alone decides between update and
        // insert.
        if (db.open(found + core::numberText(Code)).recordCount() > 0) {
            db.execute("Update INVENTORY..tbInvUnitOfMeasure Set UnitOfMeasure = '" + app::sqlText(Description)
                + "', Status = '" + app::sqlText(Status) + "' Where UnitOfMeasureID = " + core::numberText(Code));
            return true;
        }
        // The first unit of an empty table gets code 1 (the maximum is then Null).
        db::Recordset next
            = db.open("Select Max( UnitOfMeasureID ) + 1 As NewCode From INVENTORY..tbInvUnitOfMeasure ");
        // With a highest UnitOfMeasureID of 12 the new unit gets 13, and Code keeps it after the
        // insert.
        Code = 1;
        if (next.recordCount() > 0) {
            next.moveFirst();
            Code = records::integerField(next, "NewCode", 1);
        }
        db.execute("Insert Into INVENTORY..tbInvUnitOfMeasure ( UnitOfMeasureID, UnitOfMeasure, Status ) Values ("
            + core::numberText(Code) + " ,'" + app::sqlText(Description) + "','" + app::sqlText(Status) + "')");
        return true;
    });
}
