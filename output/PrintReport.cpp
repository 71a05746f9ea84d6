// The print job around the report page: one job, one page, and a job that
// cannot start or fails is aborted and reported.
#include "PrintedReport.h"

#include "PainterCanvas.h"

#include <QPainter>
#include <QPrinter>

#include <exception>

namespace brelloc {

namespace {

// Names where the job went, for the error message: the PDF file when one is set, else the named
// printer, or the default printer when no name is set.
std::string PrinterName(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return "the file " + printer.outputFileName().toStdString();
    const QString name = printer.printerName();
    return name.isEmpty() ? std::string("the default printer")
                          : "the printer " + name.toStdString();
}

// The result keeps ok at its default false and carries the reason framed by the destination's
// name.
ReportResult Failed(const QPrinter& printer, const std::string& reason)
{
    ReportResult result;
    result.error = "Cannot print on " + PrinterName(printer) + ": " + reason + ".";
    return result;
}

} // namespace

ReportResult PrintReport(QPrinter& printer, const GeneralData& data, bool markDivide,
                         bool isochrones, const std::vector<ReportBlock>& below,
                         IsochroneUnit isochroneUnit)
{
    QPainter painter;
    // A painter that cannot begin leaves no job to print; aborting drops whatever the printer set
    // up, and the reason depends on whether the target is a PDF file.
    if (!painter.begin(&printer)) {
        printer.abort();
        return Failed(printer, printer.outputFormat() == QPrinter::PdfFormat
                                   ? "the file could not be opened for writing"
                                   : "the print job could not be started");
    }

    // An exception from the drawing aborts the job before the painter ends, so a half-drawn page
    // is not sent.
    try {
        PainterCanvas canvas(painter);
        PrintReportPage(canvas, printer.width(), printer.height(), 1, data, markDivide,
                        isochrones, below, isochroneUnit);
    } catch (const std::exception& e) {
        printer.abort();
        painter.end();
        return Failed(printer, e.what());
    }

    // Checked before end(), because ending would finish the job and send the page.
    if (printer.printerState() == QPrinter::Error) {
        printer.abort();
        painter.end();
        return Failed(printer, "the printer reported an error while printing");
    }
    // The job is already ended here, so there is nothing left to abort.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return Failed(printer, "the job could not be completed");

    ReportResult result;
    result.ok = true;
    return result;
}

} // namespace brelloc
