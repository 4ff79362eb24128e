# The web edition's test program: the cases both builds must agree on (tests/node), run
# under node by ctest in build-web. tests/node has no CMakeLists.txt of its own, so the
# desktop's tests leave it alone.
add_executable(node_selftest "${PROJECT_SOURCE_DIR}/tests/node/node_selftest.cpp")
target_include_directories(node_selftest PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/src")
target_link_libraries(node_selftest PRIVATE pawlor_engine_core pawlor_engine_crypto pawlor_numbers pawlor_player)
set_target_properties(node_selftest PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
                                               LINK_FLAGS "-sENVIRONMENT=node -sEXIT_RUNTIME=1")
find_program(NODE_PROGRAM node REQUIRED)
# emscripten 3.1.6 predates node's own fetch.
add_test(NAME node_selftest COMMAND "${NODE_PROGRAM}" --no-experimental-fetch "${CMAKE_BINARY_DIR}/tests/node_selftest.js")
