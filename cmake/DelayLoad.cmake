# delay_loaded_system_library(<name>): an imported target DelayLoaded::<name> that links a system DLL (e.g. ws2_32)
# so that Windows loads it at the first call into it rather than with the program. A program that needs the DLL for
# one of its commands only (kio needs Winsock for serve) then starts without paying for it.
# The delay-load import library is made at configure time from the toolchain's ordinary import library, whose
# __imp_ symbols name every entry: no list of entries is kept by hand. The helper that loads the DLL at the first call
# (__delayLoadHelper2) comes with mingw-w64's runtime; it loads by name, and the system DLLs are known DLLs, which
# Windows takes only from the system folder.
function(delay_loaded_system_library name)
    if(TARGET DelayLoaded::${name})
        return()
    endif()
    find_library(import_library_${name} NAMES lib${name}.a REQUIRED NO_CACHE)
    execute_process(COMMAND ${CMAKE_NM} ${import_library_${name}} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    # Only the symbols the library defines (type I) are the DLL's entries; its other members use entries of other
    # DLLs (mingw's gai_strerror calls kernel32), which must not be taken for this one's. 64-bit: "I __imp_socket";
    # 32-bit: "I __imp__socket@12", whose decoration the import names drop (--kill-at).
    string(REGEX MATCHALL " I __imp__?[A-Za-z0-9_]+(@[0-9]+)?" imports "${symbols}")
    set(entries "")
    foreach(import ${imports})
        if(CMAKE_SIZEOF_VOID_P EQUAL 4)
            string(REGEX REPLACE "^ I __imp__" "" entry "${import}")
        else()
            string(REGEX REPLACE "^ I __imp_" "" entry "${import}")
        endif()
        list(APPEND entries "${entry}")
    endforeach()
    list(REMOVE_DUPLICATES entries)
    list(JOIN entries "\n" entry_lines)
    string(TOUPPER ${name} dll_name)
    set(definition ${CMAKE_BINARY_DIR}/delayload/${name}.def)
    set(delay_library ${CMAKE_BINARY_DIR}/delayload/lib${name}_delayed.a)
    # Made again only when the entries changed, so that configuring again does not relink every program.
    set(content "LIBRARY ${dll_name}.dll\nEXPORTS\n${entry_lines}\n")
    set(previous "")
    if(EXISTS ${definition} AND EXISTS ${delay_library})
        file(READ ${definition} previous)
    endif()
    if(NOT previous STREQUAL content)
        file(WRITE ${definition} "${content}")
        execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${definition} --output-delaylib ${delay_library}
                                --kill-at COMMAND_ERROR_IS_FATAL ANY)
    endif()
    add_library(DelayLoaded::${name} STATIC IMPORTED GLOBAL)
    # The ordinary library follows for what it holds besides imports (mingw's ws2_32 has gai_strerror); every entry of
    # the DLL is taken from the delay-load library before it.
    set_target_properties(DelayLoaded::${name} PROPERTIES IMPORTED_LOCATION ${delay_library}
                                                          INTERFACE_LINK_LIBRARIES ${name})
endfunction()
