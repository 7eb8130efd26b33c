# moc runs with the include folders of the project, of Qt and of the other libraries, but not
# with the compiler's own (the standard library's and the system's). moc reads every header a
# header includes, to know its macros; the standard library's and the system's change nothing
# it writes (its output was the same for every header of the project with and without them)
# and took half of its time: 0.48 against 0.24 processor seconds a header, for some 400
# headers, most of them in the screens' library, whose compiles wait for all of its moc runs.
# Automatic moc takes the folders from the targets and the compiler; a small wrapper around
# Qt's moc leaves the compiler's own out.
get_target_property(BRENTA_QT_MOC Qt6::moc IMPORTED_LOCATION)
if(NOT BRENTA_QT_MOC)
    get_target_property(BRENTA_QT_MOC Qt6::moc IMPORTED_LOCATION_RELEASE)
endif()
if(NOT BRENTA_QT_MOC)
    # A Qt whose moc is named otherwise: its moc as it is, only slower.
    message(STATUS "moc runs unwrapped: Qt6::moc names no location")
    return()
endif()
set(BRENTA_MOC_LEFT_OUT "")
foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    string(APPEND BRENTA_MOC_LEFT_OUT "        '-I${dir}') continue ;;\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/moc-without-compiler-includes.sh.in
    ${CMAKE_BINARY_DIR}/moc-without-compiler-includes @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
get_target_property(configurations Qt6::moc IMPORTED_CONFIGURATIONS)
set_target_properties(Qt6::moc PROPERTIES
    IMPORTED_LOCATION ${CMAKE_BINARY_DIR}/moc-without-compiler-includes)
foreach(configuration ${configurations})
    set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION_${configuration}
        ${CMAKE_BINARY_DIR}/moc-without-compiler-includes)
endforeach()
