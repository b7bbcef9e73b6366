-- PATIENT_DATA: the hospital record of the patient side of the suite.
-- Types are written as SQL Server names; text compares case-insensitively and ignores trailing blanks.

-- One row. IsGovernment 'Y' or '1' marks a government hospital; OPDPassword guards the default-location dialog.
CREATE TABLE tbHospitalInfo (
    Company             varchar(100) COLLATE TSQL_CI,
    Address1            varchar(150) COLLATE TSQL_CI,
    IsGovernment        varchar(1) COLLATE TSQL_CI,
    Seafarer            bit,
    OPDPassword         varchar(50) COLLATE TSQL_CI
);
