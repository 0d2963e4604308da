# Installation and the Debian package. "cmake --install out --prefix P" puts the two programs
# and the crash reporter into P/bin, stripped, with a manual page each in P/share/man; the
# shipped data (with the built setup runtime and the action reference pages) into
# P/share/vrkdesign, where an installed program looks for it (GetProgramDataFolder); the packer,
# a program of this machine, into P/lib/vrkdesign, which the Data folder's "upx.exe" leads to;
# the desktop entries, icons, the project file type and the AppStream metadata into P/share,
# and the copyright and changelog into P/share/doc/vrkdesign. The folder names are fixed: the
# programs find their data by them.
if(NOT TARGET vrkdesign OR NOT TARGET QNScriptEditor)
    return()
endif()

# Building a program brings its help's action pages up to date.
add_dependencies(vrkdesign vrk_action_help)
add_dependencies(QNScriptEditor vrk_action_help)

set(vrk_share share/vrkdesign)
set(vrk_version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(vrk_release_date 2026-12-14)
set(vrk_programs vrkdesign QNScriptEditor vrkcrashreport)
# The programs are installed without their debug information, whether or not --strip is given:
# the build tree keeps it.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS ${vrk_programs} RUNTIME DESTINATION bin)

# A manual page per program, written from its --help text whenever the program is built.
set(vrk_summary_vrkdesign "design Windows software installers and build them into setup programs")
set(vrk_summary_QNScriptEditor "edit the Lua scripts of vrkdesign installers")
set(vrk_summary_vrkcrashreport "report a fatal fault of vrkdesign or QNScriptEditor")
set(vrk_manual_pages)
foreach(program ${vrk_programs})
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
                       COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> "-DSUMMARY=${vrk_summary_${program}}"
                               -DVERSION=${vrk_version} -DDATE=${vrk_release_date} -DOUTPUT=${page}
                               -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
                       DEPENDS ${program} ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake VERBATIM)
    list(APPEND vrk_manual_pages ${page})
endforeach()
add_custom_target(vrk_manual_pages ALL DEPENDS ${vrk_manual_pages})
install(FILES ${vrk_manual_pages} DESTINATION share/man/man1)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${vrk_share}
        PATTERN .gitkeep EXCLUDE
        PATTERN README.md EXCLUDE)
install(DIRECTORY ${VRK_RUNTIME_FOLDER}/x86 ${VRK_RUNTIME_FOLDER}/x64 DESTINATION ${vrk_share}/Data)
if(TARGET vrk_packer)
    # The packer is a program of this machine's architecture, so it lies under lib/; the Data
    # folder's "upx.exe", where the build looks for it, is a relative link to it.
    install(PROGRAMS ${VRK_RUNTIME_FOLDER}/upx.exe DESTINATION lib/vrkdesign)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
    file(CREATE_LINK ../../../lib/vrkdesign/upx.exe ${CMAKE_BINARY_DIR}/packaging/upx.exe SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/upx.exe DESTINATION ${vrk_share}/Data)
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

# The copyright (with the packer's licence) and the changelog, compressed as Debian keeps it.
set(vrk_changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_command(OUTPUT ${vrk_changelog}.gz
                   COMMAND ${CMAKE_COMMAND} -E copy ${packaging}/changelog ${vrk_changelog}
                   COMMAND gzip -9nf ${vrk_changelog}
                   DEPENDS ${packaging}/changelog VERBATIM)
add_custom_target(vrk_changelog ALL DEPENDS ${vrk_changelog}.gz)
install(FILES ${packaging}/copyright ${vrk_changelog}.gz DESTINATION share/doc/vrkdesign)
if(TARGET vrk_packer)
    install(FILES ${packaging}/lintian-overrides DESTINATION share/lintian/overrides RENAME vrkdesign)
endif()

# "cmake --build out --target package" makes out/vrkdesign_<version>_<arch>.deb of that tree.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vrkdesign)
set(CPACK_PACKAGE_VERSION ${vrk_version})
set(CPACK_PACKAGE_VENDOR Quentara)
set(CPACK_PACKAGE_CONTACT "Quentara <support@quentara.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.quentara.com)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Installer designer and Lua script editor")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "vrkdesign authors Windows software installers. A project describes an\n"
    "installation: the files and their destinations, the screens the installer\n"
    "shows in several languages, Lua event scripts, session variables, build\n"
    "configurations, packages, dependency modules and uninstall settings. The\n"
    "design environment vrkdesign edits the project and builds it into one\n"
    "self-extracting setup executable, from its window or unattended from the\n"
    "command line. QNScriptEditor edits Lua scripts on their own.\n"
    "\n"
    "The package brings the setup runtime that the builds use, the UPX packer\n"
    "for its engine, the help of both programs, and the crash reporter.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_VRK_DEPENDS "osslsigncode, fontconfig")
# The libraries the programs open on demand are not on their link lines, where the dependency
# search looks: each is named by the package that installed it on the building machine.
get_property(on_demand GLOBAL PROPERTY VRK_LIBRARIES_OPENED_ON_DEMAND)
foreach(library IN LISTS on_demand)
    execute_process(COMMAND dpkg-query --search ${library} OUTPUT_VARIABLE owner RESULT_VARIABLE failed
                    ERROR_VARIABLE why)
    if(failed OR NOT owner MATCHES "^([^:,]+)")
        message(FATAL_ERROR "No Debian package is known to hold ${library}, which the programs open: ${why}")
    endif()
    string(APPEND CPACK_VRK_DEPENDS ", ${CMAKE_MATCH_1}")
endforeach()
# Packed relative relocations need a loader that knows them (C library 2.36); the dependency
# search counts only the functions the programs call, and would ask for less.
if(VRK_LINKER_PACKS_RELOCATIONS)
    string(APPEND CPACK_VRK_DEPENDS ", libc6 (>= 2.36)")
endif()
# The libraries the programs link with join these as cpack makes the package, each package once.
list(TRANSFORM vrk_programs PREPEND ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ OUTPUT_VARIABLE CPACK_VRK_PROGRAM_FILES)
set(CPACK_VRK_SHLIBDEPS_FOLDER ${CMAKE_BINARY_DIR}/packaging/shlibdeps)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageDepends.cmake)
# Spell checking needs a Hunspell dictionary: English for the texts of no language, French and
# German for the screens of those languages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-en-us")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "hunspell-fr, hunspell-de-de")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)

if(VRK_TESTS AND TARGET shell_ui_tests)
    # The install test installs this whole tree into a temporary prefix and builds from there.
    target_compile_definitions(shell_ui_tests PRIVATE VRK_CMAKE_COMMAND="${CMAKE_COMMAND}")
    add_dependencies(shell_ui_tests QNScriptEditor vrkcrashreport vrk_action_help vrk_runtime vrk_manual_pages vrk_changelog)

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
