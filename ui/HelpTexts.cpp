/*
 * Builds the three help messages as plain strings: the program description with a text drawing of
 * the ground profile, the meaning of the general-data inputs, and a guide to the results page.
 * Each function starts from an empty string and returns a new one on every call. The results guide
 * quotes the placeholder texts from ResultTexts, so the words it explains are the same as those
 * the results block shows. Every message ends with a blank line.
 */
#include "HelpTexts.h"

#include "ResultTexts.h"

namespace brelloc {

// BRELLOC_VERSION must expand to a string literal, because adjacent literals are joined into one
// constant at compile time; the file does not compile without it. The same notice heads the
// program message below its title lines.
const char* const kHelpNotice =
    "Version " BRELLOC_VERSION ". Free to use and to pass on; provided as is, without warranty of any kind.";

// Returns the description text: title lines, the notice, the profile drawing and the model's
// description with its symbols H, L, N and k.
std::string ProgramMessage()
{
    std::string text = "Brelloc\n\n";
    text += "A Korvanne University Geotechnics Program.\n";
    text += kHelpNotice;
    text += "\n\n";
    // The ground profile: the left drain, the water divide, the right drain.
    text += "                                              ________ \n";
    // The drawing's lines are aligned with spaces only, so changing the spacing of one line shifts
    // that part of the profile against the others.
    text += "                                            /                 \\ \n";
    text += "_____________________/                     \\ \n";
    text += "                                                                  \\ \n";
    text += "                                                                    \\______________________ \n";
    // The blank lines after the drawing separate it from the description.
    text += "          \n\n\n\n\n\n";
    text += "This is a program for the analysis of steady groundwater flow in a\n";
    text += "vertical plane, with groundwater flowing under a water divide.\n\n";
    text += "The upper surface of the soil consists of two horizontal draining \n";
    text += "boundaries, with the boundary at the left being a height H higher \n";
    text += "than the boundary at the right. The horizontal distance between the \n";
    text += "two drains is L. In the part between the two drains a free groundwater \n";
    text += "table is created by uniform infiltration at a rate N. The permeability \n";
    text += "of the soil is k.\n\n";
    text += "This program generates the potential lines and stream lines in the \n";
    text += "plane of flow. Output can be shown on the screen and on a printer, and \n";
    text += "a TeX file (in PicTeX format) can be created.\n\n";
    return text;
}

// Returns the list of the four general-data inputs, one line each, every line ending with a
// newline and the list with a blank line.
std::string GeneralDataMessage()
{
    std::string text = "General data.\n\n";
    text += "- H/L : The ratio of the level difference to the distance of the two drains.\n";
    text += "- N/k : Ratio of infiltration rate to permeability.\n";
    text += "- Xmax/L : Ratio of the size of the figures to the distance of the two drains.\n";
    text += "- Number of squares : Number of potential line intervals between the two drains.\n\n";
    return text;
}

// Returns the results guide in four parts: ratios, drains, travel times, valid range. It ends with
// the meaning of the two placeholder texts a result can show instead of a number.
std::string ResultsMessage()
{
    std::string text = "Results.\n\n";
    // The text is wrapped by hand with explicit newlines, so each string piece is one shown line,
    // and lines are joined only where a newline is left out.
    text += "All results are ratios: lengths in units of L, measured from the left drain's\n";
    text += "end (x) and up from the right drain's level (y); discharges per unit length of\n";
    text += "drain in units of k*L. The list above the table chooses the page.\n\n";
    text += "The header's two boxes have the next Calculate also mark the dividing stream\n";
    text += "line and the points in red (Mark the divide) and draw lines of equal age with\n";
    text += "a legend (Travel times).\n\n";
    text += "Ratios:\n";
    text += "- Divide x/L, y/L : The point of the water table where the dividing stream line\n";
    text += "  starts. Infiltration left of it flows to the left drain, right of it to the\n";
    text += "  right drain.\n";
    text += "- Stagnation x/L, y/L : The point of the left drain where the flow stands still.\n";
    text += "  Between the drain's inner end and this point the drain takes in water; beyond\n";
    text += "  it the drain feeds the ground.\n";
    text += "- Water-table top x/L, y/L : The highest point of the free water table.\n";
    text += "- Infiltration left, right : The infiltration that flows to the left and to the\n";
    text += "  right drain, in units of k*L. Together they make N/k.\n\n";
    text += "Drains:\n";
    text += "- Left inner end x/L, y/L : In this solution each drain is a thin slot that\n";
    text += "  reaches into the ground. The left drain runs from its end at x = 0 to the\n";
    text += "  right as far as this point and then turns back to the left.\n";
    text += "- Right inner end x/L, y/L : Likewise the right drain runs from x = L to the\n";
    text += "  left as far as this point. The farther an inner end lies from its drain's\n";
    text += "  end, the more the solution departs from drains at the surface.\n";
    text += "- Valid range, N/k < 1 : Whether the values lie in the range where the solution\n";
    text += "  describes the problem.\n\n";
    text += "Travel times:\n";
    text += "- Left drain median, mean and Right drain median, mean : The travel times of\n";
    text += "  the water that reaches the drain, in units of n*L/k (n the effective\n";
    text += "  porosity); with site values, Porosity n gives them in days and years.\n\n";
    text += "Valid range:\n";
    text += "The solution holds only where the infiltration is less than the permeability,\n";
    text += "N/k < 1. At N/k of 1 or more the ground is saturated: the results and the net\n";
    text += "are still what the formulas give, but they describe nothing physical, and the\n";
    text += "block, the plot and the report say so.\n\n";
    // The leading std::string makes + join text rather than add pointers. The placeholder words
    // therefore come from the same constants the results use, and change with them.
    text += std::string("\"") + kNoneText + "\" : The quantity does not exist for these values, for example\n";
    text += "no stagnation point where H/L is (pi/2) N/k or more, or no inner ends outside\n";
    text += "the valid range, where the drains run off without end.\n";
    // Like the line above, this quotes the text a coordinate shows when it lies too far out to
    // print as a number.
    text += std::string("\"") + kBeyondRangeText + "\" : The point exists, but so far out that its coordinate\n";
    text += "cannot be written as a number.\n\n";
    return text;
}

} // namespace brelloc
