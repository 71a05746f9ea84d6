// The main window driven as a user drives it: real key and mouse events on
// the grid's editor and viewport, clicks on the tool buttons, pictures of
// the window taken with grab().
#include "FigureMenu.h"
#include "CommaLocale.h"
#include "HelpTexts.h"
#include "ReadingWarning.h"
#include "MessageBoxes.h"
#include "PanelNotes.h"
#include "Printer.h"
#include "ScreenPlot.h"
#include "StringGrid.h"
#include "UnitBrelloc.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QMessageBox>
#include <QPrinter>
#include <QRawFont>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QDialog>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <optional>
#include <vector>

using namespace brelloc;

namespace {

// One message the form would have put in a box, as the test's presenter records it.
struct ShownMessage {
    MessageKind kind;
    QString text;
};

// One user action on the window.
struct Step {
    // The kind decides which of the fields below a step uses, as marked beside each field.
    enum Kind { Type, Key, ClickCell, ClickButton } kind;
    QString text;                       // Type
    Qt::Key key = Qt::Key_unknown;      // Key
    Qt::KeyboardModifiers modifiers{};  // Key
    int col = 0, row = 0;               // ClickCell
};

// Each maker fills only the fields of its own kind and leaves the rest at their defaults.
Step Type(const char* text) { return {Step::Type, QString::fromLatin1(text), Qt::Key_unknown, {}, 0, 0}; }
Step Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { return {Step::Key, {}, key, modifiers, 0, 0}; }
Step Click(int col, int row) { return {Step::ClickCell, {}, Qt::Key_unknown, {}, col, row}; }
Step ClickCalc() { return {Step::ClickButton, {}, Qt::Key_unknown, {}, 0, 0}; }

// The colour of the plot's filled square; PlotVisible and the screen plot checks look for it pixel
// by pixel.
const QRgb kAquaPixel = qRgb(0, 255, 255);

} // namespace

// Declared so that std::vector<Step> can be a QTest data column in gridCommits_data.
Q_DECLARE_METATYPE(std::vector<Step>)

class FormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void gridCommits_data();
    void gridCommits();
    void recommitOfUneditedRow();
    void minimumSizeAndHelpButton();
    void panelNotesShareTheFreePart();
    void screenPlotShownKeptAndCleared();
    void noFlowIsSaidInThePlot();
    void textsHaveGlyphs();
    void picTeXButton();
    void picTeXButtonReportsUnwritableFile();
    void picTeXButtonSaysWhenTheFigureIsTooLarge();
    void picTeXButtonAsksBeforeReplacingAnotherFile_data();
    void picTeXButtonAsksBeforeReplacingAnotherFile();
    void replaceQuestionDefaultsToNo();
    void printButton();
    void helpButtonsShowTheirTexts();
    void helpBoxKeepsTheSketchInFixedPitch();
    void shortcutsCommitThenAct_data();
    void shortcutsCommitThenAct();
    void commandKeysNeverType();
    void escapeRestoresTheCommittedText();
    void replacedValueIsNoted_data();
    void replacedValueIsNoted();
    void figureMenuOnTheDrawnNet();
    void figureCopiedAsPictureAndSvg();
    void figureSavedInEachFormat();

private:
    // The grid's line editor; typed keys and key presses in these tests go to it.
    QLineEdit* Editor() const { return form->MainGrid->Editor(); }
    void Run(const Step& step);
    // The point the mouse clicks at to choose a cell on the grid's viewport.
    QPoint CellCentre(int col, int row) const { return form->MainGrid->CellRect(col, row).center(); }
    // The plot square as ComputeScreenPlotLayout places it in the window now.
    ScreenPlotLayout Layout() const
    {
        return ComputeScreenPlotLayout(form->width(), form->height(), form->MainGrid->y(),
                                       form->MainGrid->height());
    }
    // True when two aqua pixels just inside opposite corners of the plot square show in a grab of
    // the window.
    bool PlotVisible() const;

    // Made anew by init for each test function and destroyed in cleanup.
    std::unique_ptr<TFormBrelloc> form;
    // Every message the form showed since init, in order.
    std::vector<ShownMessage> messages;
    // The text of every question asked since init.
    std::vector<QString> questions;
    // What the recording question presenter answers; init resets it to No.
    bool answerYes = false;
};

