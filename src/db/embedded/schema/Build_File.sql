-- Build_File: the suite's shared code tables.
-- Types are written as SQL Server names; text compares case-insensitively and ignores trailing blanks.

CREATE TABLE tbCoDepartment (
    DepartmentID        varchar(10) COLLATE TSQL_CI NOT NULL PRIMARY KEY,
    Department          varchar(60) COLLATE TSQL_CI
);
CREATE INDEX ixCoDepartmentName ON tbCoDepartment (Department);

-- A section belongs to the department in RevenueID.
CREATE TABLE tbCoSection (
    SectionID           varchar(10) COLLATE TSQL_CI NOT NULL PRIMARY KEY,
    SectionName         varchar(60) COLLATE TSQL_CI,
    RevenueID           varchar(10) COLLATE TSQL_CI
);
CREATE INDEX ixCoSectionRevenue ON tbCoSection (RevenueID, SectionName);
CREATE INDEX ixCoSectionName ON tbCoSection (SectionName);
