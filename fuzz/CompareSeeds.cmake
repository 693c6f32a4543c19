# Writes the seeds afresh with make-fuzz-seeds, make-wide-fuzz-seeds and
# make-model-fuzz-seeds into
# OUT and compares them, file by file, with the committed corpus in CORPUS.
# After a change to a seed maker, `scripts/fuzz --seeds` brings the corpus
# up to date.
file(REMOVE_RECURSE ${OUT})
foreach(maker IN ITEMS ${MAKE_SEEDS} ${MAKE_WIDE_SEEDS} ${MAKE_MODEL_SEEDS})
  execute_process(COMMAND ${maker} ${OUT} RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "${maker} failed: ${made}")
  endif()
endforeach()
file(GLOB_RECURSE fresh RELATIVE ${OUT} ${OUT}/*)
file(GLOB_RECURSE committed RELATIVE ${CORPUS} ${CORPUS}/*)
list(FILTER committed EXCLUDE REGEX "(^|/)\\.")
# The reveal's BMP and raw seeds are kept as committed: no seed maker
# writes them.
list(FILTER committed EXCLUDE REGEX "^reveal/(bw\\.bmp|random\\.bmp|raw-.*)$")
list(SORT fresh)
list(SORT committed)
if(NOT fresh STREQUAL committed)
  set(missing ${fresh})
  list(REMOVE_ITEM missing ${committed})
  set(stale ${committed})
  list(REMOVE_ITEM stale ${fresh})
  message(FATAL_ERROR "The seeds differ from fuzz/corpus. Not committed: ${missing}. Not made any more: ${stale}.")
endif()
foreach(name IN LISTS fresh)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${CORPUS}/${name} RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "fuzz/corpus/${name} differs from what make-fuzz-seeds writes")
  endif()
endforeach()
list(LENGTH fresh count)
message(STATUS "${count} seeds, each as the seed makers write it")
