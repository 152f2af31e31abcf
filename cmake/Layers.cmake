# The layers of the program, bottom to top: the one list that the build (the libraries and what
# each links) and the include check (CheckIncludeDirection.cmake) both read. A row is
#   height  layer  library  folder  [ONLY|EXCEPT regex]
# A file belongs to the first row whose folder holds it (at any depth) and whose filter takes its
# file name: ONLY takes the names that begin with the regular expression, EXCEPT the others, so
# two layers can share a folder. A file may include only files of its own layer or of a lower
# height; layers of one height stand side by side and include nothing of each other. A layer may
# take several rows, one per folder. The library is the target the row's sources build into
# (game_ libraries in this order, each linking all below it; "-" for none).

# The scene side of shell/ (the switch, the scene base, the first scenes, the application and the
# dialogs whose texts carry colour markup): it uses the gameplay helpers and builds above them,
# while the rest of shell/ builds below them.
set(POMEL_SHELL_SCENE_SIDE "(Loading|SceneFlow|PBase|SceneButtons|SceneFeedback|SceneSnapshot|Splash|P054|CGMovie|TestGameMenu|GameApplication|SessionTimer|EmptyScene|PopDialog|BasePopup)")

set(POMEL_LAYERS
  "0   engine_base      engine           engine/base"
  "1   engine_platform  engine           engine/platform"
  "2   engine_renderer  engine           engine/renderer"
  "3   engine_core      engine           engine/core"
  "3   engine_core      engine           engine/nodes"
  "3   engine_core      engine           engine/actions"
  "3   engine_core      engine           engine/three_d"
  "4   engine_audio     engine_audio     engine/audio"
  "4   engine_timeline  engine_timeline  engine/timeline"
  "4   engine_skeleton  engine_skeleton  engine/skeleton"
  "10  tables           game_tables      tables"
  # platform/ holds the bridge and utilities under the framework, and the widgets (framework
  # nodes themselves, named Ku...) above it.
  "20  bridge           game_bridge      platform          EXCEPT Ku"
  "30  framework        game_framework   framework"
  "40  widgets          game_widgets     platform          ONLY Ku"
  "50  document         game_document    document"
  # shell/ holds the services every scene and the gameplay helpers use (names, sound, save data,
  # the registry, the dish steps) under gameplay, and its scene side above it.
  "60  shell            game_shell       shell             EXCEPT ${POMEL_SHELL_SCENE_SIDE}"
  "70  gameplay         game_gameplay    gameplay"
  "75  stage            game_stage       shell             ONLY ${POMEL_SHELL_SCENE_SIDE}"
  # Each scenes folder has a height of its own: a higher one may use a lower one (the recipe
  # book uses the restaurant's dish and heart helpers), never the other way.
  "80  dishes           game_dishes      scenes/dishes"
  "81  restaurant       game_restaurant  scenes/restaurant"
  "82  records          game_records     scenes/records"
  "83  minigames        game_minigames   scenes/minigames"
  "90  engine_testing   engine_testing   engine/testing"
  "100 programs         -                app"
  "100 programs         -                bench"
  "100 programs         -                tests")

# Scenes are registered from this layer up.
set(POMEL_FIRST_SCENE_LAYER stage)

# The fields of a row, as layer_height, layer_name, layer_library, layer_folder, layer_filter
# (ONLY, EXCEPT or empty) and layer_pattern.
macro(pomel_layer_fields row)
  string(REGEX REPLACE " +" ";" _pomel_fields "${row}")
  list(GET _pomel_fields 0 layer_height)
  list(GET _pomel_fields 1 layer_name)
  list(GET _pomel_fields 2 layer_library)
  list(GET _pomel_fields 3 layer_folder)
  set(layer_filter "")
  set(layer_pattern "")
  list(LENGTH _pomel_fields _pomel_count)
  if(_pomel_count GREATER 4)
    list(GET _pomel_fields 4 layer_filter)
    list(GET _pomel_fields 5 layer_pattern)
  endif()
endmacro()

