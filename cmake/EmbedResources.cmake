# Builds the resources a Windows resource script names into a module on
# systems without module resources: a generated source holds each file's
# bytes under its resource type and name.
#
#   sprinz_embed_resources(<target> <script.rc>)
#
# Only lines of the form   NAME TYPE "relative/file"   are taken, which is
# all the plug-in's resource script uses.

set(SPRINZ_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_resources.cmake)

function(sprinz_read_rc rc out_entries)
  file(STRINGS ${rc} lines REGEX "^[A-Za-z0-9_]+[ \t]+[A-Za-z0-9_]+[ \t]+\"[^\"]+\"")
  set(entries "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([A-Za-z0-9_]+)[ \t]+([A-Za-z0-9_]+)[ \t]+\"([^\"]+)\"" _ "${line}")
    list(APPEND entries "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}|${CMAKE_MATCH_3}")
  endforeach()
  set(${out_entries} "${entries}" PARENT_SCOPE)
endfunction()

function(sprinz_embed_resources target rc)
  get_filename_component(rc ${rc} ABSOLUTE)
  get_filename_component(rc_dir ${rc} DIRECTORY)
  sprinz_read_rc(${rc} entries)
  set(files "")
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 2 file)
    list(APPEND files ${rc_dir}/${file})
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded_resources.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DRC=${rc} -DOUT=${out} -P ${SPRINZ_EMBED_SCRIPT}
    DEPENDS ${rc} ${files} ${SPRINZ_EMBED_SCRIPT}
    COMMENT "Embedding the resources of ${rc} into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# Gives a module the resources a resource script names: compiled in on
# Windows, embedded elsewhere.
function(sprinz_add_resources target rc)
  if(WIN32)
    target_sources(${target} PRIVATE ${rc})
  else()
    sprinz_embed_resources(${target} ${rc})
  endif()
endfunction()
