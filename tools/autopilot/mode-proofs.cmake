# The proofs of the race, banana and super-bonus maps, included from this folder's CMakeLists.txt
# inside its proof block, with its skyroll_proof(). Each enters its mode from the home screen as a
# player does; the game draws the map, so each proof first searches the seeds 1 to 200 (short runs
# that read the draw from the dump) for the first that names its map, and plays with it. The
# sanitizer build keeps the first of each set.
foreach(n RANGE 1 8)
  set(map race_00${n}_v01)
  set(first OFF)
  if(n EQUAL 1)
    set(first ON)
  endif()
  # A race: to its gate.
  skyroll_proof(race_00${n} ${first} ARGS --mode race --map ${map})
endforeach()
foreach(n RANGE 1 9)
  set(first OFF)
  if(n EQUAL 1)
    set(first ON)
  endif()
  # A super bonus: down onto the roulette, the run's coins multiplied by the segment hit.
  skyroll_proof(super_bonus_00${n} ${first} ARGS --mode super-bonus --map sbl_00${n}_v01)
endforeach()
foreach(n RANGE 1 4)
  set(first OFF)
  if(n EQUAL 1)
    set(first ON)
  endif()
  # A banana run: to the clock's end, with at least three quarters of the map's bananas taken.
  skyroll_proof(banana_00${n} ${first} ARGS --mode banana --map Bananas_00${n}_v01)
endforeach()
# The search is bounded: a map that no seed up to the bound draws (a race map asked of the banana
# mode) fails with its reason after three short runs.
add_test(NAME proof_fixture_map_never_drawn
         COMMAND $<TARGET_FILE:autopilot> --out ${CMAKE_CURRENT_BINARY_DIR}/proofs/fixture_map_never_drawn
                 --routes ${PROJECT_SOURCE_DIR}/tools/coursegen/routes --skyroll $<TARGET_FILE:skyroll>
                 --mode banana --map race_001_v01 --seeds 3)
set_tests_properties(proof_fixture_map_never_drawn PROPERTIES LABELS content TIMEOUT 60
                     PASS_REGULAR_EXPRESSION "no seed from 1 to 3 draws race_001_v01")
