// The window's travel times: the "Travel times" box beside "Mark the divide",
// the isochrones Calculate draws with it, and the probe's ages, driven as a
// user drives them.
#include "FigureMenu.h"
#include "FlowProbe.h"
#include "IsochroneOverlay.h"
#include "PainterCanvas.h"
#include "ResultTexts.h"
#include "ResultsBlock.h"
#include "ScreenPlot.h"
#include "TravelTimes.h"
#include "UnitBrelloc.h"
#include "PanelNotes.h"
#include "SiteBlock.h"
#include "ResultsPageTable.h"
#include "StringGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

using namespace brelloc;

class TravelTimesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void boxInTheHeaderOnEveryPage();
    void rowsAndPorosityOnTheirPage();
    void calculateDrawsIsochronesOnlyWhenChecked();
    void probeAddsAgeAndTimeToDrain();
    void readingTexts();
    void siteTimesInDaysAndYears();
    void siteIsochronesInYears();

private:
    void ShowTravelTimesPage();
    static void TypeInto(QLineEdit* field, const QString& text);
    std::unique_ptr<TFormBrelloc> form;
};

void TravelTimesWindowTest::init()
{
    form = std::make_unique<TFormBrelloc>();
    form->SetMessagePresenter([](QWidget*, MessageKind, const QString&) {});
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TravelTimesWindowTest::cleanup()
{
    form.reset();
}

void TravelTimesWindowTest::ShowTravelTimesPage()
{
    form->Results->ShowPage(ResultsBlock::TravelTimesPage);
    QVERIFY(form->Results->Porosity->isVisible());
}

// The box stands in the Results header right below "Mark the divide",
// whichever page is shown; found by its name, as a user's tool would.
void TravelTimesWindowTest::boxInTheHeaderOnEveryPage()
{
    ResultsBlock* block = form->Results;
    auto* box = block->findChild<QCheckBox*>(QStringLiteral("TravelTimes"));
    QCOMPARE(box, block->TravelTimes);
    QCOMPARE(box->text(), QStringLiteral("Travel times"));
    QVERIFY(!box->isChecked());
    QCOMPARE(box->focusPolicy(), Qt::NoFocus);
    QCOMPARE(box->parentWidget(), static_cast<QWidget*>(block->ResultsPanel));
    QCOMPARE(box->x(), block->MarkDivide->x());
    QVERIFY(box->y() > block->MarkDivide->y());
    for (int page = 0; page < block->PageCount(); ++page) {
        block->ShowPage(page);
        QVERIFY2(box->isVisible(), qPrintable(block->PageTitle(page)));
        QVERIFY(block->MarkDivide->isVisible());
    }
    // Checked on one page, it is checked on all: the page changes nothing.
    block->ShowPage(ResultsBlock::RatiosPage);
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(block->TravelTimesChecked());
    ShowTravelTimesPage();
    QVERIFY(block->TravelTimesChecked());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->MainGrid->Editor()));
}

// The "Travel times" page: each drain's median and mean, and below them the
// porosity.
void TravelTimesWindowTest::rowsAndPorosityOnTheirPage()
{
    ResultsBlock* block = form->Results;
    QCOMPARE(block->PageTitle(ResultsBlock::TravelTimesPage), QStringLiteral("Travel times"));
    QVERIFY(!block->Porosity->isVisible());
    ShowTravelTimesPage();
    QWidget* page = block->PageAt(ResultsBlock::TravelTimesPage);
    QVERIFY(page->rect().contains(block->Porosity->geometry()));
    QVERIFY(block->Porosity->y() >= block->TravelTimesTable->height());

    GeneralData data;
    InitDefaults(data);
    UpdateDerived(data);
    const auto rows = TravelTimeRows(ComputeTravelTimes(data));
    for (int row = 0; row < kTravelTimeRows; ++row) {
        QCOMPARE(block->TravelTimesTable->Cell(0, row), QString::fromLatin1(rows[row].label));
        QCOMPARE(block->TravelTimesTable->Cell(1, row), QString::fromStdString(rows[row].first));
        QCOMPARE(block->TravelTimesTable->Cell(2, row), QString::fromStdString(rows[row].second));
    }
    QCOMPARE(block->TravelTimesTable->Cell(1, 1), QStringLiteral("0.884"));
    QCOMPARE(block->TravelTimesTable->Cell(2, 1), QStringLiteral("7.136"));

    // They follow every commit: H/L 0, infinite means.
    form->MainGrid->Editor()->selectAll();
    QTest::keyClicks(form->MainGrid->Editor(), "0");
    QTest::keyClick(form->MainGrid->Editor(), Qt::Key_Return);
    QCOMPARE(block->TravelTimesTable->Cell(2, 0), QStringLiteral("infinite"));
    QCOMPARE(block->TravelTimesTable->Cell(2, 1), QStringLiteral("infinite"));
}

