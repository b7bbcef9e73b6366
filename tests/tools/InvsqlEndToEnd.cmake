# Runs the invsql program on a new server folder and checks its output and exit codes.
# Called with -DINVSQL=<program> -DWORK_DIR=<scratch folder>.

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(server "${WORK_DIR}/server")

# Runs invsql with the given arguments and checks the exit code and the whole standard output.
function(expect_run expected_code expected_out)
    execute_process(COMMAND "${INVSQL}" ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code STREQUAL expected_code OR NOT out STREQUAL expected_out)
        message(FATAL_ERROR "invsql ${ARGN}\nexit ${code} (expected ${expected_code})\n"
                            "stdout:\n${out}\nexpected:\n${expected_out}\nstderr:\n${err}")
    endif()
    set(last_err "${err}" PARENT_SCOPE)
endfunction()

expect_run(0 "Created an empty server in ${server}.\n" --create-server "${server}")
expect_run(0 "" --server "${server}" --allow-ddl -Q "CREATE TABLE INVENTORY..tbUnit (Code VARCHAR(10), Qty INT)")
expect_run(0 "(2 rows affected)\n" --server "${server}" -Q "INSERT INTO tbUnit VALUES ('BOX', 2), ('VIAL', NULL)")
expect_run(0 "Code\tQty\nBOX\t2\nVIAL\tNULL\n" --server "${server}" -Q "SELECT Code, Qty FROM tbUnit ORDER BY Code")

file(WRITE "${WORK_DIR}/script.sql"
    "UPDATE tbUnit SET Qty = 5 WHERE Code = 'VIAL'\n  go \nSELECT SUM(Qty) AS Total FROM tbUnit\n")
expect_run(0 "(1 rows affected)\n\nTotal\n7\n" --server "${server}" -i "${WORK_DIR}/script.sql")

expect_run(1 "" --server "${server}" -Q "SELECT * FROM tbMissing")
if(NOT last_err MATCHES "Invalid object name 'tbMissing'")
    message(FATAL_ERROR "the server's message is missing from stderr: ${last_err}")
endif()
expect_run(1 "" --server "${WORK_DIR}/nowhere" -Q "SELECT 1")
expect_run(64 "" --server "${server}" --csv --table -Q "SELECT 1")

# The same program reaches an ODBC data source: the SQLite ODBC driver stands in for SQL Server. The source is
# a DSN of a private odbc.ini, since a CMake argument cannot carry the semicolons of a connection string.
file(WRITE "${WORK_DIR}/odbc.ini"
    "[invsqltest]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\nDatabase=${WORK_DIR}/odbc.db\n")
set(ENV{ODBCINI} "${WORK_DIR}/odbc.ini")
# unixODBC's reading of odbc.ini leaks a few bytes, which is not this program's to fix.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(odbc "odbc:DSN=invsqltest")
expect_run(0 "(0 rows affected)\n" --server "${odbc}" -Q "CREATE TABLE tbUnit (Code VARCHAR(10), Qty INT)")
expect_run(0 "(1 rows affected)\n" --server "${odbc}" -Q "INSERT INTO tbUnit VALUES ('AMPULE', 3)")
expect_run(0 "Code\tQty\nAMPULE\t3\n" --server "${odbc}" -Q "SELECT Code, Qty FROM tbUnit")
expect_run(1 "" --server "${odbc}" -Q "SELECT * FROM tbMissing")
if(NOT last_err MATCHES "no such table")
    message(FATAL_ERROR "the ODBC server's message is missing from stderr: ${last_err}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
