#pragma once

#include "FlowProbe.h"
#include "GeneralData.h"
#include "Isochrones.h"
#include "MessageBoxes.h"
#include "PrintDialog.h"
#include "SaveDialog.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QFrame;
class QLabel;
class QToolButton;

namespace brelloc {

struct FontSpec;
class FigureMenu;
class KeyboardCommands;
class PanelNotes;
class ResultsBlock;
class ResultsPageTable;
class SiteBlock;
class StringGrid;

// The main window: the tool panel, the "General Data" header with the
// parameter grid below it, the results of the committed values beside the
// grid where there is room, and below them the screen plot of the flow net.
class TFormBrelloc : public QWidget {
public:
    explicit TFormBrelloc(QWidget* parent = nullptr);
    ~TFormBrelloc() override;

    // The window's outer size at start and its smallest outer size.
    static constexpr int kStartWidth = 580;
    static constexpr int kStartHeight = 552;
    static constexpr int kMinimumExtraWidth = 120; // beside the grid
    static constexpr int kMinimumHeight = 360;

    // The parameters every output reads; only the grid changes them.
    const GeneralData& Data() const { return data_; }
    // The grid row being edited: the row the next selection change commits.
    int CurrentRow() const { return currentRow_; }

    // How the form shows its message boxes; tests put a recorder here.
    using MessagePresenter = std::function<void(QWidget* parent, MessageKind kind, const QString& text)>;
    void SetMessagePresenter(MessagePresenter presenter) { showMessage_ = std::move(presenter); }
    // How the form asks a yes-or-no question (true for yes); tests answer here.
    using QuestionPresenter = std::function<bool(QWidget* parent, const QString& text)>;
    void SetQuestionPresenter(QuestionPresenter presenter) { askQuestion_ = std::move(presenter); }

    // Writes the four value cells, recomputes the derived values and clears
    // the screen plot from the window.
    void ShowGeneralData();

    // The screen plot as it stands in the window: the copied square and its
    // top-left corner, both in device pixels (the window's pixels at a scale
    // factor of 1; the image's devicePixelRatio tells the ratio); a null image
    // when the window shows none. ShownPlotArea is the square in the
    // window's own coordinates.
    const QImage& ShownPlot() const { return shownPlot_; }
    QPoint ShownPlotPosition() const { return shownPlotAt_; }
    QRect ShownPlotArea() const;

    // The components, named as the program's design names them.
    QFrame* PanelMain = nullptr;
    QToolButton* SpeedButtonHelp = nullptr;
    QToolButton* SpeedButtonCalc = nullptr;
    QToolButton* SpeedButtonPrint = nullptr;
    QToolButton* SpeedButtonTex = nullptr;
    // Short notes and the probe reading, in the panel's free part.
    PanelNotes* Notes = nullptr;
    // The shortcuts of the tool buttons, and the drawn net's menu.
    KeyboardCommands* Commands = nullptr;
    FigureMenu* Figure = nullptr;
    QFrame* GeneralPanel = nullptr;
    QLabel* GeneralLabel = nullptr;
    QToolButton* GeneralHelp = nullptr;
    StringGrid* MainGrid = nullptr;
    // The results of the committed values, with the "Mark the divide" box.
    ResultsBlock* Results = nullptr;
    // The "Site" box in the grid's header shows the site block below the
    // grid: site values with units, their answers, and a typed probe.
    QCheckBox* SiteCheck = nullptr;
    SiteBlock* Site = nullptr;
    // The answers in site units on pages of the results block, "Site" and
    // "Site drains", added when site values first come into use.
    ResultsPageTable* SitePage = nullptr;
    ResultsPageTable* SiteDrainsPage = nullptr;
    // Each drain's median and mean travel time in days and years, with site
    // values in use; filled when a porosity is typed.
    ResultsPageTable* TravelDaysPage = nullptr;
    // Whether site values are in use: the H/L and N/k rows then show the
    // ratios they give and cannot be edited.
    bool SiteInUse() const { return ratiosBeforeSite_.has_value(); }
    // Whether a grid row can be edited now.
    bool RowEditable(int row) const;
    // The off-screen surface of the screen plot, the size of the screen.
    QImage Image;
    SaveDialog SaveDialog1;
    PrintDialog PrintDialog1;
    // The heading and body fonts of the printed report.
    const FontSpec& FontDialog1;
    const FontSpec& FontDialog2;

    void FormCreate();
    void FormResize();
    void MainGridSelectCell(int ACol, int ARow, bool& CanSelect);
    void MainGridKeyPress(char& Key);
    void SpeedButtonCalcClick();
    void SpeedButtonPrintClick();
    void SpeedButtonTexClick();
    void SpeedButtonHelpClick();
    void GeneralHelpClick();
    void ResultsHelpClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateComponents();
    void CreateKeyboardCommands();
    QToolButton* MakeSpeedButton(QWidget* parent, int left, const QString& glyph, const QString& hint);
    // Drops the screen plot and repaints the window at once.
    void ClearScreenPlot();
    void SetOuterSize(int width, int height);
    void CentreOnScreen();
    // Fits the notes between the output buttons and the help button.
    void PlaceNotes();
    // Puts the results block to the right of the grid, or hides it where
    // the window is too narrow for it.
    void PlaceResults();
    // The probe reading for a point of the window, in its own coordinates.
    void ProbeAtWindowPoint(QPointF position);
    // The site block below the grid, shown while the "Site" box is ticked.
    void PlaceSite();
    void SiteCheckToggled(bool on);
    // The site values in use changed: the ratios they give, or those from
    // before them, become the data.
    void SiteChanged();
    // The grid's H/L and N/k cells greyed while site values are in use.
    void ShowRowsEditable();
    // The site pages of the results block: the answers, or empty cells.
    void ShowSitePages(const FlowResults& results);
    void ShowTravelDays();
    // Days per unit of the travel times (n L / k): with site values in use and
    // a porosity typed.
    std::optional<double> DaysPerUnit() const;
    // The unit of the isochrones' ages: years with the site values in use
    // and a porosity typed, otherwise n L/k.
    IsochroneUnit ShownIsochroneUnit() const;
    // The typed probe's reading and its dot on the drawn net.
    void ShowTypedProbe();
    // The height from the grid's top that the plot keeps clear.
    int HeightAbovePlot() const;
    // The smallest client size: 120 pixels wider than the grid and 360
    // high, both counted with the window frame.
    QSize SmallestSize() const;

    GeneralData data_;
    int currentRow_ = 0;
    QImage shownPlot_;
    // The probe of the committed values, rebuilt on every commit.
    std::optional<FlowProbe> probe_;
    // H/L and N/k as they were before site values came into use; set while
    // they are in use.
    std::optional<std::pair<double, double>> ratiosBeforeSite_;
    QPoint shownPlotAt_;
    bool shownOnce_ = false;
    MessagePresenter showMessage_ = &ShowMessageBox;
    QuestionPresenter askQuestion_ = &AskQuestion;
};

// The one main form of the program, set while it exists.
extern TFormBrelloc* FormBrelloc;

} // namespace brelloc
