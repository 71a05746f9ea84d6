#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

namespace brelloc {

// A page of the results block: rows of a yellow label and two white values,
// drawn as the parameter grid draws itself (one-pixel black lines between the
// cells and around them, the values right-aligned so that their decimal
// points line up). It only shows: no focus, nothing editable.
class ResultsPageTable final : public QWidget {
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kColumns = 3;
    static constexpr int kTextMargin = 3;

    ResultsPageTable(const std::vector<QString>& labels, const std::array<int, kColumns>& widths,
                 QWidget* parent);

    int Rows() const { return static_cast<int>(cells_.size()); }
    // The values of a row (columns 1 and 2).
    void SetValues(int row, const QString& first, const QString& second);
    // The text of a cell: column 0 is the label; "" outside the table.
    QString Cell(int col, int row) const;
    int ColumnWidth(int col) const;
    // The height of a table of that many rows, lines included.
    static int HeightFor(int rows) { return 2 + rows * (kRowHeight + 1) - 1; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRect CellRect(int col, int row) const;

    std::vector<std::array<QString, kColumns>> cells_;
    std::array<int, kColumns> widths_;
};

} // namespace brelloc
