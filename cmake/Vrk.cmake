# Helpers that every subsystem folder uses, so that adding a source or a test file
# needs no change to any CMakeLists.txt.

# vrk_library(NAME [LIBS...]): the folder's *.cpp become the static library vrk_NAME;
# tests/*.cpp become NAME_tests; ui/*.cpp become vrk_NAME_ui (Qt) with ui/tests/*.cpp as
# NAME_ui_tests (run offscreen); fuzz/*.cpp become one libFuzzer target each;
# bench/*.cpp become one benchmark program each. With QT the whole folder is Qt code:
# it is skipped when the user interface is not built and its tests run offscreen.
function(vrk_library NAME)
    cmake_parse_arguments(ARG "QT" "" "LIBS;UI_LIBS;TEST_LIBS" ${ARGN})
    if(ARG_QT AND NOT VRK_WITH_QT)
        return()
    endif()
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    if(ARG_QT AND srcs)
        # Qt classes declared in headers need moc, which only sees listed headers.
        file(GLOB hdrs CONFIGURE_DEPENDS ${dir}/*.h)
        list(APPEND srcs ${hdrs})
    endif()
    if(ARG_QT)
        file(GLOB qt_hdrs CONFIGURE_DEPENDS ${dir}/*.h)
        list(APPEND srcs ${qt_hdrs})
    endif()
    if(srcs)
        add_library(vrk_${NAME} STATIC ${srcs})
        if(ARG_QT)
            set_target_properties(vrk_${NAME} PROPERTIES AUTOMOC ON)
            vrk_moc_follows_headers(vrk_${NAME} "${qt_hdrs}")
        endif()
        target_include_directories(vrk_${NAME} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(vrk_${NAME} PUBLIC ${ARG_LIBS})
    else()
        add_library(vrk_${NAME} INTERFACE)
        target_include_directories(vrk_${NAME} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(vrk_${NAME} INTERFACE ${ARG_LIBS})
    endif()

    # The test-support library is added after some of the folders whose tests use it: name it
    # by a generator expression, which looks for the target once every folder is added.
    set(test_support $<TARGET_NAME_IF_EXISTS:vrk_testsupport>)
    if(VRK_TESTS)
        file(GLOB test_srcs CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
        if(test_srcs)
            add_executable(${NAME}_tests ${test_srcs})
            set_target_properties(${NAME}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
            if(ARG_QT)
                set_target_properties(${NAME}_tests PROPERTIES AUTOMOC ON)
                target_link_libraries(${NAME}_tests PRIVATE vrk_${NAME} ${ARG_TEST_LIBS} ${test_support} vrk_qt_test_main)
            else()
                target_link_libraries(${NAME}_tests PRIVATE vrk_${NAME} ${ARG_TEST_LIBS} ${test_support} GTest::gtest GTest::gmock
                                                           GTest::gtest_main)
            endif()
            vrk_test_paths(${NAME}_tests ${dir}/tests/data)
            if(ARG_QT)
                gtest_discover_tests(${NAME}_tests DISCOVERY_TIMEOUT 60)
            else()
                gtest_discover_tests(${NAME}_tests DISCOVERY_TIMEOUT 60)
            endif()
        endif()
    endif()

    if(VRK_WITH_QT)
        file(GLOB ui_srcs CONFIGURE_DEPENDS ${dir}/ui/*.cpp)
        file(GLOB ui_hdrs CONFIGURE_DEPENDS ${dir}/ui/*.h)
        if(ui_srcs)
            add_library(vrk_${NAME}_ui STATIC ${ui_srcs} ${ui_hdrs})
            target_link_libraries(vrk_${NAME}_ui PUBLIC vrk_${NAME} ${ARG_UI_LIBS} Qt6::Widgets)
            set_target_properties(vrk_${NAME}_ui PROPERTIES AUTOMOC ON)
            vrk_moc_follows_headers(vrk_${NAME}_ui "${ui_hdrs}")
            if(VRK_TESTS)
                file(GLOB ui_test_srcs CONFIGURE_DEPENDS ${dir}/ui/tests/*.cpp)
                if(ui_test_srcs)
                    add_executable(${NAME}_ui_tests ${ui_test_srcs})
                    set_target_properties(${NAME}_ui_tests PROPERTIES AUTOMOC ON)
                    set_target_properties(${NAME}_ui_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
                    target_link_libraries(${NAME}_ui_tests PRIVATE vrk_${NAME}_ui ${ARG_TEST_LIBS} ${test_support} vrk_qt_test_main)
                    vrk_test_paths(${NAME}_ui_tests ${dir}/ui/tests/data)
                    gtest_discover_tests(${NAME}_ui_tests DISCOVERY_TIMEOUT 60)
                endif()
            endif()
        endif()
    endif()

    if(VRK_FUZZ)
        file(GLOB fuzz_srcs CONFIGURE_DEPENDS ${dir}/fuzz/*.cpp)
        foreach(src ${fuzz_srcs})
            get_filename_component(fname ${src} NAME_WE)
            add_executable(fuzz_${fname} ${src})
            set_target_properties(fuzz_${fname} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz
                                                           OUTPUT_NAME ${fname})
            target_link_libraries(fuzz_${fname} PRIVATE vrk_${NAME})
            target_link_options(fuzz_${fname} PRIVATE -fsanitize=fuzzer)
            # Seeds for a target live in fuzz/seeds/<target name>/ beside its source.
            if(EXISTS ${dir}/fuzz/seeds/${fname})
                file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${fname}.seeds ${dir}/fuzz/seeds/${fname})
            endif()
        endforeach()
    endif()

    vrk_benchmarks(${dir}/bench vrk_${NAME} ${ARG_TEST_LIBS})
    # A window benchmark lives in ui/bench and links the folder's window library.
    if(VRK_WITH_QT AND TARGET vrk_${NAME}_ui)
        vrk_benchmarks(${dir}/ui/bench vrk_${NAME}_ui)
    endif()
endfunction()

# Gives a test program the paths of cmake/TestPaths.h: defined in one generated source, so
# that the test sources compile alike in every checkout.
function(vrk_test_paths TARGET DATA_DIR)
    set(src ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_paths.cpp)
    file(GENERATE OUTPUT ${src} CONTENT
         "extern const char kVrkSourceDir[] = \"${CMAKE_SOURCE_DIR}\";\nextern const char kVrkTestDataDir[] = \"${DATA_DIR}\";\n")
    target_sources(${TARGET} PRIVATE ${src})
    target_compile_options(${TARGET} PRIVATE -include ${CMAKE_SOURCE_DIR}/cmake/TestPaths.h)
endfunction()

# Links every top-level folder of data/ beside the programs, so that the build tree
# works as a program folder. Folders that also hold what the build writes (the setup runtime
# and the packer in Data/, the action reference pages of the two help folders) are folders of
# the build tree whose other entries link to the shipped ones.
function(vrk_link_data_folders)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set(built_Data x86 x64)
    set(built_Docs vrkhelp/Program_Reference/Actions)
    set(built_ScriptEditorHelp Program_Reference/Actions)
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/data/*)
    foreach(entry ${entries})
        get_filename_component(name ${entry} NAME)
        if(DEFINED built_${name})
            vrk_link_data_entries(${entry} ${CMAKE_BINARY_DIR}/bin/${name} ${built_${name}})
        elseif(NOT EXISTS ${CMAKE_BINARY_DIR}/bin/${name})
            file(CREATE_LINK ${entry} ${CMAKE_BINARY_DIR}/bin/${name} SYMBOLIC)
        endif()
    endforeach()
endfunction()

# vrk_link_data_entries(SOURCE TARGET BUILT...): makes TARGET a folder and links each entry of
# SOURCE into it, except the BUILT paths (relative to TARGET), which the build writes: an entry
# that is one of them is left to the build, one that leads to one is made a folder in turn.
function(vrk_link_data_entries SOURCE TARGET)
    if(IS_SYMLINK ${TARGET})
        file(REMOVE ${TARGET})
    endif()
    file(MAKE_DIRECTORY ${TARGET})
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true ${SOURCE}/*)
    foreach(entry ${entries})
        get_filename_component(name ${entry} NAME)
        set(inner "")
        set(skip OFF)
        foreach(built ${ARGN})
            if(built STREQUAL name)
                set(skip ON)
            elseif(built MATCHES "^${name}/(.+)$")
                list(APPEND inner ${CMAKE_MATCH_1})
            endif()
        endforeach()
        if(skip)
            continue()
        elseif(inner)
            vrk_link_data_entries(${entry} ${TARGET}/${name} ${inner})
        elseif(NOT EXISTS ${TARGET}/${name})
            file(CREATE_LINK ${entry} ${TARGET}/${name} SYMBOLIC)
        endif()
    endforeach()
endfunction()

# Makes moc look at the headers again whenever the list of headers changes: the generated
# build does not see a new header as a reason to run moc, so an incremental build would miss
# the Q_OBJECT classes of headers added since the last run.
function(vrk_moc_follows_headers TARGET HEADERS)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_headers.txt)
    set(previous "")
    if(EXISTS ${stamp})
        file(READ ${stamp} previous)
    endif()
    if(NOT previous STREQUAL "${HEADERS}")
        file(WRITE ${stamp} "${HEADERS}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_autogen/timestamp)
    endif()
endfunction()

# vrk_benchmarks(DIR LIBS...): each DIR/*.cpp becomes one Google Benchmark program in bench/,
# linked with LIBS; benchmarks are built only in plain (not sanitized or fuzzing) trees.
function(vrk_benchmarks DIR)
    if(NOT VRK_BENCHMARKS OR VRK_SANITIZE OR VRK_FUZZ)
        return()
    endif()
    file(GLOB bench_srcs CONFIGURE_DEPENDS ${DIR}/*.cpp)
    foreach(src ${bench_srcs})
        get_filename_component(bname ${src} NAME_WE)
        find_package(benchmark REQUIRED)
        add_executable(bench_${bname} ${src})
        set_target_properties(bench_${bname} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
                                                        OUTPUT_NAME ${bname})
        target_link_libraries(bench_${bname} PRIVATE ${ARGN} benchmark::benchmark)
    endforeach()
endfunction()
