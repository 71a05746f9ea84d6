#include "LineJoiner.h"

#include <algorithm>
#include <limits>

namespace brelloc {

LineJoiner::LineJoiner(double extent) : open_(extent) {}

void LineJoiner::Restart()
{
    family_ = Family::Potential;
    levelNumber_ = 0;
    level_ = 0.0;
    curve_ = 0;
    streamStart_ = kNoStream;
    count_ = 0;
    otherValues_.clear();
    cellKnown_ = false;
    placed_ = false;
    for (std::vector<LevelFront>& levels : levels_)
        std::fill(levels.begin(), levels.end(), LevelFront{});
    nodeEnds_.clear();
    open_.Clear();
    shortPieces_.clear();
    lines_.lines.clear();
    lines_.points.clear();
    lines_.pieces.clear();
}

void LineJoiner::BeginCurve(ModelPoint)
{
    static constexpr LineFamily kCurves[3] = {LineFamily::WaterTable, LineFamily::RightDrain,
                                              LineFamily::LeftDrain};
    NetLine line;
    line.family = kCurves[curve_ < 3 ? curve_ : 2];
    line.first = lines_.points.size();
    lines_.lines.push_back(line);
    ++curve_;
}

void LineJoiner::CurvePoint(int, ModelPoint p)
{
    lines_.points.push_back(p);
    lines_.pieces.push_back(-1);
    ++lines_.lines.back().count;
}

void LineJoiner::EndCurve()
{
    // A curve with fewer than two points in the window is no line.
    const NetLine& line = lines_.lines.back();
    if (line.count < 2) {
        lines_.points.resize(line.first);
        lines_.pieces.resize(line.first);
        lines_.lines.pop_back();
    }
}

void LineJoiner::BeginFamily(Family family)
{
    family_ = family;
    if (family == Family::Stream)
        streamStart_ = count_;
    // The family's cells start anew (its level values stay).
    nodeEnds_.clear();
    cellKnown_ = false;
    placed_ = false;
    for (LevelFront& level : levels_[family == Family::Stream ? 1 : 0]) {
        const double value = level.value;
        level = LevelFront{};
        level.value = value;
    }
}

// The trace's calls as the joiner takes them: inline wherever they are made,
// as each segment passes here.
[[gnu::always_inline]] inline void LineJoiner::TellLevel(int n, double level,
                                                         SegmentPlaces places)
{
    levelNumber_ = n;
    level_ = level;
    places_ = places;
    placed_ = cellKnown_ && places.p != CellPlace::Unknown && places.q != CellPlace::Unknown;
}

[[gnu::always_inline]] inline void LineJoiner::TellCell(int column, int row)
{
    cellKnown_ = true;
    column_ = column;
    row_ = row;
}

LineJoiner::LevelFront* LineJoiner::GrowLevels(int family, int levelNumber)
{
    std::vector<LevelFront>& levels = levels_[family];
    int& levelBase = levelBase_[family];
    // Room for this level as well, with some to spare; a family's levels
    // span some hundreds. Beyond all reason, its ends are joined by their
    // coordinates.
    constexpr long long kSpare = 64;
    constexpr long long kMostLevels = 1 << 20;
    const long long low = levels.empty() ? levelNumber : std::min<long long>(levelNumber, levelBase);
    const long long high =
        levels.empty() ? levelNumber
                        : std::max<long long>(levelNumber, levelBase + static_cast<long long>(levels.size()) - 1);
    if (high - low > kMostLevels)
        return nullptr;
    const long long base = std::max<long long>(low - kSpare, INT32_MIN);
    std::vector<LevelFront> grown(static_cast<std::size_t>(high + kSpare - base + 1));
    std::copy(levels.begin(), levels.end(), grown.begin() + (levelBase - base));
    levels.swap(grown);
    levelBase = static_cast<int>(base);
    return &levels[static_cast<std::size_t>(levelNumber - base)];
}

void LineJoiner::Reserve()
{
    capacity_ = std::max<std::size_t>(1024, 2 * capacity_);
    ends_.resize(2 * capacity_);
    partners_.resize(2 * capacity_);
    info_.resize(capacity_);
}

[[gnu::always_inline]] inline void LineJoiner::JoinOnEdge(std::uint32_t end, CellPlace place,
                                                          LevelFront& level)
{
    // A cell holds one segment of a level at most, and two cells that share
    // an edge see the same crossings of it: an end on the bottom edge meets
    // the top end of the level's cell just below, if that came last; one on
    // the left edge the right end of the cell to the left in the last
    // column's list. Either was free: ends that wait are taken once. Ends on
    // the right and top edges wait for the cells still to come.
    switch (place) {
    case CellPlace::BottomEdge:
        if (level.topEnd >= 0 && level.topRow == row_ - 1) {
            Pair(end, static_cast<std::uint32_t>(level.topEnd));
            level.topEnd = -1;
        }
        return;
    case CellPlace::TopEdge:
        level.topEnd = static_cast<std::int32_t>(end);
        level.topRow = row_;
        return;
    case CellPlace::RightEdge:
        if (level.rightTail >= 0)
            info_[static_cast<std::size_t>(level.rightTail) >> 1].nextRight =
                static_cast<std::int32_t>(end);
        else
            level.rightHead = static_cast<std::int32_t>(end);
        level.rightTail = static_cast<std::int32_t>(end);
        return;
    case CellPlace::LeftEdge: {
        // The rows come in increasing order: the place in the last column's
        // list only moves on.
        std::int32_t at = level.lastAt;
        while (at >= 0 && info_[static_cast<std::size_t>(at) >> 1].row < row_)
            at = info_[static_cast<std::size_t>(at) >> 1].nextRight;
        if (at >= 0 && info_[static_cast<std::size_t>(at) >> 1].row == row_) {
            Pair(end, static_cast<std::uint32_t>(at));
            at = info_[static_cast<std::size_t>(at) >> 1].nextRight;
        }
        level.lastAt = at;
        return;
    }
    default:
        JoinAtNode(end, place); // a corner, as a grid node
        return;
    }
}

[[gnu::always_inline]] inline void LineJoiner::JoinInCells(std::uint32_t segment,
                                                           LevelFront& level)
{
    // The level's first segment in this column: the right edges of the last
    // column are the left edges of this one.
    if (level.column != column_) {
        level.lastAt = level.column == column_ - 1 ? level.rightHead : -1;
        level.column = column_;
        level.rightHead = level.rightTail = -1;
        level.topEnd = -1;
    }
    // An end on the top edge would take the place of the one that waits on
    // the bottom edge: what waits is taken first.
    if (places_.p == CellPlace::TopEdge && places_.q == CellPlace::BottomEdge) {
        JoinOnEdge(2 * segment + 1, places_.q, level);
        JoinOnEdge(2 * segment, places_.p, level);
        return;
    }
    JoinOnEdge(2 * segment, places_.p, level);
    JoinOnEdge(2 * segment + 1, places_.q, level);
}

[[gnu::always_inline]] inline void LineJoiner::Record(ModelPoint p, ModelPoint q)
{
    if (count_ == capacity_)
        Reserve();
    const std::uint32_t segment = static_cast<std::uint32_t>(count_++);
    const std::uint32_t first = 2 * segment;
    ends_[first] = p;
    ends_[first + 1] = q;
    partners_[first] = -1;
    partners_[first + 1] = -1;
    info_[segment] = {levelNumber_, row_, -1};
    LevelFront* level = LevelOf(family_ == Family::Stream ? 1 : 0, levelNumber_);
    if (level == nullptr) {
        otherValues_.emplace_back(segment, level_);
        JoinByCoordinates(segment, KeyOf(segment));
        return;
    }
    level->value = level_;
    if (placed_)
        JoinInCells(segment, *level);
    else
        JoinByCoordinates(segment, KeyOf(segment));
}

void LineJoiner::BeginLevel(int n, double level, SegmentPlaces places)
{
    TellLevel(n, level, places);
}

void LineJoiner::BeginCell(int column, int row)
{
    TellCell(column, row);
}

void LineJoiner::Segment(ModelPoint p, ModelPoint q)
{
    Record(p, q);
}

int LineJoiner::Segments(const SegmentRun& run, int announced)
{
    // The run in one loop of the joiner's own: no call per segment.
    struct Direct {
        LineJoiner& joiner;
        void BeginCell(int column, int row) { joiner.TellCell(column, row); }
        void BeginLevel(int n, double level, SegmentPlaces places)
        {
            joiner.TellLevel(n, level, places);
        }
        void Segment(ModelPoint p, ModelPoint q) { joiner.Record(p, q); }
    } direct{*this};
    return TellSegments(direct, run, announced);
}

double LineJoiner::LevelValue(std::uint32_t segment)
{
    const int family = streamStart_ != kNoStream && segment >= streamStart_ ? 1 : 0;
    const long long slot =
        static_cast<long long>(info_[segment].levelNumber) - levelBase_[family];
    if (slot >= 0 && slot < static_cast<long long>(levels_[family].size()))
        return levels_[family][static_cast<std::size_t>(slot)].value;
    const auto other =
        std::lower_bound(otherValues_.begin(), otherValues_.end(),
                         std::make_pair(segment, -std::numeric_limits<double>::infinity()));
    return other != otherValues_.end() && other->first == segment ? other->second : 0.0;
}

std::int32_t LineJoiner::KeyOf(std::uint32_t segment) const
{
    // The level number and the family in one.
    const bool stream = streamStart_ != kNoStream && segment >= streamStart_;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(info_[segment].levelNumber) * 2u +
                                     (stream ? 1u : 0u));
}