// Presenters that record instead of opening boxes are set before show, so no test blocks on a
// dialog. The waits for an exposed and active window are needed before key events reach the
// editor.
void FormTest::init()
{
    messages.clear();
    form = std::make_unique<TFormBrelloc>();
    form->SetMessagePresenter([this](QWidget*, MessageKind kind, const QString& text) {
        messages.push_back({kind, text});
    });
    questions.clear();
    answerYes = false;
    form->SetQuestionPresenter([this](QWidget*, const QString& text) {
        questions.push_back(text);
        return answerYes;
    });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void FormTest::cleanup()
{
    form.reset();
    // Destroying the form must also clear the global FormBrelloc, which startState compares with
    // the new form.
    QVERIFY(FormBrelloc == nullptr);
}

void FormTest::Run(const Step& step)
{
    // Typed text and keys go to the editor, and a cell click goes to the grid's viewport at the
    // cell's centre. A button step clicks the Calculate button.
    switch (step.kind) {
    case Step::Type:
        QTest::keyClicks(Editor(), step.text);
        break;
    case Step::Key:
        QTest::keyClick(Editor(), step.key, step.modifiers);
        break;
    case Step::ClickCell:
        QTest::mouseClick(form->MainGrid->viewport(), Qt::LeftButton, {}, CellCentre(step.col, step.row));
        break;
    case Step::ClickButton:
        QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
        break;
    }
}

bool FormTest::PlotVisible() const
{
    const ScreenPlotLayout layout = Layout();
    // A grab renders the window as it is now, so a cleared plot shows no aqua at these points.
    const QImage window = form->grab().toImage();
    // Inside the outline, in a corner the net never reaches.
    return window.pixel(layout.left + 2, layout.top + 2) == kAquaPixel &&
           window.pixel(layout.left + layout.side - 3, layout.top + layout.side - 3) == kAquaPixel;
}

void FormTest::startState()
{
    QCOMPARE(FormBrelloc, form.get());
    QCOMPARE(form->windowTitle(), QStringLiteral("Groundwater Divide"));
    QCOMPARE(form->frameGeometry().size(), QSize(580, 552)); // the outer size
    QVERIFY(!form->windowIcon().isNull());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window is centred horizontally on the primary screen; its vertical place is not checked.
    QCOMPARE(form->frameGeometry().center().x(), screen.center().x());
    // The window's Image is as large as the whole screen.
    QCOMPARE(form->Image.size(), screen.size());

    QCOMPARE(form->PanelMain->geometry(), QRect(0, 0, form->width(), 24));
    // The Help button sits 25 pixels from the right edge, while the other buttons have fixed left
    // edges.
    const struct {
        QToolButton* button;
        int left;
        const char* hint;
    } buttons[] = {
        {form->SpeedButtonCalc, 0, "Calculate (F5)"},
        {form->SpeedButtonPrint, 25, "Print Output (Ctrl+P)"},
        {form->SpeedButtonTex, 50, "Make PicTeX file (Ctrl+S)"},
        {form->SpeedButtonHelp, form->width() - 25, "Help (F1)"},
        {form->GeneralHelp, 238, "Help (Shift+F1)"},
    };
    for (const auto& b : buttons) {
        QCOMPARE(b.button->geometry(), QRect(b.left, 0, 25, 25));
        QCOMPARE(b.button->toolTip(), QString::fromLatin1(b.hint));
        // No button takes focus, so a click leaves the editor focused.
        QCOMPARE(b.button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(b.button->iconSize(), QSize(24, 22));
    }

    QCOMPARE(form->MainGrid->geometry(), QRect(5, 60, 263, 77));
    QCOMPARE(form->GeneralPanel->geometry(), QRect(5, 37, 263, 24));
    QCOMPARE(form->GeneralLabel->text(), QStringLiteral("General Data"));
    QCOMPARE(form->GeneralLabel->pos(), QPoint(8, 4));
    QVERIFY(form->GeneralLabel->font().bold());

    const char* labels[] = {"H/L", "N/k", "Xmax/L", "Number of squares"};
    const char* values[] = {"       0.200", "       0.500", "       3.000", "    10"};
    // The label column is yellow and can be neither edited nor selected, so only column 1 can hold
    // the editor.
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(form->MainGrid->Cell(0, row), QString::fromLatin1(labels[row]));
        QCOMPARE(form->MainGrid->Cell(1, row), QString::fromLatin1(values[row]));
        QCOMPARE(form->MainGrid->item(row, 0)->background().color(), QColor(255, 255, 0));
        QVERIFY(!(form->MainGrid->item(row, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(form->MainGrid->item(row, 0)->flags() & Qt::ItemIsSelectable));
    }
    // Four rows of 18 pixels and two columns of 180 and 80 inside 1-pixel lines.
    QCOMPARE(form->MainGrid->CellRect(0, 0), QRect(0, 0, 180, 18));
    // Column 1 starts after column 0 and one line, at 180 + 1 = 181. Row 3 starts at 3 × (18 + 1)
    // = 57.
    QCOMPARE(form->MainGrid->CellRect(1, 3), QRect(181, 57, 80, 18));

    QCOMPARE(form->CurrentRow(), 0);
    QCOMPARE(form->MainGrid->Row(), 0);
    QCOMPARE(form->MainGrid->Col(), 1);
    // The window starts with the editor focused on row 0's value.
    QCOMPARE(QApplication::focusWidget(), Editor());
    QVERIFY(Editor()->isVisible());
    QCOMPARE(Editor()->geometry(), form->MainGrid->CellRect(1, 0));
    QCOMPARE(Editor()->text(), QStringLiteral("       0.200"));
    QCOMPARE(form->Data().HL, 0.2);
    // No plot is drawn before the first Calculate.
    QVERIFY(!PlotVisible());
}

void FormTest::gridCommits_data()
{
    QTest::addColumn<std::vector<Step>>("steps");
    QTest::addColumn<int>("row");            // current row afterwards (also CurrentRow)
    QTest::addColumn<double>("hl");
    QTest::addColumn<double>("nk");
    QTest::addColumn<int>("squares");
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<bool>("wholeSelected");

    // Enter commits and moves down. The editor then holds the next row's display text, all of it
    // selected.
    QTest::newRow("0.4 and Enter") << std::vector<Step>{Type("0.4"), Press(Qt::Key_Return)} << 1 << 0.4
                                  << 0.5 << 10 << "       0.500" << true;
    // Three Downs reach row 3, the last. Enter there commits 12 squares and wraps to row 0.
    QTest::newRow("Enter on the last row wraps") << std::vector<Step>{Press(Qt::Key_Down), Press(Qt::Key_Down),
                                                                       Press(Qt::Key_Down), Type("12"),
                                                                       Press(Qt::Key_Enter)}
                                                 << 0 << 0.2 << 0.5 << 12 << "       0.200" << true;
    QTest::newRow("Down commits") << std::vector<Step>{Type("0.3"), Press(Qt::Key_Down)} << 1 << 0.3 << 0.5
                                  << 10 << "       0.500" << true;
    QTest::newRow("Up commits") << std::vector<Step>{Press(Qt::Key_Down), Type("0.7"), Press(Qt::Key_Up)} << 0
                                << 0.2 << 0.7 << 10 << "       0.200" << true;
    // Up on row 0 neither moves nor commits: the typed text stays, unselected, and H/L keeps 0.2.
    QTest::newRow("Up on the first row stays") << std::vector<Step>{Type("0.3"), Press(Qt::Key_Up)} << 0 << 0.2
                                               << 0.5 << 10 << "0.3" << false;
    QTest::newRow("Tab commits") << std::vector<Step>{Type("0.25"), Press(Qt::Key_Tab)} << 1 << 0.25 << 0.5
                                 << 10 << "       0.500" << true;
    // Backtab from row 0 commits 0.25 and wraps to row 3.
    QTest::newRow("Shift+Tab wraps back") << std::vector<Step>{Type("0.25"), Press(Qt::Key_Backtab, Qt::ShiftModifier)}
                                          << 3 << 0.25 << 0.5 << 10 << "    10" << true;
    // Up on row 0 stays there, and PageDown goes to row 3. Tab on row 3 then commits 3 squares and
    // wraps to row 0.
    QTest::newRow("Tab on the last row wraps") << std::vector<Step>{Press(Qt::Key_Up, Qt::NoModifier),
                                                                     Press(Qt::Key_PageDown), Type("3"),
                                                                     Press(Qt::Key_Tab)}
                                               << 0 << 0.2 << 0.5 << 3 << "       0.200" << true;
    QTest::newRow("mouse on a value commits") << std::vector<Step>{Type("0.6"), Click(1, 2)} << 2 << 0.6 << 0.5
                                              << 10 << "       3.000" << true;
    // A click on a label changes neither the row nor the text being typed.
    QTest::newRow("mouse on a label selects nothing") << std::vector<Step>{Type("0.6"), Click(0, 2)} << 0 << 0.2
                                                      << 0.5 << 10 << "0.6" << false;
    QTest::newRow("tool button commits nothing") << std::vector<Step>{Type("0.6"), ClickCalc()} << 0 << 0.2
                                                 << 0.5 << 10 << "0.6" << false;
    // -5 is clamped to 0 for H/L, x reads as 0 for N/k, and each committed cell shows the clamped
    // value.
    QTest::newRow("clamped and shown back") << std::vector<Step>{Type("-5"), Press(Qt::Key_Return), Type("x"),
                                                                 Press(Qt::Key_Return)}
                                            << 2 << 0.0 << 0.0 << 10 << "       3.000" << true;
}

void FormTest::gridCommits()
{
    QFETCH(std::vector<Step>, steps);
    QFETCH(int, row);
    QFETCH(double, hl);
    QFETCH(double, nk);
    QFETCH(int, squares);
    QFETCH(QString, editorText);
    QFETCH(bool, wholeSelected);

    for (const Step& step : steps)
        Run(step);

    QCOMPARE(form->MainGrid->Row(), row);
    QCOMPARE(form->CurrentRow(), row);
    QCOMPARE(form->Data().HL, hl);
    QCOMPARE(form->Data().NK, nk);
    QCOMPARE(form->Data().Squares, squares);
    // The derived step follows every commit: 0.4 with 10 squares gives 0.04.
    QCOMPARE(form->Data().PotentialStep, hl / squares);
    QCOMPARE(Editor()->text(), editorText);
    QCOMPARE(form->MainGrid->Cell(1, row), editorText); // the cell follows the editor
    QCOMPARE(Editor()->selectedText() == Editor()->text(), wholeSelected);
    QCOMPARE(Editor()->geometry(), form->MainGrid->CellRect(1, row));
    QCOMPARE(QApplication::focusWidget(), Editor());
    // Every committed row shows its value in display form.
    for (int r = 0; r < 4; ++r) {
        // Rows not under the editor must show RowText of the stored data, the same display form
        // the editor shows after a commit.
        if (r != row)
            QCOMPARE(form->MainGrid->Cell(1, r), QString::fromStdString(RowText(form->Data(), r)));
    }
}

void FormTest::recommitOfUneditedRow()
{
    QTest::keyClicks(Editor(), "0.2004");
    QTest::keyClick(Editor(), Qt::Key_Return);
    // The stored value keeps every typed decimal even though the cell shows three.
    QCOMPARE(form->Data().HL, 0.2004);
    QCOMPARE(form->MainGrid->Cell(1, 0), QStringLiteral("       0.200"));

    QTest::keyClick(Editor(), Qt::Key_Up); // commits row 1 unchanged
    QCOMPARE(form->Data().HL, 0.2004);
    QTest::keyClick(Editor(), Qt::Key_Down); // leaves row 0 unedited: its display text is read
    QCOMPARE(form->Data().HL, 0.2);
    QCOMPARE(form->CurrentRow(), 1);
}

// The minimum outer size is 383 by 360, and each side is clamped on its own: 200 by 500 becomes
// 383 by 500, and 600 by 100 becomes 600 by 360.
void FormTest::minimumSizeAndHelpButton()
{
    // Sizes are the window's outer sizes, frame included.
    const QSize frame = form->frameGeometry().size() - form->size();
    const struct {
        QSize asked;
        QSize expected;
    } cases[] = {
        {{800, 600}, {800, 600}},
        {{200, 500}, {383, 500}},
        {{600, 100}, {600, 360}},
        {{10, 10}, {383, 360}},
        {{383, 360}, {383, 360}},
    };
    for (const auto& c : cases) {
        // resize takes the inner size, so the frame is taken off the asked outer size.
        form->resize(c.asked - frame);
        QCOMPARE(form->frameGeometry().size(), c.expected);
        // At every size the tool panel spans the width and the Help button stays flush with its
        // right end.
        QCOMPARE(form->PanelMain->width(), form->width());
        QCOMPARE(form->SpeedButtonHelp->x(), form->width() - 25);
        QCOMPARE(form->SpeedButtonHelp->x() + form->SpeedButtonHelp->width(), form->PanelMain->width());
    }

    // A window system that ignores the size hint applies a smaller size all
    // the same; the form sets it back.
    form->setMinimumSize(0, 0);
    form->resize(QSize(100, 120) - frame);
    QCOMPARE(form->frameGeometry().size(), QSize(383, 360));
    form->resize(QSize(700, 200) - frame);
    // Only the height is below the minimum, so the width of 700 stays and the height goes up to
    // 360.
    QCOMPARE(form->frameGeometry().size(), QSize(700, 360));
}

void FormTest::panelNotesShareTheFreePart()
{
    PanelNotes* notes = form->Notes;
    QVERIFY(notes != nullptr);
    QCOMPARE(notes->parentWidget(), form->PanelMain);
    // Between the PicTeX button and the help button, at every width.
    for (const int width : {580, 900, 383}) {
        form->resize(width, form->height());
        QVERIFY(notes->x() >= form->SpeedButtonTex->x() + form->SpeedButtonTex->width());
        QVERIFY(notes->x() + notes->width() <= form->SpeedButtonHelp->x());
        QVERIFY(notes->width() > 100);
    }
    QVERIFY(notes->text().isEmpty());

    // A note has the place while it lasts; then the probe reading is back.
    notes->SetNoteDuration(50);
    notes->SetProbe(QStringLiteral("probe reading"));
    QCOMPARE(notes->text(), QStringLiteral("probe reading"));
    notes->ShowNote(QStringLiteral("a note"));
    QCOMPARE(notes->text(), QStringLiteral("a note"));
    // A probe reading set while a note lasts is kept, and is not shown until the note ends.
    notes->SetProbe(QStringLiteral("newer reading"));
    QCOMPARE(notes->text(), QStringLiteral("a note"));
    QTRY_COMPARE(notes->text(), QStringLiteral("newer reading"));
    // Once expired the note is empty, not only hidden.
    QVERIFY(notes->Note().isEmpty());
    notes->ClearProbe();
    QVERIFY(notes->text().isEmpty());
}

void FormTest::screenPlotShownKeptAndCleared()
{
    // The default size, a wide window and a tall one, so the square is placed in both directions.
    for (const QSize size : {QSize(580, 552), QSize(900, 400), QSize(400, 900)}) {
        form->resize(size);
        QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
        const ScreenPlotLayout layout = Layout();
        QVERIFY(layout.side > 100);
        // The position the form reports is the layout's top-left corner.
        QCOMPARE(form->ShownPlotPosition(), QPoint(layout.left, layout.top));
        const QImage window = form->grab().toImage();
        QCOMPARE(window.pixel(layout.left, layout.top), qRgb(0, 0, 0));         // outline
        // Pixels just beyond two opposite corners are not aqua, so the fill stays inside the
        // square.
        QVERIFY(window.pixel(layout.left - 1, layout.top - 1) != kAquaPixel);   // nothing outside
        QVERIFY(window.pixel(layout.left + layout.side, layout.top + layout.side) != kAquaPixel);
        QVERIFY(PlotVisible());
        // The x axis runs right from the centre of the square.
        const int oy = layout.top + layout.side / 2;
        // A black pixel a fifth of the side right of the centre lies on the x axis.
        QCOMPARE(window.pixel(layout.left + layout.side / 2 + layout.side / 5, oy), qRgb(0, 0, 0));
        int aqua = 0, black = 0;
        for (int y = layout.top; y < layout.top + layout.side; ++y)
            for (int x = layout.left; x < layout.left + layout.side; ++x) {
                aqua += window.pixel(x, y) == kAquaPixel;
                black += window.pixel(x, y) == qRgb(0, 0, 0);
            }
        // With a side of 300 this asks for more than 72000 aqua pixels and more than 1200 black
        // ones. That is more black than the outline's perimeter alone gives.
        QVERIFY(aqua > layout.side * layout.side * 8 / 10);
        QVERIFY(black > 4 * layout.side);
    }

    // A repaint the window system asks for keeps the plot.
    form->update();
    // Gives the queued repaint time to run before the grab.
    QTest::qWait(20);
    QVERIFY(PlotVisible());
    {
        QWidget cover;
        cover.setGeometry(form->geometry());
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
    }
    form->repaint();
    QVERIFY(PlotVisible());

    // The program's own clears take it away until the next Calculate.
    QTest::keyClick(Editor(), Qt::Key_Down); // a commit
    QVERIFY(!PlotVisible());
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    QVERIFY(PlotVisible());
    // Any resize clears it too, even one of 10 pixels.
    form->resize(form->width() + 10, form->height());
    QVERIFY(!PlotVisible());
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    QVERIFY(PlotVisible());
    // A cancelled PicTeX save also clears it.
    form->SaveDialog1.SetChooser([](QWidget*, const SaveDialog&) { return std::optional<QString>(); });
    QTest::mouseClick(form->SpeedButtonTex, Qt::LeftButton); // cancelled
    QVERIFY(!PlotVisible());
}

// H/L 0 and N/k 0: Calculate shows the sentence in the window's font,
// centred across the square in the middle of its lower half, on the aqua.
void FormTest::noFlowIsSaidInThePlot()
{
    const QString sentence = QStringLiteral("no flow: H/L and N/k are both 0");
    const QFontMetrics metrics(form->font());
    const int width = metrics.horizontalAdvance(sentence);
    const int height = metrics.height();
    // The expected picture of the sentence: black text in the window's font on the aqua, with its
    // baseline at the ascent.
    QImage expected(width, height, QImage::Format_RGB32);
    expected.fill(kAquaPixel);
    {
        QPainter painter(&expected);
        painter.setFont(form->font());
        painter.setPen(Qt::black);
        painter.drawText(QPoint(0, metrics.ascent()), sentence);
    }
    auto sentenceShown = [&]() {
        const ScreenPlotLayout layout = Layout();
        const QImage window = form->grab().toImage();
        // A box of the sentence's size, centred across the square, with its middle three quarters
        // of the way down. With a side of 400 that middle is at top + 300.
        const QRect cell(layout.left + (layout.side - width) / 2,
                         layout.top + layout.side / 2 + layout.side / 4 - height / 2, width, height);
        // Compared pixel for pixel after both are brought to one format.
        return window.copy(cell).convertToFormat(QImage::Format_RGB32) == expected;
    };

    QVERIFY(width > 100 && height > 5); // a face with glyphs
    // 0 then Enter commits H/L and moves to N/k. Another 0 then Enter commits N/k and moves to row
    // 2.
    for (const Step& step : {Type("0"), Press(Qt::Key_Return), Type("0"), Press(Qt::Key_Return)})
        Run(step);
    QCOMPARE(form->Data().HL, 0.0);
    QCOMPARE(form->Data().NK, 0.0);
    // The sentence appears only on Calculate, not on commit.
    QVERIFY(!sentenceShown());
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    QVERIFY(PlotVisible());
    QVERIFY(sentenceShown());

    // With infiltration there is a net, and no sentence.
    Run(Press(Qt::Key_Up));
    Run(Type("0.5"));
    Run(Press(Qt::Key_Return));
    QCOMPARE(form->Data().NK, 0.5);
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    QVERIFY(PlotVisible());
    QVERIFY(!sentenceShown());
}

// The window's face is "MS Sans Serif" where it is installed, else the
// built-in DejaVu Sans, also on a machine without any font (a run of this
// test under an empty fontconfig configuration): never a face without
// glyphs, whose texts would be empty boxes.
void FormTest::textsHaveGlyphs()
{
    const QString family = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
                               ? QStringLiteral("MS Sans Serif")
                               : QStringLiteral("DejaVu Sans");
    // The main window, the label and the grid must each resolve to the expected face.
    for (QWidget* widget : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(form->GeneralLabel),
                            static_cast<QWidget*>(form->MainGrid)}) {
        QCOMPARE(QFontInfo(widget->font()).family(), family);
        const QRawFont raw = QRawFont::fromFont(widget->font());
        QVERIFY(raw.isValid());
        // Every character these widgets use must have a glyph in the face actually used.
        for (const QChar c : QStringLiteral("H/L=0.5 Number of squares"))
            QVERIFY(raw.supportsCharacter(c));
    }
}

void FormTest::picTeXButton()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::vector<QString> proposed;
    std::optional<QString> answer;
    bool settingsAsDesigned = true;
    // Records whether every dialog shown had the designed settings, and the full path it proposed.
    // It answers with answer, which starts as cancel.
    form->SaveDialog1.SetChooser([&](QWidget*, const SaveDialog& dialog) {
        settingsAsDesigned = settingsAsDesigned && dialog.DefaultExt == QStringLiteral("tex") &&
                             dialog.Filter == QStringLiteral("*.tex") &&
                             (dialog.Options & QFileDialog::DontConfirmOverwrite);
        proposed.push_back(QDir(dialog.StartDirectory()).filePath(dialog.ProposedName()));
        return answer;
    });
    // Before any save the proposal is the bare name in its folder.
    QCOMPARE(form->SaveDialog1.FileName, QStringLiteral("Brelloc"));
    QCOMPARE(form->SaveDialog1.InitialDir, QStringLiteral("PCTeX/Brelloc"));

    // Cancel: nothing written, the name unchanged.
    QTest::mouseClick(form->SpeedButtonTex, Qt::LeftButton);
    QCOMPARE(proposed.size(), std::size_t(1));
    // The cancel wrote nothing into the temporary folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(form->SaveDialog1.FileName, QStringLiteral("Brelloc"));

    // A name without extension gets .tex; the file is the figure.
    QTest::keyClicks(Editor(), "0.4"); // typed, not committed: the file keeps H/L 0.2
    answer = dir.filePath(QStringLiteral("figure"));
    QTest::mouseClick(form->SpeedButtonTex, Qt::LeftButton);
    const QString written = dir.filePath(QStringLiteral("figure.tex"));
    // After a save the dialog remembers the full written path, with the added extension.
    QCOMPARE(form->SaveDialog1.FileName, written);
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.startsWith("% Brelloc\n\\begin{figure}[htb]\n"));
    QVERIFY(content.contains("$H/L=0.200, N/k=0.500$"));
    QVERIFY(content.endsWith("\\end{figure}\n"));
    file.close();
    // A plain successful save shows no message.
    QVERIFY(messages.empty());
    QCOMPARE(Editor()->text(), QStringLiteral("0.4"));

    // The next use proposes that file and replaces it without a question.
    QTest::keyClick(Editor(), Qt::Key_Return);
    answer = written;
    QTest::mouseClick(form->SpeedButtonTex, Qt::LeftButton);
    // The second use proposes the file written before.
    QCOMPARE(proposed.back(), written);
    QVERIFY(settingsAsDesigned);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The existing file began as Brelloc's figure, so it is replaced without a question.
    QVERIFY(file.readAll().contains("$H/L=0.400, N/k=0.500$"));
}

