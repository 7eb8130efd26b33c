# Fails when the program (PROGRAM) loads at its start a library whose name matches UNWANTED (a
# regular expression of library names without "lib" and ".so"): `ldd` lists every library the
# dynamic loader maps before the program's first line. WHAT names those libraries in the
# messages.
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE loaded RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "ldd ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "lib(${UNWANTED})\\.so[^ ]*" unwanted "${loaded}")
if(unwanted)
    list(REMOVE_DUPLICATES unwanted)
    message(FATAL_ERROR "${PROGRAM} loads ${unwanted}")
endif()
message(STATUS "${PROGRAM} loads no ${WHAT} at its start")
