# The orders window, the column mapping and the stages dialogs (Qt Widgets).
add_library(larkpost_orders_window STATIC
    ${CMAKE_CURRENT_LIST_DIR}/window/OrdersWindow.h
    ${CMAKE_CURRENT_LIST_DIR}/window/OrdersWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window/MappingDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/window/MappingDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window/SalesListMessages.h
    ${CMAKE_CURRENT_LIST_DIR}/window/SalesListMessages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window/StagesDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/window/StagesDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window/CompositionWatch.h
    ${CMAKE_CURRENT_LIST_DIR}/window/CompositionWatch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window/UnfilledPlaceholders.h
    ${CMAKE_CURRENT_LIST_DIR}/window/UnfilledPlaceholders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window/StageFilterBar.h
    ${CMAKE_CURRENT_LIST_DIR}/window/StageFilterBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window/OrderRemoval.h
    ${CMAKE_CURRENT_LIST_DIR}/window/OrderRemoval.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window/DeadlineDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/window/DeadlineDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window/OrdersOverview.h
    ${CMAKE_CURRENT_LIST_DIR}/window/OrdersOverview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window/StoreDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/window/StoreDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window/StoreOpening.h
    ${CMAKE_CURRENT_LIST_DIR}/window/StoreOpening.cpp)
target_include_directories(larkpost_orders_window PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(larkpost_orders_window PUBLIC Qt6::Widgets larkpost_orders larkpost_platform larkpost_editor)
