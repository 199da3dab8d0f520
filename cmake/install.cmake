# Installing the game as a Linux desktop expects, and packaging it as a .deb.
#   program      <prefix>/games/quendral, stripped; its debug information under lib/debug
#   data         <prefix>/share/games/new-quendral-airport (levels, planes, island, cloud map)
#   desktop      share/applications, share/metainfo, share/icons/hicolor/NxN/apps, share/man/man6
# The program finds its data from its own folder by the relative path between the two, so the
# prefix (CMAKE_INSTALL_PREFIX, DESTDIR, a package unpacked anywhere) can move.
include(GNUInstallDirs)

set(NQ_APP_ID com.newquendral.airport)
set(NQ_INSTALL_PROGRAM_DIR games CACHE STRING "Where the program goes, under the prefix")
set(NQ_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/new-quendral-airport CACHE STRING
    "Where the game's data goes, under the prefix")
file(RELATIVE_PATH NQ_DATA_FROM_PROGRAM /${NQ_INSTALL_PROGRAM_DIR} /${NQ_INSTALL_DATA_DIR})
target_compile_definitions(nq_content PRIVATE NQ_DATA_FROM_PROGRAM="${NQ_DATA_FROM_PROGRAM}")
target_compile_definitions(nq_program PRIVATE NQ_VERSION="${PROJECT_VERSION}")
# Source file names in the program's text (assertions, __FILE__) are relative to the source tree:
# no path of the build machine is compiled into it. The debug information keeps full paths.
get_property(NQ_LAYER_LIST GLOBAL PROPERTY NQ_LAYER_LIST)
foreach(target ${NQ_LAYER_LIST} nq_program quendral)
  target_compile_options(${target} PRIVATE -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
endforeach()

# A browser build has no installation, no package and no fontconfig: the rest is the desktop's.
if(EMSCRIPTEN)
  return()
endif()

# The UI's fonts are found through fontconfig (the folders it was found in before stay the fallback).
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(nq_render PRIVATE PkgConfig::FONTCONFIG)

# The build folders find the source's data beside their programs, as an unpacked copy would.
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets SYMBOLIC)
if(NQ_BUILD_BENCH)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/bench/assets SYMBOLIC)
endif()

