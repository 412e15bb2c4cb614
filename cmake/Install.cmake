# Install rules: the program, larkpost-render and larkpost-orders, the help file, the desktop entry
# and the icon in the standard places (the manual pages, the AppStream metadata
# and the Debian package: packaging/). Also puts the help file beside the
# program in the build tree, where the help button looks first.
# Included by the top-level CMakeLists after app/ and cli/.

include(GNUInstallDirs)

if(TARGET larkpost)
    install(TARGETS larkpost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    foreach(tool larkpost-render larkpost-orders)
        if(TARGET ${tool})
            install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
        endif()
    endforeach()

    # The help file is named like the program; the program finds the installed
    # copy relative to its own folder (see about/CMakeLists.txt).
    install(FILES ${LARKPOST_HELP_FILE}
        DESTINATION ${LARKPOST_INSTALL_HELPDIR}
        RENAME larkpost.html)
    add_custom_target(larkpost_help_beside_program ALL
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LARKPOST_HELP_FILE}
                "$<TARGET_FILE_DIR:larkpost>/$<TARGET_FILE_BASE_NAME:larkpost>.html"
        DEPENDS ${LARKPOST_HELP_FILE}
        COMMENT "Copying the help file beside the program"
        VERBATIM)
    add_dependencies(larkpost_help_beside_program larkpost)

    set(resources_dir ${PROJECT_SOURCE_DIR}/resources)
    # Named by the program's id, which the window gives as its desktop file
    # name. It offers Larkpost for text files; no default program is set.
    install(FILES ${resources_dir}/${LARKPOST_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # The icon is named by the program's id too, as the desktop entry names
    # it: drawn at four sizes, and scalable for every other size.
    foreach(size 16 32 48 256)
        if(size EQUAL 256)
            set(icon ${resources_dir}/mainicon.png)
        else()
            set(icon ${resources_dir}/mainicon${size}.png)
        endif()
        install(FILES ${icon}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${LARKPOST_APP_ID}.png)
    endforeach()
    install(FILES ${resources_dir}/${LARKPOST_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
