#include "ResultsBlock.h"

#include "ResultTexts.h"
#include "SiteUnits.h"
#include "SpeedButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace brelloc {

namespace {

const QColor kLimeColor(0, 255, 0);
constexpr int kHelpButtonSize = 25;
constexpr int kHeaderGap = 6;

std::vector<QString> Labels(const ResultRow* rows, int count)
{
    std::vector<QString> labels;
    for (int k = 0; k < count; ++k)
        labels.push_back(QString::fromLatin1(rows[k].label));
    return labels;
}

// The validity page's text in the block's font, or smaller where that would
// not fit the page.
void FitText(QLabel* label)
{
    QFont font = label->parentWidget()->font();
    const QRect room = label->contentsRect();
    while (font.pointSizeF() > 6.0) {
        const QFontMetrics metrics(font);
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, label->text());
        if (needed.height() <= room.height())
            break;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    label->setFont(font);
}

// The page selector: a title longer than the selector is shown elided, with
// "...", rather than cut off; its list shows it whole.
class PageSelectorBox final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - 2);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

} // namespace

ResultsBlock::ResultsBlock(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Results"));
    setFocusPolicy(Qt::NoFocus);

    ResultsPanel = new QFrame(this);
    ResultsPanel->setObjectName(QStringLiteral("ResultsPanel"));
    ResultsPanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    ResultsPanel->setLineWidth(1);
    ResultsPanel->setAutoFillBackground(true);
    QPalette headerColours = ResultsPanel->palette();
    headerColours.setColor(QPalette::Window, kLimeColor);
    headerColours.setColor(QPalette::WindowText, Qt::black);
    ResultsPanel->setPalette(headerColours);

    QFont bold = font();
    bold.setBold(true);
    ResultsLabel = new QLabel(QStringLiteral("Results"), ResultsPanel);
    ResultsLabel->setObjectName(QStringLiteral("ResultsLabel"));
    QPalette labelColours = ResultsLabel->palette();
    labelColours.setColor(QPalette::WindowText, Qt::white);
    ResultsLabel->setPalette(labelColours);
    ResultsLabel->setFont(bold);
    ResultsLabel->move(8, kHeaderRise + 4); // as the grid's header title
    ResultsLabel->adjustSize();

    PageSelector = new PageSelectorBox(ResultsPanel);
    PageSelector->setObjectName(QStringLiteral("ResultsPages"));
    PageSelector->setToolTip(QStringLiteral("Page of the results"));
    // A click must leave the keyboard in the grid's editor.
    PageSelector->setFocusPolicy(Qt::NoFocus);

    MarkDivide = new QCheckBox(QStringLiteral("Mark the divide"), ResultsPanel);
    MarkDivide->setObjectName(QStringLiteral("MarkDivide"));
    TravelTimes = new QCheckBox(QStringLiteral("Travel times"), ResultsPanel);
    TravelTimes->setObjectName(QStringLiteral("TravelTimes"));
    // The two boxes share the header's height inside its frame; like the
    // selector they take no focus.
    const int boxHeight = (kHeaderHeight - 2) / 2;
    for (QCheckBox* box : {MarkDivide, TravelTimes}) {
        box->setFocusPolicy(Qt::NoFocus);
        box->adjustSize();
        box->resize(box->width(), boxHeight);
    }

    ResultsHelp = new SpeedButton(QStringLiteral("help"), QStringLiteral("Help"), ResultsPanel);
    ResultsHelp->setObjectName(QStringLiteral("ResultsHelp"));

    // The label column fits the longest label of any page, a value column
    // the widest value.
    const QFontMetrics metrics(font());
    const FlowResults none;
    const auto ratioRows = ResultRows(none);
    const auto drainRows = DrainRows(none);
    const std::vector<QString> ratioLabels = Labels(ratioRows.data(), kResultRows);
    const std::vector<QString> drainLabels = Labels(drainRows.data(), kDrainRows);
    const auto travelRows = TravelTimeRows(::brelloc::TravelTimes{});
    const std::vector<QString> travelLabels = Labels(travelRows.data(), kTravelTimeRows);
    int labelWidth = 0;
    for (const std::vector<QString>* labels : {&ratioLabels, &drainLabels, &travelLabels})
        for (const QString& label : *labels)
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
    labelWidth += 2 * ResultsPageTable::kTextMargin;
    int valueWidth = 0;
    for (const char* widest : {"-9999.999", "-8.88e+88", "-8e+888", kBeyondRangeText})
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(QString::fromLatin1(widest)));
    valueWidth += 2 * ResultsPageTable::kTextMargin;

    // The header holds its title, the selector with the longest of the
    // first pages' titles, the column of check boxes and the help button;
    // where the table is narrower than that, the label column takes the
    // rest. (Longer titles are elided in the selector and shown whole in
    // its list.)
    PageSelector->addItems({QStringLiteral("Ratios"), QStringLiteral("Drains"), QStringLiteral("Validity")});
    const QSize selectorSize = PageSelector->sizeHint();
    const int selectorHeight = std::min(selectorSize.height(), kTitleRowHeight - 4);
    const int boxesWidth = std::max(MarkDivide->width(), TravelTimes->width());
    const int headerNeeds = 8 + ResultsLabel->width() + kHeaderGap + selectorSize.width() + kHeaderGap +
                            boxesWidth + 2 + kHelpButtonSize;
    const int tableWidth = labelWidth + 2 * valueWidth + 4;
    labelWidth += std::max(0, headerNeeds - tableWidth);
    widths_ = {labelWidth, valueWidth, valueWidth};
    const int width = labelWidth + 2 * valueWidth + 4;

    ResultsPanel->setGeometry(0, 0, width, kHeaderHeight);
    ResultsHelp->setGeometry(width - kHelpButtonSize, kHeaderRise, kHelpButtonSize, kHelpButtonSize);
    MarkDivide->move(ResultsHelp->x() - boxesWidth - 2, 1);
    TravelTimes->move(MarkDivide->x(), MarkDivide->y() + boxHeight);
    // The selector takes what the header leaves free, for longer titles.
    const int selectorLeft = ResultsLabel->x() + ResultsLabel->width() + kHeaderGap;
    PageSelector->setGeometry(selectorLeft, kHeaderRise + (kTitleRowHeight - selectorHeight) / 2,
                              MarkDivide->x() - kHeaderGap - selectorLeft, selectorHeight);
    PageSelector->clear(); // the pages add their titles

    ResultsTable = AddTablePage(QStringLiteral("Ratios"), ratioLabels);
    ResultsTable->setObjectName(QStringLiteral("ResultsTable"));
    DrainsTable = AddTablePage(QStringLiteral("Drains"), drainLabels);
    DrainsTable->setObjectName(QStringLiteral("DrainsTable"));

    ValidityText = new QLabel;
    ValidityText->setObjectName(QStringLiteral("ValidityText"));
    ValidityText->setWordWrap(true);
    ValidityText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ValidityText->setFrameStyle(QFrame::Box | QFrame::Plain);
    ValidityText->setLineWidth(1);
    ValidityText->setMargin(ResultsPageTable::kTextMargin - 1);
    ValidityText->setAutoFillBackground(true);
    QPalette white = ValidityText->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    ValidityText->setPalette(white);
    ValidityText->setFocusPolicy(Qt::NoFocus);
    AddPage(QStringLiteral("Validity"), ValidityText);

    // Travel times: each drain's median and mean, and below them the
    // effective porosity. (The box that has Calculate draw the lines of
    // equal age and the probe read ages is in the header.)
    auto* travelPage = new QWidget;
    travelPage->setObjectName(QStringLiteral("TravelTimesPage"));
    TravelTimesTable = new ResultsPageTable(travelLabels, widths_, travelPage);
    TravelTimesTable->setObjectName(QStringLiteral("TravelTimesTable"));
    // With site values and the effective porosity the times are also given
    // in days and years.
    auto* porosityLabel = new QLabel(QStringLiteral("Porosity n"), travelPage);
    porosityLabel->adjustSize();
    const int fieldTop = TravelTimesTable->height() + 1;
    porosityLabel->move(ResultsPageTable::kTextMargin,
                        fieldTop + (ResultsPageTable::kRowHeight - 1 - porosityLabel->height()) / 2);
    Porosity = new QLineEdit(travelPage);
    Porosity->setObjectName(QStringLiteral("Porosity"));
    Porosity->setPlaceholderText(QStringLiteral("0.25"));
    Porosity->setToolTip(QStringLiteral("Effective porosity (0 < n \u2264 1): with site values the "
                                        "travel times in days and years"));
    Porosity->setGeometry(porosityLabel->x() + porosityLabel->width() + 4,
                          fieldTop, 48, ResultsPageTable::kRowHeight - 1);
    connect(Porosity, &QLineEdit::editingFinished, this, [this]() {
        if (OnPorosityChanged)
            OnPorosityChanged();
    });
    AddPage(QStringLiteral("Travel times"), travelPage);

    connect(PageSelector, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { ShowPage(index); });
    ShowPage(RatiosPage);
    setFixedSize(width, kHeaderHeight - 1 + PageSize().height());
}

