#include "UnitBrelloc.h"

#include "DivideMarks.h"
#include "IsochroneOverlay.h"
#include "FigureMenu.h"
#include "HelpTexts.h"
#include "KeyboardCommands.h"
#include "PanelNotes.h"
#include "PainterCanvas.h"
#include "PicTeXLoad.h"
#include "PicTeXWriter.h"
#include "PrintedReport.h"
#include "ReadingWarning.h"
#include "Printer.h"
#include "ResultTexts.h"
#include "ResultsBlock.h"
#include "ResultsPageTable.h"
#include "ScreenPlot.h"
#include "SiteBlock.h"
#include "SpeedButton.h"
#include "StringGrid.h"

#include <QCheckBox>
#include <QFile>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace brelloc {

TFormBrelloc* FormBrelloc = nullptr;

namespace {

constexpr int kPanelHeight = 24;
constexpr int kButtonSize = 25;
const QColor kLimeColor(0, 255, 0);
const QColor kYellowColor(255, 255, 0);

// The face of the window's texts: "MS Sans Serif" at 8 points where it is
// installed, else the nearest sans-serif face.
QFont FormFont(bool bold)
{
    return PainterCanvas::FontFor(FontSpec{"MS Sans Serif", 8.0, bold});
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

const char* const kRowLabels[kGridRowCount] = {"H/L", "N/k", "Xmax/L", "Number of squares"};

} // namespace

TFormBrelloc::TFormBrelloc(QWidget* parent)
    : QWidget(parent), FontDialog1(brelloc::FontDialog1), FontDialog2(brelloc::FontDialog2)
{
    FormBrelloc = this;
    CreateComponents();
    FormCreate();
}

TFormBrelloc::~TFormBrelloc()
{
    if (FormBrelloc == this)
        FormBrelloc = nullptr;
}

void TFormBrelloc::CreateComponents()
{
    setWindowTitle(QStringLiteral("Groundwater Divide"));
    setWindowIcon(QIcon(QStringLiteral(":/glyphs/brelloc.png")));
    setFont(FormFont(false));
    resize(kStartWidth, kStartHeight);

    PanelMain = new QFrame(this);
    PanelMain->setObjectName(QStringLiteral("PanelMain"));
    PanelMain->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanelMain->setLineWidth(1);
    PanelMain->setAutoFillBackground(true);
    QPalette panelColours = PanelMain->palette();
    panelColours.setColor(QPalette::Window, kLimeColor);
    PanelMain->setPalette(panelColours);
    PanelMain->setGeometry(0, 0, width(), kPanelHeight);

    SpeedButtonCalc = MakeSpeedButton(PanelMain, 0, QStringLiteral("calculate"), QStringLiteral("Calculate"));
    SpeedButtonCalc->setObjectName(QStringLiteral("SpeedButtonCalc"));
    SpeedButtonPrint = MakeSpeedButton(PanelMain, 25, QStringLiteral("print"), QStringLiteral("Print Output"));
    SpeedButtonPrint->setObjectName(QStringLiteral("SpeedButtonPrint"));
    SpeedButtonTex = MakeSpeedButton(PanelMain, 50, QStringLiteral("pictex"), QStringLiteral("Make PicTeX file"));
    SpeedButtonTex->setObjectName(QStringLiteral("SpeedButtonTex"));
    SpeedButtonHelp = MakeSpeedButton(PanelMain, 528, QStringLiteral("help"), QStringLiteral("Help"));
    SpeedButtonHelp->setObjectName(QStringLiteral("SpeedButtonHelp"));
    Notes = new PanelNotes(PanelMain);

    GeneralPanel = new QFrame(this);
    GeneralPanel->setObjectName(QStringLiteral("GeneralPanel"));
    GeneralPanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    GeneralPanel->setLineWidth(1);
    GeneralPanel->setAutoFillBackground(true);
    QPalette headerColours = GeneralPanel->palette();
    headerColours.setColor(QPalette::Window, kLimeColor);
    headerColours.setColor(QPalette::WindowText, Qt::black);
    GeneralPanel->setPalette(headerColours);
    GeneralPanel->setFont(FormFont(true));
    GeneralPanel->setGeometry(8, 32, 368, kPanelHeight);

    GeneralLabel = new QLabel(QStringLiteral("General Data"), GeneralPanel);
    GeneralLabel->setObjectName(QStringLiteral("GeneralLabel"));
    QPalette labelColours = GeneralLabel->palette();
    labelColours.setColor(QPalette::WindowText, Qt::white);
    GeneralLabel->setPalette(labelColours);
    GeneralLabel->setFont(FormFont(true));
    GeneralLabel->setGeometry(8, 4, 76, 13);
    GeneralLabel->adjustSize(); // the label grows with the face found

    GeneralHelp = MakeSpeedButton(GeneralPanel, 328, QStringLiteral("help"), QStringLiteral("Help"));
    GeneralHelp->setObjectName(QStringLiteral("GeneralHelp"));

    MainGrid = new StringGrid(2, kGridRowCount, 1, this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    for (int row = 0; row < kGridRowCount; ++row)
        MainGrid->item(row, 0)->setBackground(kYellowColor);
    MainGrid->OnSelectCell = [this](int col, int row, bool& canSelect) {
        MainGridSelectCell(col, row, canSelect);
    };
    MainGrid->OnKeyPress = [this](char& key) { MainGridKeyPress(key); };

    Results = new ResultsBlock(this);

    SiteCheck = new QCheckBox(QStringLiteral("Site"), GeneralPanel);
    SiteCheck->setObjectName(QStringLiteral("SiteCheck"));
    SiteCheck->setToolTip(QStringLiteral("Site values with units, their answers, and a typed probe"));
    SiteCheck->setFont(FormFont(false));
    SiteCheck->setFocusPolicy(Qt::NoFocus); // the grid keeps the keys
    SiteCheck->adjustSize();
    Site = new SiteBlock(this);
    Site->hide();
    Site->OnSiteChanged = [this]() { SiteChanged(); };
    Site->OnNote = [this](const QString& note) { Notes->ShowNote(note); };
    Site->OnProbeChanged = [this]() { ShowTypedProbe(); };
    Results->OnPorosityChanged = [this]() {
        ShowTravelDays();
        ShowTypedProbe();
    };
    connect(SiteCheck, &QCheckBox::toggled, this, &TFormBrelloc::SiteCheckToggled);
    // A pointer that leaves the net onto another part of the window takes
    // its reading along: the window itself sees no leave then.
    for (QWidget* part : {static_cast<QWidget*>(PanelMain), static_cast<QWidget*>(GeneralPanel),
                          static_cast<QWidget*>(MainGrid), static_cast<QWidget*>(Results),
                          static_cast<QWidget*>(Site)})
        part->installEventFilter(this);
    // The probe follows the mouse over the plot without a button held.
    setMouseTracking(true);

    CreateKeyboardCommands();
    // The data of the drawn net are the committed ones: every commit clears it.
    const auto drawnNet = [this]() -> const GeneralData* { return shownPlot_.isNull() ? nullptr : &data_; };
    Figure = new FigureMenu(this, MainGrid->Editor(), drawnNet, [this]() { return ShownPlotArea(); },
                            [this](const QString& message) { showMessage_(this, MessageKind::Error, message); });
    Figure->SetWarningReporter(
        [this](const QString& message) { showMessage_(this, MessageKind::Warning, message); });
    // Annotated figures saved while the Site block is in use are in metres.
    Figure->SetSite([this]() -> const SiteValues* {
        return SiteInUse() && Site->Site() ? &*Site->Site() : nullptr;
    });
    // Figures saved with "Travel times" checked have the isochrones.
    Figure->SetIsochrones([this]() { return Results->TravelTimesChecked(); });
    // Their ages in years with the Site block in use and a porosity typed.
    Figure->SetIsochroneUnit([this]() { return ShownIsochroneUnit(); });

    connect(SpeedButtonCalc, &QToolButton::clicked, this, &TFormBrelloc::SpeedButtonCalcClick);
    connect(SpeedButtonPrint, &QToolButton::clicked, this, &TFormBrelloc::SpeedButtonPrintClick);
    connect(SpeedButtonTex, &QToolButton::clicked, this, &TFormBrelloc::SpeedButtonTexClick);
    connect(SpeedButtonHelp, &QToolButton::clicked, this, &TFormBrelloc::SpeedButtonHelpClick);
    connect(GeneralHelp, &QToolButton::clicked, this, &TFormBrelloc::GeneralHelpClick);
    connect(Results->ResultsHelp, &QToolButton::clicked, this, &TFormBrelloc::ResultsHelpClick);
}

void TFormBrelloc::CreateKeyboardCommands()
{
    // A click on a tool button commits nothing; a shortcut commits the row
    // being edited first.
    Commands = new KeyboardCommands(this, MainGrid);
    const struct {
        QToolButton* button;
        QKeySequence keys;
        void (TFormBrelloc::*handler)();
        bool commitFirst;
    } commands[] = {
        {SpeedButtonCalc, QKeySequence(Qt::Key_F5), &TFormBrelloc::SpeedButtonCalcClick, true},
        {SpeedButtonPrint, QKeySequence(Qt::CTRL | Qt::Key_P), &TFormBrelloc::SpeedButtonPrintClick, true},
        {SpeedButtonTex, QKeySequence(Qt::CTRL | Qt::Key_S), &TFormBrelloc::SpeedButtonTexClick, true},
        // Help changes nothing, as its buttons change nothing: no commit, so
        // the drawn net stays.
        {SpeedButtonHelp, QKeySequence(Qt::Key_F1), &TFormBrelloc::SpeedButtonHelpClick, false},
        {GeneralHelp, QKeySequence(Qt::SHIFT | Qt::Key_F1), &TFormBrelloc::GeneralHelpClick, false},
        {Results->ResultsHelp, QKeySequence(Qt::CTRL | Qt::Key_F1), &TFormBrelloc::ResultsHelpClick, false},
    };
    for (const auto& command : commands) {
        Commands->Add(command.keys,
                      [this, handler = command.handler, commitFirst = command.commitFirst]() {
                          // A site value typed and followed by the key is used too.
                          if (commitFirst && Site->isVisible())
                              Site->ReadFields();
                          (this->*handler)();
                      },
                      command.commitFirst);
        command.button->setToolTip(KeyboardCommands::Hint(command.button->toolTip(), command.keys));
    }
}

QToolButton* TFormBrelloc::MakeSpeedButton(QWidget* parent, int left, const QString& glyph,
                                           const QString& hint)
{
    auto* button = new SpeedButton(glyph, hint, parent);
    button->setGeometry(left, 0, kButtonSize, kButtonSize);
    return button;
}

void TFormBrelloc::FormCreate()
{
    InitDefaults(data_);

    MainGrid->SetRowHeight(18);
    // The screen's size in its own device pixels.
    const QScreen* screen = QGuiApplication::primaryScreen();
    Image = QImage(screen->geometry().size() * screen->devicePixelRatio(), QImage::Format_RGB32);
    MainGrid->SetColumnWidth(0, 180);
    MainGrid->SetColumnWidth(1, 80);
    MainGrid->setGeometry(5, 60, MainGrid->FullWidth(), MainGrid->FullHeight());

    // The header's lowest pixel row lies on the grid's top edge.
    GeneralPanel->setGeometry(MainGrid->x(), MainGrid->y() - kPanelHeight + 1, MainGrid->width(),
                              kPanelHeight);
    GeneralHelp->move(MainGrid->width() - kButtonSize, 0);
    SiteCheck->move(GeneralHelp->x() - SiteCheck->width() - 8, (kPanelHeight - SiteCheck->height()) / 2);
    PlaceResults();

    for (int row = 0; row < kGridRowCount; ++row)
        MainGrid->SetCell(0, row, QString::fromLatin1(kRowLabels[row]));
    ShowGeneralData();
    SpeedButtonHelp->move(PanelMain->width() - kButtonSize, 0);
    PlaceNotes();

    MainGrid->SelectCell(1, 0);
    currentRow_ = 0;
    MainGrid->setFocus();

    SetOuterSize(kStartWidth, kStartHeight);
    CentreOnScreen();
}

void TFormBrelloc::CentreOnScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.x() + (screen.width() - kStartWidth) / 2, screen.y() + (screen.height() - kStartHeight) / 2);
}

