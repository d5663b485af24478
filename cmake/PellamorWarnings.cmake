# Compiler flags shared by every Pellamor target. Applied per target (pellamor_target_defaults)
# rather than globally, so a parent project that pulls us in keeps its own flags.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_library(pellamor_flags INTERFACE)
target_compile_options(pellamor_flags INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
if(PELLAMOR_WERROR)
  target_compile_options(pellamor_flags INTERFACE -Werror)
  # GCC 12 at -O3 reports overlapping copies inside libstdc++'s own string concatenation
  # ("+" + std::to_string(n)) that cannot happen (GCC bug 105329): shown, but not fatal there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(pellamor_flags INTERFACE -Wno-error=restrict)
  endif()
endif()
if(PELLAMOR_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(pellamor_flags INTERFACE ${_san})
  target_link_options(pellamor_flags INTERFACE ${_san})
endif()

# Fuzz builds instrument our own code for coverage and check it with the sanitizers.
if(PELLAMOR_BUILD_FUZZ)
  set(_fz -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(pellamor_flags INTERFACE ${_fz})
  target_link_options(pellamor_flags INTERFACE -fsanitize=address,undefined)
endif()

# Gives a target our language level and warnings without exporting them to users of the target.
function(pellamor_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:pellamor_flags>)
endfunction()
