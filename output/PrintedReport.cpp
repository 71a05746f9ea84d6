#include "PrintedReport.h"

#include "CanvasText.h"
#include "DevicePixel.h"
#include "DivideMarks.h"
#include "IsochroneOverlay.h"
#include "FlowNetFigure.h"
#include "FlowResults.h"
#include "NumberFormat.h"
#include "ResultTexts.h"
#include "ResultWarnings.h"

#include <cmath>

namespace brelloc {

const FontSpec FontDialog1{"MS Sans Serif", 10.0, true};
const FontSpec FontDialog2{"MS Sans Serif", 8.0, false};

const char* const kReportNotice =
    "Results are for guidance; check them against the assumptions of the model.";

const char* const kFlowNetHeading = "Potential lines and stream lines";

int PrintPageHeader(ReportPage& page)
{
    Canvas& canvas = page.canvas;
    canvas.SetPenColor(kBlack);
    canvas.SetBrushColor(kWhite);

    canvas.SetFont(FontDialog1);
    const int hh = canvas.TextHeight("W");
    int y = hh;
    canvas.TextOut(page.LeftMargin, y, "Brelloc - Groundwater Divide");

    canvas.SetFont(FontDialog2);
    // A fixed column: a seven-digit page number would end at the right edge.
    const int pageColumn = page.PageWidth - canvas.TextWidth("Page 9999999");
    canvas.TextOut(pageColumn, y, "Page " + std::to_string(page.PageNumber));

    y = TruncToPixel(static_cast<long double>(y) + static_cast<long double>(1.25) * hh);
    canvas.TextOut(page.LeftMargin, y, "A Korvanne University Geotechnics Program");
    y += hh;
    canvas.TextOut(page.LeftMargin, y, kReportNotice);
    y += 2 * hh;
    return y;
}

int PrintGeneralData(ReportPage& page, const GeneralData& data)
{
    Canvas& canvas = page.canvas;
    int y = PrintPageHeader(page);
    const int top = y;
    const int hb = canvas.TextHeight("W"); // the header leaves the body font selected

    canvas.SetFont(FontDialog1);
    canvas.TextOut(page.LeftMargin, y, "General Data");
    canvas.SetFont(FontDialog2);
    y += 2 * hb;
    canvas.TextOut(page.LeftMargin, y, "H/L = " + FormatFixed(data.HL, 6, 3));
    y += hb;
    canvas.TextOut(page.LeftMargin, y, "N/k = " + FormatFixed(data.NK, 6, 3));
    y += 2 * hb;
    PrintResults(page, data, top);
    return y;
}

void PrintResults(ReportPage& page, const GeneralData& data, int top)
{
    Canvas& canvas = page.canvas;
    // Measured in the body font that is selected on entry.
    const int hb = canvas.TextHeight("W");
    const int gap = 2 * canvas.TextWidth("x");
    // Its last lines stand beside the figure's heading, which a narrow page
    // makes reach past the middle.
    canvas.SetFont(FontDialog1);
    const int headingEnd = page.LeftMargin + canvas.TextWidth(kFlowNetHeading) + gap;
    const int x = headingEnd > page.PageWidth / 2 ? headingEnd : page.PageWidth / 2;

    const std::vector<std::string> lines = ReportResultLines(ComputeResults(data));

    canvas.TextOut(x, top, "Results");
    canvas.SetFont(FontDialog2);
    // Five lines from top + 2 hb end at top + 7 hb, the figure's top edge.
    int y = top + 2 * hb;
    for (const std::string& line : lines) {
        canvas.TextOut(x, y, line);
        y += hb;
    }
}

void PrintFlowNet(ReportPage& page, const GeneralData& data, int y, bool markDivide,
                  bool isochrones, int linesBelow, IsochroneUnit isochroneUnit)
{
    Canvas& canvas = page.canvas;
    // Measured in the body font that is selected on entry.
    const int hb = canvas.TextHeight("W");
    canvas.SetFont(FontDialog1);
    canvas.TextOut(page.LeftMargin, y, kFlowNetHeading);
    y += 2 * hb;
    canvas.SetFont(FontDialog2);

    // The square ends at y + side <= PageHeight - 0.2 y, inside the page.
    const int wmax = page.PageWidth - page.LeftMargin;
    const int hmax = TruncToPixel(static_cast<long double>(page.PageHeight) -
                                  static_cast<long double>(1.2) * y) -
                     linesBelow * hb;
    const int side = hmax < wmax ? hmax : wmax;
    page.BlockLeft = page.LeftMargin;
    page.BlockTop = page.PageHeight;
    page.FigureSide = 0;
    if (side <= 0)
        return; // the heading sits too low for any figure, or any block
    if (side < wmax && page.PageHeight - (y + side) < 10 * hb) {
        // A short, wide page: the blocks go beside the square.
        page.BlockLeft = page.LeftMargin + side + 2 * canvas.TextWidth("x");
        page.BlockTop = y;
    } else {
        page.BlockTop = y + side + hb;
    }
    page.FigureLeft = page.LeftMargin;
    page.FigureTop = y;
    page.FigureSide = side;

    FigureLayout layout;
    layout.left = page.LeftMargin;
    layout.top = y;
    layout.side = side;
    DrawFlowNetFigure(canvas, data, layout);
    if (isochrones)
        DrawIsochrones(canvas, data, layout, isochroneUnit);
    if (markDivide)
        DrawDivideMarks(canvas, data, layout);
}

void PrintBlock(ReportPage& page, const std::string& title, const std::vector<std::string>& lines)
{
    Canvas& canvas = page.canvas;
    canvas.SetFont(FontDialog2);
    const int hb = canvas.TextHeight("W");
    const int width = page.PageWidth - page.BlockLeft;
    canvas.SetFont(FontDialog1);
    // What does not fit on the page is left out, as the figure is.
    if (page.BlockTop + canvas.TextHeight("W") <= page.PageHeight)
        canvas.TextOut(page.BlockLeft, page.BlockTop, title);
    canvas.SetFont(FontDialog2);
    int y = page.BlockTop + 2 * hb;
    for (const std::string& text : lines) {
        for (const std::string& line : BreakText(canvas, text, width)) {
            if (y + hb <= page.PageHeight)
                canvas.TextOut(page.BlockLeft, y, line);
            y += hb;
        }
    }
    page.BlockTop = y + hb;
}

namespace {

std::vector<std::string> DrainLines(const GeneralData& data)
{
    const FlowResults results = ComputeResults(data);
    std::vector<std::string> lines = ReportDrainLines(results);
    for (const std::string& sentence : ResultWarnings(results))
        lines.push_back(sentence);
    return lines;
}

} // namespace

void PrintDrains(ReportPage& page, const GeneralData& data)
{
    PrintBlock(page, "Drains", DrainLines(data));
}

void PrintReportPage(Canvas& canvas, int pageWidth, int pageHeight, int pageNumber,
                     const GeneralData& data, bool markDivide, bool isochrones,
                     const std::vector<ReportBlock>& below, IsochroneUnit isochroneUnit)
{
    ReportPage page{canvas};
    page.PageWidth = pageWidth;
    page.PageHeight = pageHeight;
    page.PageNumber = pageNumber;
    page.LeftMargin = pageWidth / 20;
    const int y = PrintGeneralData(page, data);
    // With further blocks the square leaves room for all of them and
    // "Drains": each its title, a blank line, its lines and a blank line after.
    int linesBelow = 0;
    if (!below.empty()) {
        linesBelow = static_cast<int>(DrainLines(data).size()) + 3;
        for (const ReportBlock& block : below)
            linesBelow += static_cast<int>(block.lines.size()) + 3;
    }
    PrintFlowNet(page, data, y, false, isochrones, linesBelow, isochroneUnit);
    PrintDrains(page, data);
    for (const ReportBlock& block : below)
        PrintBlock(page, block.title, block.lines);
    if (markDivide && page.FigureSide > 0) {
        FigureLayout layout;
        layout.left = page.FigureLeft;
        layout.top = page.FigureTop;
        layout.side = page.FigureSide;
        DrawDivideMarks(canvas, data, layout);
    }
}

} // namespace brelloc
