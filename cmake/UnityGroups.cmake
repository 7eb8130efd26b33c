# Unity build by area: the .cpp files under one of the target's ROOTS folders (a business area
# with its subfolders; without ROOTS, each folder) are compiled together, in batches of at most
# BRENTA_UNITY_BATCH files. The headers the files include are parsed, and the inline and
# template functions they use are compiled, once per batch instead of once per file: that is
# most of a file's cost.
#
# Files of one area may be batched together in any combination, so names local to a file
# (anonymous namespaces, statics, using-directives) must not clash with those of the other
# files of its area. Folders whose files share such names by design are listed in EXCLUDE
# (folder patterns) and compiled file by file; files listed in SKIP (names) stay out of the
# batches too.
#
# A batch of 24 files takes the compiler up to about 1 GB of memory (a batch of tests; one of
# the optimised library about 0.6 GB).
set(BRENTA_UNITY_BATCH 24 CACHE STRING "Largest number of files of one area compiled together")
option(BRENTA_UNITY_BUILD "Compile the files of an area together" ON)

function(brenta_unity_groups target)
    cmake_parse_arguments(ARG "" "" "EXCLUDE;SKIP;ROOTS" ${ARGN})
    if(NOT BRENTA_UNITY_BUILD)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # GCC takes a .cpp file that a batch includes for a header, and warns of every class in it
    # built on a type of the file's anonymous namespace (a test fixture under each TEST_F), as
    # if the class could be seen from other files. Compiled alone, the same file is silent.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(cpp_sources)
    foreach(source ${sources})
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE absolute)
        list(APPEND cpp_sources ${absolute})
    endforeach()
    list(SORT cpp_sources)

    set(roots)
    foreach(root ${ARG_ROOTS})
        cmake_path(ABSOLUTE_PATH root BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE absolute)
        list(APPEND roots ${absolute})
    endforeach()

    foreach(skipped ${ARG_SKIP})
        list(FILTER cpp_sources EXCLUDE REGEX "/${skipped}$")
    endforeach()
    foreach(pattern ${ARG_EXCLUDE})
        list(FILTER cpp_sources EXCLUDE REGEX "${pattern}/[^/]*$")
    endforeach()

    # First pass: how many files each area has.
    foreach(source ${cpp_sources})
        brenta_unity_area(${source} "${roots}" folder)
        string(MAKE_C_IDENTIFIER "${folder}" key)
        if(NOT DEFINED count_${key})
            set(count_${key} 0)
        endif()
        math(EXPR count_${key} "${count_${key}} + 1")
    endforeach()

    # Second pass: batches of even size within each area.
    foreach(source ${cpp_sources})
        brenta_unity_area(${source} "${roots}" folder)
        string(MAKE_C_IDENTIFIER "${folder}" key)
        math(EXPR batches "(${count_${key}} + ${BRENTA_UNITY_BATCH} - 1) / ${BRENTA_UNITY_BATCH}")
        math(EXPR per_batch "(${count_${key}} + ${batches} - 1) / ${batches}")
        if(NOT DEFINED seen_${key})
            set(seen_${key} 0)
        endif()
        math(EXPR batch "${seen_${key}} / ${per_batch}")
        math(EXPR seen_${key} "${seen_${key}} + 1")
        cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE name)
        string(MAKE_C_IDENTIFIER "${name}_${batch}" group)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target}
            PROPERTIES UNITY_GROUP ${group})
    endforeach()
endfunction()

# brenta_unity_area(source roots out): the root folder the source lies under, or its own folder.
function(brenta_unity_area source roots out)
    cmake_path(GET source PARENT_PATH folder)
    foreach(root ${roots})
        cmake_path(IS_PREFIX root ${source} NORMALIZE under)
        if(under)
            set(folder ${root})
            break()
        endif()
    endforeach()
    set(${out} ${folder} PARENT_SCOPE)
endfunction()
