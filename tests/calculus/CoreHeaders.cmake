# Checks that the computation headers of the calculus tools compile without any form, control, grid or
# dialog header: none of them reaches one, directly or through the headers it includes.
# cmake -DCOMPILER=<c++> -DSOURCE_DIR=<project root> -DWORK_DIR=<scratch folder> -P CoreHeaders.cmake

# The units that are dialogs.
set(dialog_headers ToolDialog.h IntersectOpt.h GridTableCells.h)
# What a computation header may not reach.
set(window_headers
  platform/ActnList.h platform/CheckLst.h platform/ComCtrls.h platform/CommonDialogs.h
  platform/Controls.h platform/Dialogs.h platform/ExtCtrls.h platform/Forms.h platform/Grids.h
  platform/ImgList.h platform/ListView.h platform/Mask.h platform/Menus.h platform/Printers.h
  platform/Spin.h platform/StdCtrls.h platform/TreeView.h platform/WindowImpl.h calculus/ToolDialog.h)

file(GLOB headers RELATIVE "${SOURCE_DIR}/calculus" "${SOURCE_DIR}/calculus/*.h")
list(FILTER headers EXCLUDE REGEX "Form\\.h$")
list(REMOVE_ITEM headers ${dialog_headers})
list(LENGTH headers count)
if(count LESS 10)
  message(FATAL_ERROR "only ${count} computation headers found in ${SOURCE_DIR}/calculus")
endif()

file(MAKE_DIRECTORY "${WORK_DIR}")
set(source "${WORK_DIR}/CoreHeaders.cpp")
set(includes "")
foreach(header IN LISTS headers)
  string(APPEND includes "#include \"calculus/${header}\"\n")
endforeach()
file(WRITE "${source}" "${includes}")
# -H lists every header the compiler opens, one per line, indented by one dot per level of nesting.
execute_process(
  COMMAND "${COMPILER}" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -H "-I${SOURCE_DIR}" "${source}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE opened)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the computation headers do not compile:\n${opened}")
endif()

set(faults "")
set(top "")
string(REPLACE "\n" ";" lines "${opened}")
foreach(line IN LISTS lines)
  if(line MATCHES "^\\. (.*)$")
    set(top "${CMAKE_MATCH_1}")  # the header the source includes, through which the rest comes
  endif()
  foreach(window IN LISTS window_headers)
    if(line MATCHES "^\\.+ .*/${window}$")
      string(APPEND faults "${top} reaches ${window}\n")
    endif()
  endforeach()
  if(line MATCHES "^\\.+ .*/calculus/[A-Za-z]+Form\\.h$")
    string(APPEND faults "${top} reaches a dialog: ${line}\n")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "${faults}")
endif()
message(STATUS "${count} computation headers checked: ${headers}")
