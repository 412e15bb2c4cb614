# Code page 932, text files and file paths (QtCore only).
add_library(larkpost_platform_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Cp932.h
    ${CMAKE_CURRENT_LIST_DIR}/Cp932.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileIo.h
    ${CMAKE_CURRENT_LIST_DIR}/FileIo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FilePath.h
    ${CMAKE_CURRENT_LIST_DIR}/FilePath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextFile.h
    ${CMAKE_CURRENT_LIST_DIR}/TextFile.cpp)
target_include_directories(larkpost_platform_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(larkpost_platform_core PUBLIC Qt6::Core larkpost_common)

larkpost_add_test(NAME platform_core_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/tests/Cp932Test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/TextFileTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/TextPiecesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/FilePathTest.cpp
    LIBS larkpost_platform_core)
