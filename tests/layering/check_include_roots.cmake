# A target reaches the headers of the libraries it links and no others. Builds the two probes
# of tests/CMakeLists.txt in the build tree: the one that links the XLSX writer must compile its
# include of the writer's header; the one that links only the workbook model must fail on that
# very include.
function(build_probe target result_var output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target ${target}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

build_probe(halvenk_include_probe_linked result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the probe that links the XLSX writer does not build:\n${output}")
endif()

build_probe(halvenk_include_probe_stray result output)
if(result EQUAL 0)
  message(FATAL_ERROR "a target that does not link the XLSX writer includes its header")
endif()
if(NOT output MATCHES "export/xlsx/dxSpreadSheetFormatXLSXWriter\\.h[^\n]*(No such file|not found)")
  message(FATAL_ERROR "the stray probe failed for another reason than the missing header:\n${output}")
endif()
message(STATUS "the stray include of a header whose library is not linked fails to compile")
