# sprinz validate end to end, run by ctest as a script:
#   cmake -DSPRINZ=... -DGOOD=... -DFAULTY=... -DOVERWRITING=... -DEMULATOR=... -DWORK=... -P validate_cli_test.cmake
# A well-behaved effect passes every check; an effect with a fault for
# several checks fails exactly those, its crash and its hang among them, and
# the validator carries on to the summary. Bad options and a missing
# plug-in are exit status 2.

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/cli_common.cmake)

function(expect_lines output)
  foreach(line ${ARGN})
    if(NOT output MATCHES "${line}")
      message(FATAL_ERROR "the report lacks a line matching '${line}':\n${output}")
    endif()
  endforeach()
endfunction()

run(good ${SPRINZ} validate --plugin ${GOOD} --seconds 1)
if(NOT good EQUAL 0)
  message(FATAL_ERROR "validate on the good effect: exit status ${good}:\n${good_OUT}${good_ERR}")
endif()
expect_lines("${good_OUT}"
  "ok - identity \\('Fixture' by 'Tests', FxTs, 2 in, 2 out, 2 parameters, 2 programs\\)"
  "ok - processing \\(compared within 1e-4\\)"
  "ok - bypass\n"
  "ok - state\n"
  "ok - editor # skip: the effect announces no editor"
  "11 passed, 0 warned, 0 failed\n$")

run(bad ${SPRINZ} validate --plugin ${FAULTY} --seconds 1 --timeout 5)
if(NOT bad EQUAL 1)
  message(FATAL_ERROR "validate on the faulty effect: exit status ${bad}, expected 1:\n${bad_OUT}${bad_ERR}")
endif()
expect_lines("${bad_OUT}"
  "ok - identity"
  "ok - open-close\n"
  "not ok - parameters: effGetParamLabel \\(index 0\\) wrote past 9 bytes\n"
  "not ok - hostile-calls: [^\n]*\\(seed 1, call [0-9]+\\)|not ok - hostile-calls: (crashed|ended with exit status)"
  "not ok - audio: processReplacing: after NaN, infinity and denormals in, clean input still gives NaN"
  "not ok - processing: timed out after 5 s"
  "ok - bypass\n"
  # A sanitizer build ends the child with its report instead of the signal.
  "not ok - state: (crashed \\((signal 11 SIGSEGV|exception 0xC0000005 access violation)\\)|ended with exit status)"
  "not ok - threads: effGetParamLabel"
  "5 passed, 0 warned, 6 failed\n$")

# A fault in the deprecated accumulating entry is a warning: the run passes,
# and fails only with --strict.
run(warn ${SPRINZ} validate --plugin ${OVERWRITING} --only processing)
if(NOT warn EQUAL 0)
  message(FATAL_ERROR "validate on the overwriting effect: exit status ${warn}, expected 0:\n${warn_OUT}${warn_ERR}")
endif()
expect_lines("${warn_OUT}"
  "warn - processing: process, the accumulating entry, overwrites its output instead of adding to it \\(a deprecated entry most hosts never call\\)\n"
  "0 passed, 1 warned, 0 failed\n$")
run(strict ${SPRINZ} validate --plugin ${OVERWRITING} --only processing --strict)
if(NOT strict EQUAL 1)
  message(FATAL_ERROR "validate --strict on the overwriting effect: exit status ${strict}, expected 1:\n${strict_OUT}")
endif()
expect_lines("${strict_OUT}"
  "not ok - processing: process, the accumulating entry, overwrites [^\n]*\\(a warning; --strict fails it\\)\n"
  "0 passed, 0 warned, 1 failed\n$")

expect(2 "unknown option" ${SPRINZ} validate --frobnicate)
expect(2 "unknown check 'nope'" ${SPRINZ} validate --only nope)
expect(2 "--seconds must be" ${SPRINZ} validate --seconds 0)
expect(2 "cannot load plug-in" ${SPRINZ} validate --plugin ${WORK}/no-such-plugin.so)
expect(0 "usage: sprinz validate" ${SPRINZ} validate --help)