void FormTest::picTeXButtonReportsUnwritableFile()
{
    QTemporaryDir dir;
    // A folder that does not exist makes the file unwritable.
    const QString path = dir.filePath(QStringLiteral("no such folder/figure.tex"));
    form->SaveDialog1.SetChooser([&](QWidget*, const SaveDialog&) { return std::optional<QString>(path); });
    QTest::mouseClick(form->SpeedButtonTex, Qt::LeftButton);
    QCOMPARE(messages.size(), std::size_t(1));
    QCOMPARE(messages[0].kind, MessageKind::Error);
    QVERIFY2(messages[0].text.contains(path), qPrintable(messages[0].text));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(form->SaveDialog1.FileName, path); // the name is kept as after any export
}

// H/L 0.005 with 20 squares: the file is written, and a warning says that
// LaTeX's default memory will not hold it.
void FormTest::picTeXButtonSaysWhenTheFigureIsTooLarge()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dense.tex"));
    form->SaveDialog1.SetChooser([&](QWidget*, const SaveDialog&) { return std::optional<QString>(path); });
    QTest::keyClicks(Editor(), "0.005");
    // Return commits 0.005 on row 0 and moves to row 1, then two Downs reach row 3 for the
    // squares.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Down})
        QTest::keyClick(Editor(), key);
    QTest::keyClicks(Editor(), "20");
    QTest::keyClick(Editor(), Qt::Key_Return);
    QCOMPARE(form->Data().Squares, 20);
    QCOMPARE(form->Data().HL, 0.005);
    QTest::mouseClick(form->SpeedButtonTex, Qt::LeftButton);
    // The warning does not stop the write.
    QVERIFY(QFile::exists(path));
    QCOMPARE(messages.size(), std::size_t(1));
    QCOMPARE(messages[0].kind, MessageKind::Warning);
    QVERIFY2(messages[0].text.startsWith(path + QStringLiteral(" was written, but the PicTeX figure")),
             qPrintable(messages[0].text));
    QVERIFY2(messages[0].text.contains(QStringLiteral("TeX capacity exceeded")), qPrintable(messages[0].text));
}

