#pragma once

#include "Canvas.h"
#include "ExportResult.h"
#include "GeneralData.h"
#include "Isochrones.h"
#include "PrintedReport.h"
#include "SiteResults.h"

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>

#include <string>

namespace brelloc {

// Sides of the figure files, in pixels.
constexpr int kFigureMinSize = 16;
constexpr int kFigureMaxSize = 16384;
constexpr int kFigureDefaultSize = 800;

// The figure as the printed report draws it, on a white square of the given
// side: axes with arrowheads and labels in the given font (the report's body
// font unless told), the three boundaries and the flow net in a black
// hairline; with markDivide, the results marked over it in red.
void DrawExportFigure(Canvas& canvas, const GeneralData& data, int size);
void DrawExportFigure(Canvas& canvas, const GeneralData& data, int size, const FontSpec& font,
                      bool markDivide = false, bool isochrones = false,
                      IsochroneUnit isochroneUnit = {});

// Loads the faces built into the program into Qt's font database, so texts
// never come out fontless; called once the QGuiApplication runs. False when
// they could not be loaded.
bool LoadBuiltInFaces();

// The title of the report's PDF: "Groundwater Divide, H/L=0.200, N/k=0.500".
std::string ReportTitle(const GeneralData& data);

// The date the PDF report gives as its creation date, in whole seconds
// since 1970 UTC: SOURCE_DATE_EPOCH when the environment sets it, so that a
// build that makes the report can reproduce it byte for byte; otherwise
// none (Qt writes the current time). Sets error for a value that is not a
// whole number of seconds from 0 to the end of year 9999.
struct ReportDate {
    bool fixed = false;
    long long seconds = 0;
    std::string error;
};
ReportDate ReportDateFromEnvironment();

// Replaces the creation date Qt wrote into a PDF by the given moment, in
// UTC, and moves the cross-reference offsets after it by the change in
// length. False when the PDF does not have the layout expected.
bool SetPdfCreationDate(QByteArray& pdf, long long secondsSince1970);

// Each writer writes its file completely or not at all: an existing file is
// replaced only once the new one is whole, and a failure leaves it intact and
// names the path and the reason. They need a QGuiApplication (for fonts) but
// no display: the offscreen platform will do.

// With markDivide, each marks the results on its figure; with isochrones,
// each draws the lines of equal age on it (in SVG in the group "isochrones"),
// their ages in n L/k or, where isochroneUnit says so, in years.

// The one-page printed report as a PDF page, through the same printing code.
ExportResult WriteReportPdf(const GeneralData& data, const std::string& path, QPageSize pageSize,
                            QPageLayout::Orientation orientation, bool markDivide = false,
                            bool isochrones = false, const std::vector<ReportBlock>& below = {},
                            IsochroneUnit isochroneUnit = {});

// The figure as SVG vector graphics of size x size pixels.
// (FigureSvg.h: one path per line, grouped by family, sizes in points.)
// With annotate, a frame with ticks, a title and a legend (also on the PNG);
// with site values its ticks and numbers are in metres and its title names them.
ExportResult WriteFigureSvg(const GeneralData& data, const std::string& path, int size,
                            bool markDivide = false, bool annotate = false,
                            bool isochrones = false, const SiteValues* site = nullptr,
                            IsochroneUnit isochroneUnit = {});

// The figure as a PNG picture of size x size pixels; beyond 800 pixels its
// lines and labels grow with it (3 px lines and 24 pt labels at 2400).
ExportResult WriteFigurePng(const GeneralData& data, const std::string& path, int size,
                            bool markDivide = false, bool annotate = false,
                            bool isochrones = false, const SiteValues* site = nullptr,
                            IsochroneUnit isochroneUnit = {});

// The figure alone on a PDF page of size x size pixels at 96 per inch.
// With annotate it is the annotated SVG's drawing, its widths and font in
// points.
ExportResult WriteFigurePdf(const GeneralData& data, const std::string& path, int size,
                            bool markDivide = false, bool annotate = false,
                            bool isochrones = false, const SiteValues* site = nullptr,
                            IsochroneUnit isochroneUnit = {});

// The pictures the PNG and SVG files hold, in memory (for the clipboard);
// a null image or empty bytes where they could not be made.
QImage RenderFigureImage(const GeneralData& data, int size, bool markDivide = false,
                         bool annotate = false, bool isochrones = false,
                         const SiteValues* site = nullptr, IsochroneUnit isochroneUnit = {});
QByteArray RenderFigureSvg(const GeneralData& data, int size, bool markDivide = false,
                           bool annotate = false, bool isochrones = false,
                           const SiteValues* site = nullptr, IsochroneUnit isochroneUnit = {});

// How much a picture of this side enlarges the 800-pixel figure's lines and
// labels: 1 up to 800 pixels, side / 800 beyond.
double FigureGrowth(int size);

} // namespace brelloc
