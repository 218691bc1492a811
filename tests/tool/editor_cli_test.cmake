# sprinz editor end to end, run by ctest as a script:
#   cmake -DSPRINZ=... -DPLUGIN=... -DEMULATOR=... -DWINDOWS=ON|OFF -DWORK=... -P editor_cli_test.cmake
# Gesture scripts on the built-in skin's pots, read-outs and switch, host
# automation, closing and reopening: each run checks the values the host
# reads back, the callbacks the effect makes, the keys that reach the host
# and pixels of what the window shows. Natively the editor runs on the
# in-process window model; cross-built it runs under Wine on a real window
# system with real input, and must show the same: the pixels checked are
# those of the skin's pictures and the footer, which the plug-in draws
# itself, never text, which each platform renders its own way. They change
# when the skin's pictures do.

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/cli_common.cmake)

# Natively, with a display, the editors open in real X windows and input
# goes through the X server; without one, in the window model.
set(X11 OFF)
if(NOT WINDOWS AND NOT "$ENV{DISPLAY}" STREQUAL "")
  set(X11 ON)
endif()

# gesture(<name> <script> <expected> [args...]): runs the script with --log
# and compares the lines that matter (edits, automation, host keys, pixels
# and the Size and Hi Qual print lines) with <expected>. A repeated
# automation line is taken once: a window system may deliver a move twice.
function(gesture name script expected)
  file(WRITE ${WORK}/${name}.txt "${script}")
  run(r ${SPRINZ} editor --script ${name}.txt --log ${ARGN})
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "${name}: exit status ${r}: ${r_ERR}")
  endif()
  string(REPLACE "\n" ";" lines "${r_OUT}")
  set(kept "")
  set(previous "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(beginEdit|endEdit|automate|hostKey|pixel|1 Size|7 Hi Qual)" AND NOT line STREQUAL previous)
      string(APPEND kept "${line}\n")
    endif()
    set(previous "${line}")
  endforeach()
  if(NOT kept STREQUAL expected)
    message(FATAL_ERROR "${name}: got\n${kept}expected\n${expected}full output:\n${r_OUT}")
  endif()
  # How input reached the editor, in order.
  string(REGEX MATCHALL "input [^\n]*" routes "${r_OUT}")
  set(${name}_ROUTES "${routes}" PARENT_SCOPE)
endfunction()

# Pots: host automation repaints the pot; a drag 20 px up, 40 px right and
# (with Shift) 100 px up each add 0.1 per ten pixels' worth; Ctrl-click
# resets to the default; a right click does nothing; a drag past the
# window's edge, even off the screen, keeps the pot until the release. The pointer mark 1c2128
# lies at 35,108 for 0.5, 43,112 for 0.7, 25,116 for 0.2 and 41,124 for 1.
gesture(pots [=[
print
set Size 0.5
pixel 35 108
down 36 120
move 36 110
move 36 100
up 36 100
print
pixel 43 112
down 36 120
move 76 120
up 76 120
down 36 120 shift
move 36 20 shift
up 36 20 shift
print
down 36 120 ctrl
up 36 120
print
pixel 35 108
rdown 36 120
rup 36 120
down 36 120
move 436 120
pixel 41 124
move 36 -2000
move 36 130
up 36 130
print
]=] [=[
1 Size 50 ms
7 Hi Qual Off
pixel 35 108 1c2128
beginEdit 1
automate 1 0.5
automate 1 0.6
automate 1 0.7
endEdit 1
1 Size 45 ms
7 Hi Qual Off
pixel 43 112 1c2128
beginEdit 1
automate 1 0.7
automate 1 0.8
endEdit 1
beginEdit 1
automate 1 0.8
automate 1 0.9
endEdit 1
1 Size 55 ms
7 Hi Qual Off
beginEdit 1
automate 1 0.9
automate 1 0.5
endEdit 1
1 Size 35 ms
7 Hi Qual Off
pixel 35 108 1c2128
beginEdit 1
automate 1 0.5
automate 1 1
pixel 41 124 1c2128
automate 1 1
automate 1 0
endEdit 1
1 Size 10 ms
7 Hi Qual Off
]=])
# Under Wine input is real, except where the point is off the screen.
if(WINDOWS)
  set(routes "input system input;input posted messages;input system input")
elseif(X11)
  set(routes "input system input;input sent events;input system input")
else()
  set(routes "input in-process model")
endif()
if(NOT pots_ROUTES STREQUAL routes)
  message(FATAL_ERROR "pots: input took the routes '${pots_ROUTES}', expected '${routes}'")
