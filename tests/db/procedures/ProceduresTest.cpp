// The registry, the location procedures and the employee procedures.
#include "ProcedureServer.h"

namespace proceduretest {
namespace {

using db::Value;
using db::ValueType;
using Texts = std::vector<std::string>;

// Lookup ignores case, as the mixed spellings show, and every name in the list must resolve.
TEST(ProcedureRegistry, findsEveryProcedureTheProgramCallsInAnyCase)
{
    for (const char* name : {"sp_Inv_UserLocation", "SP_INV_GETSPECIFICLOCATION", "sp_Inv_LoadLocationWithDivision",
             "sp_Inv_SearchItem_In_Invent", "sp_Inv_KitofItems", "sp_Inv_KitofItems_PerItem",
             "sp_inv_checkCurrentRequest", "sp_inv_getMRISDocNum", "sp_Inv_LoadWithdrawalRequest",
             "sp_Inv_ListEmployees", "sp_Inv_SearchEmployee", "sp_Inv_GetDefaultEmployee", "sp_InvReq_LoadRequestList",
             "sp_Inv_GetWDTransDetails", "sp_Inv_GetWDKitTransDetails", "sp_Inv_WithdrawalPosting_Auto",
             "sp_Inv_WithdrawalPosting_Auto_Kit", "sp_inv_insert_withdrawal_wd", "sp_Inv_Insert_Withdrawal_RT"}) {
        EXPECT_NE(db::embedded::procedures::findProcedure(name), nullptr) << name;
    }
    // Only whole names match: an unknown name and a known name with a suffix both give nullptr.
    EXPECT_EQ(db::embedded::procedures::findProcedure("sp_Inv_NoSuchThing"), nullptr);
    EXPECT_EQ(db::embedded::procedures::findProcedure("sp_Inv_UserLocationX"), nullptr);
    // ASSERT rather than EXPECT, because the next line dereferences a lookup result.
    ASSERT_NE(db::embedded::procedures::findFunction("FN_INVREQ_GETPPMP"), nullptr);
    EXPECT_EQ(db::embedded::procedures::findFunction("fn_inv_getExpiredQty")->resultType, ValueType::Double);
}

class Procedures : public ProcedureServer { };

// Too few arguments gives number 201 with the procedure's name in the text, and any argument to a
// procedure that takes none gives 8144, the numbers SQL Server uses for those cases.
TEST_F(Procedures, refusesAWrongArgumentCountWithServerNumbers)
{
    // try and catch instead of EXPECT_THROW, so the error's number and description can be checked.
    try {
        call("sp_Inv_SearchItem_In_Invent", {"A"});
        FAIL() << "one argument accepted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), 201);
        EXPECT_NE(e.description().find("sp_Inv_SearchItem_In_Invent"), std::string::npos) << e.description();
    }
    try {
        call("sp_inv_getMRISDocNum", {"1"});
        FAIL() << "an argument accepted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), 8144);
    }
}

class LocationProcedures : public ProcedureServer {
protected:
    void SetUp() override
    {
        ProcedureServer::SetUp();
        // Location 11 has a NULL status while 12 and 22 are 'I'; 20 and 21 each have only one of
        // the two flags set; user E1 is linked to 10, 11 and 12.
        exec("INSERT INTO INVENTORY.tbInvDivision VALUES ('1', 'NURSING DIVISION');"
             "INSERT INTO INVENTORY.tbInvLocation (LocationID, Location, Status, isWarehouse, isDispensingArea,"
             " DivisionID) VALUES"
             " ('10', 'WARD 3', 'A', 1, 1, '1'), ('11', 'ICU', NULL, 1, 1, NULL), ('12', 'OLD WARD', 'I', 1, 1, NULL),"
             " ('20', 'WAREHOUSE', 'A', 0, 1, NULL), ('21', 'PHARMACY', 'A', 1, 0, NULL),"
             " ('22', 'OLD STORE', 'I', 0, 1, NULL);"
             "INSERT INTO INVENTORY.tbInvUserLocation VALUES ('E1', '10'), ('E1', '11'), ('E1', '12'), ('E2', '21');");
    }
};

TEST_F(LocationProcedures, userLocationListsTheUsersActiveLocationsByName)
{
    // The user code matches in any case; 12 is dropped as 'I' while 11 with a NULL status stays,
    // and rows come by location name, ICU before WARD 3.
    const db::Recordset result = call("sp_Inv_UserLocation", {"e1"});
    EXPECT_EQ(texts(result, "Location"), (Texts{"ICU", "WARD 3"}));
    EXPECT_EQ(texts(result, "LocationID"), (Texts{"11", "10"}));
    EXPECT_EQ(call("sp_Inv_UserLocation", {"NOBODY"}).recordCount(), 0u);
}

TEST_F(LocationProcedures, specificLocationsAreTheActiveLocationsThatIssueStock)
{
    // Only 21 and 20 come back, in that order; 10 and 11 are left out although active, and 22 as
    // inactive.
    EXPECT_EQ(texts(call("sp_inv_getSpecificLocation"), "LocationID"), (Texts{"21", "20"}));
}

TEST_F(LocationProcedures, locationWithDivisionAddsTheDivisionName)
{
    const db::Recordset ward = call("sp_Inv_LoadLocationWithDivision", {"10"});
    ASSERT_EQ(ward.recordCount(), 1u);
    EXPECT_EQ(field(ward, 0, "Location").toText(), "WARD 3");
    EXPECT_EQ(field(ward, 0, "DivisionID").toText(), "1");
    EXPECT_EQ(field(ward, 0, "DivisionName").toText(), "NURSING DIVISION");
    // The integer flag comes back as a boolean Value.
    EXPECT_EQ(field(ward, 0, "isWarehouse"), Value(true));
    // Location 11 has no division yet is still returned, with a null DivisionName; an unknown code
    // gives no row.
    EXPECT_TRUE(field(call("sp_Inv_LoadLocationWithDivision", {"11"}), 0, "DivisionName").isNull());
    EXPECT_EQ(call("sp_Inv_LoadLocationWithDivision", {"99"}).recordCount(), 0u);
}

class EmployeeProcedures : public ProcedureServer {
protected:
    void SetUp() override
    {
        ProcedureServer::SetUp();
        // 103 is inactive, 101 has a NULL status, and 1001's code begins with 100;
        // default-employee kinds 1 and 2 point at 102 and 100.
        exec("INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, Status) VALUES"
             " ('100', 'SANTOS', 'MARIA', 'CRUZ', 'A'), ('101', 'SANTOS', 'JOSE', NULL, NULL),"
             " ('102', 'REYES', 'ANA', 'LIM', 'A'), ('103', 'SANTOS', 'PEDRO', 'GO', 'I'),"
             " ('1001', 'DELA CRUZ', 'JUAN', 'M', 'A');"
             "INSERT INTO INVENTORY.tbInvDefaultEmployee VALUES (1, '102'), (2, '100');");
    }
};

TEST_F(EmployeeProcedures, searchFindsByCodeFirstThenByTheBeginningOfTheName)
{
    const struct {
        const char* text;
        Texts found;
    } cases[] = {
        {"100", {"100"}}, // the code, though "1001" begins with it too
        {"reyes", {"102"}}, // last name, any case
        {"SANTOS, MARIA", {"100"}}, // the name as shown
        {"SANTOS", {"101", "100"}}, // several: the caller then lets the user pick
        {"103", {}}, // inactive
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Several matches come in name order, SANTOS, JOSE before SANTOS, MARIA.
        EXPECT_EQ(texts(call("sp_Inv_SearchEmployee", {c.text}), "Employee ID"), c.found);
    }
    const db::Recordset maria = call("sp_Inv_SearchEmployee", {"100"});
    // The display name is built as last name, comma, then first and middle names.
    EXPECT_EQ(field(maria, 0, "Employee Name").toText(), "SANTOS, MARIA CRUZ");
    EXPECT_EQ(field(maria, 0, "LastName").toText(), "SANTOS");
    EXPECT_EQ(field(maria, 0, "FirstName").toText(), "MARIA");
    EXPECT_EQ(field(maria, 0, "MiddleName").toText(), "CRUZ");
}

TEST_F(EmployeeProcedures, defaultEmployeeGivesTheOfficerOfEachKind)
{
    const db::Recordset receiving = call("sp_Inv_GetDefaultEmployee", {1});
    EXPECT_EQ(texts(receiving, "Employee ID"), (Texts{"102"}));
    EXPECT_EQ(texts(receiving, "Employee Name"), (Texts{"REYES, ANA LIM"}));
    // The kind may be given as an integer or as numeric text; an unknown kind gives no row, and
    // non-numeric text throws.
    EXPECT_EQ(texts(call("sp_Inv_GetDefaultEmployee", {"2"}), "Employee ID"), (Texts{"100"}));
    EXPECT_EQ(call("sp_Inv_GetDefaultEmployee", {3}).recordCount(), 0u);
    EXPECT_THROW(call("sp_Inv_GetDefaultEmployee", {"first"}), db::Error);
}

TEST_F(EmployeeProcedures, listEmployeesNarrowsByCodeOrNameAndSortsByName)
{
    const struct {
        const char* text;
        Texts found;
    } cases[] = {
        {"", {"1001", "102", "101", "100"}}, {"10", {"1001", "102", "101", "100"}}, {"JOSE", {"101"}},
        {"CRUZ", {"1001", "100"}}, {"ZZZ", {}}, {"CR_Z", {"1001", "100"}}, // the text is a pattern, as on SQL Server
        {"CR[_]Z", {}}, // the picker's way to find an underscore itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Empty text or "10" returns all four active employees by name, DELA CRUZ first, with
        // inactive 103 left out; CRUZ matches both a last name and a middle name, and only two
        // columns are ever returned.
        const db::Recordset result = call("sp_Inv_ListEmployees", {c.text});
        EXPECT_EQ(texts(result, "Employee ID"), c.found);
        EXPECT_EQ(result.fieldCount(), 2u);
    }
}

} // namespace
} // namespace proceduretest