void TFormBrelloc::SetOuterSize(int width, int height)
{
    // Where the window system adds a frame, the client area is that much
    // smaller; on a bare X server the window itself takes the size.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
    setMinimumSize(SmallestSize());
    resize(width - frame.width(), height - frame.height());
}

QSize TFormBrelloc::SmallestSize() const
{
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
    return QSize(MainGrid->width() + kMinimumExtraWidth, kMinimumHeight) - frame;
}

void TFormBrelloc::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        SetOuterSize(kStartWidth, kStartHeight);
        // A window manager frames the window only after it is mapped; once
        // the frame is known the start-up size is set again, so that the
        // window with its frame takes it. A bare X server never adds one; a
        // busy desktop may take some seconds to frame it, so the watch lasts
        // ten seconds of wall time.
        QElapsedTimer waited;
        waited.start();
        auto* watch = new QTimer(this);
        watch->setInterval(50);
        connect(watch, &QTimer::timeout, this, [this, watch, waited]() mutable {
            const bool framed = frameGeometry().size() != size();
            if (framed && size() == QSize(kStartWidth, kStartHeight)) {
                SetOuterSize(kStartWidth, kStartHeight);
                CentreOnScreen();
            }
            if (framed || waited.hasExpired(10000))
                watch->deleteLater();
        });
        watch->start();
    }
}

