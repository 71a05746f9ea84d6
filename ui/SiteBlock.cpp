/*
 * Builds the Site block's widgets at fixed places: four value fields, each with a unit chooser, a
 * probe field with its reading below it, and an answers label to the right. Leaving a field or
 * changing a unit calls ReadFields, which parses only once all four fields hold text, or treats
 * four empty fields as no site values. It stores the result in site_, raises OnSiteChanged, and
 * then reads the probe again, because the probe's numbers mean metres or units of L depending on
 * site_. ReadProbe raises OnProbeChanged only when the point actually changes; the owner then
 * sends the reading and answers back through ShowProbeReading and ShowAnswers.
 */
#include "SiteBlock.h"

#include "ResultTexts.h"
#include "SiteUnits.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace brelloc {

namespace {

const QColor kLimeColor(0, 255, 0);
const QColor kYellowColor(255, 255, 0);

constexpr int kLabelWidth = 16;
constexpr int kValueWidth = 64;
constexpr int kUnitWidth = 72;
constexpr int kColumnGap = 12;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Indices 0 and 1 (H and L in kNames) are lengths, and 2 and 3 (N and k) are rates; for example,
// index 2 gives Rate.
SiteQuantity QuantityOf(int index)
{
    return index < 2 ? SiteQuantity::Length : SiteQuantity::Rate;
}

} // namespace

SiteBlock::SiteBlock(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SiteBlock"));

    auto* header = new QFrame(this);
    header->setFrameStyle(QFrame::Box | QFrame::Plain);
    header->setAutoFillBackground(true);
    QPalette headerColours = header->palette();
    headerColours.setColor(QPalette::Window, kLimeColor);
    header->setPalette(headerColours);
    auto* title = new QLabel(QStringLiteral("Site"), header);
    QFont bold = font();
    bold.setBold(true);
    title->setFont(bold);
    QPalette titleColours = title->palette();
    titleColours.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(titleColours);
    title->move(8, 4);
    title->adjustSize();

    // Defaults that give the program's start-up ratios, as hints.
    const char* const hints[4] = {"2", "10", "0.25", "0.5"};
    const char* const units[4] = {"m", "m", "m/d", "m/d"};
    // 16 + 64 + 72 + 8 = 160 pixels of inputs; the answers column starts kColumnGap past this, at
    // x 176.
    const int inputsWidth = kLabelWidth + kValueWidth + kUnitWidth + 8;
    for (int k = 0; k < 4; ++k) {
        // Each row sits below the header; for k = 1, y = 24 + 2 + 22 = 48.
        const int y = kHeaderHeight + 2 + k * kRowHeight;
        auto* label = new QLabel(QString::fromLatin1(kNames[k]), this);
        label->setGeometry(4, y, kLabelWidth, kRowHeight - 2);
        Values[k] = new QLineEdit(this);
        Values[k]->setObjectName(QStringLiteral("Site%1").arg(QString::fromLatin1(kNames[k])));
        Values[k]->setPlaceholderText(QString::fromLatin1(hints[k]));
        Values[k]->setGeometry(4 + kLabelWidth, y, kValueWidth, kRowHeight - 2);
        Units[k] = new QComboBox(this);
        Units[k]->setObjectName(QStringLiteral("Site%1Unit").arg(QString::fromLatin1(kNames[k])));
        // The chooser's items come from the accepted-units text split at ", ", so that text must
        // use exactly this separator.
        for (const QString& unit : Text(AcceptedUnits(QuantityOf(k))).split(QStringLiteral(", ")))
            Units[k]->addItem(unit);
        Units[k]->setCurrentText(QString::fromLatin1(units[k]));
        Units[k]->setGeometry(8 + kLabelWidth + kValueWidth, y, kUnitWidth, kRowHeight - 2);
        connect(Values[k], &QLineEdit::editingFinished, this, &SiteBlock::ReadFields);
        // currentIndexChanged passes the new index, which ReadFields does not take, so a lambda
        // drops it.
        connect(Units[k], &QComboBox::currentIndexChanged, this, [this]() { ReadFields(); });
    }

    // Just below the fourth row: 24 + 2 + 4 * 22 + 2 = 116.
    const int probeY = kHeaderHeight + 2 + 4 * kRowHeight + 2;
    auto* probeLabel = new QLabel(QStringLiteral("Probe x, y"), this);
    probeLabel->setGeometry(4, probeY, 60, kRowHeight - 2);
    ProbeField = new QLineEdit(this);
    ProbeField->setObjectName(QStringLiteral("SiteProbe"));
    ProbeField->setPlaceholderText(QStringLiteral("0.5, -0.25"));
    ProbeField->setGeometry(66, probeY, inputsWidth - 62, kRowHeight - 2);
    connect(ProbeField, &QLineEdit::editingFinished, this, &SiteBlock::ReadProbe);
    ProbeReading = new QLabel(this);
    ProbeReading->setObjectName(QStringLiteral("SiteProbeReading"));
    ProbeReading->setTextFormat(Qt::PlainText);
    ProbeReading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ProbeReading->setWordWrap(true); // a reading in metres and kPa takes two lines or more
    ProbeReading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProbeReading->move(4, probeY + kRowHeight);

    Answers = new QLabel(this);
    Answers->setObjectName(QStringLiteral("SiteAnswers"));
    Answers->setTextFormat(Qt::PlainText);
    Answers->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Answers->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Answers->move(4 + inputsWidth + kColumnGap, kHeaderHeight + 2);

    header_ = header;
    // Three lines: a reading in metres and kPa, with the ages in days and
    // years, takes three.
    resize(560, probeY + kRowHeight + 3 * fontMetrics().lineSpacing() + 4);
}

