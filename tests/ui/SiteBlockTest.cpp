// The window's "Site" block driven as a user drives it: the box ticked, the
// values typed with their units, the grid's ratio rows made read-only, the
// answers in units, the typed probe and its dot, and the window as before
// once the box is cleared again.
#include "FigureMenu.h"
#include "FlowProbe.h"
#include "FlowResults.h"
#include "PanelNotes.h"
#include "Printer.h"
#include "ResultTexts.h"
#include "ScreenPlot.h"
#include "SiteBlock.h"
#include "StringGrid.h"
#include "UnitBrelloc.h"

#include <QCheckBox>
#include <QToolButton>
#include "ResultsBlock.h"
#include "ResultsPageTable.h"
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace brelloc;

class SiteBlockTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void offByDefault();
    void typedSiteGivesTheRatiosAtFullPrecision();
    void unitChooserAndTypedUnit();
    void refusedValueKeepsTheLastAccepted();
    void offAgainRestoresTheWindow();
    void typedProbeReadsExactlyAndDotsTheNet();
    void mouseProbeInMetresAndKilopascals();
    void probeReadingLeavesWithThePointer();
    void helpKeysCommitNothing();
    void printedReportAddsTheSiteBlock();
    void annotatedFigureSavedInMetres();

private:
    // The grid's in-cell line edit; typed keys for grid rows go to it, and it follows the current
    // row as Return moves on.
    QLineEdit* Editor() const { return form->MainGrid->Editor(); }
    void TypeSite(const char* H, const char* L, const char* N, const char* k);
    void TypeInto(QLineEdit* field, const QString& text);
    QPoint PlotPointOf(ModelPoint point) const;

    // A fresh window is built in init and destroyed in cleanup, so the box, site values and grid
    // edits of one test never carry into the next.
    std::unique_ptr<TFormBrelloc> form;
};

