# The proofs of the mini maps and of the designed levels' mini-map entries, included from this
# folder's CMakeLists.txt inside its proof block, with its skyroll_proof().
#
# Every mini map is proven through level 002's entry (a save at level index 1): the road into the
# entry, the mini map the game draws to its end portal, and 002 from its return point to the gate.
# The draw is the game's own, so each proof plays with the first seed, in order, that draws its map:
# proof_minimap_seeds finds them all at once by short replays of the road into the entry
# (autopilot --find-mini-maps, tools/autopilot/ModeEntry.h), so a change in the order of random
# draws breaks no proof. None of them runs in the sanitizer build, which proves the mini-map road
# through the first entry level below instead (no search: whichever map its seed draws).
if(NOT SKYROLL_SANITIZE)
  # The search's table, and the road into the entry it replayed: each proof plays that road as it
  # stands, so its run draws exactly what the search's short run with the same seed drew.
  set(seed_table ${CMAKE_CURRENT_BINARY_DIR}/proofs/minimap_seeds/mini-map-seeds.json)
  set(road ${CMAKE_CURRENT_BINARY_DIR}/proofs/minimap_seeds/road.txt)
  add_test(NAME proof_minimap_seeds
           COMMAND autopilot --find-mini-maps all --out ${CMAKE_CURRENT_BINARY_DIR}/proofs/minimap_seeds
                   --routes ${PROJECT_SOURCE_DIR}/tools/coursegen/routes --skyroll $<TARGET_FILE:skyroll>
                   --level 1 --jobs 4)
  set_tests_properties(proof_minimap_seeds PROPERTIES LABELS content TIMEOUT 240 FIXTURES_SETUP minimap_seeds)
  foreach(k RANGE 1 31)
    set(name minimap_0${k})
    if(k LESS 10)
      set(name minimap_00${k})
    endif()
    skyroll_proof(${name} OFF ARGS --level 1 --mini-map ${k} --seed-table ${seed_table} --road ${road})
    set_tests_properties(proof_${name} PROPERTIES FIXTURES_REQUIRED minimap_seeds)
  endforeach()
endif()

# The other designed levels with a mini-map entry (tools/coursegen/plans/road-normal.json), each
# played into its entry, through whichever mini map its level number as the seed draws, and on to
# its gate.
foreach(n 015 023 031 039 047 055 063 071 079)
  math(EXPR index "${n} - 1")
  math(EXPR seed "${n}")
  set(first OFF)
  if(n EQUAL 15)
    set(first ON)
  endif()
  skyroll_proof(minimap_entry_${n} ${first} ARGS --level ${index} --mini-map-road --seed ${seed})
endforeach()
