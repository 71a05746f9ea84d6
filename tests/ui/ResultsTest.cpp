// The results beside the grid and the probe under the mouse, driven as a user
// drives them: keys typed into the grid's editor, clicks, mouse moves over
// the drawn plot, pictures of the window taken with grab().
#include "FlowProbe.h"
#include "FlowResults.h"
#include "PanelNotes.h"
#include "PrintedReport.h"
#include "RecordingCanvas.h"
#include "HelpTexts.h"
#include "ResultTexts.h"
#include "ResultWarnings.h"
#include "ResultsBlock.h"
#include "ScreenPlot.h"
#include "StringGrid.h"
#include "TravelTimes.h"
#include "UnitBrelloc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

using namespace brelloc;

namespace {

const QRgb kAquaPixel = qRgb(0, 255, 255);
const QRgb kLimePixel = qRgb(0, 255, 0);
const QRgb kYellowPixel = qRgb(255, 255, 0);
const QRgb kWhitePixel = qRgb(255, 255, 255);

// Values typed into the grid, each committed with Enter, from the H/L row on.
using Entries = QStringList;

} // namespace

class ResultsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void resultsAfterCommits_data();
    void resultsAfterCommits();
    void resultsOnlyFromCommittedValues();
    void placeBesideTheGrid();
    void styleOfTheBlock();
    void headerHoldsBothBoxes();
    void checkBoxTakesNoFocusAndCommitsNothing();
    void probeReadsThePixelUnderTheMouse_data();
    void probeReadsThePixelUnderTheMouse();
    void probeClearedOffThePlot();
    void probeAfterCalculateUnderTheMouse();
    void marksOnlyWhenChecked();
    void pagesChosenWithTheSelector();
    void drainsAndValidityFollowTheValues_data();
    void drainsAndValidityFollowTheValues();
    void pagesAddedLaterTakeTheSamePlace();
    void helpButtonExplainsTheResults();
    void windowAndReportShowTheSameTexts_data();
    void windowAndReportShowTheSameTexts();

private:
    QLineEdit* Editor() const { return form->MainGrid->Editor(); }
    void Enter(const Entries& entries);
    ScreenPlotLayout Layout() const
    {
        return ComputeScreenPlotLayout(form->width(), form->height(), form->MainGrid->y(),
                                       form->MainGrid->height(), form->devicePixelRatioF());
    }
    // The shown square's device pixels per window pixel.
    qreal Ratio() const { return form->ShownPlot().devicePixelRatio(); }
    // The window point nearest the centre of pixel (column, row) of the
    // shown square; column and row become the pixel that point falls in
    // (the same at a scale factor of 1).
    QPoint PointOver(int& column, int& row) const
    {
        const qreal ratio = Ratio();
        const QPoint at = form->ShownPlotPosition();
        const QPoint point(qRound((at.x() + column + 0.5) / ratio), qRound((at.y() + row + 0.5) / ratio));
        column = static_cast<int>(std::floor(point.x() * ratio)) - at.x();
        row = static_cast<int>(std::floor(point.y() * ratio)) - at.y();
        return point;
    }
    QPoint PointNear(int column, int row) const { return PointOver(column, row); }

    // Opens the page selector with the mouse and picks a page with the
    // keys, as a user does.
    void ChoosePage(int index);

    std::unique_ptr<TFormBrelloc> form;
    QStringList messages; // what the window's message boxes said
};

