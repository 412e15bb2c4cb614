# larkpost_add_test(NAME name SOURCES ... LIBS ... [GUI] [TIMEOUT seconds] [LABELS ...])
# One GoogleTest binary per room. GUI tests run on the offscreen platform so that
# they need no display and never block on a real window. A TIMEOUT turns a test
# that has grown slow (a quadratic regression) into a failure.
function(larkpost_add_test)
    if(NOT LARKPOST_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(T "GUI" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest)
    if(T_GUI)
        target_link_libraries(${T_NAME} PRIVATE Qt6::Test Qt6::Widgets)
        target_sources(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/gui_test_main.cpp)
        set(env "QT_QPA_PLATFORM=offscreen")
    else()
        target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
        set(env "LC_ALL=C.UTF-8")
    endif()
    # gtest_discover_tests splits a list value into separate arguments, so the
    # environment holds one variable and the other properties follow it as pairs.
    set(extra)
    if(T_TIMEOUT)
        list(APPEND extra TIMEOUT ${T_TIMEOUT})
    endif()
    if(T_LABELS)
        list(APPEND extra LABELS ${T_LABELS})
    endif()
    gtest_discover_tests(${T_NAME}
        PROPERTIES ENVIRONMENT "${env}" ${extra}
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST)
endfunction()
