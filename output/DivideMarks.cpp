/*
 * Draws the result marks over a flow-net figure. It computes the results, maps model points to
 * pixels through a CanvasSink built from the figure's layout, and traces the dividing stream line
 * in the mark colour. It then dots each existing point that lies inside the window and sets the
 * pen back to black; a layout of no side draws nothing.
 */
#include "DivideMarks.h"

#include "FlowNetTracer.h"
#include "FlowResults.h"

#include <vector>

namespace brelloc {

int DivideMarkRadius(int side)
{
    // For example, a side of 600 gives 4, and a side of 200 gives 1, which is raised to 2.
    const int radius = side / 150;
    return radius < 2 ? 2 : radius;
}

void DrawDivideMarks(Canvas& canvas, const GeneralData& data, const FigureLayout& layout)
{
    if (layout.side <= 0)
        return;
    const FlowResults results = ComputeResults(data);
    // The net's own mapping, so a mark lands on the pixel of the line it marks.
    CanvasSink map(canvas, layout.OriginX(), layout.OriginY(), layout.Scale(data));
    canvas.SetPenColor(kMarkColor);
    map.CurveInWindow(data, DividingStreamLine(data));

    const int radius = DivideMarkRadius(layout.side);
    const auto dot = [&](const ModelPoint& p) {
        if (WindowTest(data, p))
            canvas.Dot(map.PixelX(p.x), map.PixelY(p.y), radius);
    };
    if (results.divide)
        dot(*results.divide);
    if (results.stagnationPoint)
        dot(*results.stagnationPoint);
    dot(results.waterTableTop);
    if (results.leftDrainInnerEnd)
        dot(*results.leftDrainInnerEnd);
    if (results.rightDrainInnerEnd)
        dot(*results.rightDrainInnerEnd);

    canvas.SetPenColor(kBlack);
}

} // namespace brelloc
