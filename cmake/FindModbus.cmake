# Finds libmodbus as scripts/setup builds it for the current architecture: a static library in the toolchain's
# third-party prefix. Defines:
#   Modbus::modbus             the imported library; it brings Winsock (ws2_32), which the static library needs,
#                              loaded at the first socket call (DelayLoad.cmake), so a program that links libmodbus
#                              for one command starts without it
#   Modbus_VERSION             e.g. 3.1.6
#   Modbus_LICENSE_FILE        the library's licence (LGPL 2.1), which every program linking it must ship with
#   Modbus_TEST_PROGRAMS_DIR   libmodbus' own test servers and clients (win64 only; empty where not built)
# Only the prefix is searched (see mingw-cross.cmake), so a library of the build machine is never taken.

find_path(Modbus_INCLUDE_DIR NAMES modbus.h PATH_SUFFIXES modbus)
find_library(Modbus_LIBRARY NAMES libmodbus.a)

if(Modbus_INCLUDE_DIR)
    file(STRINGS ${Modbus_INCLUDE_DIR}/modbus-version.h version_line
         REGEX "^#define LIBMODBUS_VERSION_STRING \"[0-9.]+\"")
    string(REGEX REPLACE ".*\"([0-9.]+)\".*" "\\1" Modbus_VERSION "${version_line}")

    cmake_path(GET Modbus_INCLUDE_DIR PARENT_PATH include_dir)
    cmake_path(GET include_dir PARENT_PATH modbus_prefix)
    if(EXISTS ${modbus_prefix}/share/doc/libmodbus/COPYING.LESSER)
        set(Modbus_LICENSE_FILE ${modbus_prefix}/share/doc/libmodbus/COPYING.LESSER)
    endif()
    if(EXISTS ${modbus_prefix}/modbus-tests/unit-test-server.exe)
        set(Modbus_TEST_PROGRAMS_DIR ${modbus_prefix}/modbus-tests)
    else()
        set(Modbus_TEST_PROGRAMS_DIR "")
    endif()
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(
    Modbus
    REQUIRED_VARS Modbus_LIBRARY Modbus_INCLUDE_DIR Modbus_LICENSE_FILE
    VERSION_VAR Modbus_VERSION
    REASON_FAILURE_MESSAGE "libmodbus for ${KORVEL_ARCH} is not in ${KORVEL_THIRD_PARTY_PREFIX}: run scripts/setup")

if(Modbus_FOUND AND NOT TARGET Modbus::modbus)
    include(DelayLoad)
    delay_loaded_system_library(ws2_32)
    add_library(Modbus::modbus STATIC IMPORTED)
    set_target_properties(Modbus::modbus PROPERTIES IMPORTED_LOCATION ${Modbus_LIBRARY}
                                                    INTERFACE_INCLUDE_DIRECTORIES ${Modbus_INCLUDE_DIR}
                                                    INTERFACE_LINK_LIBRARIES DelayLoaded::ws2_32)
endif()
mark_as_advanced(Modbus_INCLUDE_DIR Modbus_LIBRARY)