void ResultsTest::init()
{
    form = std::make_unique<TFormBrelloc>();
    messages.clear();
    form->SetMessagePresenter([this](QWidget*, MessageKind, const QString& text) { messages << text; });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void ResultsTest::cleanup()
{
    form.reset();
}

void ResultsTest::Enter(const Entries& entries)
{
    for (const QString& text : entries) {
        Editor()->selectAll();
        QTest::keyClicks(Editor(), text);
        QTest::keyClick(Editor(), Qt::Key_Return);
    }
}

void ResultsTest::resultsAfterCommits_data()
{
    QTest::addColumn<Entries>("entries");
    // Divide x y, stagnation point x y, water-table top x y, left right.
    QTest::addColumn<QStringList>("values");

    QTest::newRow("start-up") << Entries{} << QStringList{"0.199", "0.341", "-0.173", "0.200", "0.373",
                                                          "0.358", "0.099", "0.401"};
    QTest::newRow("H/L 0: divide in the middle")
        << Entries{"0"} << QStringList{"0.500", "0.250", "none", "", "0.500", "0.250", "0.250", "0.250"};
    QTest::newRow("large H/L: no divide, no stagnation point")
        << Entries{"5"} << QStringList{"none", "", "none", "", "0.000", "5.000", "0.000", "0.500"};
    QTest::newRow("N/k 0: nothing to divide")
        << Entries{"0.2", "0"} << QStringList{"none", "", "none", "", "0.000", "0.200", "0.000", "0.000"};
    QTest::newRow("H/L 0.3, N/k 0.4")
        << Entries{"0.3", "0.4"} << QStringList{"0.085", "0.355", "-0.052", "0.300", "0.261", "0.373",
                                               "0.034", "0.366"};
    QTest::newRow("far stagnation point in exponent form")
        << Entries{"0.000001", "1000"} << QStringList{"0.500", "500.000", "3.92e+11", "0.000", "0.500",
                                                     "500.000", "500.000", "500.000"};
    QTest::newRow("Xmax/L and squares change nothing")
        << Entries{"0.2", "0.5", "10", "4"} << QStringList{"0.199", "0.341", "-0.173", "0.200", "0.373",
                                                          "0.358", "0.099", "0.401"};
}

void ResultsTest::resultsAfterCommits()
{
    QFETCH(Entries, entries);
    QFETCH(QStringList, values);

    Enter(entries);
    const char* labels[] = {"Divide x/L, y/L", "Stagnation x/L, y/L", "Water-table top x/L, y/L",
                            "Infiltration left, right"};
    for (int row = 0; row < ResultsBlock::kRows; ++row) {
        QCOMPARE(form->Results->Cell(0, row), QString::fromLatin1(labels[row]));
        QCOMPARE(form->Results->Cell(1, row), values[2 * row]);
        QCOMPARE(form->Results->Cell(2, row), values[2 * row + 1]);
    }
}

void ResultsTest::resultsOnlyFromCommittedValues()
{
    // Typed but not committed: the block keeps the committed values.
    QTest::keyClicks(Editor(), "5");
    QCOMPARE(form->Results->Cell(1, 0), QStringLiteral("0.199"));
    // Enter commits; the results follow at once, no Calculate needed.
    QTest::keyClick(Editor(), Qt::Key_Return);
    QCOMPARE(form->Data().HL, 5.0);
    QCOMPARE(form->Results->Cell(1, 0), QStringLiteral("none"));
    QCOMPARE(form->Results->Cell(2, 2), QStringLiteral("5.000"));
    // Any other commit refreshes it too: an arrow key back to H/L and 0.
    QTest::keyClick(Editor(), Qt::Key_Up);
    Editor()->selectAll();
    QTest::keyClicks(Editor(), "0");
    QTest::mouseClick(form->MainGrid->viewport(), Qt::LeftButton, {},
                      form->MainGrid->CellRect(1, 2).center());
    QCOMPARE(form->Data().HL, 0.0);
    QCOMPARE(form->Results->Cell(1, 0), QStringLiteral("0.500"));
}

void ResultsTest::placeBesideTheGrid()
{
    ResultsBlock* block = form->Results;
    // Its title row level with the grid's header, 8 pixels to its right;
    // the header rises 10 pixels above that for the second check box, and
    // the block ends with the grid, above the plot.
    const int left = form->GeneralPanel->x() + form->GeneralPanel->width() + 8;
    QCOMPARE(left, 276);
    const int fits = left + block->width() + 8; // the narrowest window that shows it
    QVERIFY2(fits <= 580, "the block fits the start-up window");
    QVERIFY(fits > 383);

    for (const int width : {580, 1000, fits, fits - 1, 500, 383, 700}) {
        form->resize(width, 552);
        QCOMPARE(form->width(), width);
        // What the design places stays where it is.
        QCOMPARE(form->MainGrid->geometry(), QRect(5, 60, 263, 77));
        QCOMPARE(form->GeneralPanel->geometry(), QRect(5, 37, 263, 24));
        QCOMPARE(form->PanelMain->geometry(), QRect(0, 0, width, 24));
        const bool shown = width >= fits;
        QCOMPARE(block->isVisible(), shown);
        if (!shown)
            continue;
        QCOMPARE(block->geometry().topLeft(), QPoint(276, 27));
        QCOMPARE(block->ResultsPanel->geometry(), QRect(0, 0, block->width(), 34));
        QCOMPARE(block->ResultsTable->geometry(), QRect(0, 33, block->width(), 77));
        QCOMPARE(block->geometry().bottom(), form->MainGrid->geometry().bottom());
        QVERIFY(block->geometry().bottom() < form->MainGrid->geometry().bottom() + 8);
        QVERIFY(block->geometry().right() < width - 8);
        QVERIFY(!block->geometry().intersects(form->GeneralPanel->geometry()));
        // A gap is left below the tool panel.
        QVERIFY(block->geometry().top() > form->PanelMain->geometry().bottom() + 1);
    }

    // Shown wide, the plot below it is the same square as without it.
    form->resize(580, 552);
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    QCOMPARE(form->ShownPlotPosition(), QPoint(Layout().left, Layout().top));
    QCOMPARE(form->ShownPlot().width(), Layout().side);
    const QImage window = form->grab().toImage();
    QCOMPARE(window.pixel(Layout().left + 2, Layout().top + 2), kAquaPixel);
}

void ResultsTest::styleOfTheBlock()
{
    ResultsBlock* block = form->Results;
    QCOMPARE(block->ResultsLabel->text(), QStringLiteral("Results"));
    QCOMPARE(block->ResultsLabel->pos(), QPoint(8, 14));
    // The title level with the grid header's.
    QCOMPARE(block->ResultsLabel->mapTo(form.get(), QPoint()).y(),
             form->GeneralLabel->mapTo(form.get(), QPoint()).y());
    QVERIFY(block->ResultsLabel->font().bold());
    QCOMPARE(block->MarkDivide->text(), QStringLiteral("Mark the divide"));
    QVERIFY(!block->MarkDivide->isChecked());
    QCOMPARE(block->TravelTimes->text(), QStringLiteral("Travel times"));
    QVERIFY(!block->TravelTimes->isChecked());

    // Lime header, yellow labels, white values with one-pixel black lines,
    // as the grid beside it.
    const QImage window = form->grab().toImage();
    const QPoint at = block->pos();
    const int top = 33; // the header's lowest pixel row, the page's top edge
    QCOMPARE(window.pixel(at + QPoint(4, 2)), kLimePixel);
    QCOMPARE(window.pixel(at + QPoint(4, 12)), kLimePixel);              // above the title
    QCOMPARE(window.pixel(at + QPoint(0, 30)), qRgb(0, 0, 0));           // outline
    QCOMPARE(window.pixel(at + QPoint(2, top)), qRgb(0, 0, 0));          // the page's top
    QCOMPARE(window.pixel(at + QPoint(2, top + 2)), kYellowPixel);       // label cell, row 0
    QCOMPARE(window.pixel(at + QPoint(2, top + 19)), qRgb(0, 0, 0));     // line below row 0
    QCOMPARE(window.pixel(at + QPoint(block->width() - 3, top + 2)), kWhitePixel);
    QCOMPARE(window.pixel(at + QPoint(block->width() - 3, top + 76 - 2)), kWhitePixel);
    // The columns and lines make up the width; every text fits its cell,
    // also the widest values.
    QCOMPARE(block->ColumnWidth(0) + block->ColumnWidth(1) + block->ColumnWidth(2) + 4, block->width());
    QCOMPARE(block->ColumnWidth(1), block->ColumnWidth(2));
    const QFontMetrics metrics(block->font());
    const auto fits = [&](int col, const QString& text) {
        return metrics.horizontalAdvance(text) + 6 <= block->ColumnWidth(col);
    };
    for (int row = 0; row < ResultsBlock::kRows; ++row)
        QVERIFY2(fits(0, block->Cell(0, row)), qPrintable(block->Cell(0, row)));
    for (const char* value : {"-9999.999", "-8.88e+88", "-8e+300", "none", "too far out", "-0.173"})
        QVERIFY2(fits(1, QString::fromLatin1(value)), value);
    Enter({"0.000001", "1000"});
    for (int row = 0; row < ResultsBlock::kRows; ++row)
        for (int col = 1; col < ResultsBlock::kColumns; ++col)
            QVERIFY2(fits(col, block->Cell(col, row)), qPrintable(block->Cell(col, row)));
}

// Both check boxes in the header on every page, one above the other, each
// wide and high enough for its text, clear of the title, the selector, the
// help button and each other. CTest runs this at scale factors 1 and 2.
void ResultsTest::headerHoldsBothBoxes()
{
    ResultsBlock* block = form->Results;
    QVERIFY(block->isVisible());
    QCheckBox* boxes[] = {block->MarkDivide, block->TravelTimes};
    const QRect header = block->ResultsPanel->rect();
    for (QCheckBox* box : boxes) {
        QCOMPARE(box->parentWidget(), static_cast<QWidget*>(block->ResultsPanel));
        QVERIFY2(header.adjusted(1, 1, -1, -1).contains(box->geometry()), qPrintable(box->text()));
        QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
        QVERIFY2(box->height() >= QFontMetrics(box->font()).height(), qPrintable(box->text()));
        QCOMPARE(box->font(), block->font()); // the block's face, not a smaller one
        QVERIFY(box->geometry().left() > block->PageSelector->geometry().right());
        QVERIFY(box->geometry().right() < block->ResultsHelp->geometry().left());
        QVERIFY(!box->geometry().intersects(block->ResultsLabel->geometry()));
    }
    // "Travel times" right below "Mark the divide".
    QCOMPARE(block->TravelTimes->x(), block->MarkDivide->x());
    QCOMPARE(block->TravelTimes->y(), block->MarkDivide->geometry().bottom() + 1);
    QVERIFY(!block->TravelTimes->geometry().intersects(block->MarkDivide->geometry()));
    // The title, the selector and the help button in the title row.
    for (QWidget* part : {static_cast<QWidget*>(block->ResultsLabel), static_cast<QWidget*>(block->PageSelector),
                          static_cast<QWidget*>(block->ResultsHelp)})
        QVERIFY2(part->y() >= ResultsBlock::kHeaderRise, part->objectName().toLatin1());
    QVERIFY(block->PageSelector->geometry().left() > block->ResultsLabel->geometry().right());
    // The selector shows the first pages' titles whole.
    QComboBox firstTitles;
    firstTitles.setFont(block->PageSelector->font());
    for (int page : {0, 1, 2})
        firstTitles.addItem(block->PageTitle(page));
    QVERIFY(block->PageSelector->width() >= firstTitles.sizeHint().width());

    // In the picture of the window each box shows its indicator and text:
    // ink that is neither the header's lime nor the window's ground, left
    // and right within the box, on every page.
    for (int page = 0; page < block->PageCount(); ++page) {
        block->ShowPage(page);
        const QImage window = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = window.devicePixelRatio();
        for (QCheckBox* box : boxes) {
            QVERIFY(box->isVisible());
            const QRect r(box->mapTo(form.get(), QPoint()) * ratio, box->size() * ratio);
            int leftInk = 0, rightInk = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (window.pixel(x, y) != kLimePixel)
                        ++(x < r.center().x() ? leftInk : rightInk);
            QVERIFY2(leftInk > 20 * ratio && rightInk > 20 * ratio,
                     qPrintable(QStringLiteral("%1 on page %2: %3, %4")
                                    .arg(box->text()).arg(page).arg(leftInk).arg(rightInk)));
        }
    }
}

void ResultsTest::checkBoxTakesNoFocusAndCommitsNothing()
{
    ResultsBlock* block = form->Results;
    QCOMPARE(block->focusPolicy(), Qt::NoFocus);
    QCOMPARE(block->ResultsTable->focusPolicy(), Qt::NoFocus);

    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    const QImage plot = form->ShownPlot();
    QVERIFY(!plot.isNull());

    QTest::keyClicks(Editor(), "0.6"); // typed, not committed
    for (QCheckBox* box : {block->MarkDivide, block->TravelTimes}) {
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY2(box->isChecked(), qPrintable(box->text()));
        // The editor keeps the focus and its text; nothing was committed,
        // the page stays and the plot stays as drawn until the next
        // Calculate.
        QCOMPARE(QApplication::focusWidget(), Editor());
        QCOMPARE(Editor()->text(), QStringLiteral("0.6"));
        QCOMPARE(form->Data().HL, 0.2);
        QCOMPARE(form->CurrentRow(), 0);
        QCOMPARE(block->CurrentPage(), int(ResultsBlock::RatiosPage));
        QCOMPARE(form->ShownPlot(), plot);
    }

    // A click on the table does nothing either.
    QTest::mouseClick(block->ResultsTable, Qt::LeftButton, {}, QPoint(40, 10));
    QCOMPARE(QApplication::focusWidget(), Editor());

    // Tab goes on in the grid as before.
    QTest::keyClick(Editor(), Qt::Key_Tab);
    QCOMPARE(form->Data().HL, 0.6);
    QCOMPARE(form->CurrentRow(), 1);
    QCOMPARE(QApplication::focusWidget(), Editor());

    for (QCheckBox* box : {block->MarkDivide, block->TravelTimes}) {
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY2(!box->isChecked(), qPrintable(box->text()));
        QCOMPARE(QApplication::focusWidget(), Editor());
    }
}

void ResultsTest::probeReadsThePixelUnderTheMouse_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("inside");

    QTest::newRow("below the middle") << Entries{} << 0.5 << -0.5 << true;
    QTest::newRow("deep below the left drain") << Entries{} << -1.7 << -1.2 << true;
    QTest::newRow("under the right drain") << Entries{} << 2.2 << -0.05 << true;
    QTest::newRow("above the water table") << Entries{} << 0.4 << 1.0 << false;
    QTest::newRow("above the left drain") << Entries{} << -1.0 << 0.4 << false;
    QTest::newRow("H/L 0.3, N/k 0.4, Xmax/L 1") << Entries{"0.3", "0.4", "1"} << 0.3 << -0.2 << true;
    QTest::newRow("H/L 0") << Entries{"0"} << 0.5 << -0.3 << true;
}

