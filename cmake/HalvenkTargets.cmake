# Helpers shared by the folder CMakeLists.

# Include roots. Code includes headers by their path below the source root
# ("platform/rtl/Strings.h", "export/zip/dxZIPUtils.h"), but no target sees the whole source
# root: each library has a root of its own in the build tree, inc/<library>/<folder>/, that
# holds links to its folder's headers and nothing else, and exposes it PUBLIC. A target thus
# finds the headers of the libraries it links (directly or through them) and no others; an
# include of a header whose library it does not link fails to compile.

# halvenk_include_root(TARGET [HEADERS names...]): links the headers of the current folder
# (only the named ones where HEADERS is given, for a folder that holds two libraries) into
# TARGET's root and exposes it. Added or removed headers take effect at the next configure,
# which the build runs by itself for the folder's headers.
function(halvenk_include_root target)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/inc/${target})
  if(ARG_HEADERS)
    list(TRANSFORM ARG_HEADERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE headers)
  else()
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  file(REMOVE_RECURSE ${root})  # links only: a header removed from the folder goes too
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header ${headers})
    if(NOT EXISTS ${header})
      message(FATAL_ERROR "${target}: no header ${header}")
    endif()
    get_filename_component(header_name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${header_name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# The tests' own helpers are included as "tests/support/GoldenBytes.h" or "support/...": a
# root that holds only the tests folder, so that reaching them does not reach the sources.
set(HALVENK_TESTS_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/inc/tests)
file(MAKE_DIRECTORY ${HALVENK_TESTS_INCLUDE_ROOT})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/tests ${HALVENK_TESTS_INCLUDE_ROOT}/tests SYMBOLIC)

# halvenk_library(NAME SOURCES... [DEPENDS targets...] [HEADERS names...])
# One static library per folder, with its include root (see above).
function(halvenk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;HEADERS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  halvenk_include_root(${name} HEADERS ${ARG_HEADERS})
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
  cmake_parse_arguments(ARG "" "TEST_FILTER" "SOURCES;DEPENDS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${HALVENK_TESTS_INCLUDE_ROOT} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    HALVENK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    HALVENK_BINARY_DIR="${CMAKE_BINARY_DIR}"
    HALVENK_XLSX_VALIDATE="${HALVENK_XLSX_VALIDATE}"
    HALVENK_PYTHON="${HALVENK_PYTHON}")
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    TEST_FILTER "${ARG_TEST_FILTER}"
    PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
