# Dialogs, message boxes, the desktop's shell and help (Qt Widgets), and the
# scripted double that tests use in their place.

# The seam itself, Platform.h: an interface only, for rooms that receive a
# Platform& and never make one.
add_library(larkpost_platform_seam INTERFACE)
target_include_directories(larkpost_platform_seam INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(larkpost_platform_seam INTERFACE Qt6::Widgets)

add_library(larkpost_platform STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Platform.h
    ${CMAKE_CURRENT_LIST_DIR}/QtPlatform.h
    ${CMAKE_CURRENT_LIST_DIR}/QtPlatform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileDialogFilter.h
    ${CMAKE_CURRENT_LIST_DIR}/FileDialogFilter.cpp)
target_include_directories(larkpost_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(larkpost_platform PUBLIC larkpost_platform_seam)

if(LARKPOST_BUILD_TESTS)
    add_library(larkpost_platform_testing STATIC
        ${CMAKE_CURRENT_LIST_DIR}/testing/ScriptedPlatform.h
        ${CMAKE_CURRENT_LIST_DIR}/testing/ScriptedPlatform.cpp)
    target_include_directories(larkpost_platform_testing PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(larkpost_platform_testing PUBLIC larkpost_platform GTest::gtest)

    larkpost_add_test(NAME platform_widgets_tests GUI
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/tests/FileDialogFilterTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/QtPlatformTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/ScriptedPlatformTest.cpp
        LIBS larkpost_platform larkpost_platform_testing)

    # Opening an address through the desktop, on Qt's X11 platform under Xvfb
    # as in a user's session (scripts/install-deps.sh installs xvfb).
    find_program(XVFB_RUN xvfb-run)
    if(NOT XVFB_RUN)
        message(WARNING "xvfb-run not found; its test fails until scripts/install-deps.sh has run")
        set(XVFB_RUN ${CMAKE_COMMAND} -E false)
    endif()
    add_test(NAME QtPlatformTest.NothingToOpenWithIsARefusal.xcb
        COMMAND ${XVFB_RUN} -a $<TARGET_FILE:platform_widgets_tests>
                --gtest_filter=QtPlatformTest.NothingToOpenWithIsARefusal)
    set_tests_properties(QtPlatformTest.NothingToOpenWithIsARefusal.xcb PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb"
        FAIL_REGULAR_EXPRESSION "SKIPPED")
endif()