void FormTest::picTeXButtonAsksBeforeReplacingAnotherFile_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");
    // Text that does not begin as Brelloc's figure.
    const QByteArray document = "\\section{Results}\nAs Figure 3 shows...\n";
    QTest::newRow("another file, answered No") << document << false << true << false;
    QTest::newRow("another file, answered Yes") << document << true << true << true;
    // An empty file is not Brelloc's either, so it is asked about too.
    QTest::newRow("an empty file, answered No") << QByteArray() << false << true << false;
    // A file whose first two lines are Brelloc's figure header is replaced without a question,
    // even with No as the set answer.
    QTest::newRow("a figure Brelloc wrote") << QByteArray("% Brelloc\n\\begin{figure}[htb]\n") << false
                                            << false << true;
    // Windows line ends count as the same header.
    QTest::newRow("a figure Brelloc wrote, CR LF line ends")
        << QByteArray("% Brelloc\r\n\\begin{figure}[htb]\r\n") << false << false << true;
    // Only the whole first line counts, so one that merely begins with the marker is asked about.
    QTest::newRow("a first line that only begins like Brelloc's")
        << QByteArray("% Brelloc is cited here\n") << false << true << false;
}

void FormTest::picTeXButtonAsksBeforeReplacingAnotherFile()
{
    QFETCH(QByteArray, old);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chapter.tex"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();
    answerYes = answer;
    form->SaveDialog1.SetChooser([&](QWidget*, const SaveDialog&) { return std::optional<QString>(path); });
    // Calculate comes first so that the final check shows the export clearing the plot.
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    QVERIFY(PlotVisible());

    QTest::mouseClick(form->SpeedButtonTex, Qt::LeftButton);
    if (asked) {
        QCOMPARE(questions.size(), std::size_t(1));
        QCOMPARE(questions[0], QStringLiteral("Replace %1? It was not written by Brelloc.").arg(path));
    } else {
        QVERIFY(questions.empty());
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray now = file.readAll();
    file.close();
    if (replaced) {
        QVERIFY(now.startsWith("% Brelloc\n\\begin{figure}[htb]\n"));
        QVERIFY(now.endsWith("\\end{figure}\n"));
    } else {
        QCOMPARE(now, old);
    }
    // Hidden entries are listed too, so no temporary or backup file may remain beside the target,
    // whichever way the question went.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("chapter.tex")});
    QVERIFY(messages.empty());
    QVERIFY(!PlotVisible()); // repainted as after any export
}

void FormTest::replaceQuestionDefaultsToNo()
{
    form->SetQuestionPresenter(&AskQuestion); // the real box
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.tex"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("my notes\n");
    file.close();
    form->SaveDialog1.SetChooser([&](QWidget*, const SaveDialog&) { return std::optional<QString>(path); });
    // Return answers the box with its default button. Should the box never
    // come, every dialog is closed after two seconds, so the test fails
    // instead of waiting.
    QString shownText;
    QTimer poll;
    int polls = 0;
    poll.setInterval(10);
    // Looks for the box every 10 ms. After 200 tries, two seconds, every open dialog is rejected.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (++polls > 200) {
                poll.stop();
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QDialog*>(widget))
                        dialog->reject();
            }
            return;
        }
        poll.stop();
        shownText = box->text();
        // Return takes the box's default button.
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start();
    QTest::mouseClick(form->SpeedButtonTex, Qt::LeftButton);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(shownText, QStringLiteral("Replace %1? It was not written by Brelloc.").arg(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is unchanged, so the default button was No.
    QCOMPARE(file.readAll(), QByteArray("my notes\n"));
}

void FormTest::printButton()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    int asked = 0;
    bool confirm = false;
    // Counts each time the print dialog is asked for, and cancels while confirm is false.
    form->PrintDialog1.SetExecutor([&](QWidget*, QPrinter& printer) {
        ++asked;
        if (!confirm)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat); // stands in for a chosen printer
        printer.setOutputFileName(pdf);
        return true;
    });
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    QTest::keyClicks(Editor(), "0.9");

    QTest::mouseClick(form->SpeedButtonPrint, Qt::LeftButton);
    QCOMPARE(asked, 1);
    // A cancelled dialog prints nothing.
    QVERIFY(!QFile::exists(pdf));

    confirm = true;
    QTest::mouseClick(form->SpeedButtonPrint, Qt::LeftButton);
    QCOMPARE(asked, 2);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF"));
    QVERIFY(messages.empty());
    // Printing leaves the data, the grid and the plot alone.
    QCOMPARE(form->Data().HL, 0.2);
    QCOMPARE(Editor()->text(), QStringLiteral("0.9"));
    QVERIFY(PlotVisible());
    // Printer()'s output file name points into this test's temporary folder, so it is cleared.
    Printer().setOutputFileName(QString());
}

