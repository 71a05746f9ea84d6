#pragma once

#include "ExportResult.h"
#include "FlowNetLines.h"
#include "GeneralData.h"
#include "TexFigureText.h"
#include "TextStream.h"

#include <string>

namespace brelloc {

// The TikZ file: a LaTeX figure environment holding a tikzpicture of the
// flow net, for documents that load tikz and nothing more (pdfLaTeX,
// LuaLaTeX, XeLaTeX). It matches the PicTeX file: units of 0.5 pt,
// coordinates scaled by TexScale to one decimal, the axes with arrowheads
// and their labels in \small, the same bounding box, caption and label
// (TexFigureText.h); potential lines dotted 2 pt apart, stream lines and
// boundaries solid. Each line of the net is one \draw path.
void WriteTikZ(TextStream& out, const GeneralData& data, const FlowNetLines& lines,
               const TexFigureText& text);

// Writes the whole file to path through the safe file writing: complete or
// not at all.
ExportResult WriteTikZFile(const GeneralData& data, const std::string& path,
                           const TexFigureText& text);

} // namespace brelloc