string(TIMESTAMP NQ_RELEASE_DATE "%Y-%m-%d" UTC)   # honours SOURCE_DATE_EPOCH
configure_file(${CMAKE_SOURCE_DIR}/packaging/${NQ_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${NQ_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/quendral.6.in ${CMAKE_BINARY_DIR}/packaging/quendral.6 @ONLY)

# The icon, drawn at every size by our own drawing tool.
pkg_check_modules(NQ_ICON_STB REQUIRED IMPORTED_TARGET stb)
add_executable(nq_make_icon ${CMAKE_SOURCE_DIR}/tools/make_icon.cpp)
target_compile_options(nq_make_icon PRIVATE ${NQ_WARNINGS})
target_link_libraries(nq_make_icon PRIVATE PkgConfig::NQ_ICON_STB)
set(NQ_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(NQ_ICON_FILES)
foreach(size ${NQ_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/${NQ_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
    COMMAND nq_make_icon ${size} ${png}
    DEPENDS nq_make_icon
    COMMENT "Drawing the ${size} px icon" VERBATIM)
  list(APPEND NQ_ICON_FILES ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
endforeach()
add_custom_target(nq_icons ALL DEPENDS ${NQ_ICON_FILES})

# The installed program is stripped; its debug information goes into a file of its own, linked
# from the program by name and checksum (.gnu_debuglink) and installed by build identity, where
# debuggers and crash tools look (lib/debug/.build-id/xx/rest.debug).
set(NQ_STRIPPED ${CMAKE_BINARY_DIR}/packaging/quendral)
set(NQ_DEBUG_FILE ${CMAKE_BINARY_DIR}/packaging/quendral.debug)
add_custom_command(OUTPUT ${NQ_STRIPPED} ${NQ_DEBUG_FILE}
  COMMAND ${CMAKE_OBJCOPY} --only-keep-debug --compress-debug-sections $<TARGET_FILE:quendral> ${NQ_DEBUG_FILE}
  COMMAND ${CMAKE_OBJCOPY} --strip-debug --strip-unneeded $<TARGET_FILE:quendral> ${NQ_STRIPPED}
  COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${NQ_DEBUG_FILE} ${NQ_STRIPPED}
  DEPENDS quendral
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging
  COMMENT "Splitting the program's debug information from the program to install" VERBATIM)
add_custom_target(nq_install_program ALL DEPENDS ${NQ_STRIPPED} ${NQ_DEBUG_FILE})

install(PROGRAMS ${NQ_STRIPPED} DESTINATION ${NQ_INSTALL_PROGRAM_DIR} COMPONENT game)
install(CODE "
  execute_process(COMMAND \"${CMAKE_READELF}\" -n \"${NQ_DEBUG_FILE}\" OUTPUT_VARIABLE notes ERROR_QUIET)
  string(REGEX MATCH \"Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)\" found \"\${notes}\")
  if(NOT found)
    message(FATAL_ERROR \"${NQ_DEBUG_FILE} has no build identity\")
  endif()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/debug/.build-id/\${CMAKE_MATCH_1}\" TYPE FILE
       RENAME \"\${CMAKE_MATCH_2}.debug\" FILES \"${NQ_DEBUG_FILE}\")
" COMPONENT debug)

install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${NQ_INSTALL_DATA_DIR} COMPONENT game
        PATTERN README.md EXCLUDE)
# The desktop entry starts the program by its full path, which is known once the prefix is
# (cmake --install --prefix, or the package's /usr): it is written at install time.
install(CODE "
  set(NQ_APP_ID ${NQ_APP_ID})
  set(NQ_DESKTOP_EXEC \"\${CMAKE_INSTALL_PREFIX}/${NQ_INSTALL_PROGRAM_DIR}/quendral\")
  configure_file(\"${CMAKE_SOURCE_DIR}/packaging/${NQ_APP_ID}.desktop.in\"
                 \"${CMAKE_BINARY_DIR}/packaging/installed/${NQ_APP_ID}.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE
       FILES \"${CMAKE_BINARY_DIR}/packaging/installed/${NQ_APP_ID}.desktop\")
" COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${NQ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)
# Manual pages are kept compressed, without a time stamp inside (gzip -n), as Debian does.
find_program(NQ_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/quendral.6.gz
  COMMAND ${NQ_GZIP} -9nf -k ${CMAKE_BINARY_DIR}/packaging/quendral.6
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/quendral.6 VERBATIM)
add_custom_target(nq_man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/quendral.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/quendral.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)

# The .deb: `cpack` in the build folder makes new-quendral-airport_<version>_<arch>.deb and its
# debug package new-quendral-airport-dbg. Run-time libraries are found by dpkg-shlibdeps; what the
# program opens itself (the GL driver, through SDL) is listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME new-quendral-airport)
set(CPACK_PACKAGE_VENDOR "New Quendral Airport")
set(CPACK_PACKAGE_CONTACT "New Quendral Airport developers <games@newquendral.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D flight game: fly through rings, land, taxi and park")
set(CPACK_PACKAGE_DESCRIPTION "Walk the robot pilot to its plane, start it from the cockpit, fly
 through checkpoint rings, land, taxi and park, drive the fuel tanker and the pickup, earn coins,
 buy planes in the hangar, and unlock the levels of two modes of ten.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game debug)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME new-quendral-airport)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libegl1, libgles2, libgl1-mesa-dri")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_DEBUG_PACKAGE_NAME new-quendral-airport-dbg)
set(CPACK_DEBIAN_DEBUG_PACKAGE_SECTION debug)
set(CPACK_DEBIAN_DEBUG_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEBUG_PACKAGE_DEPENDS "new-quendral-airport (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEBUG_DESCRIPTION "debug information for New Quendral Airport")
include(CPack)
cpack_add_component(game DISPLAY_NAME "New Quendral Airport" REQUIRED)
cpack_add_component(debug DISPLAY_NAME "Debug information")

# The package's own check: build it, unpack it into a scratch folder and play a level with the
# unpacked program (not in the sanitizer build, whose program is not the one shipped).
if(NQ_BUILD_TESTS AND NOT NQ_SANITIZE)
  add_test(NAME InstalledPackage.UnpackedProgramPlaysALevelOnItsOwnData
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-package ${CMAKE_BINARY_DIR})
  set_tests_properties(InstalledPackage.UnpackedProgramPlaysALevelOnItsOwnData PROPERTIES TIMEOUT 600
    ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()
