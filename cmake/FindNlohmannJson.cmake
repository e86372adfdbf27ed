# Finds nlohmann's JSON library (header only) as Debian's nlohmann-json3-dev installs it for the build machine, for
# the cross builds too. Defines:
#   korvel::nlohmann_json      an interface target whose include folder holds nothing but nlohmann/: the build
#                              machine's /usr/include, where the headers live, must never reach a Windows compiler
#   NlohmannJson_VERSION       e.g. 3.11.2

find_path(NlohmannJson_INCLUDE_DIR NAMES nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

if(NlohmannJson_INCLUDE_DIR)
    file(STRINGS ${NlohmannJson_INCLUDE_DIR}/nlohmann/detail/abi_macros.hpp version_lines
         REGEX "^#define NLOHMANN_JSON_VERSION_(MAJOR|MINOR|PATCH) ")
    foreach(part MAJOR MINOR PATCH)
        string(REGEX REPLACE ".*#define NLOHMANN_JSON_VERSION_${part} ([0-9]+).*" "\\1" NlohmannJson_VERSION_${part}
                             "${version_lines}")
    endforeach()
    set(NlohmannJson_VERSION
        "${NlohmannJson_VERSION_MAJOR}.${NlohmannJson_VERSION_MINOR}.${NlohmannJson_VERSION_PATCH}")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(
    NlohmannJson
    REQUIRED_VARS NlohmannJson_INCLUDE_DIR
    VERSION_VAR NlohmannJson_VERSION
    REASON_FAILURE_MESSAGE "nlohmann/json.hpp is not in /usr/include: run scripts/setup (nlohmann-json3-dev)")

if(NlohmannJson_FOUND AND NOT TARGET korvel::nlohmann_json)
    # A folder of the build's own with one link in it, to the headers' folder.
    set(nlohmann_include ${CMAKE_BINARY_DIR}/third-party-include)
    file(MAKE_DIRECTORY ${nlohmann_include})
    file(CREATE_LINK ${NlohmannJson_INCLUDE_DIR}/nlohmann ${nlohmann_include}/nlohmann SYMBOLIC)
    add_library(korvel::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(korvel::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${nlohmann_include})
endif()
mark_as_advanced(NlohmannJson_INCLUDE_DIR)
