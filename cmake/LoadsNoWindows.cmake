# Fails when the program (PROGRAM) loads a window, report or network library or one of the
# project's libraries with windows: `ldd` lists every library the dynamic loader maps.
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE loaded RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "ldd ${PROGRAM} failed")
endif()
set(windows "Qt6Widgets|Qt6Gui|Qt6PrintSupport|curl|xml2|xlsxwriter|zint")
set(project "brenta_platform|brenta_model|brenta_data|brenta_lib")
string(REGEX MATCHALL "lib(${windows}|${project})\\.so[^ ]*" unwanted "${loaded}")
if(unwanted)
    list(REMOVE_DUPLICATES unwanted)
    message(FATAL_ERROR "${PROGRAM} loads ${unwanted}")
endif()
message(STATUS "${PROGRAM} loads no window, report or network library")
