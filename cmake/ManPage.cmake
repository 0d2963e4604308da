# Writes a program's manual page from its --help text, compressed as Debian keeps manual pages:
#   cmake -DPROGRAM=path -DSUMMARY=text -DVERSION=x.y.z -DDATE=yyyy-mm-dd -DOUTPUT=name.1.gz -P ManPage.cmake
# The usage text goes into the page as it stands, without filling, so that its columns hold.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE usage ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR usage STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --help gave no usage text (${result}): ${error}")
endif()
get_filename_component(name ${PROGRAM} NAME)
string(TOUPPER ${name} title)

# Text for the formatter inside a line: a backslash is written as one, a hyphen as a minus sign.
function(vrk_man_escape text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The synopsis: each form of the command line the usage gives (a line "  NAME ..." and the lines
# below it that go on with "["), one form a line, the name and the switches in bold and what the
# user fills in (a project, a file, a number, the value after a switch's colon) in italics.
string(REGEX MATCHALL "(^|\n)  ${name}( [^\n]*)?(\n +\\[[^\n]*)*" forms "${usage}")
set(synopsis "")
# A list keeps words together between square brackets: they stand as two control characters
# while the words are taken apart.
string(ASCII 1 open_mark)
string(ASCII 2 close_mark)
foreach(form IN LISTS forms)
    string(REGEX REPLACE "^\n?  ${name}" "" form "${form}")
    string(REPLACE "[" "${open_mark}" form "${form}")
    string(REPLACE "]" "${close_mark}" form "${form}")
    string(REGEX MATCHALL "[^ \n]+" words "${form}")
    set(line "")
    foreach(word IN LISTS words)
        string(REGEX MATCH "^${open_mark}+" open "${word}")
        string(REGEX MATCH "${close_mark}+$" close "${word}")
        string(LENGTH "${word}" length)
        string(LENGTH "${open}${close}" brackets)
        string(LENGTH "${open}" start)
        math(EXPR length "${length} - ${brackets}")
        string(SUBSTRING "${word}" ${start} ${length} core)
        if(core STREQUAL "|")
            set(text "|")
        elseif(core MATCHES "^([-/][^:]*:)(.+)$")
            vrk_man_escape("${CMAKE_MATCH_1}" switch)
            vrk_man_escape("${CMAKE_MATCH_2}" value)
            set(text "\\fB${switch}\\fI${value}\\fR")
        elseif(core MATCHES "^[-/]")
            vrk_man_escape("${core}" switch)
            set(text "\\fB${switch}\\fR")
        else()
            vrk_man_escape("${core}" value)
            set(text "\\fI${value}\\fR")
        endif()
        string(REPLACE "${open_mark}" "[" open "${open}")
        string(REPLACE "${close_mark}" "]" close "${close}")
        string(APPEND line " ${open}${text}${close}")
    endforeach()
    string(STRIP "${line}" line)
    if(NOT synopsis STREQUAL "")
        string(APPEND synopsis ".br\n")
    endif()
    string(APPEND synopsis ".B ${name}\n")
    if(NOT line STREQUAL "")
        string(APPEND synopsis "${line}\n")
    endif()
endforeach()
if(synopsis STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --help names no form of its command line (a line \"  ${name} ...\")")
endif()

# The usage as the description, escaped, and a line that starts with a dot or an apostrophe is not
# taken as a request.
vrk_man_escape("${usage}" usage)
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" usage "${usage}")
string(REGEX REPLACE "\n$" "" usage "${usage}")

string(REGEX REPLACE "\\.gz$" "" page ${OUTPUT})
file(WRITE ${page}
     ".TH ${title} 1 \"${DATE}\" \"vrkdesign ${VERSION}\" \"User Commands\"\n"
     ".SH NAME\n"
     "${name} \\- ${SUMMARY}\n"
     ".SH SYNOPSIS\n"
     "${synopsis}"
     ".SH DESCRIPTION\n"
     ".nf\n"
     "${usage}\n"
     ".fi\n")
execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${page}")
endif()
