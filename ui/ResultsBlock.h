#pragma once

#include "FlowResults.h"
#include "TravelTimes.h"

#include <optional>

#include <functional>
#include "ResultsPageTable.h"

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace brelloc {

// The engineering results of the committed values, beside the parameter
// grid and in its style: a lime header with the title "Results", a page
// selector, the "Mark the divide" and "Travel times" check boxes and a help
// button, above one page at a time. The title, the selector and the help
// button stand in a row as high as the grid's header and level with it; the
// two check boxes stand one above the other at the right, and the header
// rises that much above the grid's (the start-up width holds no row with
// both boxes beside the title and the selector, and the plot below keeps its
// place). Every page has the same place and size, four table rows high,
// so that pages can be added without moving anything of the window:
//   "Ratios"       the divide, the stagnation point, the top of the water
//                  table and the drains' shares of the infiltration;
//   "Drains"       each drain's inner end and whether the values lie in the
//                  closed form's valid range;
//   "Validity"     what the closed form's valid range means for these values.
// Further pages come through AddPage or AddTablePage. It only shows: it
// takes no keyboard focus and nothing in it can be edited.
class ResultsBlock : public QWidget {
public:
    explicit ResultsBlock(QWidget* parent);

    // The row of the title, the selector and the help button.
    static constexpr int kTitleRowHeight = 24;
    // How far the header reaches above that row, for the second check box.
    static constexpr int kHeaderRise = 10;
    static constexpr int kHeaderHeight = kHeaderRise + kTitleRowHeight;
    static constexpr int kRowHeight = ResultsPageTable::kRowHeight;
    static constexpr int kRows = 4;
    static constexpr int kColumns = ResultsPageTable::kColumns;
    enum Page { RatiosPage = 0, DrainsPage = 1, ValidityPage = 2, TravelTimesPage = 3 };

    // Writes every page's values.
    void Show(const FlowResults& results);
    // Writes the "Travel times" page: each drain's median and mean.
    void ShowTravelTimes(const TravelTimes& times);
    // The text of a cell of the "Ratios" page: column 0 is the label, 1 and
    // 2 the values.
    QString Cell(int col, int row) const;
    // A column's width inside the grid lines (the same on every table page).
    int ColumnWidth(int col) const;
    // Whether Calculate also marks the divide.
    bool MarkDivideChecked() const;
    // Whether Calculate also draws the isochrones and the probe reads ages.
    bool TravelTimesChecked() const;
    // The effective porosity typed on the "Travel times" page (0 < n <= 1), if it reads:
    // with site values the travel times in days and years.
    std::optional<double> PorosityValue() const;
    // Raised when the porosity field is left.
    std::function<void()> OnPorosityChanged;

    // The size every page is given, below the header.
    QSize PageSize() const;
    // Adds a page under a title to the selector; the block takes the widget,
    // places it and gives it PageSize(). Returns the page's index.
    int AddPage(const QString& title, QWidget* page);
    // Adds a page of rows of a label and two values, drawn as the "Ratios"
    // page, up to kRows rows; the caller writes its values.
    ResultsPageTable* AddTablePage(const QString& title, const std::vector<QString>& labels);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    QWidget* PageAt(int index) const;
    QString PageTitle(int index) const;
    int CurrentPage() const;
    void ShowPage(int index);

    QFrame* ResultsPanel = nullptr;
    QLabel* ResultsLabel = nullptr;
    QComboBox* PageSelector = nullptr;
    QCheckBox* MarkDivide = nullptr;
    QCheckBox* TravelTimes = nullptr; // "Travel times", below "Mark the divide"
    ResultsPageTable* TravelTimesTable = nullptr; // each drain's median and mean
    QLineEdit* Porosity = nullptr; // "Porosity n", on the "Travel times" page
    QToolButton* ResultsHelp = nullptr;
    ResultsPageTable* ResultsTable = nullptr; // the "Ratios" page
    ResultsPageTable* DrainsTable = nullptr;
    QLabel* ValidityText = nullptr;

private:
    std::array<int, kColumns> widths_{};
    std::vector<QWidget*> pages_;
};

} // namespace brelloc
