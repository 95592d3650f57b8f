# The Debian package, made by CPack from the normal build (cpack -G DEB in the
# build folder): the programs in /usr/bin, our shared libraries and the module in
# the private folder /usr/lib/talvo, the desktop entry and its icon, the copyright
# and changelog Debian asks for. Dependencies come from dpkg-shlibdeps, so they
# name Debian 12's own Qt and SQLite packages at the versions we were built with.
set(TALVO_PACKAGE_NAME talvo-solicitacao-compra)
set(TALVO_DOC_DIR share/doc/${TALVO_PACKAGE_NAME})

install(FILES packaging/talvo-host.desktop DESTINATION share/applications)
install(FILES packaging/talvo.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES packaging/copyright DESTINATION ${TALVO_DOC_DIR})

# Debian wants the changelog compressed with no time stamp in the gzip header.
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(talvo_package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${TALVO_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TALVO_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "TALVO development team <talvo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TALVO suite: purchase requests module and host")
# The first line of Debian's description is the summary above; CPack joins them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The purchase-request module of the TALVO corporate management suite:
the screens in which employees ask purchasing for materials, one request at a
time or as the lines of a lot. It ships the suite's host program (talvo-host),
the module, the administration tool (talvo-admin: a company's empty suite,
schema upgrades, a health check) and the administrators' SQL console
(talvo-sql). Without a
configured database server the host starts on an embedded demo database
created in the user's data folder.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Libraries the programs link (Qt, SQLite, libxlsxwriter and minizip for talvo_sheet)
# come from dpkg-shlibdeps; Qt's offscreen and X11 platform plug-ins are not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
