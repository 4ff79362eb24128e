# pawlor_module(NAME [DEPS targets...] [DESKTOP_ONLY files...] [WEB_ONLY files...])
#   Builds every .cpp below the calling folder into the static library pawlor_NAME.
#   Headers are included from src/ ("numbers/BigDecimal.h"). A backend of one build names
#   its files (relative to the folder) in DESKTOP_ONLY or WEB_ONLY (the PAWLOR_WEB build).
function(pawlor_module name)
  cmake_parse_arguments(PM "" "" "DEPS;DESKTOP_ONLY;WEB_ONLY" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(PAWLOR_WEB)
    set(excluded ${PM_DESKTOP_ONLY})
  else()
    set(excluded ${PM_WEB_ONLY})
  endif()
  foreach(file IN LISTS excluded)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endforeach()
  add_library(pawlor_${name} STATIC ${sources} "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  target_include_directories(pawlor_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(pawlor_${name} PUBLIC ${PM_DEPS})
  set_property(GLOBAL APPEND PROPERTY PAWLOR_MODULES pawlor_${name})
endfunction()

# pawlor_embed(TARGET DIR)
#   Compiles every file below DIR into TARGET as bytes. The generated function
#   `const EmbeddedFiles::Entry* TARGET_embedded_files()` lists them by their path relative
#   to DIR; EmbeddedFiles::Find looks one up (engine/core/EmbeddedFiles.h). Nothing is read
#   from disk at run time.
function(pawlor_embed target dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DDIR=${dir} -DPREFIX=${target}
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake"
    DEPENDS ${files} "${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake"
    COMMENT "Embedding data files of ${target}")
  target_sources(${target} PRIVATE "${out}")
endfunction()

# pawlor_tests(NAME LIBS...)
#   Builds every .cpp of the calling tests/ folder into tests/test_NAME and registers
#   each GoogleTest case with CTest.
function(pawlor_tests name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_compile_definitions(test_${name} PRIVATE
    PAWLOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}" PAWLOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()

# Adds every child folder of the calling folder that has a CMakeLists.txt, in name order.
function(pawlor_add_child_dirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()
