# Helpers shared by the folder CMakeLists.

# halvenk_library(NAME SOURCES... [DEPENDS targets...])
# One static library per folder; include paths are rooted at the source tree, so code includes
# "platform/rtl/Strings.h", "export/zip/dxZIPUtils.h", ...
function(halvenk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()

# halvenk_forbid_qt(TARGET...): the engine must build and run without the window toolkit.
# Fails the configuration when a target's link closure reaches a Qt library.
function(halvenk_forbid_qt)
  foreach(target ${ARGN})
    set(queue ${target})
    set(seen "")
    while(queue)
      list(POP_FRONT queue current)
      if(current IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${current})
      if(current MATCHES "^Qt[0-9]*::" OR current MATCHES "Qt[0-9]+(Core|Gui|Widgets)")
        message(FATAL_ERROR "${target} must not link the window toolkit (reaches ${current})")
      endif()
      if(TARGET ${current})
        get_target_property(libs ${current} LINK_LIBRARIES)
        if(libs)
          list(APPEND queue ${libs})
        endif()
        get_target_property(ilibs ${current} INTERFACE_LINK_LIBRARIES)
        if(ilibs)
          list(APPEND queue ${ilibs})
        endif()
      endif()
    endwhile()
  endforeach()
endfunction()

# halvenk_test(NAME SOURCES... DEPENDS targets... [LABELS labels...])
# One GoogleTest executable per folder, its cases registered with CTest one by one.
function(halvenk_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    HALVENK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    HALVENK_BINARY_DIR="${CMAKE_BINARY_DIR}"
    HALVENK_XLSX_VALIDATE="${HALVENK_XLSX_VALIDATE}"
    HALVENK_PYTHON="${HALVENK_PYTHON}")
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
