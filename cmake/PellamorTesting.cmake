# pellamor_add_test_suite(NAME LABEL label LIBS lib... [ENVIRONMENT VAR=value...] [POSTGRES])
# Builds every *.cpp of the calling folder (not its subfolders, which are programs of their own) into one
# GoogleTest program and registers its tests
# with CTest under LABEL ("unit" runs in every build, including the sanitizer build; "e2e" only in
# the normal build). POSTGRES registers every test a second time, named "<test>.postgres" and
# labelled postgres (postgres-unit for unit tests), run against a throw-away PostgreSQL cluster (scripts/pg-test-cluster.sh)
# that one CTest fixture starts before the first of them and stops after the last.
find_package(GTest REQUIRED)
include(GoogleTest)

function(pellamor_add_test_suite name)
  cmake_parse_arguments(ARG "POSTGRES" "LABEL" "LIBS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR} holds no test source for ${name}")
  endif()
  add_executable(${name} ${sources})
  pellamor_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} pellamor_engine_testing GTest::gtest GTest::gmock GTest::gtest_main)
  set(properties LABELS ${ARG_LABEL})
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties}
                       WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  if(ARG_POSTGRES)
    pellamor_postgres_fixture()
    get_property(cluster GLOBAL PROPERTY PELLAMOR_PG_TEST_CLUSTER)
    # One label, no list (property values here are split at ';'): "postgres-unit" keeps unit tests
    # in -L unit runs (the sanitizer build), "postgres" the others.
    set(pg_label postgres)
    if(ARG_LABEL STREQUAL "unit")
      set(pg_label postgres-unit)
    endif()
    set(pg_environment "PELLAMOR_TEST_POSTGRES=host=${cluster}&port=5432&user=postgres")
    if(ARG_ENVIRONMENT)
      message(FATAL_ERROR "pellamor_add_test_suite: POSTGRES with ENVIRONMENT is not supported")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_SUFFIX ".postgres"
                         PROPERTIES LABELS ${pg_label} FIXTURES_REQUIRED pellamor_postgres
                                    ENVIRONMENT "${pg_environment}"
                         WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
endfunction()

# The cluster the PostgreSQL run shares, in a folder of its own per build tree (a Unix socket path
# must stay short, so under /tmp).
function(pellamor_postgres_fixture)
  get_property(done GLOBAL PROPERTY PELLAMOR_PG_TEST_CLUSTER SET)
  if(done)
    return()
  endif()
  string(MD5 tree "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${tree}" 0 10 tree)
  set(cluster "/tmp/pellamor-pg-${tree}")
  set_property(GLOBAL PROPERTY PELLAMOR_PG_TEST_CLUSTER "${cluster}")
  add_test(NAME postgres_cluster_start COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/pg-test-cluster.sh" start "${cluster}")
  add_test(NAME postgres_cluster_stop COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/pg-test-cluster.sh" stop "${cluster}")
  set_tests_properties(postgres_cluster_start PROPERTIES FIXTURES_SETUP pellamor_postgres LABELS postgres)
  set_tests_properties(postgres_cluster_stop PROPERTIES FIXTURES_CLEANUP pellamor_postgres LABELS postgres)
endfunction()
