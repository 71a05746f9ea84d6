#include "RenderedOutputs.h"

#include "FileRenderers.h"
#include "FlowResults.h"
#include "ResultTexts.h"
#include "TravelTimes.h"
#include "InterruptCleanup.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <optional>
#include <vector>

namespace brelloc {

static_assert(kExportFigureMinSize == kFigureMinSize && kExportFigureMaxSize == kFigureMaxSize &&
                  kExportFigureDefaultSize == kFigureDefaultSize,
              "the exporter checks the same figure sizes the renderers accept");

namespace {

QPageSize::PageSizeId PageSizeOf(PaperSize paper)
{
    switch (paper) {
    case PaperSize::A4: return QPageSize::A4;
    case PaperSize::Letter: return QPageSize::Letter;
    case PaperSize::A3: return QPageSize::A3;
    case PaperSize::Legal: return QPageSize::Legal;
    case PaperSize::A5: return QPageSize::A5;
    }
    return QPageSize::A4;
}

// Qt's notes while it starts (a missing XDG_RUNTIME_DIR, which a headless
// run from a script cannot help) would be noise on every run; its errors
// still show.
void StartUpMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "brelloc-export: %s\n", message.toLocal8Bit().constData());
}

} // namespace

RenderedOutputs::RenderedOutputs(char* programName) : argv_{programName, nullptr} {}

RenderedOutputs::~RenderedOutputs() = default;

void RenderedOutputs::StartQt()
{
    if (app_)
        return;
    // Always headless, whatever platform the environment names (a display
    // that is not there, or one that does not exist): nothing is shown, and
    // the offscreen platform comes with Qt's own libraries.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    // Qt's hashes are seeded at random in every run, and the PDF engine
    // writes its fonts in the order of one: a fixed seed keeps the bytes of
    // the report the same from run to run.
    QHashSeed::setDeterministicGlobalSeed();
    // Qt would otherwise make "runtime-USER" in TMPDIR and leave it there;
    // removing a shared one would race with other runs.
    runtime_ = std::make_unique<ScratchFolder>("brelloc-export-runtime");
    if (runtime_->Ok())
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime_->Path()));
    const QtMessageHandler previous = qInstallMessageHandler(StartUpMessage);
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    qInstallMessageHandler(previous);
    // Without any installed font the texts would come out as empty boxes.
    LoadBuiltInFaces();
}

ExportResult RenderedOutputs::Write(const GeneralData& data, const OutputRequest& request,
                                    const ExportOptions& options)
{
    StartQt();
    switch (request.kind) {
    case OutputKind::ReportPdf: {
        // With site values the page adds their "Site" block below the figure,
        // with travel times each drain's median and mean.
        std::vector<ReportBlock> below;
        if (options.site.values)
            below.push_back(
                {"Site", SiteReportLines(*options.site.values, ComputeResults(data))});
        if (options.travelTimes)
            below.push_back({"Travel times", TravelTimeReportLines(ComputeTravelTimes(data))});
        return WriteReportPdf(data, request.path, QPageSize(PageSizeOf(options.paper)),
                              options.landscape ? QPageLayout::Landscape
                                                : QPageLayout::Portrait,
                              options.markDivide, options.isochrones, below,
                              IsochroneUnitOf(options));
    }
    case OutputKind::FigureSvg:
        return WriteFigureSvg(data, request.path, options.figureSize, options.markDivide,
                              options.annotate, options.isochrones,
                              options.site.values ? &*options.site.values : nullptr,
                              IsochroneUnitOf(options));
    case OutputKind::FigurePng:
        return WriteFigurePng(data, request.path, options.figureSize, options.markDivide,
                              options.annotate, options.isochrones,
                              options.site.values ? &*options.site.values : nullptr,
                              IsochroneUnitOf(options));
    case OutputKind::PicTeX:
    case OutputKind::ResultsJson:
    case OutputKind::TikZ:
    case OutputKind::LinesData:
    case OutputKind::LinesDxf:
        break;
    }
    return WriteFailed(request.path, "not a rendered output");
}

} // namespace brelloc
