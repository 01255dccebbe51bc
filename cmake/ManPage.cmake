# cmake -DPROGRAM=<binary> -DNAME=<name> -DSUMMARY=<one line> -DSECTIONS=<file> -DTYPE=<P|S>
#       -DOTHER=<the other program> -DOUT=<file.1.gz> -P ManPage.cmake
# The program's manual page (section 1), in Portuguese as the program is:
# from its --help text the usage line is the synopsis, the description its
# first paragraph, and each option with its explanation an entry of the
# options; then the files, the environment, the exit status, examples and
# what to see as well, from SECTIONS (@NAME@, @TYPE@ and @OTHER@ filled in).
# Compressed with gzip -9n, with no name or time stamp, so that the same
# program gives the same file.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status
  COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

set(synopsis "")
set(description "")
set(options "")
set(part usage)
foreach(line IN LISTS lines)
  if(part STREQUAL "usage")
    string(REGEX REPLACE "^[^:]*: [^ ]+ " "" synopsis "${line}")
    set(part description)
  elseif(line MATCHES "^Op.*:$")
    set(part options)
  elseif(part STREQUAL "description")
    if(NOT line STREQUAL "")
      string(APPEND description "\\&${line}\n")
    endif()
  elseif(line MATCHES "^  (\\\\?-[^ ].*[^ ])  +([^ ].*)$")
    # "  -h, --help     Mostra esta ajuda.": the option, then its explanation.
    string(APPEND options ".TP\n.B ${CMAKE_MATCH_1}\n\\&${CMAKE_MATCH_2}\n")
  elseif(line MATCHES "^ +([^ ].*)$")
    string(APPEND options "\\&${CMAKE_MATCH_1}\n")  # the explanation goes on
  endif()
endforeach()

string(TOUPPER "${NAME}" title)
file(READ ${SECTIONS} sections)
string(CONFIGURE "${sections}" sections @ONLY)
file(WRITE ${OUT}.tmp ".TH ${title} 1 \"\" \"${NAME} ${VERSION}\" \"QuilletSoft\"
.nh
.SH NOME
${NAME} \\- ${SUMMARY}
.SH SINOPSE
.B ${NAME}
${synopsis}
.SH DESCRIÇÃO
${description}.SH OPÇÕES
${options}${sections}")
file(REMOVE ${OUT})
execute_process(COMMAND gzip -9n ${OUT}.tmp COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${OUT}.tmp.gz ${OUT})
