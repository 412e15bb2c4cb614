# Renders a manual page as man does and fails when troff had to stretch a line
# to the margin ("cannot adjust line"): in Japanese text, which offers few
# places to break a line, that shows as wide gaps between characters.
#   cmake -DGROFF=... -DPAGE=... -P ManPageAdjustment.cmake
execute_process(COMMAND ${GROFF} -Tutf8 -man -k -z -wall ${PAGE}
    RESULT_VARIABLE result
    ERROR_VARIABLE warnings)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PAGE} does not render:\n${warnings}")
endif()
if(warnings MATCHES "cannot adjust line")
    message(FATAL_ERROR "${PAGE} stretches lines to the margin:\n${warnings}")
endif()
