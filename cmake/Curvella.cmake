# Helpers shared by the folder build files.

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
endfunction()

# curvella_test_suite(<folder> [DEPENDS <targets>...] [GUI])
# Builds every test source of tests/<folder> into curvella_<folder>_tests and registers its tests
# with CTest. Each test runs in its own process; every test, also when a program runs whole, gets a
# fresh configuration folder.
function(curvella_test_suite folder)
  cmake_parse_arguments(ARG "GUI" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(target curvella_${folder}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} curvella_test_main GTest::gtest GTest::gmock)
  # Every folder but the formula engine is built on the platform: its tests reset the platform's
  # process state (the settings store) before each test.
  if(NOT folder STREQUAL "formula" AND TARGET curvella_test_platform)
    target_link_libraries(${target} PRIVATE curvella_test_platform)
  endif()
  # The assertion macros expand to if/else; a bare "if (c) EXPECT_...;" is fine in tests.
  target_compile_options(${target} PRIVATE -Wno-dangling-else)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${folder}")
endfunction()
