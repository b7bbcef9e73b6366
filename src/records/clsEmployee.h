#pragma once

#include <string>

/** One employee found by code or name, and the site's default receiving and validating officers. Both operations
 *  run on the current user's connection; their errors pass to the caller. */
class clsEmployee {
public:
    std::string ValidatingOfficerID;
    std::string ReceivingOfficerID;
    std::string CompleteName;
    std::string EmployeeID;
    std::string MiddleName;
    std::string FirstName;
    std::string LastName;
    std::string ValidatingOfficer;
    std::string ReceivingOfficer;

    /** True when exactly one employee matches the code or search text: the names are then filled and EmployeeID
     *  is the text searched for. Otherwise EmployeeID becomes "" and the names keep their values. */
    bool Search(const std::string& text);

    /** Fills the default receiving officer (type 1) and validating officer (type 2); a type without a row leaves
     *  its properties as they were. */
    void GetDefaultEmployee();
};
