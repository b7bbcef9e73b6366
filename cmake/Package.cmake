# What `cmake --install` places besides the programs and the report templates, and the Debian package of it all:
# `cpack` in a build tree makes inventory-request_<version>_<architecture>.deb (tests/package checks it).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/inventory-request.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/inventory-request.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/inventory-request.1 ${PROJECT_SOURCE_DIR}/packaging/invsql.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME inventory-request)
set(CPACK_PACKAGE_CONTACT "Inventory Request maintainers <inventory-request@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stock-request client of a hospital inventory suite")
set(CPACK_PACKAGE_DESCRIPTION "Wards, clinics and departments raise stock requests, verify them, acknowledge issued \
transfers and print the documents, on the suite's SQL Server (through ODBC and FreeTDS) or an embedded server \
folder. Includes invsql, a command-line SQL shell for either server.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link, the platform plugins Qt needs to open a window, and the driver that reaches SQL
# Server (its package registers "FreeTDS" with unixODBC).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), \
qt6-qpa-plugins, libodbc2 | libodbc1, odbcinst, tdsodbc, libsqlite3-0 (>= 3.35), libedit2, libstdc++6 (>= 12)")
set(CPACK_STRIP_FILES ON)
# cpack packs the programs as built and builds nothing itself (build first, as the README says), so that the package
# test never starts a build while other tests run.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
