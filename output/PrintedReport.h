#pragma once

#include "Canvas.h"
#include "GeneralData.h"
#include "Isochrones.h"

#include <string>
#include <vector>

class QPrinter;

namespace brelloc {

// The report's two fixed fonts: headings ("MS Sans Serif" bold, 10 pt) and
// body text ("MS Sans Serif", 8 pt). Point sizes, so a printer of any
// resolution prints them at the same physical size.
extern const FontSpec FontDialog1;
extern const FontSpec FontDialog2;

// The one line printed under the credit line.
extern const char* const kReportNotice;

// The heading of the report's figure, also measured to keep the results
// block clear of it.
extern const char* const kFlowNetHeading;

// The page being printed: its canvas and printable area in device pixels, the
// number of the current page, and the left margin of every text line and of
// the figure (PageWidth / 20, set when the job begins).
struct ReportPage {
    Canvas& canvas;
    int PageWidth = 0;
    int PageHeight = 0;
    int PageNumber = 1;
    int LeftMargin = 0;
    // Where the next block below the figure starts (see PrintBlock): set by
    // PrintFlowNet below its square, or beside it where the page is too short
    // for room below. Until then the blocks follow the heading.
    int BlockLeft = 0;
    int BlockTop = 0;
    // The figure's square as PrintFlowNet drew it (side 0: none).
    int FigureLeft = 0;
    int FigureTop = 0;
    int FigureSide = 0;
};

// Title, page number, credit and notice lines; sets the job's black hairline
// pen and white brush. Returns the y below the header, the body font selected.
int PrintPageHeader(ReportPage& page);

// The header, then "General Data" with the values of H/L and N/k, and the
// results beside them. Returns the y below them, the body font selected.
int PrintGeneralData(ReportPage& page, const GeneralData& data);

// The heading "Results" at top, then the divide, the stagnation point, the
// top of the water table (in units of L) and each drain's share of the
// infiltration (in units of k*L), in the words and number forms of
// ReportResultLines (model/ResultTexts.h), as every output writes them.
// Stands in the free space right of the "General Data" lines: from
// PageWidth / 2, or just clear of the figure's heading where that reaches
// further, and no lower than the figure's top edge. Leaves the body font
// selected.
void PrintResults(ReportPage& page, const GeneralData& data, int top);

// The heading "Potential lines and stream lines" at y, then the figure in the
// largest square that fits below it: no frame, no background; with
// markDivide, the results are marked on it in red; with isochrones, the lines
// of equal age are drawn on it (their ages in isochroneUnit). When no square fits, nothing is printed below
// the heading. Sets the page's BlockLeft and BlockTop. linesBelow body lines
// are kept free below the square (the blocks that follow it), the square
// giving up that much height.
void PrintFlowNet(ReportPage& page, const GeneralData& data, int y, bool markDivide = false,
                  bool isochrones = false, int linesBelow = 0, IsochroneUnit isochroneUnit = {});

// A titled block of lines in the free space below the figure: the title in
// the heading font at (BlockLeft, BlockTop), a blank line, then each line in
// the body font, a line too wide for the page broken between words. Moves
// BlockTop below the block and a blank line, so that further blocks follow.
// Leaves the body font selected.
void PrintBlock(ReportPage& page, const std::string& title, const std::vector<std::string>& lines);

// The block "Drains" below the figure: each drain's inner end, whether the
// values lie in the closed form's valid range, and outside it the sentence
// that says so.
void PrintDrains(ReportPage& page, const GeneralData& data);

// A further titled block of lines for below the figure (the site values and
// their answers, the travel times).
struct ReportBlock {
    std::string title;
    std::vector<std::string> lines;
};

// The whole one-page report on a canvas of the given printable area: the
// general data and the results, the figure (with the lines of equal age when
// asked for), the block "Drains" below it, and last, over the net, the marks
// of the divide when asked for. Further blocks follow "Drains" in order; the
// figure then gives up the room they all need.
void PrintReportPage(Canvas& canvas, int pageWidth, int pageHeight, int pageNumber,
                     const GeneralData& data, bool markDivide = false, bool isochrones = false,
                     const std::vector<ReportBlock>& below = {}, IsochroneUnit isochroneUnit = {});

struct ReportResult {
    bool ok = false;
    std::string error; // names the printer (or output file) and the reason
};

// Prints the report as one job of one page on the printer as it is set up
// (printer or PDF file). A job that cannot start or fails is aborted and
// reported, never left half-printed.
ReportResult PrintReport(QPrinter& printer, const GeneralData& data, bool markDivide = false,
                         bool isochrones = false, const std::vector<ReportBlock>& below = {},
                         IsochroneUnit isochroneUnit = {});

} // namespace brelloc
