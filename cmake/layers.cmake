# The layers' libraries, made from the table in layers.txt: one static library a `layer` line,
# linked to the layers it uses and to the third-party packages it keeps. Which CMake target or
# include folder stands for a package is said here; who may use it, only in the table.
set(NQ_LAYER_TABLE ${CMAKE_SOURCE_DIR}/layers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NQ_LAYER_TABLE})

set(NQ_PACKAGE_LINK_glm glm::glm)
set(NQ_PACKAGE_LINK_threads Threads::Threads)
set(NQ_PACKAGE_LINK_dl ${CMAKE_DL_LIBS})
set(NQ_PACKAGE_LINK_sqlite3 SQLite::SQLite3)
set(NQ_PACKAGE_LINK_bullet ${BULLET_LIBRARIES})
set(NQ_PACKAGE_INCLUDE_bullet ${BULLET_INCLUDE_DIRS})
set(NQ_PACKAGE_LINK_recast ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
set(NQ_PACKAGE_INCLUDE_recast ${RECAST_INCLUDE_DIR})
set(NQ_PACKAGE_LINK_gl "")
set(NQ_PACKAGE_LINK_stb PkgConfig::STB)
set(NQ_PACKAGE_LINK_sdl2 PkgConfig::SDL2)
set(NQ_PACKAGE_LINK_json nlohmann_json::nlohmann_json)

# Every include is checked against the table before anything compiles.
file(GLOB_RECURSE NQ_ALL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h
  ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/*.h)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/layers-includes.stamp
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-layers includes ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/layers-includes.stamp
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/check-layers ${NQ_LAYER_TABLE} ${NQ_ALL_SOURCES}
  COMMENT "Checking that every include runs down the layers"
  VERBATIM)
add_custom_target(nq_layer_includes DEPENDS ${CMAKE_BINARY_DIR}/layers-includes.stamp)

set(NQ_LAYER_LIST)
file(STRINGS ${NQ_LAYER_TABLE} nq_table_lines REGEX "^layer[ \t]")
foreach(line ${nq_table_lines})
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(GET fields 1 name)
  list(GET fields 2 folders)
  list(GET fields 3 uses)
  list(GET fields 4 packages)
  string(REPLACE "," ";" folders "${folders}")
  string(REPLACE "," ";" uses "${uses}")
  string(REPLACE "," ";" packages "${packages}")
  list(REMOVE_ITEM uses "-")
  list(REMOVE_ITEM packages "-")
  set(sources)
  foreach(folder ${folders})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  # The program's main() is its own target; the rest of app/ is a library the tests link.
  list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/app/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${NQ_WARNINGS})
  target_compile_definitions(${name} PUBLIC GLM_FORCE_RADIANS)
  target_link_libraries(${name} PUBLIC ${uses})
  foreach(package ${packages})
    set(scope PRIVATE)
    if(package MATCHES ":public$")
      set(scope PUBLIC)
      string(REGEX REPLACE ":public$" "" package "${package}")
    endif()
    target_link_libraries(${name} ${scope} ${NQ_PACKAGE_LINK_${package}})
    if(NQ_PACKAGE_INCLUDE_${package})
      target_include_directories(${name} SYSTEM ${scope} ${NQ_PACKAGE_INCLUDE_${package}})
    endif()
  endforeach()
  add_dependencies(${name} nq_layer_includes)
  list(APPEND NQ_LAYER_LIST ${name})
endforeach()

# The game's behaviours together, for whoever links them all.
add_library(nq_behaviours INTERFACE)
target_link_libraries(nq_behaviours INTERFACE nq_session nq_mission nq_ads nq_menu nq_levelend)

# The symbol check runs once every layer's archive is built, before the program links.
set(NQ_SYMBOL_SPECS)
foreach(layer ${NQ_LAYER_LIST})
  list(APPEND NQ_SYMBOL_SPECS "${layer}=$<TARGET_FILE:${layer}>")
endforeach()
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/layers-symbols.stamp
  COMMAND ${CMAKE_COMMAND} -E env "NM=${CMAKE_NM}"
          ${CMAKE_SOURCE_DIR}/scripts/check-layers symbols ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/layers-symbols.stamp ${NQ_SYMBOL_SPECS}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/check-layers ${NQ_LAYER_TABLE} ${NQ_LAYER_LIST}
  COMMENT "Checking that every layer calls only the layers below it, and nothing is defined twice"
  VERBATIM)
add_custom_target(nq_layer_symbols DEPENDS ${CMAKE_BINARY_DIR}/layers-symbols.stamp)
