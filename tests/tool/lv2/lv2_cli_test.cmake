# sprinz with LV2 plug-ins end to end, run by ctest as a script:
#   cmake -DSPRINZ=... -DGOOD=... -DFAULTY=... -DMAKE_TONE=... -DWAV_DIFF=... -DSPRINZ_BUNDLE=... -DWORK=... -P lv2_cli_test.cmake
# info, render and validate on the fixture bundles; validate reports the
# faulty one's faults; Debian's own LV2 plug-ins and our bundle are loaded
# where they are installed or built (and skipped with a note where not).

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/../cli_common.cmake)
# Hosts find bundles by URI on LV2_PATH: the fixtures' folder, then the usual.
get_filename_component(fixtures ${GOOD} DIRECTORY)
if(DEFINED ENV{LV2_PATH})
  set(ENV{LV2_PATH} "${fixtures}:$ENV{LV2_PATH}")
else()
  set(ENV{LV2_PATH} "${fixtures}:$ENV{HOME}/.lv2:/usr/local/lib/lv2:/usr/lib/lv2")
endif()

function(expect_lines output)
  foreach(line ${ARGN})
    if(NOT output MATCHES "${line}")
      message(FATAL_ERROR "the output lacks a line matching '${line}':\n${output}")
    endif()
  endforeach()
endfunction()

# info: the bundle folder and the URI name the same plug-in.
run(info ${SPRINZ} info --plugin ${GOOD})
if(NOT info EQUAL 0)
  message(FATAL_ERROR "info on the fixture: ${info}: ${info_ERR}")
endif()
expect_lines("${info_OUT}"
  "format \"LV2\"\n"
  "identifier \"urn:sprinz-tests:fixture-good\"\n"
  "name \"Fixture good\"\nvendor \"Tests\"\nversion \"1.2\"\ninputs 2\noutputs 2\nlatency 64\n"
  "parameters 2\nprograms 1\neditor yes\n"
  "parameter 0 id \"gain\" name \"Gain\" unit \"dB\" minimum -60 maximum 12 default 0 steps 0 display \"0\"\n"
  "parameter 1 id \"mute\" name \"Mute\" unit \"\" minimum 0 maximum 1 default 0 steps 1 toggle display \"0\"\n"
  "program 0 \"Loud\"\n")

# A bundle named by its folder wins over one with the same URI on LV2_PATH.
file(COPY ${GOOD} DESTINATION ${WORK}/copy)
file(READ ${WORK}/copy/fixture-good.lv2/fixture.ttl ttl)
string(REPLACE "\"Fixture good\"" "\"Fixture copy\"" ttl "${ttl}")
file(WRITE ${WORK}/copy/fixture-good.lv2/fixture.ttl "${ttl}")
expect(0 "name \"Fixture copy\"" ${SPRINZ} info --plugin ${WORK}/copy/fixture-good.lv2)
expect(0 "name \"Fixture good\"" ${SPRINZ} info --plugin urn:sprinz-tests:fixture-good)

# render: -6 dB through the fixture, then its +6 dB preset, gives the tone back.
must_succeed("make a tone" ${MAKE_TONE} ${WORK}/tone.wav 2 1)
must_succeed("render" ${SPRINZ} render ${WORK}/tone.wav ${WORK}/quiet.wav --plugin ${GOOD} --set gain=-6
  --format float --block 100)
must_succeed("render loud" ${SPRINZ} render ${WORK}/quiet.wav ${WORK}/back.wav --plugin urn:sprinz-tests:fixture-good
  --program loud)
must_succeed("the tone back" ${WAV_DIFF} ${WORK}/back.wav ${WORK}/tone.wav --tolerance 1e-5)
run(differ ${WAV_DIFF} ${WORK}/quiet.wav ${WORK}/tone.wav --tolerance 0.1)
if(NOT differ EQUAL 1)
  message(FATAL_ERROR "-6 dB left the tone as it was: ${differ_OUT}")
