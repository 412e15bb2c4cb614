# The field options dialog (Qt Widgets).
add_library(larkpost_settings_dialog STATIC
    ${CMAKE_CURRENT_LIST_DIR}/TextSet.h
    ${CMAKE_CURRENT_LIST_DIR}/TextSet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextSetInput.h
    ${CMAKE_CURRENT_LIST_DIR}/TextSetInput.cpp)
target_include_directories(larkpost_settings_dialog PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(larkpost_settings_dialog
    PUBLIC Qt6::Widgets larkpost_reply larkpost_settings_core
    PRIVATE larkpost_platform_core larkpost_resources)

larkpost_add_test(NAME textset_tests GUI
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/tests/TextSetInputTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/TextSetTest.cpp
    LIBS larkpost_settings_dialog)
