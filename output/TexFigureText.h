#pragma once

#include "GeneralData.h"

#include <string>

namespace brelloc {

// The label and caption of a LaTeX figure (PicTeX or TikZ), each either the
// program's own or the user's.
struct TexFigureText {
    bool hasLabel = false;
    std::string label;
    bool hasCaption = false;
    std::string caption;
};

// Text set as it reads: TeX's special characters \ { } $ & # ^ _ ~ % as
// commands that print them.
std::string TexEscaped(const std::string& text);

// A label that \label and \ref take: its characters as given, but those
// that TeX cannot read inside a label (\ { } $ # ^ ~ % and line ends) each
// become a hyphen; & and _ stay.
std::string TexLabel(const std::string& label);

// "\caption{...}" and "\label{...}" lines as the figures end: the program's
// own ("Groundwater Divide, $H/L=0.200, N/k=0.500$." and "Fig:Brelloc")
// unless given.
std::string TexCaptionLine(const GeneralData& data, const TexFigureText& text);
std::string TexLabelLine(const TexFigureText& text);

} // namespace brelloc
