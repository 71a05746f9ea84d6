#pragma once

#include "FlowNetLines.h"
#include "OpenEndTable.h"
#include "PlotSink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace brelloc {

// Joins the tracer's segments into lines: two segments of one family and one
// level join where an end of one meets an end of the other, that is, on the
// grid edge they share, whose crossing the two cells interpolate from
// opposite ends (so the ends may differ in their last bits: the line takes
// the first segment's), or at a grid node the level passes through. Where
// the trace tells each segment's cell and where on it its ends lie
// (BeginCell, BeginLevel), ends join that lie in one place: on the
// edge two cells share, or on the same node. Else ends meet that lie within
// a few units in the last place of their coordinates (EndsMeet), found in
// an OpenEndTable, whose buckets extent (the window's half side) sizes; an
// end joins the nearest of the ends that met none so far, as the segments
// come. Nothing else is joined and nothing is dropped: every segment is one
// piece of one line, in its own direction or reversed. The joiner can be
// reused: Restart keeps its memory.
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

    // Forms the contour lines from the trace's segments and returns all
    // lines; once per trace.
    const FlowNetLines& Finish();

private:
    static constexpr std::size_t kNoStream = static_cast<std::size_t>(-1);

    // A segment of the trace: its ends 2 s and 2 s + 1, the end each meets
    // (or -1), its level number and, joined in cells, its cell's row and the
    // next end of its level on a right edge in its column (or -1).
    struct Piece {
        ModelPoint end[2];
        std::int32_t partner[2];
        std::int32_t levelNumber;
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

    ModelPoint EndAt(std::uint32_t end) const { return pieces_[end >> 1].end[end & 1]; }
    std::int32_t PartnerOf(std::uint32_t end) const { return pieces_[end >> 1].partner[end & 1]; }
    std::int32_t KeyOf(std::uint32_t segment) const;
    void Pair(std::uint32_t a, std::uint32_t b)
    {
        pieces_[a >> 1].partner[a & 1] = static_cast<std::int32_t>(b);
        pieces_[b >> 1].partner[b & 1] = static_cast<std::int32_t>(a);
    }
    void PairIfFree(std::uint32_t a, std::uint32_t b)
    {
        if (PartnerOf(a) < 0 && PartnerOf(b) < 0)
            Pair(a, b);
    }
    void Splice(std::uint32_t first, std::uint32_t end);
    LevelFront* LevelOf(int family, int levelNumber)
    {
        const auto slot =
            static_cast<std::size_t>(static_cast<long long>(levelNumber) - levelBase_[family]);
        return slot < levels_[family].size() ? &levels_[family][slot]
                                             : GrowLevels(family, levelNumber);
    }
    LevelFront* GrowLevels(int family, int levelNumber);
    double LevelValue(std::uint32_t segment);
    void JoinInCells(std::uint32_t segment, LevelFront& level);
    void JoinOnEdge(std::uint32_t end, CellPlace place, LevelFront& level);
    void JoinAtNode(std::uint32_t end, CellPlace place, int family);
    void JoinByCoordinates(std::uint32_t segment, std::int32_t key);
    void InsertShortPieces();
    void WalkLine(std::uint32_t startEnd);

    Family family_ = Family::Potential;
    int levelNumber_ = 0;
    double level_ = 0.0;
    int curve_ = 0;
    std::size_t streamStart_ = kNoStream; // first stream segment
    std::vector<Piece> pieces_; // the first pieceCount_ hold this trace's segments
    std::size_t pieceCount_ = 0;
    // The level values of the segments that no LevelFront holds (a family
    // whose levels span beyond reason), by segment.
    std::vector<std::pair<std::uint32_t, double>> otherValues_;

    // Joining in cells: the fronts of each level (level number - levelBase_).
    bool cellKnown_ = false; // this family's cells are announced
    bool placed_ = false;    // and where the next segment's ends lie
    SegmentPlaces places_;
    int column_ = 0;
    int row_ = 0;
    // Per family, as the level numbers of its segments run.
    int levelBase_[2] = {0, 0};
    std::vector<LevelFront> levels_[2];
    // The ends on grid nodes that wait for a partner (few: a level seldom
    // passes exactly through a node), by family, level number and node.
    std::map<std::array<int, 4>, std::uint32_t> nodeEnds_;

    // Joining by coordinates.
    OpenEndTable open_;
    std::vector<std::uint32_t> shortPieces_; // segments within the last bits, unjoined

    // Finish's working room: the partners by end, the segments walked, the
    // ends of the lines in their order.
    std::vector<std::int32_t> partners_;
    std::vector<std::uint8_t> done_;
    std::vector<std::uint32_t> walked_;
    FlowNetLines lines_;
};

} // namespace brelloc
