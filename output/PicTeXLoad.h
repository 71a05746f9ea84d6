#pragma once

#include "GeneralData.h"

#include <string>

namespace brelloc {

// How much of LaTeX's memory a PicTeX figure takes. PicTeX draws every line
// as a row of small symbols, each kept in the picture's box (and copied once
// more when the page is shipped out) until the page is done, about 54 words
// of TeX's main memory each. A solid line puts a symbol every 0.4pt of its
// drawn length (at least two per segment, also for one of zero length), a
// dotted line one every 2pt (at least one; none for a segment of zero
// length). So the limit is not a number of lines: it grows with their drawn
// length and is five times as tight for solid lines as for dotted ones.
//
// Measured with TeX Live's latex (main_memory 5,000,000 words) on a minimal
// article document that loads pictex, which itself takes about 1.85 million
// words: the program's densest figures take about 58 words a symbol, and
// the rest holds about 54,000 (H/L 0.006 with 20 squares, 53,445 symbols,
// compiles with 38,000 words to spare; H/L 0.005, 54,728 symbols, does not).
// pdflatex needs less. The bound keeps some 7 % (240,000 words) for the
// rounding of the count and a few packages of the user's own.
constexpr long long kPicTeXSymbolBound = 50000;

// The symbols of the figure WritePicTeX writes for the data: boundary
// curves, axes aside, and every segment, at the file's scale (0.5pt per
// unit) and its rounding to 0.1 unit.
long long PicTeXSymbols(const GeneralData& data);

// Why LaTeX with its default memory will not compile the figure, as one
// sentence, or "" where it will.
std::string PicTeXTooLargeWarning(const GeneralData& data);

} // namespace brelloc
