# The unit tests compiled with em++ and run under node: the same game and
# engine code as the page, so differences of the wasm toolchain (coroutines,
# exceptions, libc++) show up as failing tests rather than in the browser.
# GoogleTest is built from the Debian source package; /usr/include stays out.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(MB_WASM_TEST_GLOBS ${MB_UNIT_TEST_FOLDERS})
list(TRANSFORM MB_WASM_TEST_GLOBS PREPEND ${CMAKE_SOURCE_DIR}/tests/)
list(TRANSFORM MB_WASM_TEST_GLOBS APPEND /*.cpp)
file(GLOB_RECURSE MB_WASM_TEST_SOURCES CONFIGURE_DEPENDS ${MB_WASM_TEST_GLOBS})
add_executable(marbleth_unit_tests_wasm ${MB_WASM_TEST_SOURCES})
mb_target_defaults(marbleth_unit_tests_wasm)
target_link_libraries(marbleth_unit_tests_wasm PRIVATE marbleth_game marbleth_headless gtest gtest_main)
target_link_options(marbleth_unit_tests_wasm PRIVATE
  -fexceptions
  -sWASM_ASYNC_COMPILATION=0
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=node
  -sEXIT_RUNTIME=1)
add_test(NAME unit_tests_wasm COMMAND marbleth_unit_tests_wasm)
set_tests_properties(unit_tests_wasm PROPERTIES LABELS wasm)
