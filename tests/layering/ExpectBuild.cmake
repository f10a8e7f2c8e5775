# cmake -DBUILD_DIR=DIR -DTARGET=NAME -DEXPECT=builds|missing [-DHEADER=folder/Name.h] -P ExpectBuild.cmake
# Builds one probe target of the layering tests. EXPECT=builds: the build must succeed. EXPECT=missing:
# it must fail, and for the one reason looked for: the compiler does not find HEADER.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "builds")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TARGET} does not build:\n${output}")
  endif()
  message(STATUS "${TARGET} builds")
elseif(EXPECT STREQUAL "missing")
  if(status EQUAL 0)
    message(FATAL_ERROR "${TARGET} built: ${HEADER} is visible from a lower layer")
  endif()
  string(REPLACE "." "\\." header_pattern "${HEADER}")
  # gcc: "fatal error: X: No such file or directory"; clang: "fatal error: 'X' file not found"
  if(NOT output MATCHES "${header_pattern}'?: No such file or directory|'${header_pattern}' file not found")
    message(FATAL_ERROR "${TARGET} fails, but not for want of ${HEADER}:\n${output}")
  endif()
  message(STATUS "${TARGET} does not compile: ${HEADER} is not visible there")
else()
  message(FATAL_ERROR "EXPECT must be builds or missing, not '${EXPECT}'")
endif()