void ResultsTest::probeReadsThePixelUnderTheMouse()
{
    QFETCH(Entries, entries);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, inside);

    Enter(entries);
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    const int side = form->ShownPlot().width();
    QVERIFY(side > 100);

    // The pixel the point is drawn at, by the figure's own arithmetic.
    const GeneralData& data = form->Data();
    const double scale = side * 0.4 / data.XmaxL;
    const int origin = side / 2;
    int column = static_cast<int>(origin + scale * x);
    int row = static_cast<int>(origin - scale * y);
    // Above a scale factor of 1 the mouse may reach the pixel beside it.
    const QPoint mouse = PointOver(column, row);
    const double reach = (std::ceil(Ratio()) + 1.0) / scale;
    QTest::mouseMove(form.get(), mouse);

    // The reading is the model's probe at the point the pixel stands for...
    const ModelPoint point = ScreenPlotMapping(data, side).PixelCentre(column, row);
    const std::optional<ProbeValues> values = ProbeAt(data, point);
    QCOMPARE(values.has_value(), inside);
    const QString reading = form->Notes->Probe();
    QCOMPARE(reading, QString::fromStdString(ProbeReading(point, values)));
    QCOMPARE(form->Notes->text(), reading);
    QCOMPARE(reading.contains(QStringLiteral("outside the flow region")), !inside);
    if (inside)
        QVERIFY(reading.contains(QStringLiteral("  q/k ")));

    // ...and that point lies within the pixel around the point aimed at.
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("^x/L (\\S+)  y/L (\\S+)  ")).match(reading);
    QVERIFY(shown.hasMatch());
    QVERIFY(std::fabs(shown.captured(1).toDouble() - x) <= reach + 0.0005);
    QVERIFY(std::fabs(shown.captured(2).toDouble() - y) <= reach + 0.0005);
    QVERIFY(std::fabs(point.x - x) < reach);
    QVERIFY(std::fabs(point.y - y) < reach);
}

