/*
 * Runs the exporter from parsed options. It starts from the start-up values, applies the value
 * options, then the site ratios, and reports every warning on the error stream before writing
 * anything. Each requested output then goes to a writer chosen by its path and kind: "-" goes to
 * standard output through a flushed text stream, results go through a writer that replaces a file
 * only when it is whole, and PDF, SVG and PNG go to the caller's render callback. A failed output
 * sets the exit code, but the outputs after it are still written.
 */
#include "ExportCommand.h"

#include "FigureTikZ.h"
#include "FileTextStream.h"
#include "LinesData.h"
#include "LinesDxf.h"
#include "FlowField.h"
#include "PicTeXLoad.h"
#include "PicTeXWriter.h"
#include "ReadingWarning.h"
#include "ResultWarnings.h"
#include "ResultsJson.h"
#include "SafeFileWriter.h"
#include "SiteJson.h"
#include "StandardDescriptors.h"

#include <cmath>
#include <cstring>

namespace brelloc {

namespace {

// The data outputs are in metres where site values are given.
LinesUnits LinesUnitsOf(const ExportOptions& options)
{
    // Without site values the default units are used; with them the lines are scaled to metres
    // from those values.
    return options.site.values ? SiteLinesUnits(*options.site.values) : LinesUnits{};
}

// Success is judged only at Flush, so any failed write during the callback is reported once, with
// the system's reason taken from stream.Error().
ExportResult WriteText(std::FILE* out, const std::function<void(TextStream&)>& write)
{
    FileTextStream stream(out);
    write(stream);
    ExportResult result;
    result.ok = stream.Flush();
    if (!result.ok)
        result.error = std::string("Could not write to standard output: ") +
                       std::strerror(stream.Error()) + ".";
    return result;
}

// --- figures for papers and the net as data
TexFigureText FigureText(const ExportOptions& options)
{
    return TexFigureText{options.hasLabel, options.label, options.hasCaption, options.caption};
}
// --- end of figures for papers and the net as data

std::string Results(const GeneralData& data, const ExportOptions& options)
{
    // Site values win over plain results, and only they carry the porosity. Probes are passed only
    // when --probe was given, otherwise nullopt.
    if (options.site.values) {
        return SiteResultsJson(data, *options.site.values,
                               options.probing ? std::optional(options.probes) : std::nullopt,
                               options.travelTimes, options.porosity);
    }
    return options.probing ? ResultsJson(data, options.probes, options.travelTimes)
                           : ResultsJson(data, std::nullopt, options.travelTimes);
}

// Only the PicTeX text and the results go to standard output; the parser
// refuses "-" for the others.
ExportResult WriteToStandardOutput(const GeneralData& data, const OutputRequest& request,
                                   const ExportOptions& options, std::FILE* out)
{
    // Closed when the program started: its number is held by /dev/null.
    if (StandardDescriptorClosed(fileno(out)))
        return ExportResult{false, "Could not write \"-\": " +
                                       ClosedStandardDescriptorReason(fileno(out)) + ".", {}};
    // Only ResultsJson, TikZ and PicTeX reach this point, because the parser refuses "-" for the
    // other kinds; any other kind would fall through to PicTeX.
    return WriteText(out, [&](TextStream& stream) {
        if (request.kind == OutputKind::ResultsJson)
            stream.Write(Results(data, options));
        else if (request.kind == OutputKind::TikZ)
            WriteTikZ(stream, data, FigureText(options), options.isochrones,
                      IsochroneUnitOf(options));
        else
            WritePicTeX(stream, data, FigureText(options));
    });
}

ExportResult WriteResultsFile(const GeneralData& data, const std::string& path,
                              const ExportOptions& options)
{
    // Commit runs only after a successful Open. The result takes ok, the error and the warnings
    // from the writer whether or not the open succeeded.
    SafeFileWriter writer(path);
    if (writer.Open()) {
        writer.Stream().Write(Results(data, options));
        writer.Commit();
    }
    ExportResult result;
    result.ok = writer.Ok();
    result.error = writer.ErrorMessage();
    result.warnings = writer.Warnings();
    return result;
}

ExportResult WriteOutput(const GeneralData& data, const OutputRequest& request,
                         const ExportOptions& options, std::FILE* out,
                         const RenderedOutputWriter& render)
{
    // "-" is checked first, so standard output never reaches the file writers. The kinds that have
    // their own file writers come next, and the render callback comes last.
    if (request.path == "-")
        return WriteToStandardOutput(data, request, options, out);
    if (request.kind == OutputKind::PicTeX)
        return WritePicTeXFile(data, request.path, FigureText(options));
    // --- figures for papers and the net as data
    if (request.kind == OutputKind::TikZ)
        return WriteTikZFile(data, request.path, FigureText(options), options.isochrones,
                             IsochroneUnitOf(options));
    if (request.kind == OutputKind::LinesData)
        return WriteLinesFile(data, request.path, options.markDivide, LinesUnitsOf(options),
                              options.isochrones, IsochroneUnitOf(options));
    if (request.kind == OutputKind::LinesDxf)
        return WriteDxfFile(data, request.path, options.markDivide, LinesUnitsOf(options),
                            options.isochrones, IsochroneUnitOf(options));
    // --- end of figures for papers and the net as data
    if (request.kind == OutputKind::ResultsJson)
        return WriteResultsFile(data, request.path, options);
    // A build without the callback fails this one output with a message instead of stopping the
    // run, so later outputs are still tried.
    if (!render)
        return WriteFailed(request.path, "this brelloc-export was built without Qt, which PDF, "
                                         "SVG and PNG output need");
    return render(data, request, options);
}

} // namespace

std::vector<std::string> ApplyValueOptions(GeneralData& data,
                                           const std::vector<ValueOption>& values)
{
    std::vector<std::string> warnings;
    for (const ValueOption& value : values) {
        // The row's own display text is read whole, as the grid reads it.
        const std::size_t limit = value.text == RowText(data, value.row)
                                      ? CharacterCount(value.text)
                                      : kRowTextLimit;
        const RowReading reading = ReadRowText(value.row, value.text, limit);
        // The row is committed whatever the reading found. The warning then compares the reading
        // with the text the grid now shows.
        const std::string shown = CommitRow(data, value.row, value.text);
        const std::string warning =
            ReadingWarning(value.option, value.row, value.text, reading, limit, shown);
        if (!warning.empty())
            warnings.push_back("brelloc-export: warning: " + warning);
    }
    // Derived values are updated once, after all rows are set, so each one reflects every given
    // value.
    UpdateDerived(data);
    return warnings;
}

int RunExport(const ExportOptions& options, std::FILE* out, std::FILE* err,
              const RenderedOutputWriter& render)
{
    // Help and version are answered before any data is built. A closed standard output is reported
    // on stderr instead of being written to.
    if (options.help || options.version) {
        const std::string text = options.help ? ExportUsage() : ExportVersion() + "\n";
        if (StandardDescriptorClosed(fileno(out))) {
            std::fprintf(err, "brelloc-export: %s.\n", ClosedStandardDescriptorReason(fileno(out)).c_str());
            return ExitWriteFailed;
        }
        const ExportResult result = WriteText(out, [&text](TextStream& stream) { stream.Write(text); });
        if (result.ok)
            return ExitOk;
        std::fprintf(err, "brelloc-export: %s\n", result.error.c_str());
        return ExitWriteFailed;
    }

    GeneralData data;
    InitDefaults(data);
    for (const std::string& warning : ApplyValueOptions(data, options.values))
        std::fprintf(err, "%s\n", warning.c_str());
    // This comes after the value options, so the outputs use the site's own ratios.
    if (options.site.values)
        data = WithSiteRatios(data, *options.site.values); // the ratios at full precision
    // The outputs then hold the boundaries alone.
    if (HasNoFlow(data))
        std::fprintf(err, "brelloc-export: warning: %s\n", kNoFlowMessage);
    // What the results JSON says in "warnings", said whatever is written.
    for (const std::string& warning : ResultWarnings(ComputeResults(data)))
        std::fprintf(err, "brelloc-export: warning: %s\n", warning.c_str());
    // Travel times: what the results say about them, on stderr as well.
    if (options.travelTimes)
        for (const std::string& warning : TravelTimeWarnings(ComputeTravelTimes(data)))
            std::fprintf(err, "brelloc-export: warning: %s\n", warning.c_str());

    // The code stays ExitOk only if every output succeeds. One failure sets ExitWriteFailed, and
    // the loop goes on to the remaining outputs.
    int code = ExitOk;
    // The PicTeX size warning depends only on the data, so it is checked and printed at most once,
    // after the first PicTeX output that was written, however many PicTeX outputs are given.
    bool figureWarned = false;
    for (const OutputRequest& request : options.outputs) {
        const ExportResult result = WriteOutput(data, request, options, out, render);
        for (const std::string& warning : result.warnings)
            std::fprintf(err, "brelloc-export: warning: %s.\n", warning.c_str());
        if (!result.ok) {
            std::fprintf(err, "brelloc-export: %s\n", result.error.c_str());
            code = ExitWriteFailed;
        } else if (request.kind == OutputKind::PicTeX && !figureWarned) {
            // Written all the same: a document with more memory compiles it.
            const std::string tooLarge = PicTeXTooLargeWarning(data);
            if (!tooLarge.empty())
                std::fprintf(err, "brelloc-export: warning: %s\n", tooLarge.c_str());
            figureWarned = true;
        }
    }
    return code;
}

} // namespace brelloc