void TFormBrelloc::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PanelMain->setGeometry(0, 0, width(), kPanelHeight); // always the full width
    FormResize();
}

void TFormBrelloc::FormResize()
{
    // A window manager keeps the smallest size from the window's hint; where
    // none does (a bare X server), a smaller size is set back here, which
    // raises this handler once more.
    const QSize smallest = SmallestSize();
    if (width() < smallest.width() || height() < smallest.height())
        resize(std::max(width(), smallest.width()), std::max(height(), smallest.height()));
    SpeedButtonHelp->move(PanelMain->width() - kButtonSize, 0);
    PlaceNotes();
    PlaceResults();
    PlaceSite();
    ClearScreenPlot();
}

void TFormBrelloc::PlaceNotes()
{
    constexpr int kGap = 8;
    const int left = SpeedButtonTex->x() + kButtonSize + kGap;
    const int right = SpeedButtonHelp->x() - kGap;
    Notes->setGeometry(left, 0, std::max(0, right - left), kPanelHeight);
}

void TFormBrelloc::PlaceResults()
{
    // Its title row level with the grid's header (the header rises above
    // it for the second check box), 8 pixels right of it; it keeps 8 pixels
    // from the window's right edge and ends with the grid, above the plot.
    constexpr int kGap = 8;
    const int left = GeneralPanel->x() + GeneralPanel->width() + kGap;
    Results->move(left, GeneralPanel->y() - ResultsBlock::kHeaderRise);
    Results->setVisible(left + Results->width() + kGap <= width());
}

