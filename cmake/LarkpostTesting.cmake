# larkpost_add_test(NAME name SOURCES ... LIBS ... [GUI] [SHARED_STORE] [TIMEOUT seconds] [LABELS ...])
# One GoogleTest binary per room. GUI tests run on the offscreen platform so that
# they need no display and never block on a real window. A TIMEOUT turns a test
# that has grown slow (a quadratic regression) into a failure.
#
# SHARED_STORE: the binary's cases named ".../Shared" (the database tests on a
# PostgreSQL server) run together as one more test, NAME_on_postgresql, beside
# a throw-away server that scripts/with-postgres.sh starts; the other cases are
# found one by one as usual. One such server runs at a time.
function(larkpost_add_test)
    if(NOT LARKPOST_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(T "GUI;SHARED_STORE" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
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
    set(filter)
    if(T_SHARED_STORE)
        set(filter TEST_FILTER "-*/Shared")
        add_test(NAME ${T_NAME}_on_postgresql
            COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/with-postgres.sh
                $<TARGET_FILE:${T_NAME}> --gtest_filter=*/Shared)
        if(NOT T_TIMEOUT)
            set(T_TIMEOUT 600)
        endif()
        set_tests_properties(${T_NAME}_on_postgresql PROPERTIES
            ENVIRONMENT "${env}" LABELS "postgresql;${T_LABELS}" RESOURCE_LOCK postgresql
            TIMEOUT ${T_TIMEOUT})
    endif()
    gtest_discover_tests(${T_NAME}
        ${filter}
        PROPERTIES ENVIRONMENT "${env}" ${extra}
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST)
endfunction()
