# Fails when a source includes a header of a layer above its own, or of another layer at its own
# height: the libraries link one way, and an include the other way would tie them back together.
# Run as a test: cmake -DROOT=<source folder> -P CheckIncludeDirection.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# Layer, height, and the paths it owns (regular expressions on the path from the source folder);
# a path belongs to the first layer that matches. Keep in step with the libraries in the build.
set(layers
  "engine_base      0 ^engine/base/"
  "engine_platform  1 ^engine/platform/"
  "engine_renderer  2 ^engine/renderer/"
  "engine_core      3 ^engine/(core|nodes|actions|three_d)/"
  "engine_audio     4 ^engine/audio/"
  "engine_timeline  4 ^engine/timeline/"
  "engine_skeleton  4 ^engine/skeleton/"
  "tables          10 ^tables/"
  "widgets         40 ^platform/Ku[^/]*$"
  "bridge          20 ^platform/"
  "framework       30 ^framework/"
  "document        50 ^document/"
  "stage           75 ^shell/${POMEL_SHELL_SCENE_SIDE}[^/]*$"
  "shell           60 ^shell/"
  "gameplay        70 ^gameplay/"
  "minigames       85 ^scenes/minigames/"
  "scenes          80 ^scenes/"
  "engine_testing  90 ^engine/testing/"
  "programs       100 ^(app|bench|tests)/")

function(layer_of path out_name out_height)
  foreach(entry ${layers})
    string(REGEX REPLACE " +" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 height)
    list(GET fields 2 pattern)
    if(path MATCHES "${pattern}")
      set(${out_name} ${name} PARENT_SCOPE)
      set(${out_height} ${height} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out_name} "" PARENT_SCOPE)
  set(${out_height} "" PARENT_SCOPE)
endfunction()

if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the source folder) is not set")
endif()
file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/tables/*.h ${ROOT}/tables/*.cpp
  ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp ${ROOT}/framework/*.h ${ROOT}/framework/*.cpp
  ${ROOT}/document/*.h ${ROOT}/document/*.cpp ${ROOT}/shell/*.h ${ROOT}/shell/*.cpp
  ${ROOT}/gameplay/*.h ${ROOT}/gameplay/*.cpp ${ROOT}/scenes/*.h ${ROOT}/scenes/*.cpp)

set(wrong "")
foreach(source ${sources})
  layer_of(${source} from from_height)
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
    layer_of(${included} to to_height)
    if(NOT to OR to STREQUAL from)
      continue()
    endif()
    # The engine knows nothing of the game, whatever the heights say.
    if(source MATCHES "^engine/" AND NOT included MATCHES "^engine/")
      string(APPEND wrong "  ${source} (${from}) includes ${included} (${to}): the engine knows no game code\n")
    elseif(NOT to_height LESS from_height)
      string(APPEND wrong "  ${source} (${from}) includes ${included} (${to})\n")
    endif()
  endforeach()
endforeach()

if(wrong)
  message(FATAL_ERROR "Includes against the direction of the layers:\n${wrong}")
endif()
list(LENGTH sources checked)
message(STATUS "Include direction: ${checked} sources follow the layers")
