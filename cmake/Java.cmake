# Builds Java classes for phones (CLDC 1.1 with MIDP) from source:
#   javac -source 8 -target 8 -g:none against our own platform stubs
#   (resources/java/stubs: a CLDC java.lang subset, MIDP lcdui, lcdui.game
#   and midlet, declarations only), then ProGuard -microedition, which writes
#   CLDC StackMap attributes and the chosen class-file version, then
#   cobaltrix_classcheck, which type-checks every method against its
#   StackMap as a phone's verifier does and fails the build on anything a
#   phone would reject.
#
# cobaltrix_java_classes(<name>
#     SOURCES <file.java>...   sources compiled together
#     OUTPUT_DIR <dir>         receives the finished .class files (emptied first)
#     TARGET <version>         ProGuard -target: 1.0 or 1.1 → 45.3, 1.2 → 46.0,
#                              1.3 → 47.0, 1.4 → 48.0
#     [LIBRARIES <dir|jar>...] classes the sources use besides the stubs,
#                              e.g. the OUTPUT_DIR of another call
#     [DEPENDS <target|file>...])  what must be built first (the targets
#                              that produce LIBRARIES)
# Creates the custom target <name> and sets <name>_STAMP in the caller's
# scope: a file rewritten whenever the classes are rebuilt, for the DEPENDS
# of later steps (list both the stamp and the target).
#
# Constraints the sources must respect (CLDC has none of these):
# no StringBuilder (string "+" uses it: build strings with StringBuffer),
# no class literals (Foo.class), no lambdas, no enums, no boxing.

# Paths and flags are set on every include, so each including folder sees
# them; the stub build and the function are defined once.
set(COBALTRIX_JAVA_STUB_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../resources/java/stubs)
get_filename_component(COBALTRIX_JAVA_STUB_SOURCE_DIR ${COBALTRIX_JAVA_STUB_SOURCE_DIR} ABSOLUTE)
set(COBALTRIX_JAVA_STUB_DIR ${CMAKE_BINARY_DIR}/java/stubs)
set(COBALTRIX_JAVA_STUB_STAMP ${CMAKE_BINARY_DIR}/java/stubs.stamp)

# javac sees only the stubs (they are its boot class path), so nothing of the
# desktop JDK can be used by mistake.
set(COBALTRIX_JAVAC_FLAGS -source 8 -target 8 -g:none -encoding UTF-8 -nowarn -Xlint:-options
    -implicit:none)

include_guard(GLOBAL)

find_package(Java 1.8 REQUIRED COMPONENTS Development)
find_program(PROGUARD_EXECUTABLE proguard REQUIRED
             DOC "ProGuard 6 (Debian proguard-cli), for CLDC preverification")

file(GLOB_RECURSE _cobaltrix_stub_sources CONFIGURE_DEPENDS ${COBALTRIX_JAVA_STUB_SOURCE_DIR}/*.java)
add_custom_command(
    OUTPUT ${COBALTRIX_JAVA_STUB_STAMP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${COBALTRIX_JAVA_STUB_DIR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${COBALTRIX_JAVA_STUB_DIR}
    COMMAND ${Java_JAVAC_EXECUTABLE} ${COBALTRIX_JAVAC_FLAGS} -bootclasspath ${COBALTRIX_JAVA_STUB_DIR}
            -d ${COBALTRIX_JAVA_STUB_DIR} ${_cobaltrix_stub_sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${COBALTRIX_JAVA_STUB_STAMP}
    DEPENDS ${_cobaltrix_stub_sources}
    COMMENT "Compiling the CLDC/MIDP stub classes"
    VERBATIM)
add_custom_target(cobaltrix_java_stubs DEPENDS ${COBALTRIX_JAVA_STUB_STAMP})

function(cobaltrix_java_classes name)
    cmake_parse_arguments(J "" "OUTPUT_DIR;TARGET" "SOURCES;LIBRARIES;DEPENDS" ${ARGN})
    if(NOT J_SOURCES OR NOT J_OUTPUT_DIR OR NOT J_TARGET)
        message(FATAL_ERROR "cobaltrix_java_classes(${name}): SOURCES, OUTPUT_DIR and TARGET are required")
    endif()
    if(J_TARGET MATCHES "^1\\.[01]$")
        set(version 45.3)
    elseif(J_TARGET MATCHES "^1\\.([2-4])$")
        math(EXPR major "44 + ${CMAKE_MATCH_1}")
        set(version ${major}.0)
    else()
        message(FATAL_ERROR "cobaltrix_java_classes(${name}): TARGET ${J_TARGET} is not a CLDC class version")
    endif()

    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.javac)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.stamp)
    set(config ${CMAKE_CURRENT_BINARY_DIR}/${name}.pro)
    string(REPLACE ";" ":" classpath "${COBALTRIX_JAVA_STUB_DIR};${J_LIBRARIES}")

    # Keep every class and member as written: the converter and the games
    # rely on the names, and the templates on the exact code.
    set(pro "-injars ${work}\n-outjars ${J_OUTPUT_DIR}\n-libraryjars ${COBALTRIX_JAVA_STUB_DIR}\n")
    foreach(lib IN LISTS J_LIBRARIES)
        string(APPEND pro "-libraryjars ${lib}\n")
    endforeach()
    string(APPEND pro "-microedition\n-target ${J_TARGET}\n-dontoptimize\n-dontobfuscate\n"
                      "-keep class ** { *; }\n-dontnote\n")
    file(GENERATE OUTPUT ${config} CONTENT "${pro}")

    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${work} ${J_OUTPUT_DIR}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
        COMMAND ${Java_JAVAC_EXECUTABLE} ${COBALTRIX_JAVAC_FLAGS} -bootclasspath ${COBALTRIX_JAVA_STUB_DIR}
                -classpath ${classpath} -d ${work} ${J_SOURCES}
        COMMAND ${PROGUARD_EXECUTABLE} @${config}
        COMMAND cobaltrix_classcheck ${version} ${J_OUTPUT_DIR} --classpath ${COBALTRIX_JAVA_STUB_DIR}
                ${J_LIBRARIES}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${J_SOURCES} ${COBALTRIX_JAVA_STUB_STAMP} cobaltrix_java_stubs cobaltrix_classcheck
                ${config} ${J_DEPENDS}
        COMMENT "Building Java classes ${name} (class version ${version})"
        VERBATIM)
    add_custom_target(${name} DEPENDS ${stamp})
    set(${name}_STAMP ${stamp} PARENT_SCOPE)
endfunction()
