# Builds the Debian package, unpacks it with dpkg-deb -x into a temporary root and runs the programs from there:
# --help, a demo server made by the installed invsql, and a report rendered headless with the installed templates.
# Called with -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake> -DVERSION=<version> -DWORK_DIR=<scratch folder>.

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(root "${WORK_DIR}/root")

# Runs a command that must succeed; its standard output is left in `out`.
function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${what} failed (${code}): ${ARGN}\nstdout:\n${output}\nstderr:\n${errors}")
    endif()
    set(out "${output}" PARENT_SCOPE)
endfunction()

function(expect_match what text pattern)
    if(NOT text MATCHES "${pattern}")
        message(FATAL_ERROR "${what} does not match ${pattern}:\n${text}")
    endif()
endfunction()

run("dpkg --print-architecture" dpkg --print-architecture)
string(STRIP "${out}" architecture)
run("cpack" "${CPACK}" --config "${CONFIG}" -B "${WORK_DIR}")
set(package "${WORK_DIR}/inventory-request_${VERSION}_${architecture}.deb")
if(NOT EXISTS "${package}")
    file(GLOB made "${WORK_DIR}/*.deb")
    message(FATAL_ERROR "no ${package}; cpack made: ${made}")
endif()

run("the package's Depends" dpkg-deb -f "${package}" Depends)
foreach(needed libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins libodbc2 tdsodbc libsqlite3-0 libedit2)
    expect_match("Depends" "${out}" "(^|[ ,|])${needed}([ ,(]|$)")
endforeach()

run("dpkg-deb -x" dpkg-deb -x "${package}" "${root}")
foreach(file bin/inventory-request bin/invsql share/inventory-request/reports/DepartmentRequest.rpt
    share/inventory-request/reports/rptMRISReport.rpt share/applications/inventory-request.desktop
    share/icons/hicolor/scalable/apps/inventory-request.svg share/man/man1/inventory-request.1
    share/man/man1/invsql.1)
    if(NOT EXISTS "${root}/usr/${file}")
        message(FATAL_ERROR "the package does not install /usr/${file}")
    endif()
endforeach()
file(READ "${root}/usr/share/applications/inventory-request.desktop" entry)
expect_match("the desktop entry" "${entry}" "\nExec=inventory-request\n")
expect_match("the desktop entry" "${entry}" "\nIcon=inventory-request\n")

set(program "${root}/usr/bin/inventory-request")
set(invsql "${root}/usr/bin/invsql")
run("inventory-request --help" "${program}" --help)
expect_match("inventory-request --help" "${out}" "^Usage: inventory-request .*--report TEMPLATE")
run("invsql --help" "${invsql}" --help)
expect_match("invsql --help" "${out}" "invsql --server SERVER")

set(server "${WORK_DIR}/demo-server")
run("invsql --create-demo" "${invsql}" --server "${server}" --create-demo)
# The templates are nowhere but in the unpacked root: the program finds them from where it is installed.
set(pdf "${WORK_DIR}/request.pdf")
run("inventory-request --report" "${CMAKE_COMMAND}" -E env INVREQ_PASSWORD=DEMO1234 "XDG_STATE_HOME=${WORK_DIR}/state"
    "${program}" --server "${server}" --user 1001 --report DepartmentRequest --param "MERCY VALLEY GENERAL HOSPITAL"
    --param "MAIN ROAD" --param 100 --pdf "${pdf}")
file(READ "${pdf}" head LIMIT 5)
expect_match("the rendered report" "${head}" "^%PDF-")
run("pdftotext" pdftotext "${pdf}" -)
expect_match("the rendered report's text" "${out}" "MERCY VALLEY GENERAL HOSPITAL")
