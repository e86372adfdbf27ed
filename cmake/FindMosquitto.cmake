# Finds libmosquitto and the OpenSSL it uses as scripts/setup builds them for the current architecture: static
# libraries in the toolchain's third-party prefix. Defines:
#   korvel::mosquitto          the imported client library (LIBMOSQUITTO_STATIC defined for its users), with TLS
#                              through korvel::openssl_ssl and korvel::openssl_crypto; the system libraries they
#                              need come with them, loaded at the first call (DelayLoad.cmake), so a program that
#                              needs MQTT for one command starts without them
#   Mosquitto_VERSION          e.g. 2.0.11
#   Mosquitto_LICENSE_FILES    mosquitto's licence notice and texts (EPL 2.0, EDL 1.0), shipped with a program that
#                              links it
#   OpenSSL_LICENSE_FILE       OpenSSL's licence (Apache 2.0), likewise
# Only the prefix is searched (see mingw-cross.cmake), so neither library of the build machine is ever taken.

find_path(Mosquitto_INCLUDE_DIR NAMES mosquitto.h)
find_library(Mosquitto_LIBRARY NAMES libmosquitto_static.a)
find_path(OpenSSL_INCLUDE_DIR NAMES openssl/ssl.h)
find_library(OpenSSL_SSL_LIBRARY NAMES libssl.a)
find_library(OpenSSL_CRYPTO_LIBRARY NAMES libcrypto.a)

if(Mosquitto_INCLUDE_DIR)
    file(STRINGS ${Mosquitto_INCLUDE_DIR}/mosquitto.h version_lines REGEX "^#define LIBMOSQUITTO_(MAJOR|MINOR|REVISION) ")
    foreach(part MAJOR MINOR REVISION)
        string(REGEX REPLACE ".*#define LIBMOSQUITTO_${part} ([0-9]+).*" "\\1" Mosquitto_VERSION_${part}
                             "${version_lines}")
    endforeach()
    set(Mosquitto_VERSION "${Mosquitto_VERSION_MAJOR}.${Mosquitto_VERSION_MINOR}.${Mosquitto_VERSION_REVISION}")

    cmake_path(GET Mosquitto_INCLUDE_DIR PARENT_PATH mosquitto_prefix)
    set(Mosquitto_LICENSE_FILES "")
    foreach(licence LICENSE.txt epl-v20 edl-v10)
        if(EXISTS ${mosquitto_prefix}/share/doc/mosquitto/${licence})
            list(APPEND Mosquitto_LICENSE_FILES ${mosquitto_prefix}/share/doc/mosquitto/${licence})
        endif()
    endforeach()
    if(EXISTS ${mosquitto_prefix}/share/doc/openssl/LICENSE.txt)
        set(OpenSSL_LICENSE_FILE ${mosquitto_prefix}/share/doc/openssl/LICENSE.txt)
    endif()
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(
    Mosquitto
    REQUIRED_VARS Mosquitto_LIBRARY Mosquitto_INCLUDE_DIR OpenSSL_SSL_LIBRARY OpenSSL_CRYPTO_LIBRARY
                  OpenSSL_INCLUDE_DIR Mosquitto_LICENSE_FILES OpenSSL_LICENSE_FILE
    VERSION_VAR Mosquitto_VERSION
    REASON_FAILURE_MESSAGE
        "libmosquitto or OpenSSL for ${KORVEL_ARCH} is not in ${KORVEL_THIRD_PARTY_PREFIX}: run scripts/setup")

if(Mosquitto_FOUND AND NOT TARGET korvel::mosquitto)
    include(DelayLoad)
    # OpenSSL's own list of system libraries for mingw is ws2_32 gdi32 crypt32; it also calls advapi32 (the random
    # generator's seed, the event log) and user32 (a fatal error's message box). All but gdi32, of which it uses
    # nothing here, are loaded at the first call, so that kio's imports at start stay kernel32 and the C runtime.
    foreach(system_library ws2_32 crypt32 advapi32 user32)
        delay_loaded_system_library(${system_library})
    endforeach()
    add_library(korvel::openssl_crypto STATIC IMPORTED)
    set_target_properties(korvel::openssl_crypto PROPERTIES
        IMPORTED_LOCATION ${OpenSSL_CRYPTO_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${OpenSSL_INCLUDE_DIR}
        INTERFACE_LINK_LIBRARIES
            "DelayLoaded::ws2_32;DelayLoaded::crypt32;DelayLoaded::advapi32;DelayLoaded::user32;gdi32")
    add_library(korvel::openssl_ssl STATIC IMPORTED)
    set_target_properties(korvel::openssl_ssl PROPERTIES
        IMPORTED_LOCATION ${OpenSSL_SSL_LIBRARY}
        INTERFACE_LINK_LIBRARIES korvel::openssl_crypto)
    add_library(korvel::mosquitto STATIC IMPORTED)
    set_target_properties(korvel::mosquitto PROPERTIES
        IMPORTED_LOCATION ${Mosquitto_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${Mosquitto_INCLUDE_DIR}
        INTERFACE_COMPILE_DEFINITIONS LIBMOSQUITTO_STATIC
        INTERFACE_LINK_LIBRARIES "korvel::openssl_ssl;DelayLoaded::ws2_32")
endif()
mark_as_advanced(Mosquitto_INCLUDE_DIR Mosquitto_LIBRARY OpenSSL_INCLUDE_DIR OpenSSL_SSL_LIBRARY
                 OpenSSL_CRYPTO_LIBRARY)