void ResultsTest::probeClearedOffThePlot()
{
    // No net drawn: no reading where the square would be.
    QTest::mouseMove(form.get(), QPoint(form->width() / 2, form->height() / 2 + 60));
    QVERIFY(form->Notes->Probe().isEmpty());

    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    const int side = form->ShownPlot().width();
    const QPoint over = PointNear(side / 2 + 20, side / 2 + 20);
    QTest::mouseMove(form.get(), over);
    QVERIFY(!form->Notes->Probe().isEmpty());

    // Off the square, on the window's own background: left of it, in the
    // first column past it; and back in its last column.
    const qreal ratio = Ratio();
    const QPoint at = form->ShownPlotPosition();
    const int y = over.y();
    QTest::mouseMove(form.get(), QPoint(static_cast<int>(std::floor(at.x() / ratio)) - 1, y));
    QVERIFY(form->Notes->Probe().isEmpty());
    const int past = static_cast<int>(std::ceil((at.x() + side) / ratio));
    QTest::mouseMove(form.get(), QPoint(past, y));
    QVERIFY(form->Notes->Probe().isEmpty());
    QTest::mouseMove(form.get(), QPoint(past - 1, y));
    QVERIFY(!form->Notes->Probe().isEmpty());

    // Out of the window.
    QTest::mouseMove(form.get(), over);
    QVERIFY(!form->Notes->Probe().isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form.get(), &leave);
    QVERIFY(form->Notes->Probe().isEmpty());
    QVERIFY(form->Notes->text().isEmpty());

    // A commit clears the plot and the reading with it. (The platform drops
    // a move to where the pointer already is, so it moves a pixel.)
    QTest::mouseMove(form.get(), over + QPoint(1, 0));
    QVERIFY(!form->Notes->Probe().isEmpty());
    QTest::keyClick(Editor(), Qt::Key_Return);
    QVERIFY(form->ShownPlot().isNull());
    QVERIFY(form->Notes->Probe().isEmpty());
    QTest::mouseMove(form.get(), over + QPoint(1, 1));
    QVERIFY(form->Notes->Probe().isEmpty());

    // So does a resize.
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    QTest::mouseMove(form.get(), over);
    QVERIFY(!form->Notes->Probe().isEmpty());
    form->resize(form->width() + 10, form->height());
    QVERIFY(form->Notes->Probe().isEmpty());
}

