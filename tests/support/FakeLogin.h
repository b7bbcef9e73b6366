#pragma once

#include "FakeConnection.h"
#include "app/modEncryption.h"

#include <memory>
#include <string>

namespace testing_support {

inline const std::string kLoginStatement = "SELECT EmployeeID, LastName, FirstName FROM PASSWORD..tbPasswordMain "
                                           "WHERE EmployeeID = '0001' AND Password = ?";
inline const std::string kAccessStatement
    = "SELECT EmployeeID FROM PASSWORD..tbPasswordAccess WHERE EmployeeID = '0001' AND DeptCode = '4'";

/** The scrambled form of a password, as the login statement's parameter carries it. */
inline std::string scrambled(const std::string& password)
{
    return modEncryption::EncryptDecrypt("E", modEncryption::kPasswordKey, password);
}

/** A fake connection that accepts employee 0001 with the password "demo" and refuses "wrong" and "guess". */
inline std::unique_ptr<FakeConnection> loginServer()
{
    auto connection = std::make_unique<FakeConnection>();
    const std::vector<std::string> columns{"EmployeeID", "LastName", "FirstName"};
    connection->answer(kLoginStatement, rows(columns, {{"0001", "Cruz", "Ana"}}), {scrambled("demo")});
    connection->answer(kAccessStatement, rows({"EmployeeID"}, {{"0001"}}));
    for (const char* wrong : {"wrong", "guess"})
        connection->answer(kLoginStatement, rows(columns), {scrambled(wrong)});
    return connection;
}

} // namespace testing_support
