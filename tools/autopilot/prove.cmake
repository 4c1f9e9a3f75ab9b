# One proof of a course by the autopilot, for CTest. Variables:
#   AUTOPILOT, SKYROLL, OUT, ROUTES   the tools, the proof's folder and the packaged routes
#   ARGS                              the autopilot's level options, separated by "|"
#   COURSE_FILE (optional)            a course template played as the first level instead of 001,
#                                     on a copy of CONTENT; its route is in ROUTES
#   ROUTE_FILE (optional)             with COURSE_FILE: its route, the only one the autopilot reads
#   PLAN, PYTHON (optional)           a plan made with the course generator into OUT/made, whose
#                                     first course is played as the first level
#   EXPECT_FAIL (optional)            the proof must fail, with the autopilot's reason
string(REPLACE "|" ";" ARGS "${ARGS}")
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(extra "")
set(routes ${ROUTES})
if(DEFINED PLAN)
  execute_process(COMMAND ${PYTHON} ${COURSEGEN} --plan ${PLAN} --out ${OUT}/made RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "the plan ${PLAN} was not made")
  endif()
  file(GLOB_RECURSE made_courses ${OUT}/made/content/*.json)
  list(GET made_courses 0 COURSE_FILE)
  set(routes ${OUT}/made/routes)
endif()
if(DEFINED COURSE_FILE)
  file(COPY ${CONTENT}/ DESTINATION ${OUT}/content)
  configure_file(${COURSE_FILE} ${OUT}/content/Level/NormalLevel/001_v01.json COPYONLY)
  set(extra --content ${OUT}/content)
endif()
if(DEFINED ROUTE_FILE)
  file(COPY ${ROUTE_FILE} DESTINATION ${OUT}/routes)
  set(routes ${OUT}/routes)
endif()
execute_process(COMMAND ${AUTOPILOT} --out ${OUT}/run --routes ${routes} --skyroll ${SKYROLL} ${ARGS} ${extra}
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
message("${out}${err}")
if(DEFINED EXPECT_FAIL)
  if(code EQUAL 0 OR NOT err MATCHES "is not proven")
    message(FATAL_ERROR "the course was proven, or failed for another reason")
  endif()
elseif(NOT code EQUAL 0)
  message(FATAL_ERROR "not proven")
endif()
