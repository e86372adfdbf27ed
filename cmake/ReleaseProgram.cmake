# add_release_program(<target> [CONSOLE] <sources>...)
# A shipped Windows program, a GUI one or with CONSOLE a console one: it lands in <build>/bin/, which holds nothing
# else, so that the maker's installed board libraries are the ones it finds. It carries its identity as resources: the
# icon from release/icons/, an application manifest and version information, all configured from release/ with the
# project's one version.

set(KORVEL_PRODUCT_NAME "Korvel USB I/O")
set(KORVEL_COMPANY_NAME "Korvel")
# The file description is the name that Windows shows for a running program (Task Manager, the taskbar's menus).
set(KORVEL_DESCRIPTION_Settings "Korvel USB I/O setup guide")
set(KORVEL_DESCRIPTION_IoBench "Korvel USB I/O bench")
set(KORVEL_DESCRIPTION_kio "Korvel USB I/O command-line tool")

# The manifest names the architecture that it was built for.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(KORVEL_MANIFEST_ARCH amd64)
else()
    set(KORVEL_MANIFEST_ARCH x86)
endif()

set(KORVEL_RELEASE_DIR ${CMAKE_CURRENT_LIST_DIR}/../release)
cmake_path(NORMAL_PATH KORVEL_RELEASE_DIR)

function(add_release_program target)
    cmake_parse_arguments(PARSE_ARGV 1 release "CONSOLE" "" "")
    if(release_CONSOLE)
        set(subsystem "")
    else()
        set(subsystem WIN32)
    endif()
    if(NOT DEFINED KORVEL_DESCRIPTION_${target})
        message(FATAL_ERROR "add_release_program: no file description for ${target} in ReleaseProgram.cmake")
    endif()
    set(release_target ${target})
    set(release_description "${KORVEL_DESCRIPTION_${target}}")
    set(release_icon ${KORVEL_RELEASE_DIR}/icons/${target}.ico)
    set(release_manifest_arch ${KORVEL_MANIFEST_ARCH})
    set(identity_dir ${PROJECT_BINARY_DIR}/identity/${target})
    set(release_manifest ${identity_dir}/${target}.manifest)
    configure_file(${KORVEL_RELEASE_DIR}/program.manifest.in ${release_manifest} @ONLY)
    configure_file(${KORVEL_RELEASE_DIR}/program.rc.in ${identity_dir}/${target}.rc @ONLY)
    # The resource compiler's inputs are not scanned, so the icon and the manifest are named as dependencies.
    set_source_files_properties(${identity_dir}/${target}.rc PROPERTIES OBJECT_DEPENDS
                                "${release_icon};${release_manifest}")

    add_executable(${target} ${subsystem} ${release_UNPARSED_ARGUMENTS} ${identity_dir}/${target}.rc)
    target_link_libraries(${target} PRIVATE project_warnings)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# The same identity for the packaging step, which reads it from the build (scripts/package).
configure_file(${KORVEL_RELEASE_DIR}/identity.nsh.in ${PROJECT_BINARY_DIR}/identity/identity.nsh @ONLY)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/identity/version.txt CONTENT "@PROJECT_VERSION@\n" @ONLY)