void SiteBlockTest::init()
{
    form = std::make_unique<TFormBrelloc>();
    // Messages are handed to a lambda that does nothing, so no message the window raises is shown
    // while the tests run.
    form->SetMessagePresenter([](QWidget*, MessageKind, const QString&) {});
    form->show();
    // Key clicks and focus changes need an exposed, active window; both waits fail the test rather
    // than letting later steps type into nothing.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void SiteBlockTest::cleanup()
{
    form.reset();
}

void SiteBlockTest::TypeInto(QLineEdit* field, const QString& text)
{
    // Focus, select-all and Delete clear whatever the field held, so the typed text replaces it
    // rather than joining it.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return); // finishes the edit
}

void SiteBlockTest::TypeSite(const char* H, const char* L, const char* N, const char* k)
{
    // The order H, L, N, k follows the indices of Site->Values, 0 to 3.
    const char* texts[4] = {H, L, N, k};
    for (int i = 0; i < 4; ++i)
        TypeInto(form->Site->Values[i], QString::fromLatin1(texts[i]));
}

// The centre of the window pixel that shows a model point of the drawn net.
QPoint SiteBlockTest::PlotPointOf(ModelPoint point) const
{
    // The mapping is built for the shown plot's width and gives the point's pixel within the plot;
    // adding the plot's top-left in the window turns that into window coordinates.
    const FigureMapping mapping = ScreenPlotMapping(form->Data(), form->ShownPlot().width());
    return form->ShownPlotPosition() + QPoint(mapping.PixelX(point.x), mapping.PixelY(point.y));
}

void SiteBlockTest::offByDefault()
{
    QVERIFY(!form->SiteCheck->isChecked());
    QVERIFY(!form->Site->isVisible());
    QVERIFY(!form->SiteInUse());
    // With the box clear no grid row is read-only.
    for (int row = 0; row < kGridRowCount; ++row)
        QVERIFY(form->RowEditable(row));
    // The plot keeps its place below the grid.
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    // After Calculate the plot's top-left must equal the layout computed from the window size and
    // the grid's top and height, that is, below the grid.
    const ScreenPlotLayout layout = ComputeScreenPlotLayout(
        form->width(), form->height(), form->MainGrid->y(), form->MainGrid->height());
    QCOMPARE(form->ShownPlotPosition(), QPoint(layout.left, layout.top));
}

void SiteBlockTest::typedSiteGivesTheRatiosAtFullPrecision()
{
    form->SiteCheck->setChecked(true);
    QVERIFY(form->Site->isVisible());
    // N/k 0.0002 shows as 0.000 in the grid, but stays 0.0002.
    TypeSite("2m", "20 m", "0.1mm/d", "0.5 m/d");
    QVERIFY(form->SiteInUse());
    // H/L is 2 m / 20 m = 0.1, and N/k is 0.1 mm/d = 0.0001 m/d over 0.5 m/d = 0.0002.
    QCOMPARE(form->Data().HL, 2.0 / 20.0);
    QCOMPARE(form->Data().NK, 0.0001 / 0.5);
    QCOMPARE(form->MainGrid->Cell(1, RowHL).trimmed(), QStringLiteral("0.100"));
    QCOMPARE(form->MainGrid->Cell(1, RowNK).trimmed(), QStringLiteral("0.000"));
    // Once site values are in use the two ratio rows come from them, so only those rows lose
    // editing; Xmax/L and the squares row stay editable.
    QVERIFY(!form->RowEditable(RowHL) && !form->RowEditable(RowNK));
    QVERIFY(form->RowEditable(RowXmaxL) && form->RowEditable(RowSquares));

    // The ratio rows cannot be entered, by mouse or by Enter, and leaving the
    // other rows stores nothing in them.
    form->MainGrid->setFocus();
    QCOMPARE(form->CurrentRow(), int(RowXmaxL)); // moved off the row it may not edit
    QTest::mouseClick(form->MainGrid->viewport(), Qt::LeftButton, {},
                      form->MainGrid->CellRect(1, RowNK).center());
    // A click on the N/k cell must leave the current row on one of the editable rows.
    QVERIFY(form->CurrentRow() == RowXmaxL || form->CurrentRow() == RowSquares);
    // Return moves row by row; five presses wrap past the read-only ratio rows without ever
    // landing on them.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(Editor(), Qt::Key_Return);
        QVERIFY(form->CurrentRow() == RowXmaxL || form->CurrentRow() == RowSquares);
    }
    // Stepping through the rows must not write the grid's shown "0.000" back into N/K.
    QCOMPARE(form->Data().NK, 0.0001 / 0.5);
    QCOMPARE(form->Data().HL, 0.1);

    // The answers in site units beside the ratios.
    const FlowResults results = ComputeResults(form->Data());
    const QString answers = form->Site->AnswersText();
    QVERIFY(answers.contains(QStringLiteral("Water-table top  x 0 m, y 2.000 m")));
    // The ratio answer times k L, here 0.5 m/d x 20 m = 10 m2/d, gives the flow per metre of drain
    // in site units.
    const double right = results.infiltrationToRightDrain * 0.5 * 20.0;
    QVERIFY2(answers.contains(QString::fromStdString(SiteNumber(right)) +
                              QStringLiteral(" m\u00b3/day per m")),
             qPrintable(answers));
    QCOMPARE(SiteNumber(right), std::string("0.002000")); // 0.1 mm/d over 20 m
    QVERIFY(answers.contains(QStringLiteral("l/s per 100 m")));

    // The results block turns to its "Site" page: the answers beside the ratios.
    QVERIFY(form->SitePage && form->SiteDrainsPage);
    // Typing the site values switches the results block to its Site page.
    QCOMPARE(form->Results->PageAt(form->Results->CurrentPage()), form->SitePage);
    QCOMPARE(form->SitePage->Cell(1, 2), QStringLiteral("0"));
    QCOMPARE(form->SitePage->Cell(2, 2), QStringLiteral("2.000"));
    QCOMPARE(form->SitePage->Cell(2, 3), QStringLiteral("0.002000"));
    QCOMPARE(form->SitePage->Cell(1, 0), QStringLiteral("none"));
    QCOMPARE(form->SiteDrainsPage->Cell(2, 2),
             QString::fromStdString(SiteNumber(LitresPerSecondPer100m(right))));
    QCOMPARE(form->SiteDrainsPage->Cell(2, 3), QStringLiteral("0.0002000")); // N/k, not 0.000
    form->SiteCheck->setChecked(false);
    // Clearing the box returns the results block to its Ratios page and empties the Site page's
    // answers.
    QCOMPARE(form->Results->CurrentPage(), int(ResultsBlock::RatiosPage));
    QVERIFY(form->SitePage->Cell(1, 3).isEmpty());
}

