# A proof (prove.cmake, same variables) followed by looks at the level chain along the proven run
# (chain_check.py). Extra variables:
#   CHAIN_CHECK    the checker
#   CHECK_ARGS     its options, separated by "|"
include(${CMAKE_CURRENT_LIST_DIR}/prove.cmake)
string(REPLACE "|" ";" CHECK_ARGS "${CHECK_ARGS}")
set(content_arg "")
if(DEFINED COURSE_FILE)
  set(content_arg --content ${OUT}/content)
endif()
execute_process(COMMAND ${PYTHON} ${CHAIN_CHECK} --skyroll ${SKYROLL} --run ${OUT}/run ${content_arg} ${CHECK_ARGS}
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
message("${out}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the level chain along the run is not as the record says")
endif()