void SiteBlock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    header_->setGeometry(0, 0, width(), kHeaderHeight);
    // The reading spans the block's width less 4 pixels on each side, and the height down to the
    // block's bottom, so wrapped lines stay inside; max guards widths under 8.
    ProbeReading->resize(std::max(0, width() - 8), height() - ProbeReading->y());
}

QString SiteBlock::FieldText(int index) const
{
    const QString text = Values[index]->text().trimmed();
    // A unit typed with the number wins over the chooser; a number alone
    // ("2", "1e-5") ends in a digit or its point.
    const bool bare = !text.isEmpty() && (text.back().isDigit() || text.back() == QLatin1Char('.'));
    return bare ? text + QLatin1Char(' ') + Units[index]->currentText() : text;
}

void SiteBlock::ReadFields()
{
    // Four empty fields leave next empty, which means no site values are in use.
    const bool allEmpty = std::all_of(Values.begin(), Values.end(),
                                      [](const QLineEdit* field) { return field->text().trimmed().isEmpty(); });
    std::optional<SiteValues> next;
    if (!allEmpty) {
        if (std::any_of(Values.begin(), Values.end(),
                        [](const QLineEdit* field) { return field->text().trimmed().isEmpty(); }))
            return; // still being filled in
        const SiteParse parse = ReadSite({FieldText(0).toStdString(), FieldText(1).toStdString(),
                                          FieldText(2).toStdString(), FieldText(3).toStdString()});
        if (!parse.Ok()) {
            if (OnNote)
                OnNote(Text(parse.error));
            return; // the values last accepted stay in use
        }
        next = parse.values;
    }
    // The four values are compared exactly, so leaving a field without editing it raises no
    // callbacks.
    const bool same = next.has_value() == site_.has_value() &&
                      (!next || (next->H_m == site_->H_m && next->L_m == site_->L_m &&
                                 next->N_m_per_day == site_->N_m_per_day &&
                                 next->k_m_per_day == site_->k_m_per_day));
    if (same)
        return;
    site_ = next;
    // The hint follows the meaning the probe's numbers now have.
    ProbeField->setPlaceholderText(site_ ? QStringLiteral("10m, -5m") : QStringLiteral("0.5, -0.25"));
    if (OnSiteChanged)
        OnSiteChanged();
    // This runs after OnSiteChanged, so the owner already holds the new site when the probe's
    // point changes.
    ReadProbe(); // its numbers are metres now, or units of L
}

void SiteBlock::Clear()
{
    for (QLineEdit* field : Values)
        field->clear();
    ProbeField->clear();
    // ReadFields rereads the probe only when the site changes; this explicit call also resets the
    // cleared probe when the site was already empty.
    ReadFields();
    ReadProbe();
}

void SiteBlock::ReadProbe()
{
    const QString text = ProbeField->text().trimmed();
    std::optional<ModelPoint> point;
    if (!text.isEmpty()) {
        // With site values a bare number is metres, without them units of L:
        // read as it stands either way.
        const double unit = 1.0;
        const QStringList parts = text.split(QLatin1Char(','));
        std::optional<double> x, y;
        // Text with no comma, or with more than one, leaves x and y empty and is noted below.
        if (parts.size() == 2) {
            // Without site values a length unit has no meaning.
            const auto read = [this, unit](const QString& part) {
                return site_ ? ReadSiteCoordinate(part.toStdString(), unit)
                             : ReadPlainNumber(part.toStdString());
            };
            x = read(parts[0]);
            y = read(parts[1]);
        }
        if (!x || !y) {
            if (OnNote)
                OnNote(site_ ? QStringLiteral("Probe \"%1\": give x, y in metres (or with a unit of "
                                              "m, cm, mm, ft, in), such as 10, -5")
                                   .arg(text)
                             : QStringLiteral("Probe \"%1\": give x, y in units of L, such as 0.5, -0.25")
                                   .arg(text));
        } else {
            // With a site, the metres are turned into units of L; without one, the numbers already
            // are units of L.
            point = site_ ? InUnitsOfL(*site_, {*x, *y}) : ModelPoint{*x, *y};
        }
    }
    // Exactly the same point raises nothing, so leaving the probe field unedited does not redraw.
    const bool same = point.has_value() == probePoint_.has_value() &&
                      (!point || (point->x == probePoint_->x && point->y == probePoint_->y));
    if (same)
        return;
    probePoint_ = point;
    // Only a cleared point empties the reading here; the reading of a new point is left to whoever
    // handles OnProbeChanged.
    if (!point)
        ShowProbeReading(QString());
    if (OnProbeChanged)
        OnProbeChanged();
}

void SiteBlock::ShowProbeReading(const QString& reading)
{
    ProbeReading->setText(reading);
}

void SiteBlock::ShowAnswers(const FlowResults& results)
{
    QString text;
    if (site_) {
        // One line per answer, as its label, two spaces and its value; the chop removes the
        // trailing newline, and does nothing when there were no answers.
        for (const SiteAnswer& answer : SiteAnswers(*site_, results))
            text += Text(answer.label + "  " + answer.value) + QLatin1Char('\n');
        text.chop(1);
    }
    Answers->setText(text);
    // The label is only moved, never given a size, so it is sized to its text each time the
    // answers change.
    Answers->adjustSize();
}

QString SiteBlock::AnswersText() const
{
    return Answers->text();
}

} // namespace brelloc
