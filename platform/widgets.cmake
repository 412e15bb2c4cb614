# Dialogs, message boxes, the desktop's shell and help (Qt Widgets), and the
# scripted double that tests use in their place.

# The seam itself, Platform.h: an interface only, for rooms that receive a
# Platform& and never make one.
add_library(larkpost_platform_seam INTERFACE)
target_include_directories(larkpost_platform_seam INTERFACE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(larkpost_platform_seam INTERFACE Qt6::Widgets)

add_library(larkpost_platform STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Platform.h
    ${CMAKE_CURRENT_LIST_DIR}/QtPlatform.h
    ${CMAKE_CURRENT_LIST_DIR}/QtPlatform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileDialogFilter.h
    ${CMAKE_CURRENT_LIST_DIR}/FileDialogFilter.cpp)
target_include_directories(larkpost_platform PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(larkpost_platform PUBLIC larkpost_platform_seam)

if(LARKPOST_BUILD_TESTS)
    add_library(larkpost_platform_testing STATIC
        ${CMAKE_CURRENT_LIST_DIR}/testing/ScriptedPlatform.h
        ${CMAKE_CURRENT_LIST_DIR}/testing/ScriptedPlatform.cpp)
    target_include_directories(larkpost_platform_testing PUBLIC ${CMAKE_CURRENT_LIST_DIR}/testing)
    target_link_libraries(larkpost_platform_testing PUBLIC larkpost_platform GTest::gtest)

    larkpost_add_test(NAME platform_widgets_tests GUI
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/tests/FileDialogFilterTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/QtPlatformTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/ScriptedPlatformTest.cpp
        LIBS larkpost_platform larkpost_platform_testing)
endif()