void ResultsTest::probeAfterCalculateUnderTheMouse()
{
    // Where the square will be: a first drawing tells.
    form->SpeedButtonCalc->click();
    const int side = form->ShownPlot().width();
    int column = side / 2 + 20, row = side / 2 + 20;
    const QPoint over = PointOver(column, row);
    QTest::keyClick(Editor(), Qt::Key_Return); // a commit clears it
    QVERIFY(form->ShownPlot().isNull());
    QTest::mouseMove(form.get(), over);
    QVERIFY(form->Notes->Probe().isEmpty());
    if (!form->underMouse())
        QSKIP("the platform does not report the pointer over the window");
    // The keyboard's way to Calculate leaves the pointer where it is; the
    // reading comes at once, without a move.
    form->SpeedButtonCalc->click();
    QVERIFY(!form->ShownPlot().isNull());
    const GeneralData& data = form->Data();
    const ModelPoint point = ScreenPlotMapping(data, side).PixelCentre(column, row);
    QCOMPARE(form->Notes->Probe(), QString::fromStdString(ProbeReading(point, ProbeAt(data, point))));
}

void ResultsTest::marksOnlyWhenChecked()
{
    // Red: the marks' colour; the net, the axes and the ground have none.
    const auto isRed = [](QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80; };
    const auto redPixels = [&](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += isRed(image.pixel(x, y));
        return count;
    };

    // Off by default: the plain net.
    QVERIFY(!form->Results->MarkDivide->isChecked());
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    const QImage plain = form->ShownPlot().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(redPixels(plain), 0);

    // Checking the box draws nothing by itself.
    QTest::mouseClick(form->Results->MarkDivide, Qt::LeftButton);
    QVERIFY(form->Results->MarkDivide->isChecked());
    QCOMPARE(form->ShownPlot().convertToFormat(QImage::Format_RGB32), plain);

    // Calculate marks the net: red at the divide, the stagnation point and
    // the water-table top, and every other pixel as in the plain net.
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    const QImage marked = form->ShownPlot().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(marked.size(), plain.size());
    QVERIFY(redPixels(marked) > 30);
    const FlowResults results = ComputeResults(form->Data());
    const FigureMapping mapping = ScreenPlotMapping(form->Data(), marked.width());
    QVERIFY(results.divide && results.stagnationPoint);
    for (const ModelPoint& p : {*results.divide, *results.stagnationPoint, results.waterTableTop})
        QVERIFY2(isRed(marked.pixel(mapping.PixelX(p.x), mapping.PixelY(p.y))), "a dot on the point");
    int changed = 0;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (!isRed(marked.pixel(x, y)) && marked.pixel(x, y) != plain.pixel(x, y))
                ++changed;
    QCOMPARE(changed, 0);
    // The window shows the marked square.
    const QImage window = form->grab().toImage();
    const QPoint at = form->ShownPlotPosition();
    const ModelPoint divide = *results.divide;
    QVERIFY(isRed(window.pixel(at + QPoint(mapping.PixelX(divide.x), mapping.PixelY(divide.y)))));

    // Unchecked again, the next Calculate draws the plain net.
    QTest::mouseClick(form->Results->MarkDivide, Qt::LeftButton);
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    QCOMPARE(form->ShownPlot().convertToFormat(QImage::Format_RGB32), plain);
}


