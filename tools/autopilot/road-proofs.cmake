# The proofs of the rest of the normal road (the rule-made courses of tools/coursegen/road.py),
# included from this folder's CMakeLists.txt inside its proof block, with its skyroll_proof().
# Each is its own CTest, so the preset's parallel jobs share them out; the sanitizer build keeps
# the first of each set.

# The designed levels 013 to 083, each from its own level index.
foreach(n RANGE 13 83)
  math(EXPR bonus "${n} % 4")
  if(bonus EQUAL 0)
    continue()
  endif()
  math(EXPR index "${n} - 1")
  set(first OFF)
  if(n EQUAL 13)
    set(first ON)
  endif()
  skyroll_proof(normal_0${n} ${first} ARGS --level ${index})
endforeach()

# The bonus maps 004 to 007, each from its first index (bonus k at index 4k - 1).
foreach(k RANGE 4 7)
  math(EXPR index "4 * ${k} - 1")
  set(first OFF)
  if(k EQUAL 4)
    set(first ON)
  endif()
  skyroll_proof(bonus_00${k} ${first} ARGS --level ${index})
endforeach()

# The random pieces in 72 compositions at level index 85, played two to a run (the current level,
# then Continue and the next one): composition i is start (i + i/36) mod 35, middle
# (i + i/36) mod 18, end i mod 36, so every start, middle and end piece is played at least twice,
# each time beside other neighbours.
function(skyroll_composition i out)
  math(EXPR shift "${i} / 36")
  math(EXPR s "(${i} + ${shift}) % 35")
  math(EXPR m "(${i} + ${shift}) % 18")
  math(EXPR e "${i} % 36")
  set(${out} "${s},${m},${e}" PARENT_SCOPE)
endfunction()
foreach(pair RANGE 0 35)
  math(EXPR a "2 * ${pair}")
  math(EXPR b "${a} + 1")
  math(EXPR p "(${a} + 2) % 72")
  skyroll_composition(${a} current)
  skyroll_composition(${b} next)
  skyroll_composition(${p} previous)
  math(EXPR label "${pair} + 1")
  if(label LESS 10)
    set(label "0${label}")
  endif()
  set(first OFF)
  if(pair EQUAL 0)
    set(first ON)
  endif()
  skyroll_proof(random_pair_${label} ${first} ARGS --level 85 --courses 2 --rnd ${current} --next ${next}
                --prev ${previous})
endforeach()

# End to end along the road: a proof, then looks at the level chain on the way (chain_check.py
# replays the proof's script to a little after the Play of course K, or reads the run's last dump).
# skyroll_chain_proof(NAME CHECKS ARGS...)
function(skyroll_chain_proof name checks)
  if(SKYROLL_SANITIZE)
    return()
  endif()
  string(REPLACE ";" "|" args "${ARGN}")
  string(REPLACE ";" "|" checks "${checks}")
  add_test(NAME proof_${name}
           COMMAND ${CMAKE_COMMAND} ${proof_common} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/proofs/${name} "-DARGS=${args}"
                   -DCHAIN_CHECK=${CMAKE_CURRENT_SOURCE_DIR}/chain_check.py "-DCHECK_ARGS=${checks}"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/prove-chain.cmake)
  set_tests_properties(proof_${name} PROPERTIES LABELS "content;e2e" TIMEOUT 300)
endfunction()
# A save at level index 82 (083) played to the gate, Continue: index 83 current (bonus 007), the
# next level composed from NextLevelRnd; one more win and Continue: index 84 current, composed
# from CurrentLevelRnd, bonus 007 behind its locked gate.
skyroll_chain_proof(levels_83_to_84 "--expect-current;2:bonus_007_v01:83;--at;end" --level 82 --courses 2)
# A save at level index 89 (level numbers 89 to 91, none a bonus level): three composed levels in
# the chain, and the current one finished by its proof script.
skyroll_chain_proof(level_index_89 "--at;1" --level 89 --rnd 4,5,6 --prev 7,8,9 --next 10,11,12)
# A fresh store through levels 1 to 8 in one run: bonus maps 001 and 002 current at indexes 3 and 7.
skyroll_chain_proof(levels_1_to_8 "--expect-current;4:bonus_001_v01:3;--expect-current;8:bonus_002_v01:7;--at;end"
                    --level 0 --courses 8)