void SiteBlockTest::unitChooserAndTypedUnit()
{
    form->SiteCheck->setChecked(true);
    // Bare numbers take the chooser's unit; a typed unit wins over it.
    form->Site->Units[0]->setCurrentText(QStringLiteral("cm"));
    form->Site->Units[3]->setCurrentText(QStringLiteral("m/s"));
    TypeSite("50", "4", "0.1 m/d", "1e-5");
    QVERIFY(form->SiteInUse());
    QCOMPARE(form->Data().HL, 0.5 / 4.0);
    // 1e-5 m/s is 0.864 m/d (x 86400 s), so N/k is 0.1 / 0.864; N's typed "m/d" overrides its
    // chooser.
    QCOMPARE(form->Data().NK, 0.1 / 0.864);
    form->Site->Units[1]->setCurrentText(QStringLiteral("ft"));
    // Changing L's chooser re-reads the bare "4" as feet at once: 4 x 0.3048 = 1.2192 m, so H/L
    // becomes 0.5 / 1.2192 without retyping.
    QCOMPARE(form->Data().HL, 0.5 / (4 * 0.3048));
}

void SiteBlockTest::refusedValueKeepsTheLastAccepted()
{
    form->SiteCheck->setChecked(true);
    TypeSite("2m", "20m", "1mm/d", "0.5m/d");
    QCOMPARE(form->Data().HL, 0.1);
    TypeInto(form->Site->Values[1], QStringLiteral("20 furlongs"));
    // The note names the field and quotes the typed text before saying which part is not a unit.
    QVERIFY2(form->Notes->Note().startsWith(
                 QStringLiteral("L \"20 furlongs\": \"furlongs\" is not a unit of length")),
             qPrintable(form->Notes->Note()));
    QVERIFY(form->Notes->Note().contains(QStringLiteral("(m, cm, mm, ft, in)")));
    QCOMPARE(form->Site->Values[1]->text(), QStringLiteral("20 furlongs")); // kept as typed
    // The refused length leaves H/L at the last accepted 2 m / 20 m.
    QCOMPARE(form->Data().HL, 0.1);
    TypeInto(form->Site->Values[3], QStringLiteral("0 m/d"));
    // A k of zero is refused with a note asking for a value above 0, so N/k stays 0.001 / 0.5 =
    // 0.002.
    QVERIFY(form->Notes->Note().contains(QStringLiteral("above 0")));
    QCOMPARE(form->Data().NK, 0.002);
}

void SiteBlockTest::offAgainRestoresTheWindow()
{
    QTest::keyClicks(Editor(), "0.3");
    // The editor starts on the H/L row; Return commits 0.3 and moves to N/K, which the next check
    // confirms.
    QTest::keyClick(Editor(), Qt::Key_Return); // H/L 0.3, the editor on N/k
    QCOMPARE(form->CurrentRow(), int(RowNK));
    form->SiteCheck->setChecked(true);
    TypeSite("2m", "20m", "1mm/d", "0.5m/d");
    // Turning the box on moves the cursor off N/K, a row it may no longer edit.
    QCOMPARE(form->CurrentRow(), int(RowXmaxL)); // moved off the row it may not edit
    QCOMPARE(form->Data().NK, 0.002);

    form->SiteCheck->setChecked(false);
    QVERIFY(!form->Site->isVisible());
    QVERIFY(!form->SiteInUse());
    // With the box cleared the grid's own values come back: the 0.3 typed before and the N/K the
    // grid held, not the site's 0.1 and 0.002.
    QCOMPARE(form->Data().HL, 0.3);
    QCOMPARE(form->Data().NK, 0.5);
    QCOMPARE(form->MainGrid->Cell(1, RowHL).trimmed(), QStringLiteral("0.300"));
    for (int row = 0; row < kGridRowCount; ++row)
        QVERIFY(form->RowEditable(row));
    // The H/L row is editable again: a click on it makes it current.
    QTest::mouseClick(form->MainGrid->viewport(), Qt::LeftButton, {},
                      form->MainGrid->CellRect(1, RowHL).center());
    QCOMPARE(form->CurrentRow(), int(RowHL));
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    const ScreenPlotLayout layout = ComputeScreenPlotLayout(
        form->width(), form->height(), form->MainGrid->y(), form->MainGrid->height());
    QCOMPARE(form->ShownPlotPosition(), QPoint(layout.left, layout.top));
}

