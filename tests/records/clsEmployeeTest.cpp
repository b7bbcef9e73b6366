#include "records/clsEmployee.h"

#include "AppFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

const std::vector<std::string> kSearchColumns = {"Employee ID", "Employee Name", "LastName", "FirstName", "MiddleName"};

using clsEmployeeTest = LoggedInTest;

TEST_F(clsEmployeeTest, OneMatchFillsTheNamesAndTheFoundEmployeeID)
{
    db().answer(
        "inventory..sp_Inv_SearchEmployee 'cruz'", rows(kSearchColumns, {{"0001", "CRUZ, ANA B", "CRUZ", "ANA", "B"}}));
    clsEmployee employee;
    EXPECT_TRUE(employee.Search("cruz"));
    EXPECT_EQ(employee.EmployeeID, "0001");
    EXPECT_EQ(employee.CompleteName, "CRUZ, ANA B");
    EXPECT_EQ(employee.MiddleName, "B");
}

TEST_F(clsEmployeeTest, NoneOrSeveralMatchesClearOnlyTheEmployeeID)
{
    db().answer(
        "inventory..sp_Inv_SearchEmployee 'cruz'", rows(kSearchColumns, {{"0001", "CRUZ, ANA B", "CRUZ", "ANA", "B"}}));
    db().answer("inventory..sp_Inv_SearchEmployee 'C'",
        rows(kSearchColumns, {{"0001", "CRUZ, ANA", "CRUZ", "ANA", ""}, {"0002", "CRUZ, BEN", "CRUZ", "BEN", ""}}));
    db().answer("inventory..sp_Inv_SearchEmployee 'D''ANGELO'", rows(kSearchColumns));
    clsEmployee employee;
    ASSERT_TRUE(employee.Search("cruz"));
    for (const char* text : {"C", "D'ANGELO"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(employee.Search(text));
        EXPECT_EQ(employee.EmployeeID, "");
        EXPECT_EQ(employee.FirstName, "ANA");
    }
}

TEST_F(clsEmployeeTest, DefaultOfficersKeepTheirValuesWhenTheSiteHasNone)
{
    db().answer(
        "inventory..sp_Inv_GetDefaultEmployee 1", rows({"Employee ID", "Employee Name"}, {{"0007", "REYES, JOSE"}}));
    db().answer("inventory..sp_Inv_GetDefaultEmployee 2", rows({"Employee ID", "Employee Name"}));
    clsEmployee employee;
    employee.ValidatingOfficer = "earlier";
    employee.GetDefaultEmployee();
    EXPECT_EQ(employee.ReceivingOfficerID, "0007");
    EXPECT_EQ(employee.ReceivingOfficer, "REYES, JOSE");
    EXPECT_EQ(employee.ValidatingOfficer, "earlier");
    EXPECT_EQ(employee.ValidatingOfficerID, "");
}

} // namespace
