# The sprinz program end to end, run by ctest as a script:
#   cmake -DSPRINZ=... -DMAKE_TONE=... -DPLUGIN=... -DEMULATOR=... -DWORK=... -P cli_test.cmake
# Renders generated files through the built-in Sprinz and checks that a seed
# repeats a render exactly, that a mono file stays mono, that a file can be
# rendered over itself, that the built-in effect and the loaded plug-in
# report the same, and that --seed with --plugin and a missing plug-in are
# refused. File names are relative to WORK, which Wine maps as well.

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/cli_common.cmake)

# The channel count of a WAV file whose first chunk is fmt.
function(wav_channels file result)
  file(READ ${WORK}/${file} hex OFFSET 22 LIMIT 2 HEX)
  set(${result} ${hex} PARENT_SCOPE)
endfunction()

must_succeed("make_tone mono" ${MAKE_TONE} mono.wav 1 1.5)
must_succeed("make_tone stereo" ${MAKE_TONE} stereo.wav 2 1.5)

foreach(name a b)
  must_succeed("render ${name}" ${SPRINZ} render stereo.wav ${name}.wav --seed 7 --program Devilish)
endforeach()
must_succeed("render c" ${SPRINZ} render stereo.wav c.wav --seed 8 --program Devilish)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a.wav ${WORK}/b.wav RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "two renders with seed 7 differ")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a.wav ${WORK}/c.wav RESULT_VARIABLE same)
if(same EQUAL 0)
  message(FATAL_ERROR "seeds 7 and 8 give the same render: the seed does not reach the effect")
endif()
wav_channels(a.wav channels)
if(NOT channels STREQUAL "0200")
  message(FATAL_ERROR "stereo render has channel field ${channels}")
endif()

must_succeed("render mono" ${SPRINZ} render mono.wav m1.wav --seed 7 --program Helium)
must_succeed("render mono again" ${SPRINZ} render mono.wav m2.wav --seed 7 --program Helium)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/m1.wav ${WORK}/m2.wav RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "two mono renders with seed 7 differ")
endif()
wav_channels(m1.wav channels)
if(NOT channels STREQUAL "0100")
  message(FATAL_ERROR "mono input gave an output with channel field ${channels}")
endif()

# The built-in effect and the plug-in binary report the same, path aside.
run(r ${SPRINZ} info)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "info failed (${r}): ${r_ERR}")
endif()
set(builtin "${r_OUT}")
run(r ${SPRINZ} info --plugin ${PLUGIN})
if(NOT r EQUAL 0)
  message(FATAL_ERROR "info --plugin failed (${r}): ${r_ERR}")
endif()
string(REGEX REPLACE "^plugin [^\n]*\n" "" builtin_rest "${builtin}")
string(REGEX REPLACE "^plugin [^\n]*\n" "" plugin_rest "${r_OUT}")
# The built-in effect and the library have their editor everywhere.
foreach(v builtin r_OUT)
  if(NOT ${v} MATCHES "\nflags [^\n]*effFlagsHasEditor")
    message(FATAL_ERROR "an effect announces no editor:\n${${v}}")
  endif()
endforeach()
if(NOT builtin_rest STREQUAL plugin_rest OR builtin_rest STREQUAL "")
  message(FATAL_ERROR "info differs between the built-in effect and ${PLUGIN}:\n${builtin}\n---\n${r_OUT}")
endif()
if(NOT builtin MATCHES "\nuniqueID \"kzUm\" ")
  message(FATAL_ERROR "info shows no unique ID kzUm:\n${builtin}")
endif()

run(r ${SPRINZ} render stereo.wav refused.wav --seed 1 --plugin ${PLUGIN})
if(NOT r EQUAL 2 OR NOT r_ERR MATCHES "^sprinz: --seed" OR EXISTS ${WORK}/refused.wav)
  message(FATAL_ERROR "--seed with --plugin: status ${r}, message '${r_ERR}'")
endif()

run(r ${SPRINZ} info --plugin no-such-plugin.bin)
if(NOT r EQUAL 2 OR NOT r_ERR MATCHES "^sprinz: cannot load plug-in no-such-plugin.bin")
  message(FATAL_ERROR "info with a missing plug-in: status ${r}, message '${r_ERR}'")
endif()

# Rendering a file over itself works too: the input is read to the end first.
configure_file(${WORK}/mono.wav ${WORK}/self.wav COPYONLY)
must_succeed("render over the input" ${SPRINZ} render self.wav self.wav --seed 7 --program Helium)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/m1.wav ${WORK}/self.wav RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "rendering a file over itself gave another result")
endif()

message(STATUS "sprinz command line: all checks passed")