void FormTest::helpButtonsShowTheirTexts()
{
    QTest::keyClicks(Editor(), "0.7");
    QTest::mouseClick(form->SpeedButtonHelp, Qt::LeftButton);
    QTest::mouseClick(form->GeneralHelp, Qt::LeftButton);
    // One plain message per button, in click order.
    QCOMPARE(messages.size(), std::size_t(2));
    QCOMPARE(messages[0].kind, MessageKind::Plain);
    QCOMPARE(messages[0].text, QString::fromStdString(ProgramMessage()));
    QCOMPARE(messages[1].kind, MessageKind::Plain);
    QCOMPARE(messages[1].text, QString::fromStdString(GeneralDataMessage()));
    // Nothing committed: the typed text is still being typed.
    QCOMPARE(Editor()->text(), QStringLiteral("0.7"));
    QCOMPARE(form->Data().HL, 0.2);
    // Focus stays with the editor.
    QCOMPARE(QApplication::focusWidget(), Editor());
}

void FormTest::helpBoxKeepsTheSketchInFixedPitch()
{
    form->SetMessagePresenter(&ShowMessageBox); // the real box
    // What the box showed, read while it is open; it is closed at once so
    // that a failing check cannot leave it waiting.
    QString boxName, boxTitle, shownText;
    bool fixedPitch = false, wraps = true, linesWhole = false;
    // Polls until the box is up; should it never be found, every dialog is
    // closed after two seconds, so the test fails instead of waiting.
    QTimer poll;
    int polls = 0;
    poll.setInterval(10);
    // The same polling as in replaceQuestionDefaultsToNo, except that any modal widget is read,
    // not only a QMessageBox.
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) {
            if (++polls > 200) {
                poll.stop();
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QDialog*>(widget))
                        dialog->reject();
            }
            return;
        }
        poll.stop();
        boxName = box->objectName();
        boxTitle = box->windowTitle();
        // Read only when the box has its plain-text label; otherwise the checks below fail on
        // their starting values.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("PlainMessageText"))) {
            shownText = label->text();
            fixedPitch = QFontInfo(label->font()).fixedPitch();
            wraps = label->wordWrap();
            // The longest line (114 columns) shows whole.
            linesWhole = label->width() >= QFontMetrics(label->font()).horizontalAdvance(QString(114, 'x'));
        }
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start();
    QTest::mouseClick(form->SpeedButtonHelp, Qt::LeftButton);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(boxName, QStringLiteral("PlainMessageBox"));
    QCOMPARE(boxTitle, QStringLiteral("Brelloc")); // the application's title
    // The box shows the program text as FixedPitchText prepares it.
    QCOMPARE(shownText, FixedPitchText(QString::fromStdString(ProgramMessage())));
    QVERIFY(fixedPitch);
    QVERIFY(!wraps);
    QVERIFY(linesWhole);
}