void LineJoiner::Splice(std::uint32_t first, std::uint32_t end)
{
    // end and its partner meet there: first joins end, first + 1 the partner.
    const std::uint32_t other = static_cast<std::uint32_t>(PartnerOf(end));
    Pair(first, end);
    Pair(first + 1, other);
}

void LineJoiner::JoinAtNode(std::uint32_t end, CellPlace place)
{
    const int corner = static_cast<int>(place) - static_cast<int>(CellPlace::LowerLeft);
    const NodeEnd here{levelNumber_, column_ + (corner == 1 || corner == 2 ? 1 : 0),
                       row_ + (corner >= 2 ? 1 : 0), end};
    // A node of grid column x is a corner of the cells of columns x - 1 and
    // x alone: the ends that wait on nodes further left wait in vain.
    if (column_ != nodeColumn_) {
        nodeColumn_ = column_;
        nodeEnds_.erase(std::remove_if(nodeEnds_.begin(), nodeEnds_.end(),
                                       [&](const NodeEnd& e) { return e.column < column_; }),
                        nodeEnds_.end());
    }
    // The first end to wait on the node takes this one (more than two meet
    // where the level crosses itself there); one of the same segment never.
    for (auto waiting = nodeEnds_.begin(); waiting != nodeEnds_.end(); ++waiting) {
        if (waiting->levelNumber == here.levelNumber && waiting->column == here.column &&
            waiting->row == here.row && (waiting->end >> 1) != (end >> 1)) {
            Pair(end, waiting->end);
            nodeEnds_.erase(waiting);
            return;
        }
    }
    nodeEnds_.push_back(here);
}

