# Third-party libraries, all from Debian packages (see scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# The asset generator draws the pack's vector art (assets/art/*.svg) with librsvg.
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
# The server's metrics in the Prometheus text format (Debian: prometheus-cpp-dev).
find_package(prometheus-cpp CONFIG REQUIRED)
find_package(RapidJSON CONFIG QUIET)

# RapidJSON is header-only; its headers are treated as system headers so their warnings stay out of ours.
if(NOT TARGET pellamor_rapidjson)
  add_library(pellamor_rapidjson INTERFACE)
  find_path(PELLAMOR_RAPIDJSON_INCLUDE rapidjson/document.h REQUIRED)
  target_include_directories(pellamor_rapidjson SYSTEM INTERFACE ${PELLAMOR_RAPIDJSON_INCLUDE})
endif()

# cpp-httplib (built with OpenSSL for HTTPS) for the reference server and the tests. Debian ships it
# split: the header only declares, the definitions live in libcpp-httplib.so, which must be linked.
if(NOT TARGET pellamor_httplib)
  add_library(pellamor_httplib INTERFACE)
  find_path(PELLAMOR_HTTPLIB_INCLUDE httplib.h REQUIRED)
  find_library(PELLAMOR_HTTPLIB_LIBRARY NAMES cpp-httplib)
  target_include_directories(pellamor_httplib SYSTEM INTERFACE ${PELLAMOR_HTTPLIB_INCLUDE})
  target_compile_definitions(pellamor_httplib INTERFACE CPPHTTPLIB_OPENSSL_SUPPORT)
  if(PELLAMOR_HTTPLIB_LIBRARY)
    target_link_libraries(pellamor_httplib INTERFACE ${PELLAMOR_HTTPLIB_LIBRARY})
  endif()
  target_link_libraries(pellamor_httplib INTERFACE OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
endif()
