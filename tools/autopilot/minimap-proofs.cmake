# The proofs of the mini maps and of the designed levels' mini-map entries, included from this
# folder's CMakeLists.txt inside its proof block, with its skyroll_proof().
#
# Every mini map is proven through level 002's entry (a save at level index 1): the road into the
# entry, the mini map the game draws to its end portal, and 002 from its return point to the gate.
# The draw is the game's own, so each proof plays with the first seed, in order, that draws its map:
# proof_minimap_seeds finds them all at once by short replays of the road into the entry
# (autopilot --find-mini-maps, tools/autopilot/ModeEntry.h), so a change in the order of random
# draws breaks no proof. The sanitizer build keeps the first proof, which searches its own seed.
set(minimap_level --level 1)
set(minimap_seeds ${CMAKE_CURRENT_BINARY_DIR}/proofs/minimap_seeds/mini-map-seeds.json)
if(NOT SKYROLL_SANITIZE)
  add_test(NAME proof_minimap_seeds
           COMMAND autopilot --find-mini-maps all --out ${CMAKE_CURRENT_BINARY_DIR}/proofs/minimap_seeds
                   --routes ${PROJECT_SOURCE_DIR}/tools/coursegen/routes --skyroll $<TARGET_FILE:skyroll>
                   ${minimap_level} --jobs 4)
  set_tests_properties(proof_minimap_seeds PROPERTIES LABELS content TIMEOUT 240 FIXTURES_SETUP minimap_seeds)
endif()
foreach(k RANGE 1 31)
  if(SKYROLL_SANITIZE AND NOT k EQUAL 1)
    break()
  endif()
  set(name minimap_0${k})
  if(k LESS 10)
    set(name minimap_00${k})
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/proofs/${name})
  set(defs ${proof_common} -DOUT=${out} "-DARGS=--level|1|--mini-map|${k}" -DMAP=${k} "-DLEVEL_ARGS=--level|1")
  if(NOT SKYROLL_SANITIZE)
    list(APPEND defs -DSEED_TABLE=${minimap_seeds})
  endif()
  add_test(NAME proof_${name} COMMAND ${CMAKE_COMMAND} ${defs} -P ${CMAKE_CURRENT_SOURCE_DIR}/prove-minimap.cmake)
  set_tests_properties(proof_${name} PROPERTIES LABELS content TIMEOUT 240)
  if(NOT SKYROLL_SANITIZE)
    set_tests_properties(proof_${name} PROPERTIES FIXTURES_REQUIRED minimap_seeds)
  endif()
endforeach()

# The other designed levels with a mini-map entry (tools/coursegen/plans/road-normal.json), each
# played into its entry, through whichever mini map its level number as the seed draws, and on to
# its gate.
foreach(n 015 023 031 039 047 055 063 071 079)
  math(EXPR index "${n} - 1")
  math(EXPR seed "${n}")
  skyroll_proof(minimap_entry_${n} OFF ARGS --level ${index} --mini-map-road --seed ${seed})
endforeach()
