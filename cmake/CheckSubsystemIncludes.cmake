cmake_minimum_required(VERSION 3.25)
# Fails when a subsystem includes another subsystem's headers. Each of board/, flow/, runner/ and
# feedback/ reaches the others only through its own gates header, which content/ connects; feedback
# may be used by all, and so may the shared game/ headers; the block kinds are the one board header
# the others may read.
#   cmake -DSOURCE_DIR=<root> [-DSUBSYSTEMS="board;flow"] -P CheckSubsystemIncludes.cmake
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT SUBSYSTEMS)
  set(SUBSYSTEMS board flow runner feedback)
endif()
set(allowed_board engine game board feedback)
set(allowed_flow engine game flow feedback)
set(allowed_runner engine game runner feedback)
set(allowed_feedback engine game feedback)
set(shared_headers "board/BlockKind.hpp")

set(violations "")
foreach(subsystem ${SUBSYSTEMS})
  file(GLOB files "${SOURCE_DIR}/${subsystem}/*.hpp" "${SOURCE_DIR}/${subsystem}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^#include \"[a-z]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      string(REGEX REPLACE "/.*" "" folder "${header}")
      if(NOT folder IN_LIST allowed_${subsystem} AND NOT header IN_LIST shared_headers)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
        string(APPEND violations "  ${name} includes ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "a subsystem includes another's headers outside its gates:\n${violations}")
endif()
