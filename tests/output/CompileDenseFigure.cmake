# A dense figure against the bound of PicTeXLoad.h: exports it with
# brelloc-export, checks whether the exporter warns, and compiles it with
# real LaTeX in a minimal document that loads pictex.
# Variables: EXPORTER, LATEX, WORK, ARGS (exporter options, a list), and
# EXPECT: "compiles" (no warning, LaTeX succeeds) or "fails" (a warning, and
# LaTeX stops with "TeX capacity exceeded").
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${EXPORTER}" ${ARGS} --pictex "${WORK}/figure.tex"
    RESULT_VARIABLE exported ERROR_VARIABLE exportErrors)
if(NOT exported EQUAL 0)
    message(FATAL_ERROR "brelloc-export failed (${exported}): ${exportErrors}")
endif()
string(FIND "${exportErrors}" "the PicTeX figure draws about" warned)
if(EXPECT STREQUAL "compiles" AND NOT warned EQUAL -1)
    message(FATAL_ERROR "brelloc-export warned about a figure inside the bound: ${exportErrors}")
elseif(EXPECT STREQUAL "fails" AND warned EQUAL -1)
    message(FATAL_ERROR "brelloc-export did not warn about a figure beyond the bound: ${exportErrors}")
endif()
file(WRITE "${WORK}/document.tex"
    "\\documentclass{article}\n"
    "\\usepackage{pictex}\n"
    "\\begin{document}\n"
    "\\input{figure.tex}\n"
    "\\end{document}\n")
execute_process(COMMAND "${LATEX}" -interaction=nonstopmode -halt-on-error document.tex
    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE compiled OUTPUT_VARIABLE output)
file(READ "${WORK}/document.log" log)
if(EXPECT STREQUAL "compiles")
    if(NOT compiled EQUAL 0 OR log MATCHES "\n! ")
        message(FATAL_ERROR "LaTeX failed on a figure inside the bound (${compiled}):\n${output}")
    endif()
    message(STATUS "LaTeX compiled ${WORK}/figure.tex")
else()
    if(compiled EQUAL 0 OR NOT log MATCHES "TeX capacity exceeded")
        message(FATAL_ERROR "LaTeX did not run out of memory on a figure beyond the bound "
                            "(${compiled}):\n${output}")
    endif()
    message(STATUS "LaTeX ran out of memory on ${WORK}/figure.tex, as the warning said")
endif()
