# A mini-map proof (prove.cmake, same variables) with the seed that draws its map. Extra variables:
#   MAP          the mini map's number
#   SEED_TABLE   the seed search's table (autopilot --find-mini-maps); without it the search runs
#                here for MAP alone
#   LEVEL_ARGS   the level options of the search, separated by "|"
if(NOT DEFINED SEED_TABLE)
  string(REPLACE "|" ";" level_args "${LEVEL_ARGS}")
  execute_process(COMMAND ${AUTOPILOT} --find-mini-maps ${MAP} --out ${OUT}-search --routes ${ROUTES}
                          --skyroll ${SKYROLL} ${level_args}
                  RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
  message("${out}${err}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "no seed draws mini map ${MAP}")
  endif()
  set(SEED_TABLE ${OUT}-search/mini-map-seeds.json)
endif()
set(ARGS "${ARGS}|--seed-table|${SEED_TABLE}")
include(${CMAKE_CURRENT_LIST_DIR}/prove.cmake)
