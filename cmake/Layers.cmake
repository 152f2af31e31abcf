# The scene side of shell/ (the switch, the scene base, the first scenes, the application and the
# dialogs whose texts carry colour markup): it uses the gameplay helpers and builds above them,
# while the rest of shell/ builds below them.
set(POMEL_SHELL_SCENE_SIDE "(Loading|PBase|Splash|P054|CGMovie|TestGameMenu|GameApplication|SessionTimer|EmptyScene|PopDialog|BasePopup)")

# Sources are globbed per folder so that each area can grow without touching shared build files.
function(pomel_sources out)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

set(POMEL_GAME_LIBS "" CACHE INTERNAL "")

# A game layer is one static library made of one or more folders; it is skipped while they are empty.
# ONLY and EXCEPT (regular expressions on the file name) let two layers share a folder.
function(pomel_game_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "ONLY;EXCEPT" "")
  pomel_sources(srcs ${layer_UNPARSED_ARGUMENTS})
  if(layer_ONLY)
    list(FILTER srcs INCLUDE REGEX "/${layer_ONLY}[^/]*$")
  endif()
  if(layer_EXCEPT)
    list(FILTER srcs EXCLUDE REGEX "/${layer_EXCEPT}[^/]*$")
  endif()
  if(NOT srcs)
    return()
  endif()
  set(target game_${name})
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  # Each layer sees the engine and every game layer below it.
  target_link_libraries(${target} PUBLIC ${POMEL_ENGINE_LIBS} ${POMEL_GAME_LIBS} box2d::box2d)
  set(POMEL_GAME_LIBS ${POMEL_GAME_LIBS} ${target} CACHE INTERNAL "")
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