void ResultsTest::ChoosePage(int index)
{
    QComboBox* selector = form->Results->PageSelector;
    QTest::mouseClick(selector, Qt::LeftButton);
    QTRY_VERIFY(QApplication::activePopupWidget());
    // The list in the popup takes the keys.
    QWidget* list = selector->view();
    const int steps = index - selector->currentIndex();
    for (int k = 0; k < std::abs(steps); ++k)
        QTest::keyClick(list, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void ResultsTest::pagesChosenWithTheSelector()
{
    ResultsBlock* block = form->Results;
    const QRect before = block->geometry();
    QCOMPARE(block->PageCount(), 4);
    QCOMPARE(block->PageTitle(0), QStringLiteral("Ratios"));
    QCOMPARE(block->PageTitle(1), QStringLiteral("Drains"));
    QCOMPARE(block->PageTitle(2), QStringLiteral("Validity"));
    QCOMPARE(block->PageTitle(3), QStringLiteral("Travel times"));
    QCOMPARE(block->PageSelector->focusPolicy(), Qt::NoFocus);
    // The selector, the check boxes and the help button share the header
    // without overlapping.
    const QRect selector = block->PageSelector->geometry();
    QVERIFY(block->ResultsPanel->rect().contains(selector));
    QVERIFY(selector.left() > block->ResultsLabel->geometry().right());
    for (const QCheckBox* box : {block->MarkDivide, block->TravelTimes}) {
        QVERIFY(selector.right() < box->geometry().left());
        QVERIFY(box->geometry().right() < block->ResultsHelp->geometry().left());
    }
    QCOMPARE(block->ResultsHelp->geometry().right(), block->width() - 1);

    QTest::keyClicks(Editor(), "0.6"); // typed, not committed
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    const QImage plot = form->ShownPlot();
    const std::vector<QWidget*> pages = {block->ResultsTable, block->DrainsTable, block->ValidityText};
    for (int index : {1, 2, 0, 2}) {
        ChoosePage(index);
        QCOMPARE(block->CurrentPage(), index);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(pages[k]->isVisible(), k == index);
        // Every page in the same place under the header; nothing else moves,
        // the keyboard stays in the grid's editor with its text, and the
        // plot stays drawn.
        QCOMPARE(pages[index]->pos(), QPoint(0, 33));
        QCOMPARE(pages[index]->width(), block->width());
        QVERIFY(pages[index]->height() <= 77);
        QCOMPARE(block->geometry(), before);
        QCOMPARE(QApplication::focusWidget(), Editor());
        QCOMPARE(Editor()->text(), QStringLiteral("0.6"));
        QCOMPARE(form->ShownPlot(), plot);
    }
    // The drains page in the window: yellow labels, white values.
    ChoosePage(1);
    const QImage window = form->grab().toImage();
    const QPoint at = block->pos() + QPoint(0, 33);
    QCOMPARE(window.pixel(at + QPoint(2, 2)), kYellowPixel);
    QCOMPARE(window.pixel(at + QPoint(block->width() - 3, 2)), kWhitePixel);
}

void ResultsTest::drainsAndValidityFollowTheValues_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<bool>("valid");
    QTest::newRow("start-up") << Entries{} << true;
    QTest::newRow("N/k 0.999") << Entries{"0.2", "0.999"} << true;
    QTest::newRow("N/k 1") << Entries{"0.2", "1"} << false;
    QTest::newRow("N/k 2") << Entries{"0.3", "2"} << false;
}

void ResultsTest::drainsAndValidityFollowTheValues()
{
    QFETCH(Entries, entries);
    QFETCH(bool, valid);
    Enter(entries);
    ResultsBlock* block = form->Results;
    // The drains' rows are the text module's, for the committed values.
    const auto rows = DrainRows(ComputeResults(form->Data()));
    for (int row = 0; row < kDrainRows; ++row) {
        QCOMPARE(block->DrainsTable->Cell(0, row), QString::fromLatin1(rows[row].label));
        QCOMPARE(block->DrainsTable->Cell(1, row), QString::fromStdString(rows[row].first));
        QCOMPARE(block->DrainsTable->Cell(2, row), QString::fromStdString(rows[row].second));
    }
    QCOMPARE(block->DrainsTable->Cell(1, 2), valid ? QStringLiteral("yes") : QStringLiteral("no"));
    QCOMPARE(block->ValidityText->text(),
             QString::fromLatin1(valid ? kValidText : kValidRangeSentence));
    // The whole sentence fits its page.
    ChoosePage(ResultsBlock::ValidityPage);
    const QLabel* label = block->ValidityText;
    const QRect needed = QFontMetrics(label->font())
                             .boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text());
    QVERIFY2(needed.height() <= label->contentsRect().height(), qPrintable(label->text()));

    // Outside the valid range the plot says it too, as text in its lower
    // half, which the folded net leaves empty (the note's own tests are the
    // screen plot's).
    if (!valid) {
        QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
        const QImage plot = form->ShownPlot().convertToFormat(QImage::Format_RGB32);
        const int side = plot.width();
        int dark = 0;
        for (int y = side / 2 + side / 8; y < side / 2 + side / 4; ++y)
            for (int x = 2; x < side / 4; ++x)
                dark += qGray(plot.pixel(x, y)) < 100;
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
    }
}