endif()
expect(2 "no parameter named 'nope'" ${SPRINZ} render ${WORK}/tone.wav ${WORK}/x.wav --plugin ${GOOD} --set nope=1)
expect(2 "did not take 'loud'" ${SPRINZ} render ${WORK}/tone.wav ${WORK}/x.wav --plugin ${GOOD} --set gain=loud)
expect(2 "no program named 'soft'" ${SPRINZ} render ${WORK}/tone.wav ${WORK}/x.wav --plugin ${GOOD} --program soft)
expect(2 "seeds only the built-in Sprinz" ${SPRINZ} render ${WORK}/tone.wav ${WORK}/x.wav --plugin ${GOOD} --seed 3)
expect(2 "not an LV2 bundle folder" ${SPRINZ} info --plugin ${WORK}/none.lv2)
expect(2 "no LV2 plug-in with the URI" ${SPRINZ} info --plugin urn:sprinz-tests:none)
if(EXISTS ${WORK}/x.wav)
  message(FATAL_ERROR "a failed render left its output")
endif()

# validate: the good fixture passes everything, the editor on a display.
run(good ${SPRINZ} validate --strict --plugin ${GOOD} --seconds 1)
if(NOT good EQUAL 0)
  message(FATAL_ERROR "validate on the good fixture: exit status ${good}:\n${good_OUT}${good_ERR}")
endif()
set(editor_line "ok - editor( # skip: [^\n]*)?\n")
set(ui_line "ok - lv2-ui( # skip: [^\n]*)?\n")
set(bad_ui_line "ok - lv2-ui # skip[^\n]*\n11 passed, 0 warned, 2 failed\n$")
if(DEFINED ENV{DISPLAY})
  set(bad_ui_line "not ok - lv2-ui: the UI sent a write to port 4 of 100.000000, outside the port's range\n10 passed, 0 warned, 3 failed\n$")
  set(editor_line "ok - editor\n")
  # One gain written back per opening, inside a gesture.
  set(ui_line "ok - lv2-ui \\(3 port writes and 3 touches from the UI, all to control inputs within range\\)\n")
endif()
expect_lines("${good_OUT}"
  "ok - identity \\('Fixture good' by 'Tests', urn:sprinz-tests:fixture-good, 2 in, 2 out, 2 parameters, 1 programs\\)"
  "ok - processing \\(bit for bit, with events at the same frames\\)"
  "ok - state \\([0-9]+ bytes; 7 damaged states refused\\)"
  "ok - threads \\([0-9]+ rounds of parameter writes, texts, saving state beside processing\\)"
  "${editor_line}"
  "ok - lv2-rates"
  "ok - lv2-state-properties \\(3 damaged states refused, 0 of noise taken\\)"
  "${ui_line}"
  "13 passed, 0 warned, 0 failed\n$")

run(bad ${SPRINZ} validate --plugin ${FAULTY} --seconds 1)
if(NOT bad EQUAL 1)
  message(FATAL_ERROR "validate on the faulty fixture: exit status ${bad}, expected 1:\n${bad_OUT}${bad_ERR}")
endif()
expect_lines("${bad_OUT}"
  "ok - parameters"
  "not ok - hostile-values: parameter 0 'gain' set to nan: NaN or infinity out of finite input"
  "not ok - lv2-state-properties: property <urn:sprinz-tests:fixture-faulty#trim> cut to half its size was restored with LV2_STATE_SUCCESS"
  "${bad_ui_line}")
expect(2 "unknown check 'nope'" ${SPRINZ} validate --plugin ${GOOD} --only nope)

# Debian's LV2 plug-ins (Ardour's) load and run; what they fail is theirs.
set(debian /usr/lib/lv2/a-delay.lv2)
if(EXISTS ${debian})
  must_succeed("info on ${debian}" ${SPRINZ} info --plugin urn:ardour:a-delay)
  must_succeed("render through ${debian}" ${SPRINZ} render ${WORK}/tone.wav ${WORK}/delay.wav --plugin ${debian}
    --set time=100)
  run(delay ${SPRINZ} validate --plugin ${debian} --seconds 1 --only state)
  expect_lines("${delay_OUT}" "ok - state" "1 passed, 0 warned, 0 failed\n$")
else()
  message(STATUS "skipped: ${debian} is not installed")
endif()

# Our own bundle, once the build has made it.
if(EXISTS ${SPRINZ_BUNDLE}/manifest.ttl)
  run(ours ${SPRINZ} validate --strict --plugin ${SPRINZ_BUNDLE} --seconds 1)
  if(NOT ours EQUAL 0)
    message(FATAL_ERROR "validate on ${SPRINZ_BUNDLE}: exit status ${ours}:\n${ours_OUT}${ours_ERR}")
  endif()
else()
  message(STATUS "skipped: no ${SPRINZ_BUNDLE} built")
endif()
