# Runs the built pellamor-tool: an encode/decode round trip (spaces removed on the way), a reply
# document printed from standard input and from a file, and a body that is not JSON.
# Called as: cmake -DTOOL=<pellamor-tool> -DWORK=<scratch folder> -P PellamorToolTest.cmake

function(run expected_rc out_var)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "${ARGN}: exit ${rc}, expected ${expected_rc}\n${out}\n${err}")
  endif()
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_contains text part)
  string(FIND "${text}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${part}\" in:\n${text}")
  endif()
endfunction()

run(0 payload "${TOOL}" encode "12 :: 0 ::Galaxy S9")
string(STRIP "${payload}" payload)
if(NOT payload MATCHES "^([0-9A-F][0-9A-F])+$")
  message(FATAL_ERROR "payload is not upper-case hexadecimal: ${payload}")
endif()
run(0 fields "${TOOL}" decode "${payload}")
if(NOT fields STREQUAL "12::0::GalaxyS9\n")
  message(FATAL_ERROR "round trip gave: ${fields}")
endif()

run(0 keyed "${TOOL}" --key "0123456789abcdef" --iv "fedcba9876543210" encode "12::0")
string(STRIP "${keyed}" keyed)
if(keyed STREQUAL payload)
  message(FATAL_ERROR "--key and --iv were ignored")
endif()
run(0 fields "${TOOL}" decode --key "0123456789abcdef" --iv "fedcba9876543210" "${keyed}")
expect_contains("${fields}" "12::0")
run(2 ignored "${TOOL}" --key "short" --iv "fedcba9876543210" encode x)

file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/login.json"
  [=[{"result_packet":{"status":0},"user_packet":{"user_id":"42","coins":"1500"},"collection_packet":[[1,0,1]]}]=])
run(0 printed "${TOOL}" reply "${WORK}/login.json")
expect_contains("${printed}" "status: 0\n")
expect_contains("${printed}" "  userId: 42\n")
expect_contains("${printed}" "  coins: 1500\n")
expect_contains("${printed}" "  [0]: 101\n")

execute_process(COMMAND "${TOOL}" reply - INPUT_FILE "${WORK}/login.json" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL printed)
  message(FATAL_ERROR "reply - read from standard input gave exit ${rc}:\n${out}")
endif()

file(WRITE "${WORK}/error.html" "<html>502 Bad Gateway</html>")
run(1 refused "${TOOL}" reply "${WORK}/error.html")
expect_contains("${refused}" "Invalid data")
run(0 help "${TOOL}" --help)
expect_contains("${help}" "encode TEXT")
