# Installation and the Debian package. "cmake --install out --prefix P" puts the two programs
# and the crash reporter into P/bin, the shipped data (with the built setup runtime, the packer
# and the action reference pages) into P/share/vrkdesign, where an installed program looks for
# it (GetProgramDataFolder), and the desktop entries, icons, the project file type and the
# AppStream metadata into P/share. The folder names are fixed: the programs find their data by
# them.
if(NOT TARGET vrkdesign OR NOT TARGET QNScriptEditor)
    return()
endif()

# Building a program brings its help's action pages up to date.
add_dependencies(vrkdesign vrk_action_help)
add_dependencies(QNScriptEditor vrk_action_help)

set(vrk_share share/vrkdesign)
install(TARGETS vrkdesign QNScriptEditor vrkcrashreport RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${vrk_share}
        PATTERN .gitkeep EXCLUDE
        PATTERN README.md EXCLUDE)
install(DIRECTORY ${VRK_RUNTIME_FOLDER}/x86 ${VRK_RUNTIME_FOLDER}/x64 DESTINATION ${vrk_share}/Data)
if(TARGET vrk_packer)
    install(PROGRAMS ${VRK_RUNTIME_FOLDER}/upx.exe DESTINATION ${vrk_share}/Data)
endif()
install(DIRECTORY ${VRK_DESIGN_ACTION_PAGES} DESTINATION ${vrk_share}/Docs/vrkhelp/Program_Reference)
install(DIRECTORY ${VRK_EDITOR_ACTION_PAGES} DESTINATION ${vrk_share}/ScriptEditorHelp/Program_Reference)

set(packaging ${CMAKE_SOURCE_DIR}/packaging)
foreach(program com.quentara.vrkdesign com.quentara.QNScriptEditor)
    install(FILES ${packaging}/${program}.desktop DESTINATION share/applications)
    install(FILES ${packaging}/${program}.svg DESTINATION share/icons/hicolor/scalable/apps)
    install(FILES ${packaging}/${program}.metainfo.xml DESTINATION share/metainfo)
endforeach()
install(FILES ${packaging}/vrkdesign-project.xml DESTINATION share/mime/packages)

# "cmake --build out --target package" makes out/vrkdesign_<version>_<arch>.deb of that tree.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vrkdesign)
set(CPACK_PACKAGE_VERSION 9.0.0)
set(CPACK_PACKAGE_VENDOR Quentara)
set(CPACK_PACKAGE_CONTACT "Quentara <support@quentara.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Installer designer and Lua script editor")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "osslsigncode, fontconfig")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)

if(VRK_TESTS AND TARGET shell_ui_tests)
    # The install test installs this whole tree into a temporary prefix and builds from there.
    target_compile_definitions(shell_ui_tests PRIVATE VRK_CMAKE_COMMAND="${CMAKE_COMMAND}")
    add_dependencies(shell_ui_tests QNScriptEditor vrkcrashreport vrk_action_help vrk_runtime)

    # The desktop integration files pass the checks of the tools desktops use.
    find_program(VRK_DESKTOP_FILE_VALIDATE desktop-file-validate)
    find_program(VRK_APPSTREAM_UTIL appstream-util)
    find_program(VRK_XMLLINT xmllint)
    if(VRK_DESKTOP_FILE_VALIDATE)
        add_test(NAME packaging.desktop_entries
                 COMMAND ${VRK_DESKTOP_FILE_VALIDATE} ${packaging}/com.quentara.vrkdesign.desktop
                         ${packaging}/com.quentara.QNScriptEditor.desktop)
    endif()
    if(VRK_APPSTREAM_UTIL)
        add_test(NAME packaging.appstream
                 COMMAND ${VRK_APPSTREAM_UTIL} validate-relax --nonet ${packaging}/com.quentara.vrkdesign.metainfo.xml
                         ${packaging}/com.quentara.QNScriptEditor.metainfo.xml)
    endif()
    if(VRK_XMLLINT)
        add_test(NAME packaging.mime_and_icons
                 COMMAND ${VRK_XMLLINT} --noout ${packaging}/vrkdesign-project.xml ${packaging}/com.quentara.vrkdesign.svg
                         ${packaging}/com.quentara.QNScriptEditor.svg)
    endif()
endif()
