/*
 * Draws a fixed table of rows, each with a label column and two value columns. The constructor
 * sizes the widget from the column widths and the number of labels. SetValues fills a row's two
 * value cells and asks for a repaint, and paintEvent draws yellow label cells, white value cells
 * and black grid lines on whole device pixels, then the texts. CellRect places every cell for the
 * painting.
 */
#include "ResultsPageTable.h"

#include "DevicePixels.h"

#include <QPainter>

namespace brelloc {

namespace {

const QColor kYellowColor(255, 255, 0);

} // namespace

ResultsPageTable::ResultsPageTable(const std::vector<QString>& labels, const std::array<int, kColumns>& widths,
                           QWidget* parent)
    : QWidget(parent), widths_(widths)
{
    setFocusPolicy(Qt::NoFocus);
    for (const QString& label : labels)
        cells_.push_back({label, QString(), QString()});
    // The width is one border pixel on each side, one line pixel between columns, and the column
    // widths; with three columns of 100, 80 and 80 that is 2 + 2 + 260 = 264.
    int width = 2 + kColumns - 1;
    for (int w : widths_)
        width += w;
    setFixedSize(width, HeightFor(Rows()));
}

void ResultsPageTable::SetValues(int row, const QString& first, const QString& second)
{
    // A row outside the table is ignored, so the rows of a page are never grown here.
    if (row < 0 || row >= Rows())
        return;
    cells_[row][1] = first;
    cells_[row][2] = second;
    update();
}

QString ResultsPageTable::Cell(int col, int row) const
{
    // Asking for a cell outside the table returns an empty string.
    if (col < 0 || col >= kColumns || row < 0 || row >= Rows())
        return QString();
    return cells_[row][col];
}

int ResultsPageTable::ColumnWidth(int col) const
{
    return col >= 0 && col < kColumns ? widths_[col] : 0;
}

void ResultsPageTable::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int rows = Rows();
    {
        // Colours and lines on whole device pixels, as the grid paints its
        // own, so that the lines are equally wide at any scale.
        DevicePixels device(painter);
        const QRect outline = device.Rect(rect());
        const int line = device.LineWidth();
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                const bool lineRight = col < kColumns - 1;
                const bool lineBelow = row < rows - 1;
                const QRect cell = CellRect(col, row);
                // The cell with the line to its right and below it.
                QRect area = device.Rect(cell.adjusted(0, 0, lineRight ? 1 : 0, lineBelow ? 1 : 0));
                if (col == 0)
                    area.setLeft(outline.left() + line);
                if (row == 0)
                    area.setTop(outline.top() + line);
                if (!lineRight)
                    area.setRight(outline.right() - line);
                if (!lineBelow)
                    area.setBottom(outline.bottom() - line);
                device.Fill(area, col == 0 ? kYellowColor : QColor(Qt::white));
                if (lineRight)
                    device.RightLine(area, Qt::black);
                if (lineBelow)
                    device.BottomLine(area, Qt::black);
            }
        }
        device.LeftLine(outline, Qt::black);
        device.TopLine(outline, Qt::black);
        device.RightLine(outline, Qt::black);
        device.BottomLine(outline, Qt::black);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const QRect text = CellRect(col, row).adjusted(kTextMargin, 0, -kTextMargin, 0);
            // Labels are aligned left and values right, each kept kTextMargin pixels from its
            // cell's sides and centred in height.
            painter.drawText(text, Qt::AlignVCenter | (col == 0 ? Qt::AlignLeft : Qt::AlignRight),
                             cells_[row][col]);
        }
    }
}

QRect ResultsPageTable::CellRect(int col, int row) const
{
    int x = 1;
    for (int c = 0; c < col; ++c)
        x += widths_[c] + 1;
    // x starts after the left border and adds each earlier column's width plus its line pixel, so
    // with widths of 100 and 80 column 2 starts at 1 + 101 + 81 = 183; row r starts at 1 + r ×
    // (kRowHeight + 1).
    return QRect(x, 1 + row * (kRowHeight + 1), widths_[col], kRowHeight);
}

} // namespace brelloc
