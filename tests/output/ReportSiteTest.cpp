// The printed report with site values: their "Site" block below the figure,
// read back from the PDF with the poppler tools; without them the page as
// before.
#include "FileRenderers.h"
#include "FlowResults.h"
#include "PrintedReport.h"
#include "ResultTexts.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brelloc {
namespace {

QString PdfText(const QString& pdf, const QStringList& options)
{
    QProcess process;
    process.start("pdftotext", options + QStringList{pdf, "-"});
    EXPECT_TRUE(process.waitForFinished(60000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The top of the first word that reads `text`, in points; -1 if none does.
double WordTop(const QString& pdf, const QString& text)
{
    const QRegularExpression pattern("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\"[^>]*>" +
                                     QRegularExpression::escape(text) + "</word>");
    const QRegularExpressionMatch m = pattern.match(PdfText(pdf, {"-bbox"}));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// The figure's "x" label stands on its x axis: the block's title lies
// below it, the figure's lowest text.
TEST(ReportSiteTest, SiteBlockBelowTheFigureOnOnePage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const SiteValues site{2.0, 20.0, 0.001, 0.5};
    GeneralData data;
    InitDefaults(data);
    data = WithSiteRatios(data, site);
    const std::vector<ReportBlock> block{{"Site", SiteReportLines(site, ComputeResults(data))}};
    const QString withSite = dir.filePath("site.pdf");
    const QString without = dir.filePath("plain.pdf");
    for (const auto& [path, below] : {std::pair{withSite, block}, std::pair{without, std::vector<ReportBlock>{}}}) {
        const ExportResult result = WriteReportPdf(data, path.toStdString(), QPageSize(QPageSize::A4),
                                                   QPageLayout::Portrait, false, false, below);
        ASSERT_TRUE(result.ok) << result.error;
    }
    QProcess info;
    info.start("pdfinfo", {withSite});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));

    const QString text = PdfText(withSite, {"-layout"});
    for (const char* line :
         {"H 2.000 m, L 20.00 m, N 0.001000 m/day, k 0.5000 m/day", "H/L 0.1, N/k 0.002",
          "Water-table top x 0 m, y 2.000 m",
          "To the right drain 0.02000 m\u00b3/day per m (0.02315 l/s per 100 m)"})
        EXPECT_TRUE(text.simplified().contains(QString::fromUtf8(line))) << line << "\n"
                                                                        << text.toStdString();
    // Below the figure: under its x-axis label, near the foot of the page.
    const double axisLabel = WordTop(withSite, "x");
    const double title = WordTop(withSite, "Site");
    ASSERT_GT(axisLabel, 0);
    EXPECT_GT(title, axisLabel);
    EXPECT_GT(title, 842 * 0.7);

    // Without site values no block.
    const QString plain = PdfText(without, {"-layout"});
    EXPECT_FALSE(plain.contains("H/L 0.1, N/k"));
    EXPECT_FALSE(plain.contains("m/day"));

    // Across the page the figure is as high as the page allows: it gives up
    // the block's room, and the block's last line still stands on the page.
    const QString across = dir.filePath("across.pdf");
    const QString acrossPlain = dir.filePath("across-plain.pdf");
    ASSERT_TRUE(WriteReportPdf(data, across.toStdString(), QPageSize(QPageSize::A4),
                               QPageLayout::Landscape, false, false, block).ok);
    ASSERT_TRUE(WriteReportPdf(data, acrossPlain.toStdString(), QPageSize(QPageSize::A4),
                               QPageLayout::Landscape, false, false, {}).ok);
    EXPECT_LT(WordTop(across, "x"), WordTop(acrossPlain, "x"));
    const double lastLine = WordTop(across, "right");
    EXPECT_GT(lastLine, WordTop(across, "Site"));
    EXPECT_LT(lastLine, 595.0 - 10.0);

    // A second block follows the first, and the figure gives up its room
    // too: its last line still stands on the page across it.
    std::vector<ReportBlock> both = block;
    both.push_back({"Travel times", TravelTimeReportLines(ComputeTravelTimes(data))});
    const QString acrossBoth = dir.filePath("across-both.pdf");
    ASSERT_TRUE(WriteReportPdf(data, acrossBoth.toStdString(), QPageSize(QPageSize::A4),
                               QPageLayout::Landscape, false, false, both).ok);
    EXPECT_LT(WordTop(acrossBoth, "x"), WordTop(across, "x"));
    EXPECT_GT(WordTop(acrossBoth, "Travel"), WordTop(acrossBoth, "Site"));
    EXPECT_LT(WordTop(acrossBoth, "L/k"), 595.0 - 10.0);
}

} // namespace
} // namespace brelloc
