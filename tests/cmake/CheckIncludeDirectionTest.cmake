# Runs the include check on scratch source folders of one file each, and expects it to refuse or
# to pass that file's one include.
# cmake -DCHECK=<the check> -DSCRATCH=<an empty folder to write in> -P CheckIncludeDirectionTest.cmake

if(NOT CHECK OR NOT SCRATCH)
  message(FATAL_ERROR "CHECK (the include check) and SCRATCH (a scratch folder) must be set")
endif()

# The file, what it includes, and whether the check lets it.
set(cases
  "scenes/restaurant/Scratch.cpp    scenes/records/P021.h               refused"
  "scenes/restaurant/Scratch.h      scenes/records/P053.h               refused"
  "scenes/records/Scratch.cpp       scenes/restaurant/P051Manager.h     passed"
  "scenes/dishes/Scratch.cpp        scenes/restaurant/Model.h           refused"
  "scenes/dishes/Scratch.cpp        scenes/records/DishGrading.h        refused"
  "scenes/minigames/Scratch.cpp     scenes/restaurant/P051Manager.h     passed"
  "scenes/restaurant/Scratch.cpp    scenes/minigames/P011.h             refused"
  "scenes/dishes/Scratch.cpp        shell/PBase.h                       passed"
  "shell/Common.cpp                 shell/PBase.h                       refused"
  "shell/PBase.cpp                  gameplay/GameUtils.h                passed"
  "gameplay/Scratch.cpp             shell/Loading.h                     refused"
  "gameplay/Scratch.cpp             shell/DishSteps.h                   passed"
  "platform/VoUtils.cpp             platform/KuToolbar.h                refused"
  "platform/KuScratch.cpp           framework/VoLayer.h                 passed"
  "engine/core/Scratch.cpp          shell/GameNumber.h                  refused"
  "engine/audio/Scratch.cpp         engine/skeleton/Skeleton.h          refused"
  "engine/audio/Scratch.cpp         engine/core/Node.h                  passed"
  "tables/Scratch.cpp               tests/support/GameHarness.h         refused")

set(failed "")
set(index 0)
foreach(case ${cases})
  string(REGEX REPLACE " +" ";" fields "${case}")
  list(GET fields 0 source)
  list(GET fields 1 included)
  list(GET fields 2 expected)
  math(EXPR index "${index} + 1")
  set(root ${SCRATCH}/case${index})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${source} "#include \"${included}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${err}" "${source} (" named)
  if(expected STREQUAL "refused" AND (result EQUAL 0 OR named EQUAL -1))
    string(APPEND failed "  ${source} including ${included} was not refused\n")
  elseif(expected STREQUAL "passed" AND NOT result EQUAL 0)
    string(APPEND failed "  ${source} including ${included} was refused:\n${err}\n")
  endif()
endforeach()

if(failed)
  message(FATAL_ERROR "The include check judged wrongly:\n${failed}")
endif()
list(LENGTH cases count)
message(STATUS "Include check: ${count} scratch files judged as expected")
