# The layer check must refuse what it is there to refuse: runs it on a small tree with one
# crossing of each kind (tests/fixtures/layers) and fails unless it fails naming each one,
# and names nothing that is allowed.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
string(REGEX REPLACE "[ \t\r\n]+" " " out "${out}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that crosses the layers:\n${out}")
endif()
set(expected
    "model/core/Reader.h: the pure model/ includes render/core/Log.h"
    "render/gl/Draw.cpp (gl): includes render/ui/View.h of the higher layer ui"
    "render/ui/View.h: a window of render/ includes editor/ui/Panel.h, another folder's window"
    "app/ui/Frame.h: includes render/Flat.h, which is no layer's header"
    "app/Loose.h: sits in no layer's folder")
foreach(fault IN LISTS expected)
  string(FIND "${out}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name: ${fault}\nIt said: ${out}")
  endif()
endforeach()
foreach(allowed "editor/ui/Panel.h:" "app/ui/Frame.h: includes render/ui/View.h" "render/core/Log.h:")
  string(FIND "${out}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check refused what is allowed: ${allowed}\nIt said: ${out}")
  endif()
endforeach()
