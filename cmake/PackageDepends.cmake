# Read by cpack as it makes the Debian package (CPACK_PROJECT_CONFIG_FILE), when the programs are
# built: the package's Depends, each package named once. dpkg-shlibdeps finds the packages of the
# libraries the programs link with, as CPack's own search would; the packages the build tree names
# (CPACK_VRK_DEPENDS) come before them, and where both name a package the higher bound stays: the
# C library, which packed relocations need at 2.36 while the search counts only the functions the
# programs call. CPack's search would add its list after the build tree's and name the C library
# twice.
set(work ${CPACK_VRK_SHLIBDEPS_FOLDER})
file(REMOVE_RECURSE ${work})
# dpkg-shlibdeps runs in a source package's folder: an empty control file makes one.
file(WRITE ${work}/debian/control "")
execute_process(COMMAND dpkg-shlibdeps --ignore-missing-info -O ${CPACK_VRK_PROGRAM_FILES}
                WORKING_DIRECTORY ${work} OUTPUT_VARIABLE found ERROR_VARIABLE why RESULT_VARIABLE failed)
if(failed OR NOT found MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps found no packages for the libraries of ${CPACK_VRK_PROGRAM_FILES}: ${why}")
endif()
string(REPLACE ", " ";" entries "${CPACK_VRK_DEPENDS}, ${CMAKE_MATCH_1}")

set(names)
set(others)
foreach(entry IN LISTS entries)
    # Anything but a package with at most a lowest version (alternatives, other bounds) stays as it
    # is written, once, after the rest.
    if(NOT entry MATCHES "^([a-z0-9][a-z0-9.+-]*)( \\(>= ([^)]+)\\))?$")
        list(FIND others "${entry}" seen)
        if(seen EQUAL -1)
            list(APPEND others "${entry}")
        endif()
        continue()
    endif()
    set(name ${CMAKE_MATCH_1})
    set(bound "${CMAKE_MATCH_3}")
    list(FIND names ${name} seen)
    if(seen EQUAL -1)
        list(APPEND names ${name})
        set(bound_${name} "${bound}")
    elseif(NOT "${bound}" STREQUAL "")
        set(higher 0)
        if(NOT "${bound_${name}}" STREQUAL "")
            execute_process(COMMAND dpkg --compare-versions "${bound}" gt "${bound_${name}}" RESULT_VARIABLE higher)
        endif()
        if(higher EQUAL 0)
            set(bound_${name} "${bound}")
        endif()
    endif()
endforeach()

set(depends)
foreach(name IN LISTS names)
    if("${bound_${name}}" STREQUAL "")
        list(APPEND depends ${name})
    else()
        list(APPEND depends "${name} (>= ${bound_${name}})")
    endif()
endforeach()
list(APPEND depends ${others})
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
