cmake_minimum_required(VERSION 3.25)
# Makes the release from the Windows build: a ZIP of the screensaver, its data package and the
# read-me, and the installer.
#   cmake -DSOURCE=<project folder> -DDIST=<windows dist folder> -DOUT=<release folder>
#         -DVERSION=<x.y.z> -P Release.cmake
foreach(variable SOURCE DIST OUT VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "Release.cmake needs -D${variable}=...")
  endif()
endforeach()

find_program(MAKENSIS makensis REQUIRED)

set(stage "${OUT}/stage")
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${stage}")

# The read-me as Windows' Notepad reads it best: UTF-8 with a byte order mark, CRLF lines.
file(READ "${SOURCE}/release/ReadMe.txt" readme)
string(CONFIGURE "${readme}" readme @ONLY)
string(REPLACE "\n" "\r\n" readme "${readme}")
execute_process(COMMAND printf "\\357\\273\\277" OUTPUT_FILE "${stage}/ReadMe.txt"
                COMMAND_ERROR_IS_FATAL ANY)
file(APPEND "${stage}/ReadMe.txt" "${readme}")

foreach(file "タヴレン.scr" "タヴレン.data")
  file(COPY_FILE "${DIST}/${file}" "${stage}/${file}")
endforeach()

# File names in UTF-8 and marked as such (general purpose flag bit 11), so that Windows' own
# ZIP folders show them right.
set(zip_file "${OUT}/Tavren-${VERSION}-windows.zip")
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${CMAKE_COMMAND} -E tar cf
                        "${zip_file}" --format=zip "タヴレン.scr" "タヴレン.data" ReadMe.txt
                WORKING_DIRECTORY "${stage}" COMMAND_ERROR_IS_FATAL ANY)

set(installer "${OUT}/Tavren-${VERSION}-setup.exe")
execute_process(COMMAND ${MAKENSIS} -V2 -DVERSION=${VERSION} "-DDIST=${stage}"
                        "-DICON=${SOURCE}/assets/frontend/Tavren.ico"
                        "-DREADME=${stage}/ReadMe.txt" "-DOUTFILE=${installer}"
                        "${SOURCE}/release/Tavren.nsi"
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${stage}")
message(STATUS "Release: ${zip_file}")
message(STATUS "Release: ${installer}")
