# embed_files(<output.cpp> <header include> <namespace> <base folder> <file>...)
# Makes a C++ source that holds each file's bytes and answers EmbeddedFile(name) for it, the name being the file's
# path below the base folder ("page/index.html"). The source is made again whenever one of the files changes, so a
# program carries its page and documents inside itself and reads nothing from its folder at run time.
#
# Run as a script (cmake -P) it writes that source: -DOUTPUT=... -DHEADER=... -DNAMESPACE=... -DBASE=... -DFILES=a|b
if(CMAKE_SCRIPT_MODE_FILE)
    string(REPLACE "|" ";" FILES "${FILES}")
    set(arrays "")
    set(entries "")
    set(index 0)
    foreach(name ${FILES})
        file(READ ${BASE}/${name} bytes HEX)
        string(LENGTH "${bytes}" digits)
        math(EXPR size "${digits} / 2")
        string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
        string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n    " bytes "${bytes}")
        string(APPEND arrays "// ${name}\nconst char File${index}[] = {\n    ${bytes}'\\0'};\n")
        string(APPEND entries "        {\"${name}\", std::string_view(File${index}, ${size})},\n")
        math(EXPR index "${index} + 1")
    endforeach()
    file(WRITE ${OUTPUT}.new
         "// Made by cmake/EmbedFiles.cmake from the files it names; edit those, not this.\n"
         "#include \"${HEADER}\"\n\n#include <array>\n\nnamespace ${NAMESPACE} {\n\nnamespace {\n\n${arrays}\n"
         "struct Entry {\n    std::string_view Name;\n    std::string_view Bytes;\n};\n\n"
         "const std::array<Entry, ${index}> Entries = {{\n${entries}}};\n\n} // namespace\n\n"
         "std::optional<std::string_view> EmbeddedFile(std::string_view name) {\n"
         "    for (const Entry& entry : Entries) {\n        if (entry.Name == name)\n            return entry.Bytes;\n"
         "    }\n    return std::nullopt;\n}\n\n} // namespace ${NAMESPACE}\n")
    file(RENAME ${OUTPUT}.new ${OUTPUT})
    return()
endif()

function(embed_files output header namespace base)
    set(files ${ARGN})
    set(inputs "")
    foreach(name ${files})
        list(APPEND inputs ${base}/${name})
    endforeach()
    string(REPLACE ";" "|" file_list "${files}")
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DHEADER=${header} -DNAMESPACE=${namespace} -DBASE=${base}
                "-DFILES=${file_list}" -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
        DEPENDS ${inputs} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
        COMMENT "Embedding ${files}"
        VERBATIM)
endfunction()
