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

// Where an end of a segment lies on its grid cell, corners counted
// counter-clockwise from the cell's lower left (column i, row j): on an edge
// strictly between two corners, or on a corner the level passes through.
// Two cells that share an edge see the same crossings of it, and cells that
// share a corner the same corner hits: ends of one level in the same place
// are one point of the line.
enum class CellPlace : unsigned char {
    BottomEdge, // corners (i, j) and (i+1, j)
    RightEdge,  // (i+1, j) and (i+1, j+1)
    TopEdge,    // (i+1, j+1) and (i, j+1)
    LeftEdge,   // (i, j+1) and (i, j)
    LowerLeft,  // the corners themselves, in the same order
    LowerRight,
    UpperRight,
    UpperLeft,
    Unknown, // not told
};

// Where both ends of a segment lie: p first, then q.
struct SegmentPlaces {
    CellPlace p = CellPlace::Unknown;
    CellPlace q = CellPlace::Unknown;
};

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
    // family, whose value is `level`, and where on its cell (announced by
    // BeginCell) its ends lie. Called before every segment; sinks that draw
    // each segment as it comes have no use for it.
    virtual void BeginLevel(int n, double level, SegmentPlaces places)
    {
        (void)n;
        (void)level;
        (void)places;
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