QSize ResultsBlock::PageSize() const
{
    return QSize(ResultsPanel->width(), ResultsPageTable::HeightFor(kRows));
}

int ResultsBlock::AddPage(const QString& title, QWidget* page)
{
    page->setParent(this);
    page->setFocusPolicy(Qt::NoFocus);
    // The header's lowest pixel row lies on the page's top edge, as the
    // grid's header lies on the grid.
    page->setGeometry(QRect(QPoint(0, kHeaderHeight - 1), PageSize()));
    page->raise();
    pages_.push_back(page);
    PageSelector->addItem(title);
    page->setVisible(PageSelector->currentIndex() == PageCount() - 1);
    return PageCount() - 1;
}

ResultsPageTable* ResultsBlock::AddTablePage(const QString& title, const std::vector<QString>& labels)
{
    auto* table = new ResultsPageTable(labels, widths_, nullptr);
    AddPage(title, table);
    // A table page keeps its own height: fewer rows leave the rest empty.
    table->setFixedSize(table->width(), ResultsPageTable::HeightFor(table->Rows()));
    return table;
}

QWidget* ResultsBlock::PageAt(int index) const
{
    return index >= 0 && index < PageCount() ? pages_[index] : nullptr;
}

QString ResultsBlock::PageTitle(int index) const
{
    return PageSelector->itemText(index);
}

