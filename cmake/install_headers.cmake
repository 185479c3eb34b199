# Installs the headers a consumer needs: every public header under
# include/vesk, and every library header that they reach through
# #include "..." (their inline code and templates need them); internals that
# nothing public reaches stay out. Runs at install time, so that the set
# follows the headers as they change.
#
# Set by install(CODE) before this script: VESK_PUBLIC_DIR (the include/
# directory of the tree), VESK_LIBRARY_DIR (library/), VESK_INCLUDE_DEST
# (the installed include directory, absolute or relative to the prefix).
#
# A quoted include is looked up the way the compiler does with the build's
# include path: beside the including header, then under include/, then under
# library/. Installed, a public header keeps its path under include/ and a
# library header goes under include/vesk/library, the two directories on a
# consumer's include path, so every include resolves to the same file. The
# public headers' own directory is not on that path: a public vesk/time.h
# must not stand in for the C library's <time.h>.
cmake_policy(VERSION 3.25)
if(IS_ABSOLUTE "${VESK_INCLUDE_DEST}")
  set(destination "${VESK_INCLUDE_DEST}")
else()
  set(destination "${CMAKE_INSTALL_PREFIX}/${VESK_INCLUDE_DEST}")
endif()

set(pending)
file(GLOB_RECURSE roots ${VESK_PUBLIC_DIR}/vesk/*.h)
foreach(root ${roots})
  list(APPEND pending "${root}")
endforeach()
if(NOT pending)
  message(FATAL_ERROR "no public headers under ${VESK_PUBLIC_DIR}/vesk")
endif()

set(seen)
set(destinations)
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST seen)
    continue()
  endif()
  list(APPEND seen "${header}")

  cmake_path(IS_PREFIX VESK_PUBLIC_DIR "${header}" NORMALIZE public)
  if(public)
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${VESK_PUBLIC_DIR} OUTPUT_VARIABLE relative)
  else()
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${VESK_LIBRARY_DIR} OUTPUT_VARIABLE relative)
    set(relative "vesk/library/${relative}")
  endif()
  if(relative IN_LIST destinations)
    message(FATAL_ERROR "two headers would be installed as ${relative}, one of them ${header}")
  endif()
  list(APPEND destinations "${relative}")
  cmake_path(GET relative PARENT_PATH subdir)
  file(INSTALL ${header} DESTINATION "${destination}/${subdir}")

  file(STRINGS ${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  cmake_path(GET header PARENT_PATH here)
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${line}")
    set(found "")
    foreach(dir ${here} ${VESK_PUBLIC_DIR} ${VESK_LIBRARY_DIR})
      if(EXISTS "${dir}/${name}" AND NOT IS_DIRECTORY "${dir}/${name}")
        cmake_path(ABSOLUTE_PATH name BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE found)
        break()
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${header} includes \"${name}\", which is neither beside it nor under "
                          "${VESK_PUBLIC_DIR} or ${VESK_LIBRARY_DIR}")
    endif()
    cmake_path(IS_PREFIX VESK_PUBLIC_DIR "${found}" NORMALIZE in_public)
    cmake_path(IS_PREFIX VESK_LIBRARY_DIR "${found}" NORMALIZE in_library)
    if(NOT in_public AND NOT in_library)
      message(FATAL_ERROR "${header} includes \"${name}\" from outside the tree: ${found}")
    endif()
    list(APPEND pending "${found}")
  endforeach()
endwhile()