void LineJoiner::JoinByCoordinates(std::uint32_t segment, std::int32_t key)
{
    const std::uint32_t first = 2 * segment;
    for (std::uint32_t end = first; end <= first + 1; ++end) {
        const std::uint32_t other = open_.TakeNearest(EndAt(end), key, segment);
        if (other != OpenEndTable::kNone)
            Pair(end, other);
        else
            open_.Insert(EndAt(end), key, end);
    }
    // A segment shorter than the last bits whose ends met none may have come
    // after the pieces on either side met: Finish puts it between them.
    if (PartnerOf(first) < 0 && PartnerOf(first + 1) < 0 && EndsMeet(EndAt(first), EndAt(first + 1)))
        shortPieces_.push_back(segment);
}

void LineJoiner::InsertShortPieces()
{
    // Few and far between: each looks at every joined end of its level.
    for (const std::uint32_t segment : shortPieces_) {
        const std::uint32_t first = 2 * segment;
        if (PartnerOf(first) >= 0 || PartnerOf(first + 1) >= 0)
            continue; // ends came later to meet it
        const ModelPoint p = EndAt(first);
        const std::int32_t key = KeyOf(segment);
        std::uint32_t best = OpenEndTable::kNone;
        double nearest = 0.0;
        for (std::uint32_t end = 0; end < 2 * count_; ++end) {
            if (PartnerOf(end) < 0 || KeyOf(end >> 1) != key || !EndsMeet(EndAt(end), p))
                continue;
            const double distance = EndDistance(EndAt(end), p);
            if (best == OpenEndTable::kNone || distance < nearest) {
                best = end;
                nearest = distance;
            }
        }
        if (best != OpenEndTable::kNone)
            Splice(first, best);
    }
}

