// clsEmployee on a fixture server: the search procedure and the site's default officers.
#include "records/clsEmployee.h"
#include "RecordServer.h"

#include <gtest/gtest.h>

namespace {

using clsEmployeeTest = testing_support::RecordServer;

TEST_F(clsEmployeeTest, OneMatchFillsTheNamesAndTheFoundEmployeeID)
{
    db().execute("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName) VALUES "
                 "('0007', 'REYES', 'JOSE', 'M')");
    clsEmployee employee;
    ASSERT_TRUE(employee.Search("0007"));
    EXPECT_EQ(employee.EmployeeID, "0007");
    EXPECT_EQ(employee.LastName, "REYES");
    EXPECT_EQ(employee.FirstName, "JOSE");
    EXPECT_EQ(employee.MiddleName, "M");
    EXPECT_EQ(employee.CompleteName, "REYES, JOSE M");
    // A name fragment finds the employee by name; the ID is the row's, not the text searched for.
    ASSERT_TRUE(employee.Search("rey"));
    EXPECT_EQ(employee.EmployeeID, "0007");
}

// The names of the last single match stay; an apostrophe in the text reaches the procedure as part of the name.
TEST_F(clsEmployeeTest, NoneOrSeveralMatchesClearOnlyTheEmployeeID)
{
    db().execute("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName) VALUES "
                 "('0007', 'REYES', 'JOSE'), ('0008', 'REYES', 'BEN'), ('0009', 'D''ANGELO', 'LUZ')");
    clsEmployee employee;
    ASSERT_TRUE(employee.Search("0007"));
    for (const char* text : {"REYES", "D'ANGELA"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(employee.Search(text));
        EXPECT_EQ(employee.EmployeeID, "");
        EXPECT_EQ(employee.FirstName, "JOSE");
    }
    ASSERT_TRUE(employee.Search("D'ANG"));
    EXPECT_EQ(employee.EmployeeID, "0009");
}

TEST_F(clsEmployeeTest, DefaultOfficersKeepTheirValuesWhenTheSiteHasNone)
{
    db().execute("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName) VALUES "
                 "('0007', 'REYES', 'JOSE')");
    db().execute("INSERT INTO tbInvDefaultEmployee (OfficerType, EmployeeID) VALUES (1, '0007')");
    clsEmployee employee;
    employee.ValidatingOfficer = "earlier";
    employee.GetDefaultEmployee();
    EXPECT_EQ(employee.ReceivingOfficerID, "0007");
    EXPECT_EQ(employee.ReceivingOfficer, "REYES, JOSE");
    EXPECT_EQ(employee.ValidatingOfficer, "earlier");
    EXPECT_EQ(employee.ValidatingOfficerID, "");
}

} // namespace