# Whether the row holds the file (a path from the source folder); the row's fields must be set.
function(pomel_layer_holds path out)
  set(held FALSE)
  string(LENGTH "${layer_folder}/" length)
  string(SUBSTRING "${path}" 0 ${length} start)
  if(start STREQUAL "${layer_folder}/")
    get_filename_component(file "${path}" NAME)
    set(held TRUE)
    if(layer_filter STREQUAL "ONLY" AND NOT file MATCHES "^${layer_pattern}")
      set(held FALSE)
    elseif(layer_filter STREQUAL "EXCEPT" AND file MATCHES "^${layer_pattern}")
      set(held FALSE)
    endif()
  endif()
  set(${out} ${held} PARENT_SCOPE)
endfunction()

# The layer and the height of the file; empty for a file of no layer.
function(pomel_layer_of path out_name out_height)
  foreach(row ${POMEL_LAYERS})
    pomel_layer_fields("${row}")
    pomel_layer_holds("${path}" held)
    if(held)
      set(${out_name} ${layer_name} PARENT_SCOPE)
      set(${out_height} ${layer_height} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out_name} "" PARENT_SCOPE)
  set(${out_height} "" PARENT_SCOPE)
endfunction()

# The libraries of the rows whose library matches the regular expression, each once, bottom first.
function(pomel_layer_libraries regex out)
  set(found)
  foreach(row ${POMEL_LAYERS})
    pomel_layer_fields("${row}")
    if(layer_library MATCHES "${regex}" AND NOT layer_library IN_LIST found)
      list(APPEND found ${layer_library})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The sources (.cpp, .c) that the rows of a library hold, in the list's order. They are globbed
# so that each area can grow without touching shared build files.
function(pomel_library_sources library out)
  set(all)
  foreach(row ${POMEL_LAYERS})
    pomel_layer_fields("${row}")
    if(NOT layer_library STREQUAL library)
      continue()
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${layer_folder}/*.cpp ${CMAKE_SOURCE_DIR}/${layer_folder}/*.c)
    foreach(source ${found})
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
      pomel_layer_holds("${relative}" held)
      if(held)
        list(APPEND all ${source})
      endif()
    endforeach()
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Builds the game's libraries in the order of the list; each links the engine and every game
# library below it. A library whose folders hold no sources yet is left out. POMEL_SCENE_LIBS
# are those from POMEL_FIRST_SCENE_LAYER up: the ones whose sources register scenes.
function(pomel_game_layers)
  set(POMEL_GAME_LIBS "" CACHE INTERNAL "")
  set(POMEL_SCENE_LIBS "" CACHE INTERNAL "")
  set(scenes FALSE)
  set(done)
  foreach(row ${POMEL_LAYERS})
    pomel_layer_fields("${row}")
    if(NOT layer_library MATCHES "^game_" OR layer_library IN_LIST done)
      continue()
    endif()
    list(APPEND done ${layer_library})
    if(layer_name STREQUAL POMEL_FIRST_SCENE_LAYER)
      set(scenes TRUE)
    endif()
    pomel_library_sources(${layer_library} srcs)
    if(NOT srcs)
      continue()
    endif()
    add_library(${layer_library} STATIC ${srcs})
    target_include_directories(${layer_library} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${layer_library} PUBLIC ${POMEL_ENGINE_LIBS} ${POMEL_GAME_LIBS} box2d::box2d)
    set(POMEL_GAME_LIBS ${POMEL_GAME_LIBS} ${layer_library} CACHE INTERNAL "")
    if(scenes)
      set(POMEL_SCENE_LIBS ${POMEL_SCENE_LIBS} ${layer_library} CACHE INTERNAL "")
    endif()
  endforeach()
endfunction()

# Links a program with the whole game. The scene layers also reach the program plainly, through
# the layers above them; the override settles both on linking them whole.
function(pomel_link_game target)
  pomel_link_game_as(${target} PRIVATE)
endfunction()

function(pomel_link_game_as target scope)
  target_link_libraries(${target} ${scope} pomel_all)
  foreach(lib ${POMEL_SCENE_LIBS})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()
