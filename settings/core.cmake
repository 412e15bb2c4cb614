# The settings file: the profile file format, value conversions, where the file
# lives, and the reading and writing of the settings values (QtCore only).
add_library(larkpost_settings_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ProfileFile.h
    ${CMAKE_CURRENT_LIST_DIR}/ProfileFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileValues.h
    ${CMAKE_CURRENT_LIST_DIR}/ProfileValues.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Settings.h
    ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsLocation.h
    ${CMAKE_CURRENT_LIST_DIR}/SettingsLocation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DateSettingsFile.h
    ${CMAKE_CURRENT_LIST_DIR}/DateSettingsFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OrdersWindowSettings.h
    ${CMAKE_CURRENT_LIST_DIR}/OrdersWindowSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OrdersStoreSettings.h
    ${CMAKE_CURRENT_LIST_DIR}/OrdersStoreSettings.cpp)
target_include_directories(larkpost_settings_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(larkpost_settings_core PUBLIC Qt6::Core larkpost_common larkpost_platform_core larkpost_reply)

if(LARKPOST_BUILD_TESTS)
    larkpost_add_test(NAME settings_core_tests
        SOURCES
            ${CMAKE_CURRENT_LIST_DIR}/tests/ProfileFileTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/ProfileValuesTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/SettingsTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/SettingsLocationTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/DateSettingsTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/OrdersStoreSettingsTest.cpp
        LIBS larkpost_settings_core)
    target_compile_definitions(settings_core_tests PRIVATE
        LARKPOST_SETTINGS_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/tests/data")
endif()
