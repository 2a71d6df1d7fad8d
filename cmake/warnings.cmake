# Compiler warnings for the project's own code: -Wall -Wextra -Wshadow
# -Wpedantic on every target built from the project's sources, and as errors
# with KORVANE_WARNINGS_AS_ERRORS (CI sets it), so that a new warning fails.
# The C++ that Qt's tools write into those targets (the QML compiled ahead of
# time, type registrations, resources) is compiled without warnings: under
# -Wshadow each function of the compiled QML shadows its own parameters.
# Targets that compile no source file of the project's own (Qt's resource,
# cache loader and plugin targets) are left as they are.
option(KORVANE_WARNINGS_AS_ERRORS "Fail the build on a warning in the project's own code" OFF)

function(korvane_targets_below folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    korvane_targets_below(${subfolder} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(korvane_enable_warnings)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  set(warnings -Wall -Wextra -Wshadow -Wpedantic)
  if(KORVANE_WARNINGS_AS_ERRORS)
    list(APPEND warnings -Werror)
  endif()
  korvane_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(own FALSE)
    set(generated "")
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      # The project's own sources are its checkout's files; everything in a
      # build folder (which may sit inside the checkout) is written by a tool.
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
      string(FIND "${path}" "${CMAKE_BINARY_DIR}/" in_build)
      string(FIND "${path}" "${PROJECT_SOURCE_DIR}/" in_checkout)
      if(in_build EQUAL 0 OR NOT in_checkout EQUAL 0)
        list(APPEND generated ${source})
      elseif(source MATCHES "\\.(cpp|mm)$")
        set(own TRUE)
      endif()
    endforeach()
    if(own)
      target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${warnings}>)
      if(generated)
        set_source_files_properties(${generated} TARGET_DIRECTORY ${target}
          PROPERTIES COMPILE_OPTIONS -w)
      endif()
    endif()
  endforeach()
endfunction()
