# Finds libwebsockets as scripts/setup builds it for the current architecture: a static library in the toolchain's
# third-party prefix, with TLS and HTTP/2 through the OpenSSL that libmosquitto's finder defines (find Mosquitto
# first). Defines:
#   korvel::websockets          the imported library, with korvel::openssl_ssl; its system libraries (ws2_32,
#                               crypt32, gdi32) come with it, Winsock and crypt32 loaded at the first call
#                               (DelayLoad.cmake)
#   Websockets_VERSION          e.g. 4.1.6
#   Websockets_LICENSE_FILE     its licence (MIT), shipped with a program that links it
# Only the prefix is searched (see mingw-cross.cmake), so the build machine's library is never taken.

find_path(Websockets_INCLUDE_DIR NAMES libwebsockets.h lws_config.h)
find_library(Websockets_LIBRARY NAMES libwebsockets_static.a)

if(Websockets_INCLUDE_DIR)
    file(STRINGS ${Websockets_INCLUDE_DIR}/lws_config.h version_line REGEX "^#define LWS_LIBRARY_VERSION ")
    string(REGEX REPLACE ".*\"([0-9]+\\.[0-9]+\\.[0-9]+).*" "\\1" Websockets_VERSION "${version_line}")
    cmake_path(GET Websockets_INCLUDE_DIR PARENT_PATH websockets_prefix)
    if(EXISTS ${websockets_prefix}/share/doc/libwebsockets/LICENSE)
        set(Websockets_LICENSE_FILE ${websockets_prefix}/share/doc/libwebsockets/LICENSE)
    endif()
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(
    Websockets
    REQUIRED_VARS Websockets_LIBRARY Websockets_INCLUDE_DIR Websockets_LICENSE_FILE
    VERSION_VAR Websockets_VERSION
    REASON_FAILURE_MESSAGE "libwebsockets for ${KORVEL_ARCH} is not in ${KORVEL_THIRD_PARTY_PREFIX}: run scripts/setup")

if(Websockets_FOUND AND NOT TARGET korvel::websockets)
    if(NOT TARGET korvel::openssl_ssl)
        message(FATAL_ERROR "find_package(Mosquitto) must come before find_package(Websockets): it defines OpenSSL")
    endif()
    include(DelayLoad)
    delay_loaded_system_library(ws2_32)
    delay_loaded_system_library(crypt32)
    add_library(korvel::websockets STATIC IMPORTED)
    set_target_properties(korvel::websockets PROPERTIES
        IMPORTED_LOCATION ${Websockets_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${Websockets_INCLUDE_DIR}
        INTERFACE_LINK_LIBRARIES "korvel::openssl_ssl;DelayLoaded::ws2_32;DelayLoaded::crypt32;gdi32")
endif()
mark_as_advanced(Websockets_INCLUDE_DIR Websockets_LIBRARY)
