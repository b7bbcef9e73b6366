#include "app/clsInvSwitches.h"

#include "app/AppState.h"
#include "app/ClassErrors.h"
#include "app/modTools2.h"
#include "core/Convert.h"

namespace {

const std::string kLoadSource = "prjInventory.clsInvSwitches.load";

} // namespace

int clsInvSwitches::slotOfKey(const std::string& idKey)
{
    // Only the plain decimal text of a key counts: "07" or " 7" name no switch.
    if (idKey.empty() || idKey.size() > 3 || idKey.front() == '0')
        return 0;
    int number = 0;
    for (char c : idKey) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c - '0');
    }
    return number <= kLastKey && number != 96 ? number : 0;
}

bool clsInvSwitches::site(const char* code) { return app::state().ClientName == code; }

void clsInvSwitches::load(db::Connection& connection)
{
    // The line reported with an error is the step of loading that failed.
    int line = 1;
    try {
        loadKeys(connection);
        line = 3;
        loadHospitalFacts(connection);
        line = 4;
        loadSchemaProbes(connection);
    } catch (const std::exception& error) {
        throw app::sharedClassError(error, kLoadSource, line);
    }
}

void clsInvSwitches::loadKeys(db::Connection& connection)
{
    db::Recordset rows = connection.open("select * from tbInvSwitch WHERE KeyValue IS NOT NULL");
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // A row of another program's key is not read: its value may be anything.
        const int slot = slotOfKey(rows.field("IDKey").toText());
        if (slot != 0)
            m_keys[slot] = rows.field("KeyValue").toBool();
    }
}

void clsInvSwitches::loadHospitalFacts(db::Connection& connection)
{
    db::Recordset hospital = connection.open("select * from PATIENT_DATA..tbHospitalInfo");
    if (hospital.recordCount() == 0)
        return;
    hospital.moveFirst();
    const std::string government = hospital.field("IsGovernment").toText();
    m_isGovernment = government == "Y" || government == "1";
    // A Null flag reads as off, as the hospital flags do elsewhere; any other text must read as a Boolean.
    const db::Value& seafarer = hospital.field("Seafarer");
    m_isSeamensHospital = !seafarer.isNull() && core::toBoolean(seafarer.toText());
}

void clsInvSwitches::loadSchemaProbes(db::Connection& connection)
{
    const bool hasColumn = modTools2::ColumnExists(connection, "tbInvMaster", "AntimicrobialClassID");
    const bool hasTable = modTools2::TableExists(connection, "tbInvAntimicrobialClass");
    m_enableAntimicrobialClass = hasColumn && hasTable;
    m_enableExcludeInAutoMarkup = modTools2::ColumnExists(connection, "tbInvMaster", "ExcludeInAutoMarkup");
    m_enableUnrestricted = modTools2::ColumnExists(connection, "tbInvMaster", "Unrestricted");
}
