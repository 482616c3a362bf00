# The build-time programs (pinyin table, class check, template table, icon
# files) must run on the build machine. A native build exports them to
# host-tools.cmake; a cross build imports them from there instead of building
# its own.
set(COBALTRIX_HOST_TOOL_TARGETS make_pinyin_table cobaltrix_classcheck cobaltrix_templatetable
    cobaltrix_make_icons)

if(CMAKE_CROSSCOMPILING)
    set(COBALTRIX_HOST_TOOLS "" CACHE FILEPATH "host-tools.cmake of a native build of this tree")
    if(NOT EXISTS "${COBALTRIX_HOST_TOOLS}")
        message(FATAL_ERROR "Cross-compiling needs COBALTRIX_HOST_TOOLS: the host-tools.cmake "
                            "that a native build writes into its build folder")
    endif()
    include("${COBALTRIX_HOST_TOOLS}")
endif()

function(cobaltrix_export_host_tools)
    if(NOT CMAKE_CROSSCOMPILING)
        export(TARGETS ${COBALTRIX_HOST_TOOL_TARGETS} FILE ${CMAKE_BINARY_DIR}/host-tools.cmake)
    endif()
endfunction()