void TFormBrelloc::PlaceSite()
{
    constexpr int kGap = 8;
    Site->setGeometry(MainGrid->x(), MainGrid->y() + MainGrid->height() + kGap,
                      std::max(0, width() - MainGrid->x() - kGap), Site->height());
}

int TFormBrelloc::HeightAbovePlot() const
{
    // The plot starts below the site block while it is shown.
    return Site->isVisible() ? Site->y() + Site->height() - MainGrid->y() : MainGrid->height();
}

bool TFormBrelloc::RowEditable(int row) const
{
    return !(SiteInUse() && (row == RowHL || row == RowNK));
}

void TFormBrelloc::SiteCheckToggled(bool on)
{
    if (on) {
        PlaceSite();
        Site->show();
        Site->Values[0]->setFocus();
    } else {
        Site->hide();
        Site->Clear(); // no site values, the ratios from before them come back
        MainGrid->setFocus();
    }
    ClearScreenPlot();
}

void TFormBrelloc::SiteChanged()
{
    const bool wasInUse = SiteInUse();
    if (Site->Site()) {
        if (!SiteInUse()) {
            // The row being edited is left (and committed) before it stops
            // being editable.
            if (currentRow_ == RowHL || currentRow_ == RowNK)
                MainGrid->SelectCell(1, RowXmaxL);
            ratiosBeforeSite_ = std::make_pair(data_.HL, data_.NK);
        }
        // The ratios at full precision; the grid only shows them.
        data_ = WithSiteRatios(data_, *Site->Site());
    } else if (SiteInUse()) {
        data_.HL = ratiosBeforeSite_->first;
        data_.NK = ratiosBeforeSite_->second;
        ratiosBeforeSite_.reset();
    }
    ShowRowsEditable();
    ShowGeneralData();
    // Coming into use, the results block turns to the answers in units.
    if (SiteInUse() && !wasInUse && SitePage)
        for (int page = 0; page < Results->PageCount(); ++page)
            if (Results->PageAt(page) == SitePage)
                Results->ShowPage(page);
}

