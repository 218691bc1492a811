# Fails the build when a source includes a header it must not see, so a
# wrong-way include breaks at once instead of hiding behind the one include
# root that every library shares.
#   cmake -DSOURCE_DIR=<src> -P check_layers.cmake
#
# Every folder under src/ has a rule: the include prefixes its sources may
# use (quoted includes, relative to src/). A folder without a rule, an
# include outside the list, or one that climbs with "../", fails. A plug-in
# format's own headers (angle includes) belong to that format's adapter.
set(rules
  "vst:vst/"
  "platform:platform/"
  "engine:engine/"
  "image:image/,platform/"
  "ui/canvas:ui/canvas/,image/,platform/"
  "ui/window:ui/window/,platform/"
  "ui/controls:ui/controls/,ui/canvas/,image/,plugin/"
  "skin:skin/,ui/canvas/,ui/controls/,image/,platform/"
  "controls:controls/,ui/controls/,ui/canvas/,ui/window/,skin/,plugin/"
  "editor:editor/,ui/controls/,ui/canvas/,ui/window/,skin/,plugin/,platform/,vst/"
  "plugin:plugin/,engine/,editor/,controls/,skin/,ui/window/,platform/,vst/"
  "demo:demo/,plugin/,editor/,controls/,skin/,platform/"
  "format:format/,plugin/,editor/"
  "lv2:lv2/,format/"
  "clap:clap/,format/"
  "vst3:vst3/,format/")

# Format header prefixes and the one folder that may include them.
set(format_headers
  "lv2/:lv2"
  "clap/:clap"
  "travesty/:vst3"
  "pluginterfaces/:vst3")

set(failures "")
set(known "")
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(APPEND known "${folder}")
endforeach()

file(GLOB_RECURSE all_sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp")
foreach(source IN LISTS all_sources)
  file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
  # The rule of the longest folder that holds the source.
  set(folder "")
  foreach(candidate IN LISTS known)
    string(LENGTH "${candidate}" n)
    string(LENGTH "${folder}" m)
    if(shown MATCHES "^${candidate}/" AND n GREATER m)
      set(folder "${candidate}")
    endif()
  endforeach()
  if(NOT shown MATCHES "/")
    continue()  # files at the top of src/ (none today) have no layer
  endif()
  if(folder STREQUAL "")
    string(APPEND failures "  ${shown}: its folder has no rule in check_layers.cmake\n")
    continue()
  endif()
  set(allowed "")
  foreach(rule IN LISTS rules)
    string(REPLACE ":" ";" parts "${rule}")
    list(GET parts 0 name)
    if(name STREQUAL folder)
      list(GET parts 1 allowed)
      string(REPLACE "," ";" allowed "${allowed}")
    endif()
  endforeach()

  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "[\"<]([^\">]+)[\">]")
      set(path "${CMAKE_MATCH_1}")
    else()
      continue()
    endif()
    if(path MATCHES "(^|/)\\.\\./")
      string(APPEND failures "  ${shown}: ${line} (no include may climb with ../)\n")
      continue()
    endif()
    if(line MATCHES "<")
      foreach(entry IN LISTS format_headers)
        string(REPLACE ":" ";" parts "${entry}")
        list(GET parts 0 prefix)
        list(GET parts 1 owner)
        if(path MATCHES "^${prefix}" AND NOT folder STREQUAL owner)
          string(APPEND failures "  ${shown}: ${line} (only ${owner}/ includes ${prefix} headers)\n")
        endif()
      endforeach()
      continue()
    endif()
    if(NOT path MATCHES "/")
      continue()  # a header beside the source: its own folder
    endif()
    set(ok FALSE)
    foreach(prefix IN LISTS allowed)
      string(LENGTH "${prefix}" n)
      string(SUBSTRING "${path}" 0 ${n} head)
      if(head STREQUAL prefix)
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      string(APPEND failures "  ${shown}: ${line} (${folder}/ may include only ${allowed})\n")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes against the layering:\n${failures}")
endif()