void TravelTimesWindowTest::calculateDrawsIsochronesOnlyWhenChecked()
{
    const auto bluePixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == qRgb(0x00, 0x50, 0xC8);
        return count;
    };
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    const QImage plain = form->ShownPlot().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(bluePixels(plain), 0);

    // Clicked in the header over the "Ratios" page, as at start-up.
    QTest::mouseClick(form->Results->TravelTimes, Qt::LeftButton);
    QVERIFY(form->Results->TravelTimesChecked());
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    const QImage drawn = form->ShownPlot().convertToFormat(QImage::Format_RGB32);
    QVERIFY(bluePixels(drawn) > 500);
    // The legend in the square's top left corner: black text on the white
    // ground there, which the plain net leaves white.
    int legendInk = 0;
    for (int y = 0; y < drawn.height() / 20; ++y)
        for (int x = 0; x < drawn.width() / 4; ++x)
            legendInk += drawn.pixel(x, y) != plain.pixel(x, y);
    QVERIFY(legendInk > 30);

    QTest::mouseClick(form->Results->TravelTimes, Qt::LeftButton);
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    QCOMPARE(form->ShownPlot().convertToFormat(QImage::Format_RGB32), plain);
}

void TravelTimesWindowTest::probeAddsAgeAndTimeToDrain()
{
    QTest::mouseClick(form->Results->TravelTimes, Qt::LeftButton);
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    const int side = form->ShownPlot().width();
    const qreal ratio = form->ShownPlot().devicePixelRatio();
    const GeneralData& data = form->Data();
    const FigureMapping mapping = ScreenPlotMapping(data, side);
    const int column = mapping.PixelX(0.5);
    const int row = mapping.PixelY(-0.5);
    const QPoint at = form->ShownPlotPosition();
    const QPoint mouse(qRound((at.x() + column + 0.5) / ratio), qRound((at.y() + row + 0.5) / ratio));
    QTest::mouseMove(form.get(), mouse);
    const int c = static_cast<int>(std::floor(mouse.x() * ratio)) - at.x();
    const int r = static_cast<int>(std::floor(mouse.y() * ratio)) - at.y();
    const ModelPoint point = mapping.PixelCentre(c, r);
    const std::optional<ProbeValues> values = ProbeAt(data, point);
    QVERIFY(values);
    const PointTravelTimes times = TravelTimesAt(data, values->at);
    QVERIFY(times.age && times.timeToDrain);
    const QString reading = form->Notes->Probe();
    QCOMPARE(reading, QString::fromStdString(ProbeReading(point, values) + TravelTimesReading(times)));
    QVERIFY(reading.contains(QStringLiteral("  age ")));
    QVERIFY(reading.contains(QStringLiteral(" from the water table  to drain ")));
    QVERIFY(reading.contains(QStringLiteral("(right)  n L/k")));

    // Unchecked, the reading is the flow alone.
    QTest::mouseClick(form->Results->TravelTimes, Qt::LeftButton);
    QTest::mouseMove(form.get(), mouse + QPoint(1, 0));
    QTest::mouseMove(form.get(), mouse);
    QVERIFY(!form->Notes->Probe().contains(QStringLiteral("age")));
}

