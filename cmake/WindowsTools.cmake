# The archivers that a Windows run puts into WorkFolder: Info-ZIP UnZip and
# 7-Zip's 7za, built from Debian's sources (windows/build-deps.sh). They lie
# beside the programs, where the search for a tool looks first.
set(COBALTRIX_UNZIP_EXE "" CACHE FILEPATH "Info-ZIP UnZip built for Windows (unzip.exe)")
set(COBALTRIX_7ZA_EXE "" CACHE FILEPATH "7-Zip's standalone console program for Windows (7za.exe)")
foreach(tool UNZIP 7ZA)
    set(file "${COBALTRIX_${tool}_EXE}")
    if(NOT EXISTS "${file}")
        message(WARNING "COBALTRIX_${tool}_EXE is not set: conversions will miss that tool")
        continue()
    endif()
    get_filename_component(name "${file}" NAME)
    configure_file("${file}" "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}" COPYONLY)
    install(PROGRAMS "${file}" DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