void TFormBrelloc::ShowRowsEditable()
{
    for (const int row : {RowHL, RowNK}) {
        QTableWidgetItem* item = MainGrid->item(row, 1);
        item->setForeground(RowEditable(row) ? QBrush(Qt::black) : QBrush(Qt::darkGray));
        item->setToolTip(RowEditable(row) ? QString()
                                          : QStringLiteral("Given by the site values"));
    }
}

void TFormBrelloc::ShowSitePages(const FlowResults& results)
{
    const std::optional<SiteValues>& site = Site->Site();
    if (SiteInUse() && site && !SitePage) {
        // The units stand in the labels; the values in the cells, as on the
        // "Ratios" page.
        SitePage = Results->AddTablePage(
            QStringLiteral("Site"),
            {QStringLiteral("Divide x, y m"), QStringLiteral("Stagnation x, y m"),
             QStringLiteral("Table top x, y m"), QStringLiteral("Drains m\u00b3/d per m")});
        SitePage->setObjectName(QStringLiteral("SitePage"));
        SiteDrainsPage = Results->AddTablePage(
            QStringLiteral("Site drains"),
            {QStringLiteral("Left inner end x, y m"), QStringLiteral("Right inner end x, y m"),
             QStringLiteral("Drains l/s per 100 m"), QStringLiteral("H/L, N/k")});
        SiteDrainsPage->setObjectName(QStringLiteral("SiteDrainsPage"));
        std::vector<QString> dayLabels;
        for (const ResultRow& row : TravelDaysRows(TravelTimes{}, 1.0))
            dayLabels.push_back(QString::fromLatin1(row.label));
        TravelDaysPage = Results->AddTablePage(QStringLiteral("Travel days"), dayLabels);
        TravelDaysPage->setObjectName(QStringLiteral("TravelDaysPage"));
    }
    ShowTravelDays();
    if (!SitePage)
        return;
    const bool inUse = SiteInUse() && site;
    if (!inUse) {
        for (ResultsPageTable* page : {SitePage, SiteDrainsPage})
            for (int row = 0; row < page->Rows(); ++row)
                page->SetValues(row, QString(), QString());
        // Back to the ratios where a site page was shown.
        if (Results->PageAt(Results->CurrentPage()) == SitePage ||
            Results->PageAt(Results->CurrentPage()) == SiteDrainsPage)
            Results->ShowPage(ResultsBlock::RatiosPage);
        return;
    }
    const SiteResults answers = ScaleResults(*site, results);
    const auto number = [](double value) { return Text(SiteNumber(value)); };
    const auto point = [&](ResultsPageTable* page, int row, const std::optional<ModelPoint>& p) {
        if (p)
            page->SetValues(row, number(p->x), number(p->y));
        else
            page->SetValues(row, QString::fromLatin1(kNoneText), QString());
    };
    point(SitePage, 0, answers.divide_m);
    point(SitePage, 1, answers.stagnationPoint_m);
    point(SitePage, 2, answers.waterTableTop_m);
    SitePage->SetValues(3, number(answers.infiltrationToLeftDrain_m3_per_day_per_m),
                        number(answers.infiltrationToRightDrain_m3_per_day_per_m));
    point(SiteDrainsPage, 0, answers.leftDrainInnerEnd_m);
    point(SiteDrainsPage, 1, answers.rightDrainInnerEnd_m);
    SiteDrainsPage->SetValues(
        2, number(LitresPerSecondPer100m(answers.infiltrationToLeftDrain_m3_per_day_per_m)),
        number(LitresPerSecondPer100m(answers.infiltrationToRightDrain_m3_per_day_per_m)));
    SiteDrainsPage->SetValues(3, number(site->HL()), number(site->NK()));
}

