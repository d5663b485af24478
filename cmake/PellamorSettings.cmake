# Build-time settings shared by the game and the reference server, compiled into one generated
# header (PellamorSettings.h, target pellamor_settings). Development defaults; override with -D.

set(PELLAMOR_SERVER_URL "https://127.0.0.1:8443/Pellamor" CACHE STRING
    "Game server base URL: scheme, host, port and the path segment /Pellamor")
set(PELLAMOR_CIPHER_KEY "PellamorDevKey16" CACHE STRING
    "Request cipher key: 16 printable ASCII characters, shared with the server")
set(PELLAMOR_CIPHER_IV "PellamorDevIV-16" CACHE STRING
    "Request cipher initial chain block: 16 printable ASCII characters, shared with the server")
set(PELLAMOR_SUPPORT_EMAIL "support@pellamor.example" CACHE STRING "Support e-mail address shown to players")
set(PELLAMOR_CA_FILE "" CACHE STRING
    "Certificate authority file the client trusts for HTTPS; empty means the system store")

# A cipher setting must be exactly 16 printable ASCII characters (0x20..0x7E) and must not hold
# characters that would break the generated C string.
function(pellamor_check_cipher_setting name)
  set(value "${${name}}")
  string(LENGTH "${value}" len)
  if(NOT len EQUAL 16 OR NOT value MATCHES "^[ -~]+$" OR value MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${name} must be exactly 16 printable ASCII characters (no quote or backslash); "
                        "got ${len} characters.")
  endif()
endfunction()
pellamor_check_cipher_setting(PELLAMOR_CIPHER_KEY)
pellamor_check_cipher_setting(PELLAMOR_CIPHER_IV)

foreach(name PELLAMOR_SERVER_URL PELLAMOR_SUPPORT_EMAIL PELLAMOR_CA_FILE)
  if("${${name}}" MATCHES "[\"\\\\\n]")
    message(FATAL_ERROR "${name} must not contain quotes, backslashes or line breaks.")
  endif()
endforeach()

configure_file("${CMAKE_CURRENT_LIST_DIR}/PellamorSettings.h.in"
               "${PROJECT_BINARY_DIR}/generated/PellamorSettings.h" @ONLY)
add_library(pellamor_settings INTERFACE)
target_include_directories(pellamor_settings INTERFACE "${PROJECT_BINARY_DIR}/generated")
