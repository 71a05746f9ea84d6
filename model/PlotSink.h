#pragma once

#include <cstdint>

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

// Both places in a byte, p in the low four bits.
constexpr std::uint8_t PackPlaces(SegmentPlaces places)
{
    return static_cast<std::uint8_t>(static_cast<int>(places.p) |
                                     static_cast<int>(places.q) << 4);
}

constexpr SegmentPlaces UnpackPlaces(std::uint8_t packed)
{
    return {static_cast<CellPlace>(packed & 15), static_cast<CellPlace>(packed >> 4)};
}

// The next segments of one column of cells as the tracer forms them, place
// after place: for place k, whether it holds a segment (keep[k]), its ends
// (ends[k]: p.x, p.y, q.x, q.y), its level number (the level's value is
// number * step), its cell's row and where on the cell its ends lie
// (PackPlaces).
struct SegmentRun {
    int column = 0;
    int count = 0;
    double step = 0.0;
    const double (*ends)[4] = nullptr;
    const bool* keep = nullptr;
    const std::int32_t* levelNumbers = nullptr;
    const std::uint8_t* rows = nullptr;
    const std::uint8_t* places = nullptr;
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
    // The segments of a run, each told as BeginCell (where its row is not
    // the row announced last), BeginLevel and Segment tell it; returns the
    // row announced last. A sink may take a run at once.
    virtual int Segments(const SegmentRun& run, int announced);
};

// A run told to a sink one segment at a time; with the sink's own class,
// whose calls the compiler can then make directly.
template <class Sink>
int TellSegments(Sink& sink, const SegmentRun& run, int announced)
{
    for (int k = 0; k < run.count; ++k) {
        if (!run.keep[k])
            continue;
        if (run.rows[k] != announced) {
            announced = run.rows[k];
            sink.BeginCell(run.column, announced);
        }
        const std::int32_t n = run.levelNumbers[k];
        sink.BeginLevel(n, static_cast<double>(n) * run.step, UnpackPlaces(run.places[k]));
        const double* e = run.ends[k];
        sink.Segment({e[0], e[1]}, {e[2], e[3]});
    }
    return announced;
}

inline int PlotSink::Segments(const SegmentRun& run, int announced)
{
    return TellSegments(*this, run, announced);
}

} // namespace brelloc
