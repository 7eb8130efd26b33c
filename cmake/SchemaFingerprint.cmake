# Writes a header holding a digest of the schema upgrade's sources (statements and the data
# they load), so that a database is brought up to date whenever the upgrade changes, without
# anyone having to remember to raise the program version.
# Inputs: SOURCE_DIR (core/upgrade), OUTPUT (the header to write).
file(GLOB files ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h ${SOURCE_DIR}/data/*)
list(FILTER files EXCLUDE REGEX "/SchemaVersion\\.(cpp|h)$")
list(SORT files)
set(digests "")
foreach(f ${files})
    file(SHA256 ${f} d)
    get_filename_component(name ${f} NAME)
    string(APPEND digests "${name}:${d}\n")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING ${all} 0 10 fingerprint)
set(content "#pragma once\n// Generated at build time from the upgrade's sources.\n#define BRENTA_SCHEMA_FINGERPRINT \"${fingerprint}\"\n")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL content)
    file(WRITE ${OUTPUT} "${content}")
endif()
