#pragma once

#include "FlowNetLines.h"
#include "OpenEndTable.h"
#include "PlotSink.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brelloc {

// Joins the tracer's segments into lines: two segments of one family and one
// level join where an end of one meets an end of the other, that is, on the
// grid edge they share, whose crossing the two cells interpolate from
// opposite ends (so the ends may differ in their last bits: the line takes
// the first segment's), or at a grid node the level passes through.
//
// Where the trace tells each segment's cell and where on it its ends lie
// (BeginCell and BeginLevel, one at a time or a run at once: Segments), ends
// join that lie in one place: on the edge two cells share, or on one node.
// Else ends meet that lie within a few units in the last place of their
// coordinates (EndsMeet), found in an OpenEndTable, whose buckets extent (the
// window's half side) sizes; an end joins the nearest of the ends that met
// none so far, as the segments come.
//
// Nothing else is joined and nothing is dropped: every segment is one piece
// of one line, in its own direction or reversed. The joiner can be reused:
// Restart keeps its memory.
class LineJoiner final : public PlotSink {
public:
    explicit LineJoiner(double extent);

    void Restart();

    void BeginCurve(ModelPoint p0) override;
    void CurvePoint(int k, ModelPoint p) override;
    void EndCurve() override;
    void BeginFamily(Family family) override;
    void BeginLevel(int n, double level, SegmentPlaces places) override;
    void BeginCell(int column, int row) override;
    void Segment(ModelPoint p, ModelPoint q) override;
    int Segments(const SegmentRun& run, int announced) override;

    // Forms the contour lines from the trace's segments and returns all
    // lines; once per trace.
    const FlowNetLines& Finish();

private:
    static constexpr std::size_t kNoStream = static_cast<std::size_t>(-1);

    // What the trace tells, as the joiner takes it.
    inline void TellLevel(int n, double level, SegmentPlaces places);
    inline void TellCell(int column, int row);
    inline void Record(ModelPoint p, ModelPoint q);

    // The segments of the trace, s = 0, 1, ..., in arrays by end (ends 2 s
    // and 2 s + 1: their points and the end each meets, or -1) and by
    // segment: what the joining and the walk each read lies close together.
    struct SegmentInfo {
        std::int32_t levelNumber;
        // Joined in cells: its cell's row and the next end of its level on a
        // right edge in its column (or -1).
        std::int32_t row;
        std::int32_t nextRight;
    };
    // Per level of the family, the ends that wait for the cells still to
    // come: on the right edges of its cells in the column being traced and
    // the one before (each a list in the order of their rows), and on the top
    // edge of the last of its cells.
    struct LevelFront {
        std::int32_t column = -2;
        std::int32_t rightHead = -1;
        std::int32_t rightTail = -1;
        std::int32_t lastAt = -1; // in the last column's list: the first of a row still to come
        std::int32_t topEnd = -1;
        std::int32_t topRow = 0;
        double value = 0.0; // the level, as last announced
    };
    // An end on a grid node of the family: its level number and node.
    struct NodeEnd {
        std::int32_t levelNumber;
        std::int32_t column;
        std::int32_t row;
        std::uint32_t end;
    };

    ModelPoint EndAt(std::uint32_t end) const { return ends_[end]; }
    std::int32_t PartnerOf(std::uint32_t end) const { return partners_[end]; }
    std::int32_t KeyOf(std::uint32_t segment) const;
    void Pair(std::uint32_t a, std::uint32_t b)
    {
        partners_[a] = static_cast<std::int32_t>(b);
        partners_[b] = static_cast<std::int32_t>(a);
    }
    void Splice(std::uint32_t first, std::uint32_t end);
    void Reserve();
    LevelFront* LevelOf(int family, int levelNumber)
    {
        const auto slot =
            static_cast<std::size_t>(static_cast<long long>(levelNumber) - levelBase_[family]);
        return slot < levels_[family].size() ? &levels_[family][slot]
                                             : GrowLevels(family, levelNumber);
    }
    LevelFront* GrowLevels(int family, int levelNumber);
    double LevelValue(std::uint32_t segment);
    inline void JoinInCells(std::uint32_t segment, LevelFront& level);
    inline void JoinOnEdge(std::uint32_t end, CellPlace place, LevelFront& level);
    void JoinAtNode(std::uint32_t end, CellPlace place);
    void JoinByCoordinates(std::uint32_t segment, std::int32_t key);
    void InsertShortPieces();
    void WalkLine(std::uint32_t startEnd);

    Family family_ = Family::Potential;
    int levelNumber_ = 0;
    double level_ = 0.0;
    int curve_ = 0;
    std::size_t streamStart_ = kNoStream; // first stream segment
    // The first count_ segments are this trace's; room for capacity_.
    std::size_t count_ = 0;
    std::size_t capacity_ = 0;
    std::vector<ModelPoint> ends_;
    std::vector<std::int32_t> partners_;
    std::vector<SegmentInfo> info_;
    // The level values of the segments that no LevelFront holds (a family
    // whose levels span beyond reason), by segment.
    std::vector<std::pair<std::uint32_t, double>> otherValues_;

    // Joining in cells.
    bool cellKnown_ = false; // this family's cells are announced
    bool placed_ = false;    // and where the next segment's ends lie
    SegmentPlaces places_;
    int column_ = 0;
    int row_ = 0;
    // Per family, the fronts of its levels (level number - levelBase_).
    int levelBase_[2] = {0, 0};
    std::vector<LevelFront> levels_[2];
    // The ends on grid nodes that wait for a partner (few: a level seldom
    // passes exactly through a node), of the nodes of the cells to come.
    std::vector<NodeEnd> nodeEnds_;
    int nodeColumn_ = 0; // the column they were last thinned out for

    // Joining by coordinates.
    OpenEndTable open_;
    std::vector<std::uint32_t> shortPieces_; // segments within the last bits, unjoined

    // Finish's working room: the segments walked.
    std::vector<std::uint8_t> done_;
    FlowNetLines lines_;
};

} // namespace brelloc
