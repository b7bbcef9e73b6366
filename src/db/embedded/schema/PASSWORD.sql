-- PASSWORD: the suite's users and employees.
-- Types are written as SQL Server names; text compares case-insensitively and ignores trailing blanks.

-- One row per employee who may log in. Password holds the scrambled form (upper-case hexadecimal text).
CREATE TABLE tbPasswordMain (
    EmployeeID          varchar(10) COLLATE TSQL_CI NOT NULL PRIMARY KEY,
    Password            varchar(100) COLLATE TSQL_CI,
    LastName            varchar(50) COLLATE TSQL_CI,
    FirstName           varchar(50) COLLATE TSQL_CI,
    MiddleName          varchar(50) COLLATE TSQL_CI,
    Position            varchar(50) COLLATE TSQL_CI,
    DepartmentID        varchar(10) COLLATE TSQL_CI,
    Status              varchar(1) COLLATE TSQL_CI
);
CREATE INDEX ixPasswordMainName ON tbPasswordMain (LastName, FirstName);

-- The programs of the suite a user may log into, by department code (4: inventory request).
CREATE TABLE tbPasswordAccess (
    EmployeeID          varchar(10) COLLATE TSQL_CI NOT NULL,
    DeptCode            varchar(4) COLLATE TSQL_CI NOT NULL,
    PRIMARY KEY (EmployeeID, DeptCode)
);