int ResultsBlock::CurrentPage() const
{
    return PageSelector->currentIndex();
}

void ResultsBlock::ShowPage(int index)
{
    if (index < 0 || index >= PageCount())
        return;
    if (PageSelector->currentIndex() != index)
        PageSelector->setCurrentIndex(index); // comes back here
    for (int k = 0; k < PageCount(); ++k)
        pages_[k]->setVisible(k == index);
}

void ResultsBlock::Show(const FlowResults& results)
{
    const auto ratioRows = ResultRows(results);
    for (int row = 0; row < kResultRows; ++row)
        ResultsTable->SetValues(row, QString::fromStdString(ratioRows[row].first),
                                QString::fromStdString(ratioRows[row].second));
    const auto drainRows = DrainRows(results);
    for (int row = 0; row < kDrainRows; ++row)
        DrainsTable->SetValues(row, QString::fromStdString(drainRows[row].first),
                               QString::fromStdString(drainRows[row].second));
    const std::string validity = ::brelloc::ValidityText(results);
    ValidityText->setText(QString::fromStdString(validity.empty() ? kValidText : validity));
    FitText(ValidityText);
}

QString ResultsBlock::Cell(int col, int row) const
{
    return ResultsTable->Cell(col, row);
}

int ResultsBlock::ColumnWidth(int col) const
{
    return col >= 0 && col < kColumns ? widths_[col] : 0;
}

bool ResultsBlock::MarkDivideChecked() const
{
    return MarkDivide->isChecked();
}

void ResultsBlock::ShowTravelTimes(const ::brelloc::TravelTimes& times)
{
    const auto rows = TravelTimeRows(times);
    for (int row = 0; row < kTravelTimeRows; ++row)
        TravelTimesTable->SetValues(row, QString::fromStdString(rows[row].first),
                                    QString::fromStdString(rows[row].second));
}

bool ResultsBlock::TravelTimesChecked() const
{
    return TravelTimes->isChecked();
}

std::optional<double> ResultsBlock::PorosityValue() const
{
    const std::optional<double> n = ReadPlainNumber(Porosity->text().trimmed().toStdString());
    if (n && *n > 0.0 && *n <= 1.0)
        return n;
    return std::nullopt;
}

} // namespace brelloc