void FormTest::shortcutsCommitThenAct_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("acted"); // what the key did, as the test saw it

    QTest::newRow("F5 calculates") << int(Qt::Key_F5) << int(Qt::NoModifier) << "plot";
    QTest::newRow("Ctrl+P prints") << int(Qt::Key_P) << int(Qt::ControlModifier) << "print";
    QTest::newRow("Ctrl+S writes PicTeX") << int(Qt::Key_S) << int(Qt::ControlModifier) << "pictex";
    QTest::newRow("F1 program help, no commit") << int(Qt::Key_F1) << int(Qt::NoModifier) << "program help";
    QTest::newRow("Shift+F1 general-data help, no commit") << int(Qt::Key_F1) << int(Qt::ShiftModifier) << "data help";
}

void FormTest::shortcutsCommitThenAct()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, acted);

    QTemporaryDir dir;
    const QString tex = dir.filePath(QStringLiteral("figure.tex"));
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    double printedHL = -1;
    form->SaveDialog1.SetChooser([&](QWidget*, const SaveDialog&) { return std::optional<QString>(tex); });
    form->PrintDialog1.SetExecutor([&](QWidget*, QPrinter& printer) {
        // Read inside the executor, so it is the H/L the report prints.
        printedHL = form->Data().HL; // what the report is about to print
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });

    // Typed but not committed; the key commits it first, then acts. The
    // help keys act as the help buttons do: they commit nothing.
    const bool help = acted.endsWith(QStringLiteral("help"));
    QTest::keyClicks(Editor(), "0.4");
    QTest::keyClick(Editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The shortcut commits 0.4 before acting. The help keys are the exception: they leave 0.2 and
    // the typed text.
    QCOMPARE(form->Data().HL, help ? 0.2 : 0.4);
    // Committing by shortcut does not move to the next row.
    QCOMPARE(form->CurrentRow(), 0);
    QCOMPARE(Editor()->text(), help ? QStringLiteral("0.4") : QStringLiteral("       0.400"));
    // After a commit the redisplayed value is wholly selected, as after Enter.
    if (!help)
        QCOMPARE(Editor()->selectedText(), Editor()->text());
    QCOMPARE(QApplication::focusWidget(), Editor());

    if (acted == "plot") {
        QVERIFY(PlotVisible());
    } else if (acted == "print") {
        QCOMPARE(printedHL, 0.4);
        QVERIFY(QFile::exists(pdf));
        // As in printButton, the printer's output file is cleared.
        Printer().setOutputFileName(QString());
    } else if (acted == "pictex") {
        QFile file(tex);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("$H/L=0.400, N/k=0.500$"));
    } else {
        QCOMPARE(messages.size(), std::size_t(1));
        QCOMPARE(messages[0].text, QString::fromStdString(acted == "program help" ? ProgramMessage()
                                                                                 : GeneralDataMessage()));
    }
    // Calculate and help write no file.
    if (acted != "print" && acted != "pictex")
        QVERIFY(!QFile::exists(pdf) && !QFile::exists(tex));
}

