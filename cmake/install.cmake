# Installs what a consumer needs: the shared object; the public headers and
# the library headers that they reach (cmake/install_headers.cmake); a CMake
# package whose target vesk::vesk_std carries the flags of the library's
# target; a toolchain file for consumers that build everything for that
# target; and a pkg-config file.
include(CMakePackageConfigHelpers)

# Code that includes the headers and links the shared object is built as the
# library is: for 32-bit x86 with SSE2 arithmetic, as C++20, with 64-bit file
# offsets and time. A consumer's targets that link vesk::vesk_std get all of
# it, so a project configured for x86-64 builds them for 32-bit x86. In this
# tree the toolchain file and the top-level definitions already give every
# target these flags; repeating them after a target's own options would
# override its choices.
set(VESK_CONSUMER_OPTIONS -m32 -march=i686 -msse2 -mfpmath=sse)
set(VESK_CONSUMER_DEFINITIONS _FILE_OFFSET_BITS=64 _TIME_BITS=64)
target_compile_features(vesk_std INTERFACE cxx_std_20)
target_compile_options(vesk_std INTERFACE "$<INSTALL_INTERFACE:${VESK_CONSUMER_OPTIONS}>")
target_compile_definitions(vesk_std INTERFACE "$<INSTALL_INTERFACE:${VESK_CONSUMER_DEFINITIONS}>")
target_link_options(vesk_std INTERFACE $<INSTALL_INTERFACE:-m32>)

set(VESK_CMAKE_DEST ${CMAKE_INSTALL_LIBDIR}/cmake/vesk)
set(VESK_PKGCONFIG_DEST ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS vesk_std EXPORT veskTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(CODE "set(VESK_PUBLIC_DIR \"${PROJECT_SOURCE_DIR}/include\")
set(VESK_LIBRARY_DIR \"${PROJECT_SOURCE_DIR}/library\")
set(VESK_INCLUDE_DEST \"${CMAKE_INSTALL_INCLUDEDIR}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/install_headers.cmake\")")
install(EXPORT veskTargets NAMESPACE vesk:: DESTINATION ${VESK_CMAKE_DEST})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/veskConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/veskConfig.cmake
                              INSTALL_DESTINATION ${VESK_CMAKE_DEST}
                              PATH_VARS VESK_CMAKE_DEST)
# Any pointer size: the target's flags, not the consumer's project, choose
# the architecture.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/veskConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)

# The toolchain file finds the prefix from where it is installed.
file(RELATIVE_PATH VESK_PREFIX_FROM_CMAKE_DEST /p/${VESK_CMAKE_DEST} /p)
string(REGEX REPLACE "/$" "" VESK_PREFIX_FROM_CMAKE_DEST ${VESK_PREFIX_FROM_CMAKE_DEST})
configure_file(${PROJECT_SOURCE_DIR}/cmake/vesk-toolchain.cmake.in ${PROJECT_BINARY_DIR}/vesk-toolchain.cmake
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/veskConfig.cmake ${PROJECT_BINARY_DIR}/veskConfigVersion.cmake
              ${PROJECT_BINARY_DIR}/vesk-toolchain.cmake ${PROJECT_SOURCE_DIR}/cmake/i686-linux-gnu.cmake
        DESTINATION ${VESK_CMAKE_DEST})

file(RELATIVE_PATH VESK_PREFIX_FROM_PKGCONFIG_DEST /p/${VESK_PKGCONFIG_DEST} /p)
string(REGEX REPLACE "/$" "" VESK_PREFIX_FROM_PKGCONFIG_DEST ${VESK_PREFIX_FROM_PKGCONFIG_DEST})
list(JOIN VESK_CONSUMER_OPTIONS " " VESK_PC_OPTIONS)
list(TRANSFORM VESK_CONSUMER_DEFINITIONS PREPEND -D OUTPUT_VARIABLE VESK_PC_DEFINITIONS)
list(JOIN VESK_PC_DEFINITIONS " " VESK_PC_DEFINITIONS)
configure_file(${PROJECT_SOURCE_DIR}/cmake/vesk.pc.in ${PROJECT_BINARY_DIR}/vesk.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vesk.pc DESTINATION ${VESK_PKGCONFIG_DEST})
