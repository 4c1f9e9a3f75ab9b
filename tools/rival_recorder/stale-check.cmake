# The manifest check on a manifest gone stale: the first map's input hash changed and, when there
# are two race maps, the second one's seed swapped for the first one's (a seed that names another
# map). The check must fail, say why, and name the command that mends it.
file(READ ${MANIFEST} text)
string(FIND "${text}" "\"inputs\": \"" at)
math(EXPR hash_at "${at} + 11")
math(EXPR rest_at "${hash_at} + 16")
string(SUBSTRING "${text}" 0 ${hash_at} head)
string(SUBSTRING "${text}" ${rest_at} -1 rest)
set(stale "${head}0000000000000000${rest}")
set(expect "race map 1: its inputs changed")
if(text MATCHES "\"mode\": \"race\", \"map\": 1, \"seed\": ([0-9]+)")
  set(seed1 ${CMAKE_MATCH_1})
  if(text MATCHES "\"mode\": \"race\", \"map\": 2, \"seed\": ([0-9]+)")
    string(REPLACE "\"mode\": \"race\", \"map\": 2, \"seed\": ${CMAKE_MATCH_1}"
                   "\"mode\": \"race\", \"map\": 2, \"seed\": ${seed1}" stale "${stale}")
    list(APPEND expect "race map 2: seed ${seed1} now names race_001_v01")
  endif()
endif()
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/manifest.json "${stale}")
execute_process(COMMAND ${TOOL} check --skyroll ${SKYROLL} --content ${CONTENT} --routes ${ROUTES}
                        --manifest ${WORK}/manifest.json --built ${BUILT} --work ${WORK}/runs
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a stale manifest:\n${out}${err}")
endif()
foreach(line IN LISTS expect ITEMS "run `make rival-recordings`")
  string(FIND "${err}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check's failure does not say \"${line}\":\n${err}")
  endif()
endforeach()
