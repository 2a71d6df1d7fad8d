# Debian's hardening flags, as dpkg-buildflags gives them with every hardening
# feature on (DEB_BUILD_MAINT_OPTIONS=hardening=+all), for everything built on
# Linux: the stack protector and format checks, _FORTIFY_SOURCE where the code
# is optimised (glibc wants optimisation for it, and a Debug build has none),
# and a read-only relocation table bound at start (-z relro -z now). The
# optimisation, debug information and path mapping it also gives are left to
# the build type. Without dpkg-buildflags (Debian's dpkg-dev) the build is not
# hardened and configure says so; the package needs dpkg-dev anyway.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_program(KORVANE_DPKG_BUILDFLAGS dpkg-buildflags)
  if(KORVANE_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
          ${KORVANE_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?|ffile-prefix-map=.*)$")
      set(hardening_${kind} ${flags})
    endforeach()
    add_compile_options(${hardening_CXXFLAGS} "$<$<NOT:$<CONFIG:Debug>>:${hardening_CPPFLAGS}>")
    add_link_options(${hardening_LDFLAGS})
  else()
    message(STATUS "dpkg-buildflags not found (Debian's dpkg-dev): the build is not hardened")
  endif()
endif()
