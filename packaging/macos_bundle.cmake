# The macOS application bundle InstallKorvane.app, included where the target
# is made: Qt's finalisation of the target, at the end of that folder, reads
# MACOSX_BUNDLE_INFO_PLIST.

# The same Info.plist as the one written on every platform for its checks.
set_target_properties(InstallKorvane PROPERTIES
  MACOSX_BUNDLE_INFO_PLIST ${CMAKE_CURRENT_LIST_DIR}/Info.plist.in)

# The icon, drawn from InstallKorvane.svg by tools/draw-icon.sh.
set(bundle_icon ${CMAKE_CURRENT_LIST_DIR}/InstallKorvane.icns)
target_sources(InstallKorvane PRIVATE ${bundle_icon})
set_source_files_properties(${bundle_icon} PROPERTIES MACOSX_PACKAGE_LOCATION Resources)

# The fonts, images and Korvane.ccx in Contents/Resources, copied whenever the
# bundle is built, on its own (--target InstallKorvane) or with everything.
add_custom_target(korvane_bundle_resources
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KORVANE_BUILD_RESOURCES}
          $<TARGET_BUNDLE_CONTENT_DIR:InstallKorvane>/Resources
  VERBATIM)
add_dependencies(korvane_bundle_resources korvane_resources)
add_dependencies(InstallKorvane korvane_bundle_resources)
