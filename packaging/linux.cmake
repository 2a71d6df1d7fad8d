# The Linux install: bin/InstallKorvane with its resources in
# share/InstallKorvane (where it looks for them, beside its bin/ folder, so the
# tree runs from any prefix), a desktop entry, an icon, a manual page and the
# documents Debian asks for; `cpack -G DEB` packs it into the build folder.

set(KORVANE_DEBIAN_MAINTAINER "Velsor <packages@velsor.invalid>" CACHE STRING
  "The Debian package's maintainer, a name and an address; a release build gives the maker's own")
set(KORVANE_SYSTEM_DISPLAY_FONT "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf"
  CACHE FILEPATH "Debian's copy of DotGothic16, linked to instead of shipping ours; empty ships ours")

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/installkorvane)
set(resources_dir ${CMAKE_INSTALL_DATADIR}/InstallKorvane)

# A licence text as the body of a machine-readable copyright file's License
# paragraph: from its first line on, every line indented by one space, and an
# empty line written as " .".
function(korvane_licence_paragraph file first_line out)
  file(READ ${file} text)
  string(FIND "${text}" "${first_line}" start)
  string(SUBSTRING "${text}" ${start} -1 text)
  string(STRIP "${text}" text)
  # One pass turns every other line of a run of empty lines.
  foreach(pass 1 2)
    string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" text "${text}")
  endforeach()
  string(REPLACE "\n" "\n " text " ${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
korvane_licence_paragraph(${PROJECT_SOURCE_DIR}/LICENSE "Permission is hereby" KORVANE_EXPAT_TEXT)
korvane_licence_paragraph(${PROJECT_SOURCE_DIR}/Resources/Fonts/OFL.txt "SIL OPEN FONT LICENSE"
  KORVANE_OFL_TEXT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/Resources/Fonts/OFL.txt)
configure_file(copyright.in copyright @ONLY)

# Debian keeps manual pages and changelogs compressed with gzip -9n: the most
# compression, and no name or time in the header, so every build makes the
# same bytes.
find_program(KORVANE_GZIP gzip REQUIRED)
function(korvane_compressed text name)
  add_custom_command(OUTPUT ${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${text} ${name}
    COMMAND ${KORVANE_GZIP} -9nf ${name}
    DEPENDS ${text}
    VERBATIM)
endfunction()
# The manual page names this version.
configure_file(InstallKorvane.1.in InstallKorvane.1.page @ONLY)
korvane_compressed(${CMAKE_CURRENT_BINARY_DIR}/InstallKorvane.1.page InstallKorvane.1)
korvane_compressed(${CMAKE_CURRENT_SOURCE_DIR}/changelog changelog)
add_custom_target(korvane_debian_documents ALL
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/InstallKorvane.1.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)

install(TARGETS InstallKorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(KORVANE_SYSTEM_DISPLAY_FONT)
  get_filename_component(display_font ${KORVANE_SYSTEM_DISPLAY_FONT} NAME)
  install(DIRECTORY ${KORVANE_BUILD_RESOURCES}/ DESTINATION ${resources_dir}
    PATTERN ${display_font} EXCLUDE)
  # A link to the system's file in its place: relative where both sit under
  # the same prefix (/usr for the package), as Debian wants, absolute otherwise.
  install(CODE "
    set(font \"${KORVANE_SYSTEM_DISPLAY_FONT}\")
    set(folder \"\${CMAKE_INSTALL_PREFIX}/${resources_dir}/Fonts\")
    set(target \"\${font}\")
    string(FIND \"\${font}\" \"\${CMAKE_INSTALL_PREFIX}/\" at)
    if(at EQUAL 0)
      file(RELATIVE_PATH target \"\${folder}\" \"\${font}\")
    endif()
    message(STATUS \"Installing: \$ENV{DESTDIR}\${folder}/${display_font} -> \${target}\")
    file(CREATE_LINK \"\${target}\" \"\$ENV{DESTDIR}\${folder}/${display_font}\" SYMBOLIC)
  ")
else()
  install(DIRECTORY ${KORVANE_BUILD_RESOURCES}/ DESTINATION ${resources_dir})
endif()
install(FILES InstallKorvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES installkorvane.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME installkorvane)
install(FILES InstallKorvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/InstallKorvane.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
# Two packs of one commit give the same bytes: every time in the package (its
# files', its archives' and its members') is the changelog's newest entry's,
# through SOURCE_DATE_EPOCH, which cpack reads when it packs; one given in
# cpack's environment wins.
configure_file(cpack_times.cmake.in cpack_times.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_times.cmake)
# The package and CPack's staging folder go into the build folder, not into
# the folder cpack is run from.
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_NAME installkorvane)
set(CPACK_PACKAGE_VENDOR Velsor)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Installs the Korvane panel for Adobe Premiere Pro")
set(CPACK_PACKAGE_DESCRIPTION [[
A small desktop installer for Korvane, a UXP panel for Adobe Premiere Pro.
It hands the plugin package to Adobe's Unified Plugin Installer Agent, which
Creative Cloud Desktop places on the computer, then asks the agent to list
its plugins to make sure the install took. It keeps no settings and writes
no files and no log.

Creative Cloud does not run on Linux: there the installer shows that Adobe's
plugin installer was not found.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVANE_DEBIAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The QML the binary imports at run time: shlibdeps cannot see these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtqml, qml6-module-qtquick, qml6-module-qtquick-window, qml6-module-qtquick-layouts, qml6-module-qtquick-shapes, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qt6-qpa-plugins")
if(KORVANE_SYSTEM_DISPLAY_FONT)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-dotgothic16")
endif()
# "Open with Creative Cloud" opens the package through xdg-open; the window
# opens on a Wayland display through Qt's Wayland plugin (without it, only
# where X11 is reachable too).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
include(CPack)