void TravelTimesWindowTest::readingTexts()
{
    PointTravelTimes both;
    both.age = 5.2408;
    both.source = WaterSource::WaterTable;
    both.timeToDrain = 11.4283;
    both.drain = Drain::Right;
    QCOMPARE(QString::fromStdString(TravelTimesReading(both)),
             QStringLiteral("  age 5.241 from the water table  to drain 11.428 (right)  n L/k"));
    PointTravelTimes divide = both;
    divide.timeToDrain.reset();
    divide.drain = Drain::None;
    QCOMPARE(QString::fromStdString(TravelTimesReading(divide)),
             QStringLiteral("  age 5.241 from the water table  to drain infinite  n L/k"));
    PointTravelTimes fed;
    fed.age = 0.0;
    fed.source = WaterSource::LeftDrain;
    fed.timeToDrain = 2.5;
    fed.drain = Drain::Right;
    QCOMPARE(QString::fromStdString(TravelTimesReading(fed)),
             QStringLiteral("  age 0.000 from the left drain  to drain 2.500 (right)  n L/k"));
    QCOMPARE(QString::fromStdString(TravelTimesReading(PointTravelTimes{})),
             QStringLiteral("  age none  to drain none  n L/k"));

    // The results' rows: median and mean per drain.
    const auto rows = [](double hl, double nk) {
        GeneralData data;
        InitDefaults(data);
        data.HL = hl;
        data.NK = nk;
        UpdateDerived(data);
        return TravelTimeRows(ComputeTravelTimes(data));
    };
    const auto startUp = rows(0.2, 0.5);
    QCOMPARE(QString(startUp[0].label), QStringLiteral("Left drain median, mean"));
    QCOMPARE(QString::fromStdString(startUp[0].first), QStringLiteral("0.169"));
    QCOMPARE(QString::fromStdString(startUp[0].second), QStringLiteral("0.367"));
    QCOMPARE(QString(startUp[1].label), QStringLiteral("Right drain median, mean"));
    QCOMPARE(QString::fromStdString(startUp[1].first), QStringLiteral("0.884"));
    QCOMPARE(QString::fromStdString(startUp[1].second), QStringLiteral("7.136"));
    const auto level = rows(0.0, 0.4);
    QCOMPARE(QString::fromStdString(level[0].second), QStringLiteral("infinite"));
    QCOMPARE(QString::fromStdString(level[1].second), QStringLiteral("infinite"));
    const auto noDivide = rows(1.0, 0.5);
    QCOMPARE(QString::fromStdString(noDivide[0].first), QStringLiteral("none"));
    QCOMPARE(QString::fromStdString(noDivide[0].second), QString());
    QCOMPARE(QString::fromStdString(noDivide[1].first), QStringLiteral("0.906"));
}


void TravelTimesWindowTest::TypeInto(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return); // finishes the edit
}

// With site values and a porosity the "Travel days" page gives each drain's
// median and mean in days and years, and the typed probe its age and time to
// drain in days and years; without a porosity that reads, no days.
void TravelTimesWindowTest::siteTimesInDaysAndYears()
{
    form->SiteCheck->setChecked(true);
    const char* site[4] = {"2m", "20m", "1mm/d", "0.5m/d"};
    for (int i = 0; i < 4; ++i)
        TypeInto(form->Site->Values[i], QString::fromLatin1(site[i]));
    ShowTravelTimesPage();
    // The field stands whole on the page, right of its label.
    QWidget* page = form->Results->PageAt(ResultsBlock::TravelTimesPage);
    QVERIFY(page->rect().contains(form->Results->Porosity->geometry()));
    QLabel* porosityLabel = nullptr;
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Porosity n"))
            porosityLabel = label;
    QVERIFY(porosityLabel && porosityLabel->isVisible());
    QVERIFY(page->rect().contains(porosityLabel->geometry()));
    QVERIFY(form->Results->Porosity->x() > porosityLabel->geometry().right());
    form->Results->TravelTimes->setChecked(true);
    TypeInto(form->Results->Porosity, QStringLiteral("0.3"));
    ResultsPageTable* days = form->TravelDaysPage;
    QVERIFY(days);
    // n L / k = 0.3 * 20 m / 0.5 m/d = 12 days.
    const double unit = 12.0;
    const TravelTimes times = ComputeTravelTimes(form->Data());
    QVERIFY(!times.toLeftDrain); // the left drain takes no recharge here
    QVERIFY(times.toRightDrain && times.toRightDrain->mean);
    const auto number = [](double v) { return QString::fromStdString(SiteNumber(v)); };
    struct Row {
        int row;
        QString median, mean;
    };
    const Row rows[] = {
        {0, QString::fromLatin1(kNoneText), QString()},
        {1, number(times.toRightDrain->p50 * unit), number(*times.toRightDrain->mean * unit)},
        {2, QString::fromLatin1(kNoneText), QString()},
        {3, number(times.toRightDrain->p50 * unit / 365.25),
         number(*times.toRightDrain->mean * unit / 365.25)},
    };
    for (const Row& r : rows) {
        QCOMPARE(days->Cell(1, r.row), r.median);
        QCOMPARE(days->Cell(2, r.row), r.mean);
    }

    // The typed probe: age and time to drain in days and years.
    TypeInto(form->Site->ProbeField, QStringLiteral("10, -10"));
    const std::optional<ProbeValues> values = ProbeAt(form->Data(), {0.5, -0.5});
    QVERIFY(values);
    const PointTravelTimes point = TravelTimesAt(form->Data(), values->at);
    QVERIFY(point.age && point.timeToDrain);
    const QString reading = form->Site->ProbeReading->text();
    // Read whole: the block leaves the label the lines it wraps to.
    QLabel* label = form->Site->ProbeReading;
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(reading));
    for (double t : {*point.age, *point.timeToDrain})
        QVERIFY2(reading.contains(number(t * unit) + QStringLiteral(" d (") +
                                  number(t * unit / 365.25) + QStringLiteral(" yr)")),
                 qPrintable(reading));

    // A porosity out of range: no days, the probe back in units of n L/k.
    TypeInto(form->Results->Porosity, QStringLiteral("1.5"));
    for (int row = 0; row < 4; ++row)
        QCOMPARE(days->Cell(1, row), QString());
    QVERIFY2(form->Site->ProbeReading->text().endsWith(QStringLiteral("n L/k")),
             qPrintable(form->Site->ProbeReading->text()));
}