void SiteBlockTest::typedProbeReadsExactlyAndDotsTheNet()
{
    form->SiteCheck->setChecked(true);
    // Without site values: units of L, the ratio reading.
    TypeInto(form->Site->ProbeField, QStringLiteral("0.5, -0.25"));
    // With no site values typed the probe is read in units of L and must match ProbeReading for
    // the same point.
    const std::optional<ProbeValues> ratio = ProbeAt(form->Data(), {0.5, -0.25});
    QVERIFY(ratio);
    QCOMPARE(form->Site->ProbeReading->text(),
             QString::fromStdString(ProbeReading({0.5, -0.25}, ratio)));

    // With them: metres, kPa.
    TypeSite("2m", "20m", "1mm/d", "0.5m/d");
    TypeInto(form->Site->ProbeField, QStringLiteral("10, -5"));
    const SiteValues site{2.0, 20.0, 0.001, 0.5};
    // The site point 10 m, -5 m over L = 20 m is the model point 0.5, -0.25 used here.
    const std::optional<ProbeValues> values = ProbeAt(form->Data(), {0.5, -0.25});
    QVERIFY(values);
    const QString reading = form->Site->ProbeReading->text();
    QCOMPARE(reading, QString::fromStdString(SiteProbeReading(site, {10.0, -5.0}, values)));
    // The pressure head is in units of L; times 20 m gives metres of water and times 9.81 gives
    // kPa.
    QVERIFY(reading.contains(QStringLiteral("pressure %1 kPa")
                                 .arg(QString::fromStdString(SiteNumber(values->pressureHead * 20 * 9.81)))));
    // 1000 cm is 10 m, so mixed units give the same reading as before.
    TypeInto(form->Site->ProbeField, QStringLiteral("1000cm, -5 m"));
    QCOMPARE(form->Site->ProbeReading->text(), reading);

    // A site value typed and followed by F5 is used, as a grid value is.
    form->Site->Values[1]->setFocus();
    form->Site->Values[1]->selectAll();
    QTest::keyClicks(form->Site->Values[1], "10");
    // F5 commits the pending "10" in the L field and calculates: H/L becomes 2 / 10 = 0.2 and a
    // plot is shown.
    QTest::keyClick(form->Site->Values[1], Qt::Key_F5);
    QCOMPARE(form->Data().HL, 0.2);
    QVERIFY(!form->ShownPlot().isNull());
    // L goes back to 20 m and the probe is retyped, so the dot below is placed for the same site
    // as the earlier readings.
    TypeInto(form->Site->Values[1], QStringLiteral("20"));
    TypeInto(form->Site->ProbeField, QStringLiteral("10, -5"));

    // A dot on the drawn net, where the point is drawn.
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    QVERIFY(!form->ShownPlot().isNull());
    const QImage window = form->grab().toImage();
    const QPoint dot = PlotPointOf({0.5, -0.25});
    // The dot is drawn red on the probe's pixel but is small: 8 pixels down and right the window
    // is not red.
    QCOMPARE(QColor(window.pixel(dot)), QColor(Qt::red));
    QVERIFY(QColor(window.pixel(dot + QPoint(8, 8))) != QColor(Qt::red));

    TypeInto(form->Site->ProbeField, QStringLiteral("10 furlongs, -5"));
    QVERIFY(form->Notes->Note().startsWith(QStringLiteral("Probe \"10 furlongs, -5\"")));
    QVERIFY(form->Site->ProbeReading->text().isEmpty());
    // A refused probe clears the reading and removes the dot from the window.
    QVERIFY(QColor(form->grab().toImage().pixel(dot)) != QColor(Qt::red));
}

void SiteBlockTest::mouseProbeInMetresAndKilopascals()
{
    form->SiteCheck->setChecked(true);
    TypeSite("2m", "20m", "1mm/d", "0.5m/d");
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    // Moving the pointer onto a plot point fills the notes' probe reading, here in site units: x
    // and y in metres, pressure in kPa.
    QTest::mouseMove(form.get(), PlotPointOf({0.5, -0.5}));
    const QString reading = form->Notes->Probe();
    QVERIFY2(reading.contains(QStringLiteral(" kPa")) && reading.startsWith(QStringLiteral("x ")),
             qPrintable(reading));
    QVERIFY(reading.contains(QStringLiteral(" m  y ")));
}

