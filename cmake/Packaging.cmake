# What the installed program consists of, and the Debian package made from it:
#   cmake --build --preset release --target zovidu zovidu-datafolder manual && cpack (see scripts/package)
include(GNUInstallDirs)

# The install target builds only what is installed, not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(zovidu_share ${CMAKE_INSTALL_DATADIR}/zovidu)

install(TARGETS zovidu zovidu-datafolder RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zovidu-export)
  install(TARGETS zovidu-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/help/Zovidu.html ${ZOVIDU_MANUAL_PDF} DESTINATION ${zovidu_share}/Help)
install(FILES ${PROJECT_SOURCE_DIR}/assets/Standard.bmp DESTINATION ${zovidu_share})

set(pkg ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${pkg}/zovidu.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/org.zovidu.Zovidu.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg}/icons/zovidu.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${pkg}/icons/zovidu-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME zovidu.png)
endforeach()

# Debian wants the change log compressed, with no time stamp in the gzip header.
set(changelog_gz ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${pkg}/changelog > ${changelog_gz}
  DEPENDS ${pkg}/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} ${pkg}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zovidu)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zovidu)
set(CPACK_PACKAGE_VENDOR "Zovidu developers")
set(CPACK_PACKAGE_CONTACT "Zovidu developers <developers@zovidu.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "invoicing and simple bookkeeping for a small business")
set(CPACK_PACKAGE_DESCRIPTION "Zovidu writes invoices, credit invoices and receipts, prints them and
their reminders, registers payments and charges interest on late payments.
It also keeps simple books: cash-book transactions in groups, period reports,
the daybook and the ledger, and fixed assets with their depreciation.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printing through CUPS and opening the manual with the desktop's viewer.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client, xdg-utils, fonts-liberation")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