void LineJoiner::WalkLine(std::uint32_t startEnd)
{
    // The ends in the line's order, one per point.
    const std::uint32_t segment = startEnd >> 1;
    NetLine line;
    line.family = KeyOf(segment) & 1 ? LineFamily::Stream : LineFamily::Potential;
    line.levelNumber = info_[segment].levelNumber;
    line.level = LevelValue(segment);
    line.first = lines_.points.size();

    std::vector<ModelPoint>& points = lines_.points;
    std::vector<std::int32_t>& pieces = lines_.pieces;
    points.push_back(ends_[startEnd]);
    std::uint32_t end = startEnd;
    for (;;) {
        const std::uint32_t s = end >> 1;
        done_[s] = 1;
        pieces.push_back(static_cast<std::int32_t>(s));
        const std::uint32_t other = end ^ 1;
        const std::int32_t next = partners_[other];
        if (next == static_cast<std::int32_t>(startEnd)) {
            points.push_back(ends_[startEnd]); // a closed line ends where it began
            break;
        }
        points.push_back(ends_[other]);
        if (next < 0)
            break;
        end = static_cast<std::uint32_t>(next);
    }
    pieces.push_back(-1);
    line.count = points.size() - line.first;
    lines_.lines.push_back(line);
}

const FlowNetLines& LineJoiner::Finish()
{
    if (!shortPieces_.empty())
        InsertShortPieces();
    const std::size_t count = count_;
    // A line of k segments has k + 1 points: 2 count at most in all.
    const std::size_t base = lines_.points.size();
    lines_.points.reserve(base + 2 * count);
    lines_.pieces.reserve(base + 2 * count);
    // Family by family: the open lines from a free end, in the order the
    // trace reached it; what is left then are closed lines.
    done_.assign(count, 0);
    const std::size_t bounds[3] = {0, streamStart_ < count ? streamStart_ : count, count};
    for (int f = 0; f < 2; ++f) {
        for (std::size_t s = bounds[f]; s < bounds[f + 1]; ++s) {
            if (done_[s])
                continue;
            if (partners_[2 * s] < 0)
                WalkLine(static_cast<std::uint32_t>(2 * s));
            else if (partners_[2 * s + 1] < 0)
                WalkLine(static_cast<std::uint32_t>(2 * s + 1));
        }
        for (std::size_t s = bounds[f]; s < bounds[f + 1]; ++s) {
            if (!done_[s])
                WalkLine(static_cast<std::uint32_t>(2 * s));
        }
    }
    return lines_;
}

} // namespace brelloc