void SiteBlockTest::probeReadingLeavesWithThePointer()
{
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    QTest::mouseMove(form.get(), PlotPointOf({0.5, -0.5}));
    QVERIFY(!form->Notes->Probe().isEmpty());
    // Straight onto the grid, with no move over the window between.
    QTest::mouseMove(form->MainGrid->viewport(), form->MainGrid->CellRect(1, RowSquares).center());
    QVERIFY(form->Notes->Probe().isEmpty());
    QTest::mouseMove(form.get(), PlotPointOf({0.5, -0.5}));
    QVERIFY(!form->Notes->Probe().isEmpty());
    // Moving onto the results block clears the reading as well.
    QTest::mouseMove(form->Results, QPoint(10, 10));
    QVERIFY(form->Notes->Probe().isEmpty());
}

void SiteBlockTest::helpKeysCommitNothing()
{
    // Each pass presses F1 and Shift+F1 respectively while "0.4" is still being typed in the
    // editor.
    for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
        QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
        QTest::keyClicks(Editor(), "0.4");
        QTest::keyClick(Editor(), Qt::Key_F1, modifier);
        QCOMPARE(form->Data().HL, 0.2);                   // not committed
        QCOMPARE(Editor()->text(), QStringLiteral("0.4")); // still being typed
        QVERIFY(!form->ShownPlot().isNull());              // the net stays
        // Escape drops the pending text so the next pass starts from an unedited editor.
        QTest::keyClick(Editor(), Qt::Key_Escape);
    }
}

void SiteBlockTest::printedReportAddsTheSiteBlock()
{
    QTemporaryDir dir;
    // Prints the window to the named PDF by replacing the print dialog with an executor that sets
    // PDF output and accepts, then returns the page text from pdftotext with its whitespace
    // collapsed so layout spacing cannot break the contains checks.
    const auto printed = [&](const QString& name) {
        const QString pdf = dir.filePath(name);
        form->PrintDialog1.SetExecutor([&](QWidget*, QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        QTest::mouseClick(form->SpeedButtonPrint, Qt::LeftButton);
        Printer().setOutputFileName(QString());
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Waits at most 60 s for the tool; if it fails the empty output makes the text checks
        // fail.
        text.waitForFinished(60000);
        return QString::fromUtf8(text.readAllStandardOutput()).simplified();
    };
    // Red pixels of the printed page: the divide's marks.
    const auto redPixels = [&](const QString& name) {
        const QString png = dir.filePath(name);
        QProcess render;
        // Renders the PDF at 50 dpi as one image; -singlefile writes the given root plus ".png",
        // which is the name read back.
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"),
                                                  QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                  dir.filePath(name + QStringLiteral(".pdf")), png});
        render.waitForFinished(60000);
        const QImage page(png + QStringLiteral(".png"));
        int red = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // Counts only strongly red pixels: red above 180 with green and blue both below
                // 100.
                red += c.red() > 180 && c.green() < 100 && c.blue() < 100;
            }
        return red;
    };
    const QString plain = printed(QStringLiteral("plain.pdf"));
    QVERIFY(plain.contains(QStringLiteral("General Data")));
    // Without the divide marked nothing on the plain page is red.
    QCOMPARE(redPixels(QStringLiteral("plain")), 0);
    // "Mark the divide" checked: the printed page marks it as well.
    form->Results->MarkDivide->setChecked(true);
    printed(QStringLiteral("marked.pdf"));
    QVERIFY(redPixels(QStringLiteral("marked")) > 5);
    form->Results->MarkDivide->setChecked(false);
    // Without the box the report has no site units.
    QVERIFY(!plain.contains(QStringLiteral("m/day")));

    form->SiteCheck->setChecked(true);
    TypeSite("2m", "20m", "1mm/d", "0.5m/d");
    const QString site = printed(QStringLiteral("site.pdf"));
    QVERIFY2(site.contains(QStringLiteral("Site H 2.000 m, L 20.00 m, N 0.001000 m/day, k 0.5000 m/day")),
             qPrintable(site));
    // 1 mm/d = 0.001 m/d over 20 m gives 0.02 m3/day per metre of drain.
    QVERIFY(site.contains(QStringLiteral("To the right drain 0.02000 m\u00b3/day per m")));
    QVERIFY(site.contains(QStringLiteral("H/L = 0.100")));
    QVERIFY(!site.contains(QStringLiteral("Travel times")));
    QVERIFY(!site.contains(QStringLiteral("Age, n L/k")));

    // With "Travel times" checked the page draws the isochrones (their
    // legend) and adds each drain's median and mean after the site block.
    form->Results->TravelTimes->setChecked(true);
    const QString times = printed(QStringLiteral("times.pdf"));
    QVERIFY2(times.contains(QStringLiteral("Age, n L/k")), qPrintable(times));
    // The travel-times block must come after the drains' lines, and every line of it after its
    // heading.
    const qsizetype block = times.indexOf(QStringLiteral("Travel times"));
    QVERIFY2(block > times.indexOf(QStringLiteral("To the right drain")), qPrintable(times));
    for (const std::string& line : TravelTimeReportLines(ComputeTravelTimes(form->Data())))
        QVERIFY2(times.indexOf(QString::fromStdString(line).simplified()) > block, line.c_str());
    // Without a porosity the lines stay in n L/k, with no days.
    QVERIFY(!times.contains(QStringLiteral(" d (")));

    // With a porosity the block gives them in days and years as well, as
    // the "Travel days" rows: n L / k is 0.25 x 20 m / 0.5 m/day = 10 days.
    form->Results->Porosity->setText(QStringLiteral("0.25"));
    // setText alone does not emit editingFinished, so it is emitted here to commit the porosity.
    emit form->Results->Porosity->editingFinished();
    const QString days = printed(QStringLiteral("days.pdf"));
    const qsizetype daysBlock = days.indexOf(QStringLiteral("Travel times"));
    // With n L/k = 10 days the report gives four travel-time lines.
    const std::vector<std::string> lines = TravelTimeReportLines(ComputeTravelTimes(form->Data()), 10.0);
    QCOMPARE(lines.size(), std::size_t{4});
    for (const std::string& line : lines)
        QVERIFY2(days.indexOf(QString::fromStdString(line).simplified()) > daysBlock,
                 qPrintable(QString::fromStdString(line) + QStringLiteral("\n") + days));
}

