# Writes a program's manual page from its --help text, compressed as Debian keeps manual pages:
#   cmake -DPROGRAM=path -DSUMMARY=text -DVERSION=x.y.z -DDATE=yyyy-mm-dd -DOUTPUT=name.1.gz -P ManPage.cmake
# The usage text goes into the page as it stands, without filling, so that its columns hold.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE usage ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR usage STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --help gave no usage text (${result}): ${error}")
endif()
get_filename_component(name ${PROGRAM} NAME)
string(TOUPPER ${name} title)

# Text for the formatter: a backslash is written as one, a hyphen as a minus sign, and a line
# that starts with a dot or an apostrophe is not taken as a request.
string(REPLACE "\\" "\\e" usage "${usage}")
string(REPLACE "-" "\\-" usage "${usage}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" usage "${usage}")
string(REGEX REPLACE "\n$" "" usage "${usage}")

string(REGEX REPLACE "\\.gz$" "" page ${OUTPUT})
file(WRITE ${page}
     ".TH ${title} 1 \"${DATE}\" \"vrkdesign ${VERSION}\" \"User Commands\"\n"
     ".SH NAME\n"
     "${name} \\- ${SUMMARY}\n"
     ".SH DESCRIPTION\n"
     ".nf\n"
     "${usage}\n"
     ".fi\n")
execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${page}")
endif()