IsochroneUnit TFormBrelloc::ShownIsochroneUnit() const
{
    return IsochroneUnitOf(SiteInUse() && Site->Site() ? &*Site->Site() : nullptr,
                           Results->PorosityValue());
}

std::optional<double> TFormBrelloc::DaysPerUnit() const
{
    const std::optional<double> porosity = Results->PorosityValue();
    if (!SiteInUse() || !Site->Site() || !porosity)
        return std::nullopt;
    return DaysPerTimeUnit(*Site->Site(), *porosity);
}

void TFormBrelloc::ShowTravelDays()
{
    if (!TravelDaysPage)
        return;
    const std::optional<double> days = DaysPerUnit();
    if (!days) {
        for (int row = 0; row < TravelDaysPage->Rows(); ++row)
            TravelDaysPage->SetValues(row, QString(), QString());
        return;
    }
    const auto rows = TravelDaysRows(ComputeTravelTimes(data_), *days);
    for (int row = 0; row < kTravelDaysRows; ++row)
        TravelDaysPage->SetValues(row, Text(rows[static_cast<std::size_t>(row)].first),
                                  Text(rows[static_cast<std::size_t>(row)].second));
}

void TFormBrelloc::ShowTypedProbe()
{
    const std::optional<ModelPoint> point = Site->ProbePoint();
    if (point && probe_) {
        const std::optional<ProbeValues> values = probe_->At(*point);
        const std::optional<SiteValues>& site = Site->Site();
        std::string reading =
            site ? SiteProbeReading(*site, {point->x * site->L_m, point->y * site->L_m}, values)
                 : ProbeReading(*point, values);
        // With "Travel times" checked the ages as well, in days and years
        // once a porosity is typed.
        if (values && Results->TravelTimesChecked())
            reading += TravelTimesReading(TravelTimesAt(data_, values->at),
                                          site ? DaysPerUnit() : std::nullopt);
        Site->ShowProbeReading(Text(reading));
    } else {
        Site->ShowProbeReading(QString());
    }
    if (!shownPlot_.isNull())
        update(ShownPlotArea());
}

void TFormBrelloc::ShowGeneralData()
{
    MainGrid->SetCell(1, RowHL, Text(RowText(data_, RowHL)));
    UpdateDerived(data_);
    MainGrid->SetCell(1, RowNK, Text(RowText(data_, RowNK)));
    MainGrid->SetCell(1, RowXmaxL, Text(RowText(data_, RowXmaxL)));
    MainGrid->SetCell(1, RowSquares, Text(RowText(data_, RowSquares)));
    const FlowResults results = ComputeResults(data_);
    Results->Show(results);
    Results->ShowTravelTimes(ComputeTravelTimes(data_));
    Site->ShowAnswers(results);
    ShowSitePages(results);
    probe_.emplace(data_);
    ClearScreenPlot();
    ShowTypedProbe();
}

void TFormBrelloc::MainGridSelectCell(int ACol, int ARow, bool& CanSelect)
{
    static_cast<void>(ACol);
    // The rows the site values give cannot be entered; otherwise the move
    // always takes place.
    if (!RowEditable(ARow)) {
        CanSelect = false;
        return;
    }
    // The row being left is committed, edited or not (never one that the
    // site values give: its full-precision ratio stays).
    if (!RowEditable(currentRow_)) {
        currentRow_ = ARow;
        return;
    }
    const std::string text = MainGrid->Cell(1, currentRow_).toStdString();
    const bool ownText = text == RowText(data_, currentRow_);
    const std::string shown = CommitRow(data_, currentRow_, text);
    MainGrid->SetCell(1, currentRow_, Text(shown));
    // A typed text that was not taken as typed says so, as the exporter does.
    if (!ownText) {
        const std::string warning = ReadingWarning(kRowLabels[currentRow_], currentRow_, text,
                                                   ReadRowText(currentRow_, text), kRowTextLimit, shown);
        if (!warning.empty())
            Notes->ShowNote(Text(warning));
    }
    ShowGeneralData();
    currentRow_ = ARow;
}

