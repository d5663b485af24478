# pellamor_add_subfolders([EXCEPT name...])
# Adds every subfolder of the calling folder as a module, in name order. Each must have its
# CMakeLists.txt: a folder without one is an error, not a silent skip. EXCEPT names folders that hold
# data rather than a module (fuzz/corpus).
function(pellamor_add_subfolders)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child ${children})
    if(NOT IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" OR child IN_LIST ARG_EXCEPT)
      continue()
    endif()
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${child} has no CMakeLists.txt")
    endif()
    add_subdirectory(${child})
  endforeach()
endfunction()

# pellamor_module_sources(OUT folder...)
# Every source (*.cpp, recursively) of each folder below the calling folder; a folder without one is
# an error.
function(pellamor_module_sources out)
  set(sources)
  foreach(folder ${ARGN})
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
    if(NOT folder_sources)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${folder} holds no source")
    endif()
    list(APPEND sources ${folder_sources})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
