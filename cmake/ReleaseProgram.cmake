# add_release_program(<target> <sources>...)
# A shipped Windows GUI program: it lands in <build>/bin/, which holds nothing else, so that the maker's installed
# board libraries are the ones it finds.
function(add_release_program target)
    add_executable(${target} WIN32 ${ARGN})
    target_link_libraries(${target} PRIVATE project_warnings)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()