void TFormBrelloc::MainGridKeyPress(char& Key)
{
    if (Key != '\r')
        return;
    const int row = MainGrid->Row();
    int next = row;
    do // the next row that can be edited, round from the last to the first
        next = next < MainGrid->rowCount() - 1 ? next + 1 : MainGrid->FixedRows();
    while (!RowEditable(next) && next != row);
    MainGrid->SelectCell(MainGrid->Col(), next);
    MainGrid->ShowEditor();
}

void TFormBrelloc::SpeedButtonCalcClick()
{
    // The plot is laid out and drawn in the screen's device pixels, so it is
    // as sharp as the screen: lines one device pixel wide, labels in a font
    // scaled to match. At a ratio of 1 these are the window's pixels.
    const qreal ratio = devicePixelRatioF();
    const ScreenPlotLayout layout =
        ComputeScreenPlotLayout(width(), height(), MainGrid->y(), HeightAbovePlot(), ratio);
    if (layout.side <= 0)
        return; // no room below the grid
    if (Image.width() < layout.side || Image.height() < layout.side) {
        // A window larger than the screen: the square must still fit.
        Image = QImage(std::max(Image.width(), layout.side), std::max(Image.height(), layout.side),
                       QImage::Format_RGB32);
    }
    {
        QPainter painter(&Image);
        QFont plotFont = font();
        if (ratio != 1.0)
            plotFont.setPointSizeF(plotFont.pointSizeF() * ratio);
        painter.setFont(plotFont);
        PainterCanvas canvas(painter);
        DrawScreenPlot(canvas, data_, layout.side);
        if (Results->TravelTimesChecked())
            DrawIsochrones(canvas, data_, ScreenFigureLayout(layout.side), ShownIsochroneUnit());
        if (Results->MarkDivideChecked())
            DrawDivideMarks(canvas, data_, ScreenFigureLayout(layout.side));
    }
    // The window keeps its copy of the square, so a window passing over it
    // does not take the plot away; the program's own clears do.
    shownPlot_ = Image.copy(0, 0, layout.side, layout.side);
    shownPlot_.setDevicePixelRatio(ratio);
    shownPlotAt_ = QPoint(layout.left, layout.top);
    repaint(ShownPlotArea());
    // A pointer already over the square reads the new net at once.
    if (underMouse())
        ProbeAtWindowPoint(mapFromGlobal(QCursor::pos()));
}

QRect TFormBrelloc::ShownPlotArea() const
{
    if (shownPlot_.isNull())
        return QRect();
    const qreal ratio = shownPlot_.devicePixelRatio();
    return QRectF(shownPlotAt_.x() / ratio, shownPlotAt_.y() / ratio, shownPlot_.width() / ratio,
                  shownPlot_.height() / ratio)
        .toAlignedRect();
}

void TFormBrelloc::SpeedButtonPrintClick()
{
    QPrinter& printer = Printer();
    if (!PrintDialog1.Execute(this, printer))
        return;
    // The page as the window shows it: the divide marked, the isochrones
    // drawn, and below the figure the "Site" block with site values in use
    // and each drain's travel times with "Travel times" checked.
    const bool travelTimes = Results->TravelTimesChecked();
    std::vector<ReportBlock> below;
    if (SiteInUse() && Site->Site())
        below.push_back({"Site", SiteReportLines(*Site->Site(), ComputeResults(data_))});
    if (travelTimes)
        below.push_back(
            {"Travel times", TravelTimeReportLines(ComputeTravelTimes(data_), DaysPerUnit())});
    const ReportResult result = PrintReport(printer, data_, Results->MarkDivideChecked(),
                                            travelTimes, below, ShownIsochroneUnit());
    if (!result.ok)
        showMessage_(this, MessageKind::Error, Text(result.error));
}

void TFormBrelloc::SpeedButtonTexClick()
{
    if (SaveDialog1.Execute(this)) {
        // The path is used whole, in the file system's encoding.
        const std::string path = QFile::encodeName(SaveDialog1.FileName).toStdString();
        // A file of someone else's (a chapter of the user's document, say)
        // is replaced only when the user says so; an earlier figure is not
        // worth a question.
        const bool replace =
            ExistingFileAt(path) != ExistingFile::Other ||
            askQuestion_(this, QStringLiteral("Replace %1? It was not written by Brelloc.")
                                   .arg(SaveDialog1.FileName));
        if (replace) {
            const ExportResult result = WritePicTeXFile(data_, path);
            if (!result.ok)
                showMessage_(this, MessageKind::Error, QString::fromLocal8Bit(result.error.c_str()));
            else if (const std::string tooLarge = PicTeXTooLargeWarning(data_); !tooLarge.empty())
                showMessage_(this, MessageKind::Warning,
                             QStringLiteral("%1 was written, but %2")
                                 .arg(SaveDialog1.FileName, QString::fromStdString(tooLarge)));
            for (const std::string& warning : result.warnings)
                showMessage_(this, MessageKind::Warning, QString::fromLocal8Bit((warning + ".").c_str()));
        }
    }
    ClearScreenPlot();
}

