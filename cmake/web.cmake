# The page's build (emcmake, from scripts/web). The libraries come from the folder scripts/web-deps
# builds them into (NQ_WEB_DEPS) rather than from the machine; the header-only ones from the
# machine's own headers, copied aside so that no host system header joins the page's include path.
# Everything else (the layers, the program) is the same CMakeLists as the desktop's.
if(NOT EMSCRIPTEN)
  return()
endif()

set(NQ_WEB_DEPS "" CACHE PATH "Where scripts/web-deps installed the page's libraries")
if(NOT EXISTS "${NQ_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "NQ_WEB_DEPS (${NQ_WEB_DEPS}) holds no page libraries: run scripts/web")
endif()
set(NQ_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(NQ_BUILD_BENCH OFF CACHE BOOL "" FORCE)

set(NQ_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-include)
foreach(dir glm nlohmann stb GL KHR)   # GL, KHR: the Khronos types and names the renderer loads by
  if(NOT EXISTS ${NQ_WEB_HEADERS}/${dir})
    file(COPY /usr/include/${dir} DESTINATION ${NQ_WEB_HEADERS})
  endif()
endforeach()

function(nq_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
set(lib ${NQ_WEB_DEPS}/lib)
nq_web_library(SQLite::SQLite3 ${NQ_WEB_DEPS}/include)
target_link_libraries(SQLite::SQLite3 INTERFACE ${lib}/libsqlite3.a)
nq_web_library(glm::glm ${NQ_WEB_HEADERS})
nq_web_library(nlohmann_json::nlohmann_json ${NQ_WEB_HEADERS})
nq_web_library(PkgConfig::STB ${NQ_WEB_HEADERS}/stb)
# The desktop links Debian's compiled stb; the page compiles the parts the renderer uses.
set(stb_impl ${CMAKE_BINARY_DIR}/web/stb_parts.c)
file(WRITE ${stb_impl}.new "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
file(COPY_FILE ${stb_impl}.new ${stb_impl} ONLY_IF_DIFFERENT)
add_library(nq_web_stb STATIC ${stb_impl})
target_include_directories(nq_web_stb SYSTEM PRIVATE ${NQ_WEB_HEADERS}/stb)
target_link_libraries(PkgConfig::STB INTERFACE nq_web_stb)
nq_web_library(PkgConfig::SDL2 ${NQ_WEB_DEPS}/include ${NQ_WEB_DEPS}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${lib}/libSDL2_mixer.a ${lib}/libSDL2.a)
add_library(Threads::Threads INTERFACE IMPORTED)   # the default page has no threads
set(BULLET_INCLUDE_DIRS ${NQ_WEB_DEPS}/include/bullet)
set(BULLET_LIBRARIES ${lib}/libBulletDynamics.a ${lib}/libBulletCollision.a ${lib}/libLinearMath.a)
set(RECAST_INCLUDE_DIR ${NQ_WEB_DEPS}/include/recastnavigation CACHE PATH "" FORCE)
set(RECAST_LIB ${lib}/libRecast.a CACHE FILEPATH "" FORCE)
set(DETOUR_LIB ${lib}/libDetour.a CACHE FILEPATH "" FORCE)
set(DETOUR_CROWD_LIB ${lib}/libDetourCrowd.a CACHE FILEPATH "" FORCE)

# The look-ups of the desktop's libraries find the targets above instead.
set(NQ_WEB_PROVIDED PkgConfig Threads SQLite3 Bullet nlohmann_json glm GTest benchmark)
macro(find_package name)
  if(NOT "${name}" IN_LIST NQ_WEB_PROVIDED)
    _find_package(${ARGV})
  endif()
endmacro()
macro(pkg_check_modules)
endmacro()

add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# After the CMakeLists has made its targets: the build's own id, the page and the Node build.
function(nq_web_targets)
  # A digest of every source and data file: the page's build id (it has no ELF note to read).
  set(id_header ${CMAKE_BINARY_DIR}/web/web_build_id.h)
  add_custom_target(nq_web_build_id
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR} -DOUT=${id_header} -P ${CMAKE_SOURCE_DIR}/cmake/web_build_id.cmake
    BYPRODUCTS ${id_header}
    COMMENT "Naming the page's build"
    VERBATIM)
  target_include_directories(nq_program PRIVATE ${CMAKE_BINARY_DIR}/web)
  add_dependencies(nq_program nq_web_build_id)

  # SDL's web audio calls two helpers this emscripten leaves out unless asked (named in a file:
  # their "$" does not survive the build tool's quoting).
  set(funcs ${CMAKE_BINARY_DIR}/web/library_funcs.json)
  file(WRITE ${funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set(common -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs})
  set(fonts /usr/share/fonts/truetype/dejavu)
  # The page: assets and fonts packaged at the paths the game looks in on the desktop.
  target_link_options(quendral PRIVATE ${common} -lidbfs.js -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString']" -sEXIT_RUNTIME=0
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"   # beside the program, whose folder in a page is /
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  # The same game for Node, on the machine's own files: the headless runs (the autopilot, replays).
  add_executable(quendral-node ${CMAKE_SOURCE_DIR}/app/main.cpp)
  target_compile_options(quendral-node PRIVATE ${NQ_WARNINGS})
  target_link_libraries(quendral-node PRIVATE nq_program)
  target_link_options(quendral-node PRIVATE ${common} -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
  set_target_properties(quendral-node PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  add_dependencies(quendral-node nq_layer_symbols)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL nq_web_targets)
