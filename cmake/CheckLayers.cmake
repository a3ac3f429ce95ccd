# Fails when a source includes a header it may not. Run as a script:
#   cmake -DSOURCE_DIR=<tree> -P cmake/CheckLayers.cmake
#
# A source's layer is the folder it sits in below its subsystem (app/, editor/, model/,
# render/): core, images, gl, ui, from the bottom up, one library each. The rules:
#  - a file includes headers of its own layer and the layers below it, never above;
#  - in core, model/ includes only model/, and editor/ and render/ include model/ at most
#    besides themselves, so the readers can be taken anywhere; app/ may use every folder;
#  - in ui, the windows of editor/, model/ and render/ include no other of those folders'
#    windows: they reach each other through the main window (app/);
#  - the programs' mains (programs/) include no layer above the library they link;
#  - every header of the subsystems is included by its layer's path.
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(layers core images gl ui)
set(subsystems app editor model render)
# What each program links, by its main file.
set(program_MeshInfoMain.cpp core)
set(program_RenderMain.cpp gl)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/editor/*.cpp ${SOURCE_DIR}/editor/*.h
     ${SOURCE_DIR}/model/*.cpp ${SOURCE_DIR}/model/*.h ${SOURCE_DIR}/render/*.cpp ${SOURCE_DIR}/render/*.h
     ${SOURCE_DIR}/programs/*.cpp ${SOURCE_DIR}/programs/*.h)

set(faults "")
foreach(source IN LISTS sources)
  if(source MATCHES "^(app|editor|model|render)/(core|images|gl|ui)/[^/]+$")
    set(subsystem ${CMAKE_MATCH_1})
    set(layer ${CMAKE_MATCH_2})
  elseif(source MATCHES "^programs/([^/]+)$")
    set(subsystem programs)
    set(layer "${program_${CMAKE_MATCH_1}}")
    if(NOT layer)
      string(APPEND faults "\n  ${source}: a program whose library this check does not know")
      continue()
    endif()
  else()
    string(APPEND faults "\n  ${source}: sits in no layer's folder")
    continue()
  endif()
  list(FIND layers ${layer} rank)
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "\"((app|editor|model|render)/[^\"]*)\"")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    if(NOT header MATCHES "^(app|editor|model|render)/(core|images|gl|ui)/[^/]+$")
      string(APPEND faults "\n  ${source}: includes ${header}, which is no layer's header")
      continue()
    endif()
    set(to_subsystem ${CMAKE_MATCH_1})
    set(to_layer ${CMAKE_MATCH_2})
    list(FIND layers ${to_layer} to_rank)
    if(to_rank GREATER rank)
      string(APPEND faults "\n  ${source} (${layer}): includes ${header} of the higher layer ${to_layer}")
    elseif(layer STREQUAL "core" AND to_layer STREQUAL "core" AND NOT to_subsystem STREQUAL subsystem)
      if(subsystem STREQUAL "model" OR (NOT subsystem STREQUAL "app" AND NOT to_subsystem STREQUAL "model"))
        string(APPEND faults "\n  ${source}: the pure ${subsystem}/ includes ${header}")
      endif()
    elseif(layer STREQUAL "ui" AND to_layer STREQUAL "ui" AND NOT subsystem STREQUAL "app"
           AND NOT to_subsystem STREQUAL "app" AND NOT to_subsystem STREQUAL subsystem)
      string(APPEND faults "\n  ${source}: a window of ${subsystem}/ includes ${header}, another folder's window")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that cross the layers:${faults}")
endif()
list(LENGTH sources count)
message(STATUS "The layers hold: ${count} sources checked")