void SiteBlockTest::annotatedFigureSavedInMetres()
{
    QTemporaryDir dir;
    // Installs a chooser that returns an SVG target at the named path, calculates so there is a
    // net to save, triggers the save action and returns the file's text, or an empty string if it
    // cannot be opened.
    const auto saved = [&](const QString& name) {
        const QString path = dir.filePath(name);
        form->Figure->SetChooser([&](QWidget*, int) -> std::optional<FigureTarget> {
            return FigureTarget{path, FigureFormat::Svg, 800, true};
        });
        QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
        form->Figure->SaveAction()->trigger();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QString plain = saved(QStringLiteral("plain.svg"));
    QVERIFY(plain.contains(QStringLiteral(">x/L</text>")));
    QVERIFY(plain.contains(QStringLiteral("Groundwater Divide, H/L=0.200")));

    // Xmax/L 3 at L = 20 m: ticks up to 60 m.
    form->SiteCheck->setChecked(true);
    TypeSite("2m", "20m", "1mm/d", "0.5m/d");
    const QString metres = saved(QStringLiteral("metres.svg"));
    QVERIFY2(metres.contains(QStringLiteral(">x/m</text>")) &&
                 metres.contains(QStringLiteral(">y/m</text>")),
             qPrintable(metres.left(2000)));
    // The pattern allows any other attributes in the tick's text tag before its label 60.
    QVERIFY(metres.contains(QRegularExpression(QStringLiteral("class=\"x-tick\"[^>]*>60</text>"))));
    QVERIFY(metres.contains(QStringLiteral("Groundwater Divide, H=2 m, L=20 m, N=0.001 m/d, "
                                           "k=0.5 m/d, Xmax=60 m")));

    // The box cleared: units of L again.
    form->SiteCheck->setChecked(false);
    // Once the box is cleared, a new save labels the axes in units of L again.
    QVERIFY(saved(QStringLiteral("again.svg")).contains(QStringLiteral(">x/L</text>")));
}

QTEST_MAIN(SiteBlockTest)
#include "SiteBlockTest.moc"
