/*
 * Loads one generic name and its classification's name in a single join on the record's own
 * connection, with errors wrapped as the class's record error.
 */
#include "records/clsGeneric.h"

#include "app/SqlText.h"
#include "records/ActiveConnection.h"
#include "records/FieldValues.h"
#include "records/RecordError.h"

bool clsGeneric::LoadGeneric(const std::string& GenericID)
{
    return records::classMember("clsGeneric:LoadGeneric Method", [&] {
        // The classification is matched on the node key's text before its first point; PatIndex
        // gives 0 without a point, so the length becomes 1: key "12.4" matches "12", key "ABC"
        // matches "A".
        db::Recordset row = records::requireConnection(m_connection, "clsGeneric")
                                .open(" Select C.GenericID, C.GenericName, D.ClassificationName "
                                      " From inventory..tbforGeneric C Left Outer Join "
                                      " inventory..tbforClassification D ON SubString(C.Node_Key,1,Case When "
                                      "PatIndex('%.%',C.Node_Key) = 0 Then 1 Else PatIndex('%.%',C.Node_Key) -1 End ) "
                                      "= D.Node_Key "
                                      " Where C.GenericID = '"
                                    + app::sqlText(GenericID) + "'");
        // No row clears all three texts, so the getters never show an earlier generic.
        if (row.recordCount() == 0) {
            m_classification.clear();
            m_genericName.clear();
            m_genericID.clear();
            return false;
        }
        row.moveFirst();
        m_genericID = records::textField(row, "GenericID", "");
        m_genericName = records::textField(row, "GenericName", "");
        m_classification = records::textField(row, "ClassificationName", "");
        return true;
    });
}
