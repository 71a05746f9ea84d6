# Exports the TikZ figure with a label and a caption full of TeX's special
# characters, inputs it into a document that loads tikz alone and compiles it
# twice with one engine; any LaTeX error, a missing page, an unresolved
# reference or a caption that does not read as given fails the test. With
# ISOCHRONES the figure has the lines of equal age (--isochrones), and the
# page must show their key.
# Variables: EXPORTER, ENGINE, PDFTOTEXT, WORK, ISOCHRONES (optional).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(extra)
if(ISOCHRONES)
    set(extra --isochrones)
endif()
execute_process(COMMAND "${EXPORTER}" --hl 0.3 --squares 6 --tikz "${WORK}/figure.tex"
        --label "fig:net&flow_1%" --caption "Heads & flows: 50% of the net_x" ${extra}
    RESULT_VARIABLE exported ERROR_VARIABLE exportErrors)
if(NOT exported EQUAL 0)
    message(FATAL_ERROR "brelloc-export failed (${exported}): ${exportErrors}")
endif()
file(WRITE "${WORK}/document.tex"
    "\\documentclass{article}\n"
    "\\usepackage{tikz}\n"
    "\\begin{document}\n"
    "\\input{figure.tex}\n"
    "See figure~\\ref{fig:net&flow_1-}.\n"
    "\\end{document}\n")
foreach(pass 1 2)
    execute_process(COMMAND "${ENGINE}" -interaction=nonstopmode -halt-on-error document.tex
        WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE compiled OUTPUT_VARIABLE output)
endforeach()
file(READ "${WORK}/document.log" log)
if(NOT compiled EQUAL 0 OR log MATCHES "\n! ")
    message(FATAL_ERROR "${ENGINE} failed (${compiled}):\n${output}")
endif()
if(NOT log MATCHES "Output written on document\\.pdf \\(1 page")
    message(FATAL_ERROR "${ENGINE} wrote no one-page document:\n${log}")
endif()
if(log MATCHES "undefined")
    message(FATAL_ERROR "${ENGINE} left a reference undefined:\n${log}")
endif()
execute_process(COMMAND "${PDFTOTEXT}" document.pdf - WORKING_DIRECTORY "${WORK}"
    OUTPUT_VARIABLE text)
string(REGEX REPLACE "[ \n]+" " " text "${text}")
# pdfLaTeX's default font encoding draws the underscore as a rule, which
# reads back as a blank.
if(NOT text MATCHES "Figure 1: Heads & flows: 50% of the net[_ ]x")
    message(FATAL_ERROR "the caption does not read as given:\n${text}")
endif()
if(NOT text MATCHES "See figure 1\\.")
    message(FATAL_ERROR "the label does not resolve:\n${text}")
endif()
# The key of the lines of equal age, exactly when they are drawn.
if(ISOCHRONES AND NOT text MATCHES "Age, n ?L/k: 0\\.2 0\\.5 1 2 5 10 20 50 100 200 500 1000")
    message(FATAL_ERROR "the key of the ages does not read as drawn:\n${text}")
endif()
if(NOT ISOCHRONES AND text MATCHES "Age,")
    message(FATAL_ERROR "a key of ages without --isochrones:\n${text}")
endif()
message(STATUS "${ENGINE} compiled ${WORK}/figure.tex")
