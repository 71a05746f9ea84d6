/*
 * Turns a GeneralData flow net into figure and report files and into in-memory pictures. Each
 * writer first checks its target: for figures the size, then a non-empty path. It then renders the
 * whole output in memory, as a QBuffer, a QImage or SVG text, or as a PDF the printer puts in a
 * scratch folder that is read back. Only then are the bytes handed to WriteWhole. Annotated
 * figures are drawn by rendering the SVG text, and plain ones through DrawExportFigure on a
 * PainterCanvas. For the report, SOURCE_DATE_EPOCH can fix the PDF creation date, which
 * SetPdfCreationDate patches into the finished bytes.
 */
#include "FileRenderers.h"

#include "DivideMarks.h"
#include "FigureSvg.h"
#include "IsochroneOverlay.h"
#include "FlowNetFigure.h"
#include "InterruptCleanup.h"
#include "NumberFormat.h"
#include "PainterCanvas.h"
#include "PrintedReport.h"
#include "SafeFileWriter.h"

#include <QBuffer>
#include <QDateTime>
#include <QTimeZone>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QString>
#include <QSvgRenderer>

#include <cmath>

#include <cstring>
#include <QCoreApplication>

#include <cstdlib>

namespace brelloc {

namespace {

// Screen resolution for the figure files: the fonts' point sizes become the
// same pixel sizes as on the screen.
constexpr int kFigureDpi = 96;

// The PDF figure's labels are set in the built-in face, whose metrics placed
// them. (Built on use: FontDialog2 lives in another file's static data.)
FontSpec SvgFont()
{
    return FontSpec{PainterCanvas::kBuiltInFamily, FontDialog2.pointSize, FontDialog2.bold};
}

// This value has 12 digits, so ReadSeconds can refuse any longer text before its loop and the sum
// never overflows a long long.
constexpr long long kLastSecondOfYear9999 = 253402300799LL;

// Reads a whole number of the digits in text, or -1 (also beyond the limit);
// leading zeros do not count.
long long ReadSeconds(const std::string& given)
{
    if (given.empty())
        return -1;
    // Leading zeros are cut off, so a zero-padded value of any length is still read; a text of
    // only zeros becomes "0".
    const std::size_t first = given.find_first_not_of('0');
    const std::string text = first == std::string::npos ? "0" : given.substr(first);
    if (text.size() > 12)
        return -1;
    long long value = 0;
    for (const char c : text) {
        // A sign, space or any other character rejects the whole text, so "-5" and "+5" both give
        // -1.
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value <= kLastSecondOfYear9999 ? value : -1;
}

// The decimal number at pdf[at..], or -1.
long long NumberAt(const QByteArray& pdf, qsizetype at, qsizetype* end = nullptr)
{
    // Whitespace is skipped first, so a number after "startxref" or on the next line of the xref
    // table is found.
    while (at < pdf.size() && (pdf[at] == ' ' || pdf[at] == '\r' || pdf[at] == '\n'))
        ++at;
    long long value = -1;
    // Value starts at -1 and only becomes a number once a digit is seen, so no digit at all gives
    // -1 with end left just past the whitespace.
    while (at < pdf.size() && pdf[at] >= '0' && pdf[at] <= '9') {
        value = (value < 0 ? 0 : value * 10) + (pdf[at] - '0');
        ++at;
        // The cap stops a long run of digits from overflowing; such a run gives -1 and end is not
        // set.
        if (value > (1LL << 40))
            return -1;
    }
    if (end)
        *end = at;
    return value;
}

ExportResult Failed(const std::string& path, const QString& reason)
{
    return WriteFailed(path, reason.toStdString());
}

// An ok result with no message, used by the target checks to mean "go on".
ExportResult Written()
{
    ExportResult result;
    result.ok = true;
    return result;
}

bool SizeIsValid(int size)
{
    return size >= kFigureMinSize && size <= kFigureMaxSize;
}

QString SizeReason(int size)
{
    return QString("the size %1 is not between %2 and %3 pixels")
        .arg(size)
        .arg(kFigureMinSize)
        .arg(kFigureMaxSize);
}

// Writes the finished bytes the way every output file is written: beside the
// target first, replacing it only once the new file is whole, so the old file
// survives any failure.
ExportResult WriteWhole(const std::string& path, const QByteArray& bytes)
{
    // When Open fails nothing is written, but the result still comes from the writer, so its error
    // message is what the caller sees.
    SafeFileWriter writer(path);
    if (writer.Open()) {
        writer.Stream().Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        writer.Commit();
    }
    ExportResult result{writer.Ok(), writer.ErrorMessage(), writer.Warnings()};
    return result;
}

ExportResult CheckTarget(const std::string& path)
{
    if (path.empty())
        return Failed(path, "no file name given");
    return Written();
}

// What every figure file checks before it is drawn: its size, then its name.
ExportResult CheckFigureTarget(const std::string& path, int size)
{
    // The size is checked before the name, so a bad size is reported even when the path is empty
    // too.
    if (!SizeIsValid(size))
        return Failed(path, SizeReason(size));
    return CheckTarget(path);
}

} // namespace

bool LoadBuiltInFaces()
{
    return PainterCanvas::LoadBuiltInFaces();
}

std::string ReportTitle(const GeneralData& data)
{
    return "Groundwater Divide, H/L=" + FormatFixed(data.HL, 5, 3) +
           ", N/k=" + FormatFixed(data.NK, 5, 3);
}

ReportDate ReportDateFromEnvironment()
{
    ReportDate date;
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    // An unset or empty variable is not an error: the date stays not fixed and Qt's own time is
    // kept.
    if (text == nullptr || *text == '\0')
        return date;
    const long long seconds = ReadSeconds(text);
    if (seconds < 0) {
        date.error = "SOURCE_DATE_EPOCH \"" + ShownText(text) +
                     "\" is not a whole number of seconds since 1970 (up to the year 9999)";
        return date;
    }
    date.fixed = true;
    date.seconds = seconds;
    return date;
}

bool SetPdfCreationDate(QByteArray& pdf, long long secondsSince1970)
{
    // Only the first "/CreationDate (" is patched; its value runs to the next ')'.
    const QByteArray key = "/CreationDate (";
    const qsizetype keyAt = pdf.indexOf(key);
    if (keyAt < 0)
        return false;
    const qsizetype valueAt = keyAt + key.size();
    const qsizetype valueEnd = pdf.indexOf(')', valueAt);
    if (valueEnd < 0)
        return false;
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(secondsSince1970, QTimeZone::utc());
    const QByteArray date = "D:" + moment.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z";
    // The new value always has 17 bytes, so if the old one had 23, shift is -6.
    const qsizetype shift = date.size() - (valueEnd - valueAt);

    // Every object after the date moves by the shift, and so does the
    // cross-reference table itself: one section of 20-byte entries.
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    if (startAt < 0)
        return false;
    qsizetype startNumberEnd = 0;
    const long long xrefAt = NumberAt(pdf, startAt + 9, &startNumberEnd);
    // The table must start after the date, so every offset it holds can be judged against
    // valueEnd, and it must end before startxref.
    if (xrefAt <= valueEnd || xrefAt >= startAt || !pdf.mid(xrefAt, 4).startsWith("xref"))
        return false;
    qsizetype at = xrefAt + 4;
    qsizetype afterFirst = 0;
    if (NumberAt(pdf, at, &afterFirst) < 0)
        return false;
    // Only one subsection is read: its first number is skipped and the second is the count of
    // entries.
    const long long count = NumberAt(pdf, afterFirst, &at);
    if (count < 0)
        return false;
    while (at < pdf.size() && (pdf[at] == ' ' || pdf[at] == '\r' || pdf[at] == '\n'))
        ++at;
    // Each entry is 20 bytes, so count entries must end before startxref, or the loop would read
    // into the trailer.
    if (at + count * 20 > startAt)
        return false;
    for (long long i = 0; i < count; ++i, at += 20) {
        const long long offset = NumberAt(pdf, at);
        if (offset < 0 || pdf[at + 10] != ' ')
            return false;
        // An entry is 10 offset digits, a space, the generation, a space and its type at byte 17.
        // Only in-use ('n') objects after the date move: with shift -6, an offset of 1500 becomes
        // 0000001494.
        if (pdf[at + 17] == 'n' && offset > valueEnd)
            pdf.replace(at, 10, QByteArray::number(offset + shift).rightJustified(10, '0'));
    }
    // The text from after "startxref" to the end of its number, whitespace included, becomes a
    // newline and the shifted offset.
    pdf.replace(startAt + 9, startNumberEnd - (startAt + 9), "\n" + QByteArray::number(xrefAt + shift));
    // The date is replaced last because at, startAt and the table offsets were all found after
    // valueEnd, and changing its length first would move them.
    pdf.replace(valueAt, valueEnd - valueAt, date);
    return true;
}

void DrawExportFigure(Canvas& canvas, const GeneralData& data, int size)
{
    DrawExportFigure(canvas, data, size, FontDialog2);
}

void DrawExportFigure(Canvas& canvas, const GeneralData& data, int size, const FontSpec& font,
                      bool markDivide, bool isochrones, IsochroneUnit isochroneUnit)
{
    // The square is filled white first, then the pen turns black for the axes, the net and the
    // labels.
    canvas.SetPenColor(kWhite);
    canvas.SetBrushColor(kWhite);
    canvas.Rectangle(0, 0, size, size);
    canvas.SetPenColor(kBlack);
    canvas.SetFont(font);

    FigureLayout layout;
    layout.side = size;
    DrawFlowNetFigure(canvas, data, layout);
    // Isochrones are drawn over the net, and the divide marks last, so the red marks stay on top.
    if (isochrones)
        DrawIsochrones(canvas, data, layout, isochroneUnit);
    if (markDivide)
        DrawDivideMarks(canvas, data, layout);
}

ExportResult WriteReportPdf(const GeneralData& data, const std::string& path, QPageSize pageSize,
                            QPageLayout::Orientation orientation, bool markDivide,
                            bool isochrones, const std::vector<ReportBlock>& below,
                            IsochroneUnit isochroneUnit)
{
    const ExportResult target = CheckTarget(path);
    if (!target.ok)
        return target;
    // The printer writes the PDF to a file of its own; the finished page is
    // then written to the target in one go.
    // Removed also when the run is interrupted.
    const QString program = QCoreApplication::applicationName();
    // The scratch folder is named after the application, or "brelloc" when no name is set.
    const ScratchFolder scratch(program.isEmpty() ? std::string("brelloc") : program.toStdString());
    if (!scratch.Ok())
        return Failed(path, "no temporary folder: " + QString::fromLocal8Bit(std::strerror(scratch.Error())));
    const QString pdfPath = QString::fromStdString(scratch.Path() + "/report.pdf");

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setPageSize(pageSize);
    printer.setPageOrientation(orientation);
    printer.setCreator(QStringLiteral("Brelloc " BRELLOC_VERSION));
    printer.setDocName(QString::fromStdString(ReportTitle(data)));
    // The environment date is checked before the page is rendered, so a bad SOURCE_DATE_EPOCH
    // fails without printing anything.
    const ReportDate date = ReportDateFromEnvironment();
    if (!date.error.empty())
        return WriteFailed(path, date.error);
    if (!PrintReport(printer, data, markDivide, isochrones, below, isochroneUnit).ok)
        return Failed(path, "the report page could not be rendered");

    QFile pdf(pdfPath);
    if (!pdf.open(QIODevice::ReadOnly))
        return Failed(path, "the rendered page cannot be read back: " + pdf.errorString());
    QByteArray bytes = pdf.readAll();
    // The PDF engine does not report a short write; a PDF is whole only when
    // its end-of-file marker made it to the disk.
    if (!bytes.trimmed().endsWith("%%EOF"))
        return Failed(path, "the report page could not be rendered completely");
    // The date is patched only when it is fixed; a PDF whose layout SetPdfCreationDate does not
    // expect fails rather than being written with Qt's date.
    if (date.fixed && !SetPdfCreationDate(bytes, date.seconds))
        return Failed(path, "the creation date could not be set in the rendered page");
    return WriteWhole(path, bytes);
}

double FigureGrowth(int size)
{
    // A side of 2400 gives 3.0, and 800 or less gives 1.0, so small figures never shrink.
    return size > kFigureDefaultSize ? static_cast<double>(size) / kFigureDefaultSize : 1.0;
}

namespace {

// The editable SVG figure's text with these settings; rasterScale as
// FigureSvgOptions takes it (0: widths and font in points).
QByteArray FigureSvgBytes(const GeneralData& data, int size, bool markDivide, bool annotate,
                          bool isochrones, const SiteValues* site, IsochroneUnit isochroneUnit,
                          double rasterScale = 0.0)
{
    FigureSvgOptions options;
    options.size = size;
    options.markDivide = markDivide;
    options.annotate = annotate;
    options.isochrones = isochrones;
    options.isochroneUnit = isochroneUnit;
    if (site)
        options.site = *site;
    options.rasterScale = rasterScale;
    // The SVG text is copied into a QByteArray for the SVG renderer and the file writer.
    const std::string svg = FigureSvg(data, options);
    return QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
}

} // namespace

QByteArray RenderFigureSvg(const GeneralData& data, int size, bool markDivide, bool annotate,
                           bool isochrones, const SiteValues* site, IsochroneUnit isochroneUnit)
{
    return FigureSvgBytes(data, size, markDivide, annotate, isochrones, site, isochroneUnit);
}

QImage RenderFigureImage(const GeneralData& data, int size, bool markDivide, bool annotate,
                         bool isochrones, const SiteValues* site, IsochroneUnit isochroneUnit)
{
    QImage image(size, size, QImage::Format_RGB32);
    // A null image, from a side too large to allocate, is returned unfilled; WriteFigurePng
    // reports it as lack of memory.
    if (image.isNull())
        return image;
    // Here 96 / 0.0254 + 0.5 truncates to 3780 dots per metre, which PNG viewers read back as 96
    // dpi.
    const int dotsPerMeter = static_cast<int>(kFigureDpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    const double growth = FigureGrowth(size);
    if (annotate) {
        // The annotated figure is the annotated SVG's picture, its widths
        // and font in pixels grown with the side.
        QSvgRenderer renderer(
            FigureSvgBytes(data, size, markDivide, true, isochrones, site, isochroneUnit, growth));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        renderer.render(&painter, QRectF(0, 0, size, size));
        return image;
    }
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        // lround rounds halves away from zero, so a side of 2000 (growth 2.5) draws 3-pixel lines.
        canvas.SetLineWidth(static_cast<int>(std::lround(growth)));
        FontSpec font = FontDialog2;
        // The font grows by the same factor as the lines, so labels are three times their size at
        // 2400.
        font.pointSize *= growth;
        DrawExportFigure(canvas, data, size, font, markDivide, isochrones, isochroneUnit);
    }
    return image;
}

ExportResult WriteFigureSvg(const GeneralData& data, const std::string& path, int size,
                            bool markDivide, bool annotate, bool isochrones,
                            const SiteValues* site, IsochroneUnit isochroneUnit)
{
    const ExportResult target = CheckFigureTarget(path, size);
    if (!target.ok)
        return target;
    const QByteArray svg = RenderFigureSvg(data, size, markDivide, annotate, isochrones, site, isochroneUnit);
    // An empty SVG text is treated as a failed start, and no empty file replaces the target.
    if (svg.isEmpty())
        return Failed(path, "the SVG output could not be started");
    return WriteWhole(path, svg);
}

ExportResult WriteFigurePng(const GeneralData& data, const std::string& path, int size,
                            bool markDivide, bool annotate, bool isochrones,
                            const SiteValues* site, IsochroneUnit isochroneUnit)
{
    const ExportResult target = CheckFigureTarget(path, size);
    if (!target.ok)
        return target;

    const QImage image = RenderFigureImage(data, size, markDivide, annotate, isochrones, site, isochroneUnit);
    if (image.isNull())
        return Failed(path, "not enough memory for the picture");

    // The PNG is encoded into memory, so the target is replaced only once the encoder has
    // finished.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (!image.save(&png, "PNG"))
        return Failed(path, "the PNG encoder failed");
    png.close();
    return WriteWhole(path, png.data());
}

ExportResult WriteFigurePdf(const GeneralData& data, const std::string& path, int size,
                            bool markDivide, bool annotate, bool isochrones,
                            const SiteValues* site, IsochroneUnit isochroneUnit)
{
    const ExportResult target = CheckFigureTarget(path, size);
    if (!target.ok)
        return target;

    // One page the size of the figure, at the figure files' resolution, so
    // the drawing is the SVG's in PDF form.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setCreator("Brelloc");
        writer.setTitle("Flow net");
        writer.setResolution(kFigureDpi);
        // The page is the figure's size in points at 96 per inch: an 800-pixel side gives 600 pt.
        const double points = size * 72.0 / kFigureDpi;
        writer.setPageSize(QPageSize(QSizeF(points, points), QPageSize::Point, QString(),
                                     QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        // On this early return the writer and buffer are destroyed unused, and nothing reaches the
        // target.
        if (!painter.begin(&writer))
            return Failed(path, "the PDF output could not be started");
        if (annotate) {
            // Widths and font in the page's pixels at 96 per inch: 0.75 pt
            // lines, 8 pt labels.
            QSvgRenderer renderer(FigureSvgBytes(data, size, markDivide, true, isochrones, site, isochroneUnit, 1.0));
            renderer.render(&painter, QRectF(0, 0, size, size));
        } else {
            PainterCanvas canvas(painter);
            DrawExportFigure(canvas, data, size, SvgFont(), markDivide, isochrones, isochroneUnit);
        }
        // The painter ends before the writer leaves its block, so the page is finished in the
        // buffer before the end-of-file check.
        painter.end();
    }
    pdf.close();
    // As with the report, only a PDF that ends with its end-of-file marker counts as whole.
    if (!pdf.data().trimmed().endsWith("%%EOF"))
        return Failed(path, "the PDF page could not be rendered completely");
    return WriteWhole(path, pdf.data());
}

} // namespace brelloc
