# What `cmake --install` lays out and how CPack makes the Debian package of it.
#
#   bin/varenzo, bin/varenzo-calc
#   share/varenzo/                  the contents of data/: archives, pictures, documents
#   share/applications/, share/metainfo/, share/icons/hicolor/   the menu entry and its icon
#   share/mime/packages/            the file type of the calculation sheets
#   share/man/man1/, share/doc/varenzo/
#
# The programs find share/varenzo from their own folder (../share/varenzo): see
# src/base/data_paths.h.
include(GNUInstallDirs)

# Where the project is published: the AppStream id (also the menu entry's file name) and the
# address of its home page, which the software centres show with the screenshot found there.
set(VARENZO_APP_ID "io.github.varenzo.Varenzo" CACHE STRING "AppStream id of the program")
set(VARENZO_HOMEPAGE "https://github.com/varenzo/varenzo" CACHE STRING "Home page address")
set(VARENZO_SCREENSHOT
    "https://raw.githubusercontent.com/varenzo/varenzo/main/packaging/screenshots/main-window.png"
    CACHE STRING "Address of the screenshot the software centres show")

set(pkg ${CMAKE_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS varenzo-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(VARENZO_GUI)
    install(TARGETS varenzo varenzo-calc-plot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/varenzo)
# varenzo-calc is linked statically (CMakeLists.txt), which lintian would take for a library
# built without its dependencies.
install(FILES ${pkg}/varenzo.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME varenzo)

install(FILES ${pkg}/varenzo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${VARENZO_APP_ID}.desktop)
configure_file(${pkg}/varenzo.metainfo.xml.in ${generated}/${VARENZO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${VARENZO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The calculation sheets' file type, and its icon: the program's.
install(FILES ${pkg}/varenzo-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME varenzo.xml)
install(FILES ${pkg}/icons/varenzo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
        RENAME application-x-varenzo-sheet.svg)

# The icon, drawn by tools/make_icon.py.
install(FILES ${pkg}/icons/varenzo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${pkg}/icons/varenzo-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME varenzo.png)
endforeach()

# Manual pages and the changelog, compressed as Debian wants them.
set(compressed)
foreach(source varenzo.1 varenzo-calc.1 varenzo-calc-plot.1 changelog.in)
    string(REGEX REPLACE "\\.in$" "" name ${source})
    configure_file(${pkg}/${source} ${generated}/${name} @ONLY)
    add_custom_command(OUTPUT ${generated}/${name}.gz
        COMMAND gzip -9nf -k ${generated}/${name}
        DEPENDS ${generated}/${name}
        COMMENT "Compressing ${name}")
    list(APPEND compressed ${generated}/${name}.gz)
endforeach()
add_custom_target(varenzo_docs ALL DEPENDS ${compressed})
install(FILES ${generated}/varenzo.1.gz ${generated}/varenzo-calc.1.gz
              ${generated}/varenzo-calc-plot.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${generated}/changelog.gz ${pkg}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varenzo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varenzo developers")
set(CPACK_PACKAGE_CONTACT "Varenzo maintainers <maintainers@users.noreply.c-seed-f2deff2b.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "uniform flow calculator for open channels and sewer pipes")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop calculator for hydraulic engineers: pick a section from the
catalogue (ovoid sewers, rectangular and trapezoidal channels, circular
pipes, special sections), a resistance formula (Manning, Chezy with Bazin's
coefficient, Colebrook-White) and two of flow, slope and depth, and it
computes the third, writes a report and draws the rating curve.

varenzo-calc does the same calculations from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VARENZO_HOMEPAGE})
# The Qt libraries come from the executables' own needs; libcups2, which the program asks how
# a print job went without linking it, is named; the fonts are the ones the windows and the
# printed pages are laid out with. The windows' English is compiled into the program
# (lrelease, at build time, from qt6-l10n-tools) and the English documents are in data/, so
# English needs no package of its own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libcups2")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
