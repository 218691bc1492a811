# Fails the build when a source includes a header of a layer it must not
# see, so a wrong-way include breaks at once instead of hiding behind the
# one include root that every library shares.
#   cmake -DSOURCE_DIR=<src> -P check_layers.cmake
#
# Each rule: a folder under src/, then the include prefixes it may not use.
set(rules
  "vst:plugin/,engine/,platform/,image/,skin/,ui/,controls/,editor/,demo/"
  "platform:vst/,plugin/,engine/,image/,skin/,ui/,controls/,editor/,demo/"
  "engine:vst/,plugin/,platform/,image/,skin/,ui/,controls/,editor/,demo/"
  "image:plugin/,engine/,skin/,ui/,controls/,editor/,demo/"
  "ui/canvas:plugin/,engine/,skin/,ui/window/,ui/controls/,controls/,editor/,demo/"
  "ui/window:engine/,skin/,ui/controls/,controls/,editor/,demo/"
  "ui/controls:engine/,controls/,editor/,demo/"
  "skin:engine/,controls/,editor/,demo/"
  "controls:engine/,editor/,demo/")

set(failures "")
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  string(REPLACE "," ";" forbidden "${forbidden}")
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      foreach(prefix IN LISTS forbidden)
        if(line MATCHES "\"${prefix}")
          file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
          string(STRIP "${line}" line)
          string(APPEND failures "  ${shown}: ${line} (${folder}/ may not include ${prefix})\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes against the layering:\n${failures}")
endif()