void TFormBrelloc::SpeedButtonHelpClick()
{
    showMessage_(this, MessageKind::Plain, Text(ProgramMessage()));
}

void TFormBrelloc::GeneralHelpClick()
{
    showMessage_(this, MessageKind::Plain, Text(GeneralDataMessage()));
}

void TFormBrelloc::ResultsHelpClick()
{
    showMessage_(this, MessageKind::Plain, Text(ResultsMessage()));
}

void TFormBrelloc::ClearScreenPlot()
{
    shownPlot_ = QImage();
    Notes->ClearProbe();
    if (isVisible())
        repaint();
}

void TFormBrelloc::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (shownPlot_.isNull())
        return;
    // Drawn in device pixels, one image pixel on one screen pixel.
    QPainter painter(this);
    const qreal ratio = shownPlot_.devicePixelRatio();
    painter.scale(1.0 / ratio, 1.0 / ratio);
    QImage pixels = shownPlot_;
    pixels.setDevicePixelRatio(1.0);
    painter.drawImage(shownPlotAt_, pixels);
    // The typed probe's point, as a dot on the net.
    if (const std::optional<ModelPoint> point = Site->isVisible() ? Site->ProbePoint() : std::nullopt) {
        const FigureMapping mapping = ScreenPlotMapping(data_, shownPlot_.width());
        const QPointF centre(shownPlotAt_.x() + mapping.PixelX(point->x) + 0.5,
                             shownPlotAt_.y() + mapping.PixelY(point->y) + 0.5);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::red);
        painter.setClipRect(QRect(shownPlotAt_, shownPlot_.size()));
        painter.drawEllipse(centre, 3.0 * ratio, 3.0 * ratio);
    }
}

void TFormBrelloc::mouseMoveEvent(QMouseEvent* event)
{
    ProbeAtWindowPoint(event->position());
    QWidget::mouseMoveEvent(event);
}

void TFormBrelloc::leaveEvent(QEvent* event)
{
    Notes->ClearProbe();
    QWidget::leaveEvent(event);
}

bool TFormBrelloc::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter)
        Notes->ClearProbe();
    return QWidget::eventFilter(watched, event);
}

void TFormBrelloc::ProbeAtWindowPoint(QPointF position)
{
    if (shownPlot_.isNull() || !probe_) {
        Notes->ClearProbe();
        return;
    }
    // The plot's pixels are the image's: the pointer's pixel in the square,
    // read back through the mapping the net was drawn with.
    const qreal ratio = shownPlot_.devicePixelRatio();
    const int column = static_cast<int>(std::floor(position.x() * ratio)) - shownPlotAt_.x();
    const int row = static_cast<int>(std::floor(position.y() * ratio)) - shownPlotAt_.y();
    const int side = shownPlot_.width();
    if (column < 0 || row < 0 || column >= side || row >= shownPlot_.height()) {
        Notes->ClearProbe();
        return;
    }
    const ModelPoint point = ScreenPlotMapping(data_, side).PixelCentre(column, row);
    const std::optional<ProbeValues> values = probe_->At(point);
    const std::optional<SiteValues>& site = Site->Site();
    std::string reading = site && SiteInUse()
                              ? SiteProbeReading(*site, {point.x * site->L_m, point.y * site->L_m}, values)
                              : ProbeReading(point, values);
    if (values && Results->TravelTimesChecked())
        reading += TravelTimesReading(TravelTimesAt(data_, values->at),
                                      site && SiteInUse() ? DaysPerUnit() : std::nullopt);
    Notes->SetProbe(Text(reading));
}

} // namespace brelloc
