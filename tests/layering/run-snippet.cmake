# cmake -DBUILD_DIR=<tree> -DTARGET=<snippet target> -DSNIPPET=<file> -DBUILDS=yes|no -P run-snippet.cmake
cmake_minimum_required(VERSION 3.22)
# A snippet that may build must. One that must not passes only when the build fails with the
# diagnostic its "// expect:" line names: any other error (a typo, a missing header) fails.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(BUILDS STREQUAL "yes")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${TARGET} should build:\n${output}")
    endif()
    return()
endif()
file(STRINGS "${SNIPPET}" expect REGEX "^// expect: ")
if(NOT expect)
    message(FATAL_ERROR "${SNIPPET} names no diagnostic to expect")
endif()
string(REGEX REPLACE "^// expect: " "" expect "${expect}")
if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} built, but its library must not reach what ${SNIPPET} uses")
endif()
if(NOT output MATCHES "${expect}")
    message(FATAL_ERROR "${TARGET} failed, but not with \"${expect}\":\n${output}")
endif()
message(STATUS "${SNIPPET} does not build, as it should not: ${expect}")