endif()

# Read-outs: a click opens the text box over the read-out (white); Enter
# commits the typed value between two automation reports, without an edit
# gesture; Escape commits nothing; a click elsewhere commits; a key a host
# would take as a shortcut goes into the open box ("q30" reads as 0, the
# lowest size) and reaches the host only once the box is closed.
gesture(readouts [=[
down 36 148
up 36 148
pixel 13 143
type 45
key Enter
print
pixel 13 143
down 36 148
up 36 148
type 12
key Escape
print
down 36 148
up 36 148
type 20
down 200 60
up 200 60
print
down 36 148
up 36 148
key q
type 30
key Enter
print
key q
]=] [=[
pixel 13 143 ffffff
automate 1 0.8
automate 1 0.7
1 Size 45 ms
7 Hi Qual Off
pixel 13 143 0a0d11
1 Size 45 ms
7 Hi Qual Off
automate 1 0.7
automate 1 0.2
1 Size 20 ms
7 Hi Qual Off
automate 1 0.2
automate 1 0
1 Size 10 ms
7 Hi Qual Off
hostKey Q
]=])

# The quality switch toggles and lights up; a closed editor leaves the
# host's black window; reopened, it shows the values of the moment (the
# switch still on, the pot at a value set while closed), the page and the
# black footer. The screenshot is the window's size.
gesture(switch [=[
print
pixel 162 168
down 114 166
up 114 166
print
pixel 162 168
set Size 0.7
close
pixel 5 5
set Size 0.2
open
print
pixel 162 168
pixel 25 116
pixel 5 5
pixel 100 190
pixel 100 201
]=] [=[
1 Size 50 ms
7 Hi Qual Off
pixel 162 168 7a8088
beginEdit 7
automate 7 0
automate 7 1
endEdit 7
1 Size 50 ms
7 Hi Qual On
pixel 162 168 95e0a4
pixel 5 5 000000
1 Size 20 ms
7 Hi Qual On
pixel 162 168 95e0a4
pixel 25 116 1c2128
pixel 5 5 212833
pixel 100 190 000000
pixel 100 201 000000
]=] --shot shot.png)
expect(0 "shot.png: 332 x 202" ${SPRINZ} png shot.png)

# The plug-in binary opens its editor; the Linux library needs an X
# display for it, and without one its effEditOpen answers 0.
if(WINDOWS OR X11)
  gesture(dll "print\npixel 5 5\n" "1 Size 50 ms\n7 Hi Qual Off\npixel 5 5 212833\n" --plugin ${PLUGIN})
else()
  expect(1 "effEditOpen answered 0" ${SPRINZ} editor --plugin ${PLUGIN})
endif()

# The demonstration effect: its selectors change the page, and the page's
# background frame (a tint of its own at 395,100) shows it. The Windows DLL
# carries the same skin in its own resources.
set(demo_pages "pixel 395 100\ndown 132 13\nup 132 13\npixel 395 100\ndown 378 245\nup 378 245\npixel 395 100\n")
set(demo_expected "pixel 395 100 282c34\npixel 395 100 2c322a\npixel 395 100 342a2c\n")
gesture(demo "${demo_pages}" "${demo_expected}" --demo)
if(WINDOWS OR X11)
  gesture(demo_dll "${demo_pages}" "${demo_expected}" --plugin ${DEMO})
else()
  expect(1 "effEditOpen answered 0" ${SPRINZ} editor --plugin ${DEMO})
endif()
expect(2 "--demo and --plugin name two effects" ${SPRINZ} editor --demo --plugin ${PLUGIN})

expect(0 "effEditOpen" ${SPRINZ} editor --help)

# Scripts are read whole, and the names in them found, before any window
# opens.
file(WRITE ${WORK}/bad.txt "print\n\njump 1 2\n")
expect(2 "bad.txt, line 3: unknown action 'jump'" ${SPRINZ} editor --script bad.txt)
expect(2 "cannot read the script" ${SPRINZ} editor --script missing.txt)
foreach(bad "set Nope 0.5|the effect has no parameter named 'Nope'" "program 10|program 10 is out of range 0 to 9")
  string(REPLACE "|" ";" parts "${bad}")
  list(GET parts 0 line)
  list(GET parts 1 why)
  file(WRITE ${WORK}/name.txt "print\n${line}\n")
  expect(2 "name.txt, line 2: ${why}" ${SPRINZ} editor --script name.txt)
endforeach()
