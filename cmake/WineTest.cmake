# add_wine_test(<target>)
# Registers a test executable (GoogleTest inside) as one CTest entry run under 64-bit Wine. Its executable lands in
# <build>/tests/. The Wine prefix, display and a warm wineserver come from scripts/test.
find_program(WINE_EXECUTABLE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine DOC "64-bit Wine loader")
if(NOT WINE_EXECUTABLE)
    message(FATAL_ERROR "64-bit Wine not found: run scripts/setup")
endif()

set(KORVEL_TEST_TIMEOUT 600 CACHE STRING "Seconds after which CTest stops a hung test executable")

function(add_wine_test target)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    add_test(NAME ${target} COMMAND ${WINE_EXECUTABLE} $<TARGET_FILE:${target}> --gtest_color=no
             WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    set_tests_properties(${target} PROPERTIES TIMEOUT ${KORVEL_TEST_TIMEOUT})
endfunction()
