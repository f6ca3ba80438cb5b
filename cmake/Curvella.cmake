# Helpers shared by the folder build files.

# Precompiled headers: only headers from outside the project, which do not change, so that a change
# to one of our headers still rebuilds only the sources that include it. One precompiled header
# serves every target compiled with the same flags (a header precompiled with other flags is refused
# by the compiler, and -Winvalid-pch with -Werror makes that an error instead of a silent slowdown).
set(CURVELLA_STD_HEADERS
  <algorithm> <array> <cmath> <cstdint> <cstdlib> <functional> <limits> <map> <memory> <optional>
  <string> <string_view> <utility> <vector>)
# The Qt headers most of platform/ includes (Qt appears nowhere else).
set(CURVELLA_QT_HEADERS
  <QApplication> <QBitmap> <QImage> <QKeyEvent> <QLineEdit> <QMdiArea> <QMdiSubWindow> <QMouseEvent>
  <QPainter> <QPixmap> <QPointer> <QString> <QStyle> <QTimer> <QWheelEvent> <QWidget>)
# The test programs' sources add the test framework and the file headers of their fixtures.
set(CURVELLA_TEST_HEADERS <gtest/gtest.h> ${CURVELLA_STD_HEADERS} <filesystem> <fstream> <set> <sstream>)

# curvella_precompiled_header_owner(<target> HEADERS <headers>... [LINK <targets>...])
# An object library that only precompiles the headers, with the flags of the targets that link LINK,
# for curvella_use_precompiled_header to share.
function(curvella_precompiled_header_owner target)
  cmake_parse_arguments(ARG "" "" "HEADERS;LINK" ${ARGN})
  if(NOT CURVELLA_PCH)
    return()
  endif()
  # The precompiled header hangs on a source of the target: an empty one, whose object nothing uses.
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// Only carries the precompiled header of ${target}.\n")
  add_library(${target} OBJECT "${source}")
  target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
  if(ARG_LINK)
    target_link_libraries(${target} PRIVATE ${ARG_LINK})
  endif()
endfunction()

# curvella_use_precompiled_header(<target> <owner>)
function(curvella_use_precompiled_header target owner)
  if(CURVELLA_PCH)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()

# GCC 12 takes the standard library's code inlined from a precompiled header for ours and reports its
# false array-bounds and overflow warnings at -O2 and above: the libraries, which optimised builds
# compile at -O3, precompile headers only in the other builds (the test programs' -O1 is unaffected).
set(CURVELLA_LIBRARY_PCH ${CURVELLA_PCH})
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(CURVELLA_LIBRARY_PCH OFF)
endif()

# curvella_compile_apart(<files>...)
# Batched builds (CURVELLA_UNITY) compile these sources of the current folder on their own: they
# include headers that cannot meet in one source (each list says which). File-local names never need
# it: a name that two sources of a folder both define is a rule to share or a name to make the
# unit's own.
function(curvella_compile_apart)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# curvella_library(<folder> [EXCLUDE <files>...] [DEPENDS <targets>...] [PRIVATE_DEPENDS <targets>...])
# Builds every source of the folder into the static library curvella_<folder>, except the EXCLUDE
# files (a program entry). DEPENDS are the folders below it; PRIVATE_DEPENDS are used only inside it
# (Qt, inside platform/).
function(curvella_library folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  if(NOT sources)
    return()  # a folder without sources yet has no target
  endif()
  add_library(curvella_${folder} STATIC ${sources} ${headers})
  target_include_directories(curvella_${folder} PUBLIC "${PROJECT_SOURCE_DIR}")
  if(ARG_DEPENDS)
    target_link_libraries(curvella_${folder} PUBLIC ${ARG_DEPENDS})
  endif()
  if(ARG_PRIVATE_DEPENDS)
    target_link_libraries(curvella_${folder} PRIVATE ${ARG_PRIVATE_DEPENDS})
  endif()
  # The platform library alone is compiled with Qt: it precompiles the Qt headers too, for itself.
  if(CURVELLA_LIBRARY_PCH AND folder STREQUAL "platform")
    target_precompile_headers(curvella_platform PRIVATE ${CURVELLA_STD_HEADERS} ${CURVELLA_QT_HEADERS})
  elseif(CURVELLA_LIBRARY_PCH)
    target_precompile_headers(curvella_${folder} REUSE_FROM curvella_pch_library)
  endif()
endfunction()

# curvella_test_program_flags(<target>)
# The flags of every test program: -fPIC whatever it links (Qt asks for it; so that all share one
# precompiled header), and in optimised builds -O1 for their own sources, which compile about twice
# as fast as at the libraries' level; the libraries they test keep theirs.
function(curvella_test_program_flags target)
  # The assertion macros expand to if/else; a bare "if (c) EXPECT_...;" is fine in tests.
  target_compile_options(${target} PRIVATE -fPIC -Wno-dangling-else $<$<CONFIG:Release,RelWithDebInfo>:-O1>)
endfunction()

# curvella_test_suite(<folder> [DEPENDS <targets>...] [GUI])
# Builds every test source of tests/<folder> into curvella_<folder>_tests and registers its tests
# with CTest. Each test runs in its own process, or with CURVELLA_WHOLE_TEST_PROGRAMS each program is
# one CTest test that runs all of its tests (starting a process per test costs more than most tests
# take); every test, also when a program runs whole, gets a fresh configuration folder.
function(curvella_test_suite folder)
  cmake_parse_arguments(ARG "GUI" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(target curvella_${folder}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} curvella_test_main GTest::gtest GTest::gmock)
  curvella_test_program_flags(${target})
  curvella_use_precompiled_header(${target} curvella_pch_tests)
  # Every folder but the formula engine is built on the platform: its tests reset the platform's
  # process state (the settings store) before each test.
  if(NOT folder STREQUAL "formula" AND TARGET curvella_test_platform)
    target_link_libraries(${target} PRIVATE curvella_test_platform)
  endif()
  if(CURVELLA_WHOLE_TEST_PROGRAMS)
    add_test(NAME ${folder}.tests COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${folder}.tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${folder}")
  else()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${folder}")
  endif()
endfunction()
