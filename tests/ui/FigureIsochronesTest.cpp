// The window's "Save figure as" with the "Travel times" box: the saved
// figures have the lines of equal age exactly while the box is checked, as
// the exporter's --isochrones draws them.
#include "FigureMenu.h"
#include "FigureTikZ.h"
#include "GeneralData.h"
#include "UnitBrelloc.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace brelloc;

class FigureIsochronesTest : public QObject {
    Q_OBJECT

private slots:
    void savedFiguresFollowTheTravelTimesBox();
};

namespace {

// Saves the current figure through Save figure as, with the chooser answering this path and format
// at size 300, then reads the file back. A file that cannot be opened gives an empty array, which
// then fails the comparisons.
QByteArray Saved(TFormBrelloc& form, const QString& path, FigureFormat format)
{
    form.Figure->SetChooser([&](QWidget*, int) {
        return std::optional<FigureTarget>(FigureTarget{path, format, 300});
    });
    form.Figure->SaveFigureAs();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Builds the expected TikZ text from the default data, with the derived values updated before
// writing. This matches the window because no grid value is edited here.
std::string TikZOfDefaults(bool isochrones)
{
    GeneralData data;
    InitDefaults(data);
    UpdateDerived(data);
    StringTextStream out;
    WriteTikZ(out, data, TexFigureText{}, isochrones);
    return out.Text();
}

} // namespace

void FigureIsochronesTest::savedFiguresFollowTheTravelTimesBox()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TFormBrelloc form;
    // Any message fails the test, so a failed save cannot pass quietly.
    form.SetMessagePresenter([](QWidget*, MessageKind kind, const QString& text) {
        QFAIL(qPrintable(QStringLiteral("message %1: %2").arg(int(kind)).arg(text)));
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCheckBox* box = nullptr;
    for (QCheckBox* candidate : form.findChildren<QCheckBox*>())
        if (candidate->text() == QStringLiteral("Travel times"))
            box = candidate;
    QVERIFY(box);
    QVERIFY(!box->isChecked());
    QTest::mouseClick(form.SpeedButtonCalc, Qt::LeftButton);

    struct Step {
        bool checked;
        const char* name;
    };
    // Off, on, then off again, so unchecking the box after use is shown to drop the lines of equal
    // age.
    for (const Step& step : {Step{false, "plain"}, Step{true, "ages"}, Step{false, "again"}}) {
        // Clicked only when its state differs from the step's.
        if (box->isChecked() != step.checked)
            box->click();
        QCOMPARE(box->isChecked(), step.checked);
        const QString stem = folder.filePath(QString::fromLatin1(step.name));
        const QByteArray tikz = Saved(form, stem + QStringLiteral(".tex"), FigureFormat::TikZ);
        QCOMPARE(tikz.toStdString(), TikZOfDefaults(step.checked));
        const QByteArray svg = Saved(form, stem + QStringLiteral(".svg"), FigureFormat::Svg);
        QVERIFY(svg.contains("<g id=\"boundaries\""));
        QCOMPARE(svg.contains("<g id=\"isochrones\""), step.checked);
        QCOMPARE(svg.contains("Age, n L/k:"), step.checked);
    }
}

QTEST_MAIN(FigureIsochronesTest)
#include "FigureIsochronesTest.moc"
