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
// the first segment's), or at a grid node the level passes through. Ends
// meet when they lie within a few units in the last place of their
// coordinates (EndsMeet); an end joins the nearest of the ends that met none
// so far, as the segments come. Where the trace announces its cells
// (BeginCell), the ends looked at are those of the same level in the cells
// around; else those near in an OpenEndTable, whose buckets extent (the
// window's half side) sizes. Nothing else is joined and nothing is dropped:
// every segment is one piece of one line, in its own direction or reversed.
// The joiner can be reused: Restart keeps its memory.
class LineJoiner final : public PlotSink {
public:
    explicit LineJoiner(double extent);

    void Restart();

    void BeginCurve(ModelPoint p0) override;
    void CurvePoint(int k, ModelPoint p) override;
    void EndCurve() override;
    void BeginFamily(Family family) override;
    void BeginLevel(int n, double level) override;
    void BeginCell(int column, int row) override;
    void Segment(ModelPoint p, ModelPoint q) override;

    // Forms the contour lines from the trace's segments and returns all
    // lines; once per trace.
    const FlowNetLines& Finish();

private:
    static constexpr std::size_t kNoStream = static_cast<std::size_t>(-1);

    // A segment of the trace: its ends 2 s and 2 s + 1, the end each meets
    // (or -1), its level number and, where the trace announces cells, its
    // cell's row and the next segment of its level in its column (or -1).
    struct Piece {
        ModelPoint end[2];
        std::int32_t partner[2];
        std::int32_t levelNumber;
        std::int32_t row;
        std::int32_t next;
    };
    // Per level of the family, the segments of the column being traced and
    // of the one before, each a list in the order of their rows.
    struct LevelColumns {
        std::int32_t column = -2;
        std::int32_t head = -1;
        std::int32_t tail = -1;
        std::int32_t headRow = 0;
        std::int32_t tailRow = 0;
        std::int32_t lastColumn = -2;
        std::int32_t lastAt = -1; // in the last column's list: the first of a row still to come
        std::int32_t lastAtRow = 0;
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
    void Splice(std::uint32_t first, std::uint32_t end);
    // Of the ends of the segments, the nearest that meets p and is free (or
    // joined); OpenEndTable::kNone where none is.
    std::uint32_t NearestEnd(const std::uint32_t* segments, int count, ModelPoint p,
                             bool joined) const;
    LevelColumns* LevelOf(int family, int levelNumber)
    {
        const auto slot =
            static_cast<std::size_t>(static_cast<long long>(levelNumber) - levelBase_[family]);
        return slot < levels_[family].size() ? &levels_[family][slot]
                                             : GrowLevels(family, levelNumber);
    }
    LevelColumns* GrowLevels(int family, int levelNumber);
    double LevelValue(std::uint32_t segment);
    void JoinInCells(std::uint32_t segment, ModelPoint p, ModelPoint q, LevelColumns& level);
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
    // The level values of the segments that no LevelColumns holds (a family
    // whose levels span beyond reason), by segment.
    std::vector<std::pair<std::uint32_t, double>> otherValues_;

    // Joining in cells: the lists of each level (level number - levelBase_).
    bool inCells_ = false; // this family's segments come with their cells
    int column_ = 0;
    int row_ = 0;
    // Per family, as the level numbers of its segments run.
    int levelBase_[2] = {0, 0};
    std::vector<LevelColumns> levels_[2];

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
