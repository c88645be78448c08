# tarnix_test(NAME name SOURCES files... [FAKES seam...] [LIBS libs...] [LABELS labels...]
#             [NO_GAME])
#
# One GoogleTest executable. It links the whole game (the tarnix_core objects)
# and every real seam unit except those named in FAKES, whose doubles the test
# brings among its SOURCES. NO_GAME links libvemo alone. Every test case gets
# the labels given ("unit" for tests that need no display: those also run under
# the sanitizers) and runs with the build tree's data as TARNIX_RUNTIME_DIR.
include(GoogleTest)
find_package(GTest REQUIRED)

function(tarnix_test)
    cmake_parse_arguments(T "NO_GAME" "NAME" "SOURCES;FAKES;LIBS;LABELS" ${ARGN})
    set(objects "")
    if(NOT T_NO_GAME)
        tarnix_game_objects(objects FAKES ${T_FAKES})
    endif()
    add_executable(${T_NAME} ${T_SOURCES} ${objects})
    if(T_NO_GAME)
        target_link_libraries(${T_NAME} PRIVATE vemo)
    else()
        target_link_libraries(${T_NAME} PRIVATE tarnix_core)
    endif()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gtest_main ${T_LIBS})
    target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${T_NAME} PRIVATE
        TARNIX_RUNTIME_DIR="${TARNIX_RUNTIME_DIR}"
        TARNIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${T_NAME}
        DISCOVERY_MODE PRE_TEST
        NO_PRETTY_VALUES
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES LABELS "${T_LABELS}"
                   ENVIRONMENT "VEMO_NO_MESSAGE_BOX=1")
endfunction()

# tarnix_display_test(NAME name COMMAND cmd args...): a test that needs a
# screen; it runs on a private Xvfb of its own (scripts/xvfb-exec).
function(tarnix_display_test)
    cmake_parse_arguments(T "" "NAME" "COMMAND;LABELS" ${ARGN})
    add_test(NAME ${T_NAME}
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-exec ${T_COMMAND})
    set_tests_properties(${T_NAME} PROPERTIES
        LABELS "display;${T_LABELS}"
        ENVIRONMENT "VEMO_NO_MESSAGE_BOX=1;TARNIX_RUNTIME_DIR=${TARNIX_RUNTIME_DIR};TARNIX_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
