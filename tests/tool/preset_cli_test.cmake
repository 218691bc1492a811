# sprinz preset save and show, and render --preset, end to end:
#   cmake -DSPRINZ=... -DMAKE_TONE=... -DPLUGIN=... -DDEMO=... -DEMULATOR=... -DWORK=... -P preset_cli_test.cmake
# A saved program or bank renders exactly as the same choices made with
# --program and --set; show reports what a file holds as the effect displays
# it; bad files, files for another effect and bad command lines end with one
# line and exit status 2, and no render output.

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/cli_common.cmake)

function(same a b what)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${a} ${WORK}/${b} RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${what}: ${a} and ${b} differ")
  endif()
endfunction()

# A failure: exit status 2, one line on stderr that holds `text`, nothing on stdout.
function(refused text)
  run(r ${ARGN})
  string(REPLACE "\r" "" err "${r_ERR}")
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  string(FIND "${err}" "${text}" at)
  if(NOT r EQUAL 2 OR NOT lines EQUAL 1 OR at EQUAL -1 OR NOT err MATCHES "^sprinz: " OR NOT r_OUT STREQUAL "")
    message(FATAL_ERROR "${ARGN}: status ${r}, expected 2 and one line with '${text}':\n${r_OUT}${r_ERR}")
  endif()
endfunction()

# shows(<file> <text>...): preset show FILE succeeds and its report holds every text.
function(shows file)
  run(r ${SPRINZ} preset show ${file})
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "preset show ${file}: status ${r}: ${r_ERR}")
  endif()
  foreach(text IN LISTS ARGN)
    string(FIND "${r_OUT}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "preset show ${file} lacks '${text}':\n${r_OUT}")
    endif()
  endforeach()
endfunction()

must_succeed("make_tone" ${MAKE_TONE} tone.wav 2 0.5)

# A program: saved from Helium with a change, loaded into program 0.
must_succeed("save a program" ${SPRINZ} preset save helium45.fxp --program Helium --set Size=45)
shows(helium45.fxp "kind FPCh" "uniqueID \"kzUm\" 0x6b7a556d" "\nname \"Helium\"" "\nchunkSize 97\n"
      "\nprogram 0 \"Helium\"\n" "\nparameter 1 name \"Size\" display \"45\" label \"ms\"\n")
must_succeed("render with the program file" ${SPRINZ} render tone.wav p1.wav --seed 7 --preset helium45.fxp)
must_succeed("render with the same choices" ${SPRINZ} render tone.wav p2.wav --seed 7 --program Helium --set Size=45)
same(p1.wav p2.wav "a program file")
# --program picks where the file goes; --set comes after the file.
must_succeed("render into program 3" ${SPRINZ} render tone.wav p3.wav --seed 7 --preset helium45.fxp --program 3 --set Mix=30)
must_succeed("render the same by hand" ${SPRINZ} render tone.wav p4.wav --seed 7 --program Helium --set Size=45 --set Mix=30)
same(p3.wav p4.wav "a program file, --program and --set")

# A bank: saved with a change to program 2; the programs keep their places.
must_succeed("save a bank" ${SPRINZ} preset save bank.fxb --program 2 --set Mix=20)
shows(bank.fxb "kind FBCh" "\nprogram 9 \"Defaults\"\n"
      "\nprogram 2 \"Defaults\"\nparameter 0 name \"Grains\" display \"30\" label \"\"\n"
      "\nparameter 8 name \"Mix\" display \"20\" label \"%\"\nprogram 3")
must_succeed("render program 2 of the bank" ${SPRINZ} render tone.wav b1.wav --seed 7 --preset bank.fxb --program 2)
must_succeed("render program 2 by hand" ${SPRINZ} render tone.wav b2.wav --seed 7 --program 2 --set Mix=20)
same(b1.wav b2.wav "program 2 of a bank")
must_succeed("render the bank as it is" ${SPRINZ} render tone.wav b3.wav --seed 7 --preset bank.fxb)
must_succeed("render Devilish" ${SPRINZ} render tone.wav b4.wav --seed 7 --program Devilish)
same(b3.wav b4.wav "a bank without --program")

# The plug-in binary saves and reads the same files.
must_succeed("save through the plug-in" ${SPRINZ} preset save lib.fxb --plugin ${PLUGIN} --program 2 --set Mix=20)
same(lib.fxb bank.fxb "a bank saved by the plug-in binary")
expect(0 "\nprogram 1 \"Helium\"\n" ${SPRINZ} preset show bank.fxb --plugin ${PLUGIN})

# Files that are not presets, or not this effect's.
file(WRITE ${WORK}/junk.fxp "RIFF and some text that is no preset file")
refused("junk.fxp: not a preset file: it starts with 'RIFF', not 'CcnK'" ${SPRINZ} preset show junk.fxp)
refused("junk.fxp: not a preset file" ${SPRINZ} render tone.wav junk.wav --preset junk.fxp)
refused("cannot read missing.fxp" ${SPRINZ} render tone.wav missing.wav --preset missing.fxp)
must_succeed("save the demo's program" ${SPRINZ} preset save demo.fxp --plugin ${DEMO})
refused("demo.fxp: the file is for the effect 'kzDm', not 'kzUm'; --force loads it anyway"
        ${SPRINZ} preset show demo.fxp)
refused("demo.fxp: the effect refused the program chunk" ${SPRINZ} preset show demo.fxp --force)
refused("demo.fxp: the effect refused the program chunk" ${SPRINZ} render tone.wav demo.wav --preset demo.fxp --force)
foreach(left junk.wav missing.wav demo.wav)
  if(EXISTS ${WORK}/${left})
    message(FATAL_ERROR "a render that failed left ${left}")
  endif()
endforeach()

# Command lines (the option checks themselves are in options_test).
refused("preset needs save or show" ${SPRINZ} preset)
refused("must end in .fxp (a program) or .fxb (a bank)" ${SPRINZ} preset save out.txt)
refused("the effect has no program named 'Nope'" ${SPRINZ} preset save x.fxp --program Nope)
expect(0 "usage: sprinz preset save" ${SPRINZ} preset --help)
if(EXISTS ${WORK}/x.fxp OR EXISTS ${WORK}/out.txt)
  message(FATAL_ERROR "a refused save left a file")
endif()

message(STATUS "sprinz preset command line: all checks passed")
