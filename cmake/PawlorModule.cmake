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

# Appends to OUT_VAR the game's modules (pawlor_*) that TARGET links, directly or not.
function(pawlor_linked_modules target out_var)
  set(seen ${${out_var}})
  get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
  foreach(dep IN LISTS deps)
    if(dep MATCHES "^pawlor_" AND TARGET ${dep} AND NOT dep IN_LIST seen)
      list(APPEND seen ${dep})
      pawlor_linked_modules(${dep} seen)
    endif()
  endforeach()
  set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

# pawlor_tests(NAME LIBS...)
#   Builds every .cpp of the calling tests/ folder into tests/test_NAME and registers
#   each GoogleTest case with CTest. The program's main (tests/support/TestMain.cpp) resets
#   the process-wide state before every test; PAWLOR_TEST_LINKS_<MODULE> tells the reset
#   which modules the program has.
function(pawlor_tests name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources}
    "${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp" "${PROJECT_SOURCE_DIR}/tests/support/ProcessReset.cpp")
  set(modules "")
  set(others "")
  foreach(lib IN LISTS ARGN)
    if(lib MATCHES "^pawlor_" AND TARGET ${lib})
      if(NOT lib IN_LIST modules)
        list(APPEND modules ${lib})
        pawlor_linked_modules(${lib} modules)
      endif()
    else()
      list(APPEND others ${lib})
    endif()
  endforeach()
  # The reset calls into every module the program has; the modules lean on each other in
  # both directions (see app/), so they are linked as one group.
  if(modules AND NOT PAWLOR_WEB)
    string(REPLACE ";" "," group "${modules}")
    target_link_libraries(test_${name} PRIVATE "$<LINK_GROUP:RESCAN,${group}>")
  else()
    target_link_libraries(test_${name} PRIVATE ${modules})
  endif()
  target_link_libraries(test_${name} PRIVATE ${others} GTest::gtest GTest::gmock)
  foreach(module IN LISTS modules)
    string(TOUPPER "${module}" flag)
    string(REGEX REPLACE "^PAWLOR_" "PAWLOR_TEST_LINKS_" flag "${flag}")
    target_compile_definitions(test_${name} PRIVATE ${flag}=1)
  endforeach()
  target_include_directories(test_${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  # The test code itself compiles at -O1 with line tables (after the -O3 -g of the game's
  # libraries, so they win): the libraries under test keep their optimisation, the failure
  # messages and stacks keep their file:line, and a test file compiles in under 60 % of the time.
  target_compile_options(test_${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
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
