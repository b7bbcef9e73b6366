#pragma once

#include "FakeConnection.h"
#include "app/modEncryption.h"

#include <memory>
#include <string>

namespace testing_support {

inline const std::string kLoginStatement = "SELECT EmployeeID, LastName, FirstName FROM PASSWORD..tbPasswordMain "
                                           "WHERE EmployeeID = '0001' AND Password = '5BE5 E2BD2'"; // "demo"
inline const std::string kAccessStatement
    = "SELECT EmployeeID FROM PASSWORD..tbPasswordAccess WHERE EmployeeID = '0001' AND DeptCode = '4'";

/** The statement that checks an employee's password. */
inline std::string passwordStatement(const std::string& code, const std::string& password)
{
    return "SELECT EmployeeID, LastName, FirstName FROM PASSWORD..tbPasswordMain WHERE EmployeeID = '" + code
        + "' AND Password = '" + modEncryption::EncryptDecrypt("E", modEncryption::kPasswordKey, password) + "'";
}

/** A fake connection that accepts employee 0001 with the password "demo" and refuses "wrong" and "guess". */
inline std::unique_ptr<FakeConnection> loginServer()
{
    auto connection = std::make_unique<FakeConnection>();
    connection->answer(kLoginStatement, rows({"EmployeeID", "LastName", "FirstName"}, {{"0001", "Cruz", "Ana"}}));
    connection->answer(kAccessStatement, rows({"EmployeeID"}, {{"0001"}}));
    for (const char* wrong : {"wrong", "guess"})
        connection->answer(passwordStatement("0001", wrong), rows({"EmployeeID", "LastName", "FirstName"}));
    return connection;
}

} // namespace testing_support