void ResultsTest::pagesAddedLaterTakeTheSamePlace()
{
    ResultsBlock* block = form->Results;
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    const QRect before = block->geometry();
    const QPoint plotAt = form->ShownPlotPosition();
    const int side = form->ShownPlot().width();

    ResultsPageTable* site = block->AddTablePage(QStringLiteral("Site"), {QStringLiteral("Depth m"), QStringLiteral("Flow m3/d")});
    auto* note = new QLabel(QStringLiteral("a page of its own"));
    const int noteIndex = block->AddPage(QStringLiteral("More"), note);
    QCOMPARE(block->PageCount(), 6);
    QCOMPARE(noteIndex, 5);
    QCOMPARE(block->PageAt(4), static_cast<QWidget*>(site));
    QCOMPARE(block->PageTitle(5), QStringLiteral("More"));
    QVERIFY(!site->isVisible());
    QVERIFY(!note->isVisible());
    site->SetValues(1, QStringLiteral("12.500"), QString());
    QCOMPARE(site->Cell(1, 1), QStringLiteral("12.500"));
    QCOMPARE(site->ColumnWidth(0), block->ColumnWidth(0));

    ChoosePage(4);
    QVERIFY(site->isVisible());
    QCOMPARE(site->pos(), QPoint(0, 33));
    ChoosePage(5);
    QVERIFY(note->isVisible() && !site->isVisible());
    QCOMPARE(note->geometry(), QRect(QPoint(0, 33), block->PageSize()));
    QCOMPARE(block->PageSize(), QSize(block->width(), 77));
    // Nothing of the window moved.
    QCOMPARE(block->geometry(), before);
    form->SpeedButtonCalc->click();
    QCOMPARE(form->ShownPlotPosition(), plotAt);
    QCOMPARE(form->ShownPlot().width(), side);
}

