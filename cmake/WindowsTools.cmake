# The archivers that a Windows batch run writes into WorkFolder: Info-ZIP
# UnZip and 7-Zip's 7za, built from Debian's sources (windows/build-deps.sh),
# and our packer. The front ends carry them as resources in a table of their
# own: the packer links the core, so it cannot carry itself.
set(COBALTRIX_UNZIP_EXE "" CACHE FILEPATH "Info-ZIP UnZip built for Windows (unzip.exe)")
set(COBALTRIX_7ZA_EXE "" CACHE FILEPATH "7-Zip's standalone console program for Windows (7za.exe)")

# The test programs run UnZip and 7za by name, found beside them; the
# package does not ship these copies.
foreach(tool UNZIP 7ZA)
    if(EXISTS "${COBALTRIX_${tool}_EXE}")
        get_filename_component(name "${COBALTRIX_${tool}_EXE}" NAME)
        configure_file("${COBALTRIX_${tool}_EXE}" "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}" COPYONLY)
    endif()
endforeach()

# cobaltrix_carry_tools(<program>...): call once the packer and the front
# ends are defined; the named programs that this build has carry the tools.
function(cobaltrix_carry_tools)
    set(entries "")
    foreach(tool UNZIP 7ZA)
        if(NOT EXISTS "${COBALTRIX_${tool}_EXE}")
            message(FATAL_ERROR "COBALTRIX_${tool}_EXE must name the Windows program to carry")
        endif()
    endforeach()
    # The packer as it is shipped: stripped.
    set(packer "${COBALTRIX_GENERATED_DIR}/tools/zip.com")
    add_custom_command(OUTPUT "${packer}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${COBALTRIX_GENERATED_DIR}/tools"
        COMMAND ${CMAKE_STRIP} -o "${packer}" "$<TARGET_FILE:cobaltrix-kzip>"
        DEPENDS cobaltrix-kzip VERBATIM)
    add_custom_target(cobaltrix_stripped_packer DEPENDS "${packer}")
    cobaltrix_extra_resource_table(cobaltrix_tool_resources
        ENTRIES "BinData|132|${COBALTRIX_UNZIP_EXE}" "BinData|134|${packer}"
                "BinData|174|${COBALTRIX_7ZA_EXE}"
        DEPENDS cobaltrix_stripped_packer)
    foreach(front IN LISTS ARGN)
        if(TARGET ${front})
            target_link_libraries(${front} PRIVATE cobaltrix_tool_resources)
        endif()
    endforeach()
endfunction()
