#pragma once

#include "Isochrones.h"
#include "PlotSink.h"
#include "SiteOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace brelloc {

// A grid value given on the command line, committed as if typed into its row.
struct ValueOption {
    std::string option; // as spelled in the usage, e.g. "--hl"
    int row = 0;        // grid row it is committed to
    std::string text;   // what was typed
};

// The kinds of file the exporter writes; each has its own option. The PicTeX
// text and the results are written without Qt; the others are rendered
// pictures.
enum class OutputKind {
    PicTeX, ReportPdf, FigureSvg, FigurePng, ResultsJson,
    // --- figures for papers and the net as data
    TikZ,      // --tikz: LaTeX figure with a tikzpicture
    LinesData, // --lines: GeoJSON or CSV, by the file's extension
    LinesDxf,  // --dxf: ASCII DXF drawing
};

struct OutputRequest {
    OutputKind kind = OutputKind::PicTeX;
    std::string path; // "-" is standard output (PicTeX and results only)
};

// The paper of the PDF report.
enum class PaperSize { A4, Letter, A3, Legal, A5 };

// Sides of the SVG and PNG figures, in pixels.
constexpr int kExportFigureMinSize = 16;
constexpr int kExportFigureMaxSize = 16384;
constexpr int kExportFigureDefaultSize = 800;

struct ExportOptions {
    std::vector<ValueOption> values;    // in the order given
    std::vector<OutputRequest> outputs; // in the order given
    std::vector<ModelPoint> probes;     // --probe points, in the order given
    bool probing = false;               // --probe was given (the results list the probes)
    PaperSize paper = PaperSize::A4;
    bool landscape = false;
    bool markDivide = false; // --mark-divide: results marked on the SVG, PNG and report figures
    int figureSize = kExportFigureDefaultSize;
    bool help = false;
    bool version = false;

    // --- figures for papers and the net as data
    bool annotate = false;  // --annotate: frame, ticks, title and legend on SVG and PNG
    bool hasLabel = false;  // --label given: the PicTeX and TikZ figures' \label
    std::string label;
    bool hasCaption = false; // --caption given: their caption text
    std::string caption;
    // --- end of figures for papers and the net as data
    // --- Travel times ------------------------------------------------------
    bool travelTimes = false; // --travel-times: travel-time distributions and probe ages in the results
    bool isochrones = false;  // --isochrones: lines of equal age on the SVG, PNG, report and TikZ
                              // figures and in the --lines and --dxf data
    // --porosity N (0 < N <= 1): the times in days and the isochrones' ages
    // in years, with site values only.
    std::optional<double> porosity;
    // --- end of travel times -----------------------------------------------

    // Site values (--H, --L, --N, --k): all four or none; with them H/L and
    // N/k are the ratios they give, and --probe may carry length units.
    SiteOptions site;

    // Whether an output needs Qt's rendering (and so a QGuiApplication).
    bool NeedsRendering() const;
};

struct ParsedOptions {
    ExportOptions options;
    std::string error; // empty when the command line was understood
    bool Ok() const { return error.empty(); }
};

// Reads the arguments after the program name. "--option VALUE" and
// "--option=VALUE" are both accepted; the word after an option is its value
// or file name even when it begins with a dash, so "--hl -0.5" works, unless
// it is spelt as one of the exporter's own options ("--report --landscape"
// lacks a file name, "--hl --mark-divide" a value). "--" ends the options.
// Settings given twice take the last value. Without --help or --version at
// least one output is required, and no file may be named by two outputs (by
// device and inode for existing regular files, resolved paths, dangling
// links followed, for new ones; standard output against the regular file it
// goes to). Values quoted in errors are cut after 40 characters and escaped. --probe X,Y takes two finite numbers with a full stop as decimal
// point and needs --results; --mark-divide needs an SVG, PNG or report
// output to mark. --H LENGTH --L LENGTH --N RATE --k RATE give the site
// (all four, each with its unit, without --hl and --nk); probes may then be
// given in length units ("10m,-5m") and are stored in units of L.
ParsedOptions ParseExportOptions(const std::vector<std::string>& args);

std::string ExportUsage();

// --- figures for papers and the net as data
// The format of a --lines file, by its name's ending (in any case).
enum class LinesFormat { GeoJson, Csv, Unknown };
LinesFormat LinesFormatOf(const std::string& path);
// Whether an output is text that may go to standard output ("-").
bool WritesText(OutputKind kind);
// --- end of figures for papers and the net as data

// "brelloc-export" and the program's version.
std::string ExportVersion();

// --- isochrones in years
// The unit of the isochrones' ages: years with site values and --porosity,
// otherwise n L/k.
IsochroneUnit IsochroneUnitOf(const ExportOptions& options);
// --- end of isochrones in years

} // namespace brelloc
