# The suite's temporary folder: MODE=setup makes it empty before the tests;
# MODE=check, after them, fails naming whatever a test left in it (and
# clears it for the next run).
if(MODE STREQUAL "setup")
  file(REMOVE_RECURSE ${ROOT})
  file(MAKE_DIRECTORY ${ROOT})
  return()
endif()
file(GLOB left RELATIVE ${ROOT} ${ROOT}/*)
if(left)
  list(LENGTH left n)
  list(SUBLIST left 0 20 shown)
  string(REPLACE ";" "\n  " shown "${shown}")
  file(REMOVE_RECURSE ${ROOT})
  file(MAKE_DIRECTORY ${ROOT})
  message(FATAL_ERROR "the tests left ${n} entries in their temporary folder ${ROOT}:\n  ${shown}")
endif()