void FormTest::commandKeysNeverType()
{
    // The whole value is selected, as after Enter: a typed letter would
    // replace it.
    QTest::keyClick(Editor(), Qt::Key_Down);
    QCOMPARE(Editor()->selectedText(), QStringLiteral("       0.500"));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } commands[] = {
        {Qt::Key_C, Qt::AltModifier},
        {Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier},
        {Qt::Key_4, Qt::AltModifier},
        {Qt::Key_Q, Qt::ControlModifier},
        {Qt::Key_M, Qt::MetaModifier},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier}, // no net drawn: nothing to copy
    };
    // Each command with Alt, Meta or Ctrl leaves both the editor and the cell unchanged.
    for (const auto& command : commands) {
        QTest::keyClick(Editor(), command.key, command.modifiers);
        QCOMPARE(Editor()->text(), QStringLiteral("       0.500"));
        QCOMPARE(form->MainGrid->Cell(1, 1), QStringLiteral("       0.500"));
    }
    QTest::keyClick(Editor(), Qt::Key_Up);
    QCOMPARE(form->Data().NK, 0.5); // not 0.000 from a stray letter

    // The editor's own editing shortcuts keep working.
    QApplication::clipboard()->setText(QStringLiteral("0.75"));
    // After Up the editor holds row 0's value; Ctrl+A then Ctrl+V replaces it by the clipboard.
    QTest::keyClick(Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Editor()->text(), QStringLiteral("0.75"));
    // Undo brings back the display text that was there before the paste.
    QTest::keyClick(Editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Editor()->text(), QStringLiteral("       0.200"));
    QTest::keyClick(Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Editor(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("       0.200"));
}

void FormTest::escapeRestoresTheCommittedText()
{
    QTest::keyClicks(Editor(), "0.4");
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::keyClick(Editor(), Qt::Key_Up);
    QTest::keyClicks(Editor(), "9x");
    QCOMPARE(Editor()->text(), QStringLiteral("9x"));
    // Escape brings back the committed display text, not the text typed before the last Enter.
    QTest::keyClick(Editor(), Qt::Key_Escape);
    QCOMPARE(Editor()->text(), QStringLiteral("       0.400"));
    QCOMPARE(form->MainGrid->Cell(1, 0), QStringLiteral("       0.400"));
    // Leaving the row afterwards commits the restored 0.4, with no note about 9x.
    QTest::keyClick(Editor(), Qt::Key_Down);
    QCOMPARE(form->Data().HL, 0.4);
    QVERIFY(form->Notes->Note().isEmpty());
}

void FormTest::replacedValueIsNoted_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("note");

    // The comma ends the number after 0, so H/L reads 0.
    QTest::newRow("decimal comma") << 0 << "0,5" << "H/L \"0,5\": the text after the number is ignored; using 0.000.";
    QTest::newRow("letters") << 1 << "abc" << "N/k \"abc\": no number found; using 0.000.";
    QTest::newRow("nan") << 0 << "nan" << "H/L \"nan\": the value must be a finite number of at least 0; using 0.000.";
    QTest::newRow("overflow") << 2 << "1e999"
                              << "Xmax/L \"1e999\": the value must be a finite number of at least 1; using 1.000.";
    QTest::newRow("too many squares") << 3 << "25" << "Number of squares \"25\": the value must be a whole number from 2 to 20; using 20.";
    QTest::newRow("hexadecimal") << 2 << "0x10" << "Xmax/L \"0x10\": read as a hexadecimal number; using 16.000.";
    // A text read exactly as typed gives no note, and so does one with more decimals than the cell
    // shows.
    QTest::newRow("read as typed") << 0 << "0.4" << "";
    QTest::newRow("more decimals than shown") << 1 << "0.2004" << "";
}

void FormTest::replacedValueIsNoted()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, note);

    for (int r = 0; r < row; ++r)
        QTest::keyClick(Editor(), Qt::Key_Down);
    QVERIFY(form->Notes->Note().isEmpty()); // leaving unedited rows says nothing
    for (const bool comma : {false, true}) {
        // A desktop whose decimal point is a comma reads the same way.
        std::optional<test::CommaLocale> locale;
        if (comma) {
            locale.emplace();
            // Where a comma locale is required it must really be active; otherwise the pass runs
            // under whatever locale could be set.
            if (test::CommaLocale::Required())
                QVERIFY(locale->Active());
        }
        // An empty note clears any earlier one, so each pass is judged on its own.
        form->Notes->ShowNote(QString());
        QTest::keyClicks(Editor(), typed);
        QTest::keyClick(Editor(), Qt::Key_Return);
        QCOMPARE(form->Notes->Note(), note);
        QCOMPARE(form->Notes->text(), note);
        // Back to the row; the row left was not edited and adds no note.
        QTest::mouseClick(form->MainGrid->viewport(), Qt::LeftButton, {}, CellCentre(1, row));
        QCOMPARE(form->CurrentRow(), row);
        // The note survives the move back.
        QCOMPARE(form->Notes->Note(), note);
    }
    // The same sentence as the exporter's warning, word for word.
    if (!note.isEmpty()) {
        const std::string text = typed.toStdString();
        GeneralData data;
        // A fresh GeneralData receives the typed text the way the window commits it. The warning
        // built from it must equal the window's note.
        const std::string shown = CommitRow(data, row, text);
        const char* names[] = {"H/L", "N/k", "Xmax/L", "Number of squares"};
        QCOMPARE(QString::fromStdString(ReadingWarning(names[row], row, text, ReadRowText(row, text), kRowTextLimit, shown)),
                 note);
    }
}

