# Shared compile settings and the helper that turns one folder into one library target.

add_library(tc_warnings INTERFACE)
target_compile_options(tc_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wno-unused-parameter)
# The test builds turn every warning into an error, so a warning never lands unnoticed.
option(TC_WERROR "Treat compiler warnings as errors" OFF)
if(TC_WERROR)
  target_compile_options(tc_warnings INTERFACE -Werror)
endif()

if(TC_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TC_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TC_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Every library carries the fuzzer's coverage counters; only the fuzz programs link its main.
  # Undefined behaviour stops the run like any other finding, so it is saved, not just printed.
  # The standard library's functions carry no coverage (see the list).
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined
                      -fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/cmake/fuzz-coverage-ignore.txt)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TC_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# tc_folder_library(NAME DEPS dep...): every .cpp file of the calling folder (not of its
# subfolders) forms library NAME; the include root is the repository root, so headers are
# included as "platform/ini/IniFile.h".
function(tc_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE tc_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tc_test(NAME SOURCES... DEPS ... LABELS ...): one GoogleTest executable registered with CTest.
function(tc_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  # While several people add tests at once, a test whose sources are not all written yet is
  # left out with a warning instead of breaking everyone's configure step.
  if(TC_SKIP_INCOMPLETE_TESTS)
    foreach(source ${ARG_SOURCES})
      if(NOT IS_ABSOLUTE ${source})
        set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
      endif()
      if(NOT EXISTS ${source})
        message(WARNING "test ${name} left out: ${source} does not exist yet")
        return()
      endif()
    endforeach()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main tc_warnings)
  target_compile_definitions(${name} PRIVATE TC_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TC_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  # Tests on the real X server share one screen, one pointer and one keyboard: a grab, a
  # pointer move or a window of one would land in the middle of another. They run one at a time.
  if("x11" IN_LIST ARG_LABELS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK x_server)
  endif()
endfunction()

# tc_fuzz_target(NAME SOURCE file DEPS dep... [CORPUS folder] [MUTATIONS n]): a fuzz target for
# a reader of outside data. SOURCE defines `extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t)`.
# The seed corpus is CORPUS, by default tests/fuzz/corpus/<NAME without its "fuzz_" prefix>.
# - With TC_FUZZ (clang), NAME is a libFuzzer program; fuzz by hand with
#   `NAME -max_total_time=600 <scratch folder> <seed folder>`. Its CTest test runs a short,
#   seeded session and writes what it finds to <build folder>/<NAME>-found.
# - Otherwise NAME links tests/fuzz/FuzzDriver.cpp, which feeds the target every seed file and a
#   few hundred repeatable mutations of each (MUTATIONS, for a target whose inputs cost more);
#   with TC_SANITIZE this catches memory faults too.
# Either way NAME is a CTest test with the label `fuzz`.
function(tc_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS;MUTATIONS" "DEPS" ${ARGN})
  if(TC_SKIP_INCOMPLETE_TESTS AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SOURCE})
    message(WARNING "fuzz target ${name} left out: ${ARG_SOURCE} does not exist yet")
    return()
  endif()
  if(NOT ARG_CORPUS)
    string(REGEX REPLACE "^fuzz_" "" corpus_name ${name})
    set(ARG_CORPUS ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${corpus_name})
  endif()
  if(TC_FUZZ)
    add_executable(${name} ${ARG_SOURCE})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(found ${CMAKE_BINARY_DIR}/${name}-found)
    file(MAKE_DIRECTORY ${found})
    add_test(NAME ${name} COMMAND ${name} -seed=1 -runs=10000 -max_total_time=30 ${found} ${ARG_CORPUS})
  else()
    add_executable(${name} ${ARG_SOURCE} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzDriver.cpp)
    set(mutations)
    if(ARG_MUTATIONS)
      set(mutations --mutations ${ARG_MUTATIONS})
    endif()
    add_test(NAME ${name} COMMAND ${name} ${mutations} ${ARG_CORPUS})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tc_warnings)
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300)
  # Targets that read files write each input to a scratch folder and save it atomically: in
  # memory that costs a tenth of what the disk does.
  if(IS_DIRECTORY /dev/shm)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "TMPDIR=/dev/shm")
  endif()
endfunction()
