#pragma once

#include "ExportResult.h"
#include "FlowNetLines.h"
#include "GeneralData.h"
#include "Isochrones.h"
#include "TexFigureText.h"
#include "TextStream.h"

#include <string>
#include <vector>

namespace brelloc {

// The TikZ file: a LaTeX figure environment holding a tikzpicture of the
// flow net, for documents that load tikz and nothing more (pdfLaTeX,
// LuaLaTeX, XeLaTeX). It matches the PicTeX file: units of 0.5 pt,
// coordinates scaled by TexScale to one decimal, the axes with arrowheads
// and their labels in \small, the same bounding box, caption and label
// (TexFigureText.h); potential lines dotted 2 pt apart, stream lines and
// boundaries solid. Each line of the net is one \draw path. Lines of the
// family Isochrone (IsochroneLines.h) are drawn dashed in blue after the
// net, and isochroneLevels, where given, are listed as their key ("Age,
// n L/k:", or "Age, years:" where the unit is years, and the ages) in the
// top left corner; without either the file is the plain net's.
void WriteTikZ(TextStream& out, const GeneralData& data, const FlowNetLines& lines,
               const TexFigureText& text, const std::vector<double>& isochroneLevels = {},
               IsochroneUnit isochroneUnit = {});

// The file of the parameters: the net traced, with isochrones the lines of
// equal age (in the unit given) and their key added.
void WriteTikZ(TextStream& out, const GeneralData& data, const TexFigureText& text,
               bool isochrones, IsochroneUnit isochroneUnit = {});

// Writes the whole file to path through the safe file writing: complete or
// not at all.
ExportResult WriteTikZFile(const GeneralData& data, const std::string& path,
                           const TexFigureText& text, bool isochrones = false,
                           IsochroneUnit isochroneUnit = {});

} // namespace brelloc
