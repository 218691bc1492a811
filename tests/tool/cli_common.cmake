# Shared by the end-to-end scripts of sprinz: running a program under the
# emulator (if any) in WORK, and checking its answers.

# run(<result var> <program> <args>...): sets <var>, <var>_OUT and <var>_ERR.
function(run result)
  execute_process(COMMAND ${EMULATOR} ${ARGN}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r" "" out "${out}")
  set(${result} ${rc} PARENT_SCOPE)
  set(${result}_OUT "${out}" PARENT_SCOPE)
  set(${result}_ERR "${err}" PARENT_SCOPE)
endfunction()

function(must_succeed what)
  run(r ${ARGN})
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "${what} failed (${r}): ${r_ERR}")
  endif()
endfunction()

# expect(<status> <text the output or error must hold> <program> <args>...)
function(expect status text)
  run(r ${ARGN})
  if(NOT r EQUAL ${status})
    message(FATAL_ERROR "${ARGN}: exit status ${r}, expected ${status}: ${r_ERR}")
  endif()
  string(FIND "${r_OUT}${r_ERR}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${ARGN}: output lacks '${text}':\n${r_OUT}${r_ERR}")
  endif()
endfunction()
