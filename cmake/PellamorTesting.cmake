# pellamor_add_test_suite(NAME LABEL label LIBS lib... [ENVIRONMENT VAR=value...])
# Builds every *.cpp of the calling folder (not its subfolders, which are programs of their own) into one
# GoogleTest program and registers its tests
# with CTest under LABEL ("unit" runs in every build, including the sanitizer build; "e2e" only in
# the normal build).
find_package(GTest REQUIRED)
include(GoogleTest)

function(pellamor_add_test_suite name)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR} holds no test source for ${name}")
  endif()
  add_executable(${name} ${sources})
  pellamor_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(properties LABELS ${ARG_LABEL})
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties}
                       WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()
