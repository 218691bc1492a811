# The target sprinz_version: the generated header sprinz_version.h with
# Sprinz's version as macros. Link it and include <sprinz_version.h>.
# The version is read from project() in the top CMakeLists.txt, so projects
# that build the sources on their own (fuzz/) get the same one.
if(TARGET sprinz_version)
  return()
endif()
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt sprinz_project_line
  REGEX "^project\\(Sprinz VERSION [0-9]+\\.[0-9]+\\.[0-9]+")
if(NOT sprinz_project_line MATCHES "VERSION ([0-9]+)\\.([0-9]+)\\.([0-9]+)")
  message(FATAL_ERROR "No project(Sprinz VERSION X.Y.Z ...) in the top CMakeLists.txt")
endif()
set(SPRINZ_VERSION_MAJOR ${CMAKE_MATCH_1})
set(SPRINZ_VERSION_MINOR ${CMAKE_MATCH_2})
set(SPRINZ_VERSION_PATCH ${CMAKE_MATCH_3})
set(SPRINZ_VERSION "${SPRINZ_VERSION_MAJOR}.${SPRINZ_VERSION_MINOR}.${SPRINZ_VERSION_PATCH}")
if(SPRINZ_VERSION_MINOR GREATER 9 OR SPRINZ_VERSION_PATCH GREATER 9)
  message(FATAL_ERROR "The VST 2.4 vendor version has one digit each for minor and patch; "
    "${SPRINZ_VERSION} does not fit")
endif()
# LV2's minor and micro versions, as the header explains.
math(EXPR SPRINZ_VERSION_LV2_MINOR "(${SPRINZ_VERSION_MAJOR} * 100 + ${SPRINZ_VERSION_MINOR}) * 2")
math(EXPR SPRINZ_VERSION_LV2_MICRO "${SPRINZ_VERSION_PATCH} * 2")
set(SPRINZ_VERSION_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/sprinz_version.h.in ${SPRINZ_VERSION_DIR}/sprinz_version.h @ONLY)
add_library(sprinz_version INTERFACE)
target_include_directories(sprinz_version INTERFACE ${SPRINZ_VERSION_DIR})
