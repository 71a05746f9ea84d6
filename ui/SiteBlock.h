#pragma once

#include "FlowResults.h"
#include "PlotSink.h"
#include "SiteResults.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace brelloc {

// The "Site" block: H, L, N and k typed with their units (a unit chooser
// beside each value; a unit typed with the number wins), the answers in site
// units, and a typed probe. With all four fields empty no site values are in
// use; once all four read, they are; a value that does not read keeps its
// text, is noted, and the values last accepted stay in use.
class SiteBlock : public QWidget {
public:
    explicit SiteBlock(QWidget* parent);

    static constexpr int kHeaderHeight = 24;
    static constexpr int kRowHeight = 22;
    static constexpr int kAnswerLines = 7;

    // The site values in use, if any.
    const std::optional<SiteValues>& Site() const { return site_; }
    // Reads the four fields again, as when one of them is left.
    void ReadFields();
    // Empties the four fields and the probe field: no site values.
    void Clear();

    // The typed probe: its point in units of L, if one is typed and read.
    const std::optional<ModelPoint>& ProbePoint() const { return probePoint_; }
    void ShowProbeReading(const QString& reading);

    // Writes the answers of the results in site units (empty without site).
    void ShowAnswers(const FlowResults& results);
    QString AnswersText() const;

    // Raised when the site values in use change (to none as well).
    std::function<void()> OnSiteChanged;
    // Raised with a sentence when a value or the probe is refused.
    std::function<void(const QString&)> OnNote;
    // Raised when the typed probe changes.
    std::function<void()> OnProbeChanged;

    static constexpr const char* kNames[4] = {"H", "L", "N", "k"};
    std::array<QLineEdit*, 4> Values{};
    std::array<QComboBox*, 4> Units{};
    QLineEdit* ProbeField = nullptr;
    QLabel* ProbeReading = nullptr;
    QLabel* Answers = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ReadProbe();
    QString FieldText(int index) const;

    QWidget* header_ = nullptr;
    std::optional<SiteValues> site_;
    std::optional<ModelPoint> probePoint_;
};

} // namespace brelloc
