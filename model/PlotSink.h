#pragma once

namespace brelloc {

// A point of the physical plane, in units of L, x to the right, y upward.
struct ModelPoint {
    double x = 0.0;
    double y = 0.0;
};

inline bool operator==(const ModelPoint& a, const ModelPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

enum class Family { Potential, Stream };

// What the tracer drives: three boundary curves, then the potential segments,
// then the stream segments. Every output of the program is one of these.
class PlotSink {
public:
    virtual ~PlotSink() = default;

    // A boundary curve starts at p0. p0 is not window-tested and is the same
    // point as sample 0: pen sinks move there, point-listing sinks ignore it.
    virtual void BeginCurve(ModelPoint p0) = 0;
    // Continue the current curve to p; samples outside the window are left out
    // without ending the curve.
    virtual void CurvePoint(int k, ModelPoint p) = 0;
    virtual void EndCurve() = 0;
    virtual void BeginFamily(Family family) = 0;
    // One contour piece from the first candidate found in a cell to the second.
    virtual void Segment(ModelPoint p, ModelPoint q) = 0;
    // The contour level of the next segment: level number n of the current
    // family, whose value is `level`. Called before every segment; sinks that
    // draw each segment as it comes have no use for it.
    virtual void BeginLevel(int n, double level)
    {
        (void)n;
        (void)level;
    }
    // The grid cell of the next segments: column i (between the grid's
    // columns i and i + 1) and row j. A family's cells come column after
    // column, each column's rows in increasing order; called before the
    // segments of a cell, and possibly for cells that have none.
    virtual void BeginCell(int column, int row)
    {
        (void)column;
        (void)row;
    }
};

} // namespace brelloc