// With the Site block in use and a porosity, Calculate draws the isochrones
// at round numbers of years with the legend "Age, years:": the shown plot is
// the net drawn with the lines in years, not in n L/k; without the porosity
// it is the one in n L/k again.
void TravelTimesWindowTest::siteIsochronesInYears()
{
    form->SiteCheck->setChecked(true);
    const char* site[4] = {"2m", "20m", "1mm/d", "0.5m/d"};
    for (int i = 0; i < 4; ++i)
        TypeInto(form->Site->Values[i], QString::fromLatin1(site[i]));
    ShowTravelTimesPage();
    form->Results->TravelTimes->setChecked(true);
    TypeInto(form->Results->Porosity, QStringLiteral("0.3"));
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    const QImage shown = form->ShownPlot().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.devicePixelRatio(), 1.0); // offscreen: the window's pixels

    const SiteValues values{2.0, 20.0, 0.001, 0.5};
    const IsochroneUnit years = IsochroneUnitOf(&values, 0.3);
    QVERIFY(years.InYears());
    const Isochrones inYears = ComputeIsochrones(form->Data(), years);
    QVERIFY(!inYears.levels.empty());
    QCOMPARE(inYears.levels.front(), 0.02); // 0.3 * 20 m / 0.5 m/d is 12 days a unit
    const auto drawn = [&](IsochroneUnit unit) {
        const int side = shown.width();
        QImage image(side, side, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setFont(form->font());
        PainterCanvas canvas(painter);
        DrawScreenPlot(canvas, form->Data(), side);
        DrawIsochrones(canvas, form->Data(), ScreenFigureLayout(side), unit);
        return image;
    };
    const QImage ratioLegend = drawn(IsochroneUnit{});
    QVERIFY(shown == drawn(years));
    QVERIFY(shown != ratioLegend);

    // "Save figure as" gives the same ages and key in its SVG and TikZ files.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const auto saved = [&](const QString& name, FigureFormat format) {
        const QString path = folder.filePath(name);
        form->Figure->SetChooser([&](QWidget*, int) {
            return std::optional<FigureTarget>(FigureTarget{path, format, 300});
        });
        form->Figure->SaveFigureAs();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray svg = saved(QStringLiteral("years.svg"), FigureFormat::Svg);
    QVERIFY2(svg.contains(">Age, years:</text>"), svg.constData());
    QVERIFY(!svg.contains("n L/k"));
    QVERIFY(svg.contains("data-level=\"0.02\""));
    const QByteArray tikz = saved(QStringLiteral("years.tex"), FigureFormat::TikZ);
    QVERIFY2(tikz.contains("{Age, years:}"), tikz.constData());

    // A porosity out of range: back to n L/k at the next Calculate.
    TypeInto(form->Results->Porosity, QStringLiteral("1.5"));
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    QVERIFY(form->ShownPlot().convertToFormat(QImage::Format_RGB32) == ratioLegend);
}

QTEST_MAIN(TravelTimesWindowTest)
#include "TravelTimesWindowTest.moc"