void ResultsTest::helpButtonExplainsTheResults()
{
    ResultsBlock* block = form->Results;
    QCOMPARE(block->ResultsHelp->focusPolicy(), Qt::NoFocus);
    QVERIFY(block->ResultsHelp->toolTip().startsWith(QStringLiteral("Help")));
    QTest::keyClicks(Editor(), "0.6");
    QTest::mouseClick(block->ResultsHelp, Qt::LeftButton);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0], QString::fromStdString(ResultsMessage()));
    // Every label of every page, the two words and the valid range explained.
    for (const auto& row : ResultRows(FlowResults{}))
        QVERIFY2(messages[0].contains(QString::fromLatin1(row.label)), row.label);
    for (const auto& row : DrainRows(FlowResults{}))
        QVERIFY2(messages[0].contains(QString::fromLatin1(row.label)), row.label);
    for (const auto& row : TravelTimeRows(TravelTimes{}))
        QVERIFY2(messages[0].contains(QString::fromLatin1(row.label)), row.label);
    // The two boxes of the header by their names, and the porosity field.
    for (const QCheckBox* box : {block->MarkDivide, block->TravelTimes})
        QVERIFY2(messages[0].contains(QStringLiteral("(") + box->text() + QStringLiteral(")")),
                 qPrintable(box->text()));
    for (const char* word : {"\"none\"", "\"too far out\"", "N/k < 1", "inner end", "Porosity n", "n*L/k"})
        QVERIFY2(messages[0].contains(QString::fromLatin1(word)), word);
    // The other help texts are as they were.
    QVERIFY(messages[0] != QString::fromStdString(GeneralDataMessage()));
    QCOMPARE(QApplication::focusWidget(), Editor());
    QCOMPARE(Editor()->text(), QStringLiteral("0.6"));
    QCOMPARE(form->Data().HL, 0.2); // nothing committed
    // From the keyboard: Ctrl+F1.
    QTest::keyClick(Editor(), Qt::Key_F1, Qt::ControlModifier);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[1], messages[0]);
}

void ResultsTest::windowAndReportShowTheSameTexts_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QString>("stagnation"); // its x, as the cases want it
    QTest::newRow("start-up") << Entries{} << "-0.173";
    QTest::newRow("none") << Entries{"2", "0.5"} << "none";
    QTest::newRow("exponent form") << Entries{"1e-9", "0.5"} << "-9.82e+07";
    QTest::newRow("too far out") << Entries{"1e-200", "1e100"} << "too far out";
    QTest::newRow("outside the valid range") << Entries{"0.3", "2"} << "2.822";
}

// The window's cells, read off the block, against the lines of the printed
// report for the same committed values (the browser edition's texts are
// checked against the same code under node).
void ResultsTest::windowAndReportShowTheSameTexts()
{
    QFETCH(Entries, entries);
    QFETCH(QString, stagnation);
    Enter(entries);
    ResultsBlock* block = form->Results;
    QCOMPARE(block->Cell(1, 1), stagnation);
    test::RecordingCanvas canvas;
    PrintReportPage(canvas, 4000, 5600, 1, form->Data());
    QStringList report;
    for (const auto& op : canvas.Texts())
        report << QString::fromStdString(op.text);

    const auto point = [](const QString& name, ResultsPageTable* table, int row) {
        if (table->Cell(2, row).isEmpty())
            return name + ": " + table->Cell(1, row);
        return name + ": x/L = " + table->Cell(1, row) + ", y/L = " + table->Cell(2, row);
    };
    ResultsPageTable* ratios = block->ResultsTable;
    ResultsPageTable* drains = block->DrainsTable;
    const int results = report.indexOf(QStringLiteral("Results"));
    QVERIFY(results > 0);
    QCOMPARE(report[results + 1], point(QStringLiteral("Divide"), ratios, 0));
    QCOMPARE(report[results + 2], ratios->Cell(1, 1) == QStringLiteral("none")
                                      ? QStringLiteral("Stagnation point: none")
                                      : "Stagnation point: x/L = " + ratios->Cell(1, 1));
    QCOMPARE(report[results + 3], point(QStringLiteral("Water-table top"), ratios, 2));
    QCOMPARE(report[results + 4], "Left drain takes Q/kL = " + ratios->Cell(1, 3));
    QCOMPARE(report[results + 5], "Right drain takes Q/kL = " + ratios->Cell(2, 3));
    const int drainsAt = report.indexOf(QStringLiteral("Drains"));
    QVERIFY(drainsAt > results);
    QCOMPARE(report[drainsAt + 1], point(QStringLiteral("Left drain's inner end"), drains, 0));
    QCOMPARE(report[drainsAt + 2], point(QStringLiteral("Right drain's inner end"), drains, 1));
    QCOMPARE(report[drainsAt + 3], "Valid range, N/k < 1: " + drains->Cell(1, 2));
    // The sentence under the drains is the block's own, where there is one.
    const QString sentence = report.mid(drainsAt + 4).join(' ');
    QCOMPARE(sentence.isEmpty(), drains->Cell(1, 2) == QStringLiteral("yes"));
    if (!sentence.isEmpty())
        QCOMPARE(block->ValidityText->text(), sentence);
    // Nothing but three-decimal numbers, the exponent form and the words.
    const QRegularExpression value(
        QStringLiteral("^(-?\\d{1,4}\\.\\d{3}|-?\\d(\\.\\d\\d)?e[+-]\\d{2,3}|none|too far out|yes|no|)$"));
    for (ResultsPageTable* table : {ratios, drains})
        for (int row = 0; row < table->Rows(); ++row)
            for (int col = 1; col < 3; ++col)
                QVERIFY2(value.match(table->Cell(col, row)).hasMatch(), qPrintable(table->Cell(col, row)));
}

QTEST_MAIN(ResultsTest)
#include "ResultsTest.moc"