void FormTest::figureMenuOnTheDrawnNet()
{
    FigureMenu* figure = form->Figure;
    // The event goes straight to the form at a point in its own coordinates, as a right click
    // there would.
    const auto rightClick = [&](QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, form->mapToGlobal(at));
        QApplication::sendEvent(form.get(), &event);
    };
    // No net drawn: nothing is offered, by mouse or by key.
    const QPoint middle(form->width() / 2, (Layout().top + form->height()) / 2);
    rightClick(middle);
    QVERIFY(!figure->Menu()->isVisible());
    QTest::keyClick(Editor(), Qt::Key_Menu);
    QVERIFY(!figure->Menu()->isVisible());
    // The Menu key may open the editor's own menu, so it is closed before it can hold later
    // events.
    if (QWidget* editorMenu = QApplication::activePopupWidget())
        editorMenu->close(); // the editor's own menu

    QTest::keyClick(Editor(), Qt::Key_F5);
    QVERIFY(PlotVisible());
    const QRect area = form->ShownPlotArea();
    QVERIFY(area.contains(middle));
    // Three pixels left of the net's area, so no figure menu opens.
    rightClick(QPoint(area.left() - 3, area.top() + 10)); // beside the net
    QVERIFY(!figure->Menu()->isVisible());
    rightClick(middle);
    QVERIFY(figure->Menu()->isVisible());
    QStringList entries;
    for (QAction* action : figure->Menu()->actions())
        entries << action->text();
    QCOMPARE(entries, QStringList({"Copy figure", "Save figure as..."}));
    // The copy action carries Ctrl+Shift+C.
    QCOMPARE(figure->CopyAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    figure->Menu()->close();

    // With a net drawn, the Menu key opens the figure menu too.
    QTest::keyClick(Editor(), Qt::Key_Menu);
    QVERIFY(figure->Menu()->isVisible());
    figure->Menu()->close();
    // Closing the menu leaves the plot in place.
    QVERIFY(PlotVisible());
}

// What the clipboard holds after a copy: the picture and the SVG text.
static void CheckCopiedFigure(const QString& why)
{
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY2(copied && copied->hasImage(), qPrintable(why));
    const QImage image = qvariant_cast<QImage>(copied->imageData());
    QCOMPARE(image.size(), QSize(FigureMenu::kDefaultSize, FigureMenu::kDefaultSize));
    QCOMPARE(image.pixel(5, 5), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(FigureMenu::kDefaultSize / 2 + 50, FigureMenu::kDefaultSize / 2), qRgb(0, 0, 0)); // x axis
    QVERIFY2(copied->hasFormat("image/svg+xml"), qPrintable(why));
    const QByteArray svg = copied->data("image/svg+xml");
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("</svg>"));
}

void FormTest::figureCopiedAsPictureAndSvg()
{
    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    QApplication::clipboard()->clear();
    // The text being typed stays, and the copy does not commit H/L.
    QTest::keyClicks(Editor(), "0.9"); // being typed: the copy leaves it alone
    QTest::keyClick(Editor(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    CheckCopiedFigure("Ctrl+Shift+C");
    QCOMPARE(Editor()->text(), QStringLiteral("0.9"));
    QCOMPARE(form->Data().HL, 0.2);

    QApplication::clipboard()->clear();
    // The menu's action copies the same way.
    form->Figure->CopyAction()->trigger();
    CheckCopiedFigure("the menu's Copy figure");
    QVERIFY(messages.empty());
}

void FormTest::figureSavedInEachFormat()
{
    QTemporaryDir dir;
    // Five targets in different formats and sizes; the fourth, with its last field true, is
    // checked below for annotations.
    std::vector<FigureTarget> targets = {
        {dir.filePath("net.png"), FigureFormat::Png, 321},
        {dir.filePath("net.svg"), FigureFormat::Svg, 500},
        {dir.filePath("net.pdf"), FigureFormat::Pdf, 400},
        {dir.filePath("annotated.svg"), FigureFormat::Svg, 600, true},
        {dir.filePath("net.tex"), FigureFormat::TikZ, 800},
    };
    std::size_t next = 0;
    int proposedSize = 0;
    // Hands out the targets in order and cancels once they are used up, noting the size proposed.
    form->Figure->SetChooser([&](QWidget*, int defaultSize) -> std::optional<FigureTarget> {
        proposedSize = defaultSize;
        if (next >= targets.size())
            return std::nullopt; // cancelled
        return targets[next++];
    });
    // Nothing is offered before a net is drawn.
    form->Figure->SaveAction()->trigger();
    QCOMPARE(next, std::size_t(0));

    QTest::mouseClick(form->SpeedButtonCalc, Qt::LeftButton);
    for (std::size_t i = 0; i < targets.size(); ++i)
        form->Figure->SaveAction()->trigger();
    QCOMPARE(proposedSize, FigureMenu::kDefaultSize);
    QVERIFY(messages.empty());

    const QImage png(targets[0].path);
    QCOMPARE(png.size(), QSize(321, 321));
    // 40 pixels right of the centre lies on the x axis.
    QCOMPARE(png.pixel(321 / 2 + 40, 321 / 2), qRgb(0, 0, 0)); // the x axis
    QFile svg(targets[1].path);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray svgText = svg.readAll();
    QVERIFY(svgText.contains("<svg") && svgText.contains("viewBox=\"0 0 500 500\""));
    QFile pdf(targets[2].path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray pdfBytes = pdf.readAll();
    QVERIFY(pdfBytes.startsWith("%PDF"));
    // Trimmed, since line ends may follow %%EOF.
    QVERIFY(pdfBytes.trimmed().endsWith("%%EOF"));
    // 400 pixels at 96 per inch: a page of 300 points square.
    const QRegularExpression mediaBox(QStringLiteral(R"(/MediaBox \[0 0 300(\.0+)? 300(\.0+)?\])"));
    // The pattern allows 300 with or without trailing zero decimals in each place.
    QVERIFY(mediaBox.match(QString::fromLatin1(pdfBytes)).hasMatch());
    // Annotated: ticks, a legend and the title line; the plain one has none.
    QFile annotated(targets[3].path);
    QVERIFY(annotated.open(QIODevice::ReadOnly));
    const QByteArray annotatedText = annotated.readAll();
    QVERIFY(annotatedText.contains("id=\"legend\"") && annotatedText.contains(">stream lines</text>"));
    QVERIFY(annotatedText.contains("Groundwater Divide, H/L=0.200"));
    // The plain SVG of the same net has no legend.
    QVERIFY(!svgText.contains("id=\"legend\""));
    // TikZ for LaTeX.
    QFile tikz(targets[4].path);
    QVERIFY(tikz.open(QIODevice::ReadOnly));
    const QByteArray tikzText = tikz.readAll();
    QVERIFY(tikzText.contains("\\begin{tikzpicture}"));
    QVERIFY(tikzText.contains("\\label{Fig:Brelloc}"));

    // Cancelled: nothing more written. A file that cannot be written is said.
    form->Figure->SaveAction()->trigger();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 5);
    // A sixth target sits in a folder that does not exist, so the next save ends with one error
    // naming it.
    targets.push_back({dir.filePath("no such folder/net.png"), FigureFormat::Png, 100});
    form->Figure->SaveAction()->trigger();
    QCOMPARE(messages.size(), std::size_t(1));
    QCOMPARE(messages[0].kind, MessageKind::Error);
    QVERIFY(messages[0].text.contains("no such folder"));
}

QTEST_MAIN(FormTest)
#include "FormTest.moc"
