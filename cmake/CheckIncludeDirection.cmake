# Fails when a source includes a header of a layer above its own, or of another layer at its own
# height: the libraries link one way, and an include the other way would tie them back together.
# The layers and their heights are the build's own list (Layers.cmake).
# Run as a test: cmake -DROOT=<source folder> -P CheckIncludeDirection.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the source folder) is not set")
endif()

# The list must go bottom to top, or a height would say something the build does not do.
set(previous -1)
foreach(row ${POMEL_LAYERS})
  pomel_layer_fields("${row}")
  if(layer_height LESS previous)
    message(FATAL_ERROR "Layers.cmake: ${layer_name} (${layer_height}) is listed above a higher layer")
  endif()
  set(previous ${layer_height})
endforeach()

set(patterns)
foreach(folder engine tables platform framework document shell gameplay scenes)
  list(APPEND patterns ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
endforeach()
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${patterns})

# The layer of a path, looked up once per path.
macro(layer_of path out_name out_height)
  string(MAKE_C_IDENTIFIER "${path}" _key)
  if(NOT DEFINED _layer_${_key})
    pomel_layer_of("${path}" _name _height)
    set(_layer_${_key} "${_name}")
    set(_height_${_key} "${_height}")
  endif()
  set(${out_name} "${_layer_${_key}}")
  set(${out_height} "${_height_${_key}}")
endmacro()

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
