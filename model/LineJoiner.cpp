#include "LineJoiner.h"

namespace brelloc {

LineJoiner::LineJoiner(double extent) : open_(extent) {}

void LineJoiner::Restart()
{
    family_ = Family::Potential;
    levelNumber_ = 0;
    level_ = 0.0;
    curve_ = 0;
    streamStart_ = kNoStream;
    ends_.clear();
    partner_.clear();
    levelNumbers_.clear();
    levelValues_.clear();
    links_.clear();
    inCells_ = false;
    std::fill(levels_.begin(), levels_.end(), LevelColumns{});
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
        streamStart_ = levelNumbers_.size();
    inCells_ = false;
    std::fill(levels_.begin(), levels_.end(), LevelColumns{});
}

void LineJoiner::BeginLevel(int n, double level)
{
    levelNumber_ = n;
    level_ = level;
}

void LineJoiner::BeginCell(int column, int row)
{
    inCells_ = true;
    column_ = column;
    row_ = row;
}

LineJoiner::LevelColumns* LineJoiner::GrowLevels(int levelNumber)
{
    // Room for this level as well, with some to spare; a family's levels
    // span some hundreds. Beyond all reason, its ends are joined by their
    // coordinates.
    constexpr long long kSpare = 64;
    constexpr long long kMostLevels = 1 << 20;
    const long long low = levels_.empty() ? levelNumber : std::min<long long>(levelNumber, levelBase_);
    const long long high =
        levels_.empty() ? levelNumber
                        : std::max<long long>(levelNumber, levelBase_ + static_cast<long long>(levels_.size()) - 1);
    if (high - low > kMostLevels)
        return nullptr;
    const long long base = std::max<long long>(low - kSpare, INT32_MIN);
    std::vector<LevelColumns> grown(static_cast<std::size_t>(high + kSpare - base + 1));
    std::copy(levels_.begin(), levels_.end(), grown.begin() + (levelBase_ - base));
    levels_.swap(grown);
    levelBase_ = static_cast<int>(base);
    return &levels_[static_cast<std::size_t>(levelNumber - base)];
}

void LineJoiner::Segment(ModelPoint p, ModelPoint q)
{
    const std::uint32_t segment = static_cast<std::uint32_t>(levelNumbers_.size());
    ends_.push_back(p);
    ends_.push_back(q);
    partner_.push_back(-1);
    partner_.push_back(-1);
    levelNumbers_.push_back(levelNumber_);
    levelValues_.push_back(level_);
    links_.push_back(CellLink{row_, -1});
    if (inCells_) {
        if (LevelColumns* level = LevelOf(levelNumber_)) {
            JoinInCells(segment, *level);
            return;
        }
    }
    JoinByCoordinates(segment, KeyOf(segment));
}

std::int32_t LineJoiner::KeyOf(std::uint32_t segment) const
{
    // The level number and the family in one.
    const bool stream = streamStart_ != kNoStream && segment >= streamStart_;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(levelNumbers_[segment]) * 2u +
                                     (stream ? 1u : 0u));
}

void LineJoiner::Pair(std::uint32_t a, std::uint32_t b)
{
    partner_[a] = static_cast<std::int32_t>(b);
    partner_[b] = static_cast<std::int32_t>(a);
}

void LineJoiner::Splice(std::uint32_t first, std::uint32_t end)
{
    // end and its partner meet there: first joins end, first + 1 the partner.
    const std::uint32_t other = static_cast<std::uint32_t>(partner_[end]);
    Pair(first, end);
    Pair(first + 1, other);
}

std::uint32_t LineJoiner::NearestEnd(const std::uint32_t* segments, int count, ModelPoint p,
                                     bool joined) const
{
    std::uint32_t best = OpenEndTable::kNone;
    double nearest = 0.0;
    for (int c = 0; c < count; ++c) {
        for (std::uint32_t other = 2 * segments[c]; other <= 2 * segments[c] + 1; ++other) {
            const ModelPoint o = ends_[other];
            if ((partner_[other] >= 0) != joined || !EndsMeet(o, p))
                continue;
            const double distance = EndDistance(o, p);
            if (best == OpenEndTable::kNone || distance < nearest) {
                best = other;
                nearest = distance;
            }
        }
    }
    return best;
}

void LineJoiner::JoinInCells(std::uint32_t segment, LevelColumns& level)
{
    // The segments of this level that can share an end with this one and
    // came before it: in the cell below and the three to the left (an edge
    // crossed, or a node the level passes through); a cell holds one segment
    // of a level at most. The others come later and find this one.
    if (level.column != column_) {
        level.lastColumn = level.column;
        level.lastAt = level.head;
        level.column = column_;
        level.head = level.tail = -1;
    }
    std::uint32_t near[4];
    int count = 0;
    const std::int32_t self = static_cast<std::int32_t>(segment);
    if (level.tail >= 0 && links_[static_cast<std::size_t>(level.tail)].row == row_ - 1)
        near[count++] = static_cast<std::uint32_t>(level.tail);
    if (level.lastColumn == column_ - 1) {
        // The column's rows come in increasing order: the place in the last
        // column's list only moves on.
        std::int32_t at = level.lastAt;
        while (at >= 0 && links_[static_cast<std::size_t>(at)].row < row_ - 1)
            at = links_[static_cast<std::size_t>(at)].next;
        level.lastAt = at;
        for (; at >= 0 && links_[static_cast<std::size_t>(at)].row <= row_ + 1 && count < 4;
             at = links_[static_cast<std::size_t>(at)].next)
            near[count++] = static_cast<std::uint32_t>(at);
    }
    if (level.tail >= 0)
        links_[static_cast<std::size_t>(level.tail)].next = self;
    else
        level.head = self;
    level.tail = self;
    if (count == 0)
        return;

    // Each end to the nearest free end it meets: both at once, as ends of a
    // segment lie far apart but where the segment lies within the last bits.
    const std::uint32_t first = 2 * segment;
    const ModelPoint p = ends_[first];
    const ModelPoint q = ends_[first + 1];
    const double withinP = MeetTolerance(p);
    const double withinQ = MeetTolerance(q);
    std::uint32_t bestP = OpenEndTable::kNone, bestQ = OpenEndTable::kNone;
    double nearestP = 0.0, nearestQ = 0.0;
    for (int c = 0; c < count; ++c) {
        for (int k = 0; k < 2; ++k) {
            const std::uint32_t other = 2 * near[c] + static_cast<std::uint32_t>(k);
            if (partner_[other] >= 0)
                continue;
            const ModelPoint o = ends_[other];
            const double px = std::fabs(o.x - p.x), py = std::fabs(o.y - p.y);
            const double qx = std::fabs(o.x - q.x), qy = std::fabs(o.y - q.y);
            if (px <= withinP && py <= withinP &&
                (bestP == OpenEndTable::kNone || std::max(px, py) < nearestP)) {
                bestP = other;
                nearestP = std::max(px, py);
            }
            if (qx <= withinQ && qy <= withinQ &&
                (bestQ == OpenEndTable::kNone || std::max(qx, qy) < nearestQ)) {
                bestQ = other;
                nearestQ = std::max(qx, qy);
            }
        }
    }
    if (bestP != OpenEndTable::kNone && bestP == bestQ) {
        // Both ends nearest to one: the first takes it, the second looks on.
        Pair(first, bestP);
        bestQ = NearestEnd(near, count, q, false);
        bestP = OpenEndTable::kNone;
    }
    if (bestP != OpenEndTable::kNone)
        Pair(first, bestP);
    if (bestQ != OpenEndTable::kNone)
        Pair(first + 1, bestQ);
    if (partner_[first] >= 0 || partner_[first + 1] >= 0 || !EndsMeet(p, q))
        return;
    // A segment shorter than the last bits (the level passes a grid node all
    // but exactly) that came after the pieces on either side met: between
    // them, at the nearest such end.
    const std::uint32_t joined = NearestEnd(near, count, p, true);
    if (joined != OpenEndTable::kNone)
        Splice(first, joined);
}

void LineJoiner::JoinByCoordinates(std::uint32_t segment, std::int32_t key)
{
    const std::uint32_t first = 2 * segment;
    for (std::uint32_t end = first; end <= first + 1; ++end) {
        const std::uint32_t other = open_.TakeNearest(ends_[end], key, segment);
        if (other != OpenEndTable::kNone)
            Pair(end, other);
        else
            open_.Insert(ends_[end], key, end);
    }
    // A segment shorter than the last bits whose ends met none may have come
    // after the pieces on either side met: Finish puts it between them.
    if (partner_[first] < 0 && partner_[first + 1] < 0 && EndsMeet(ends_[first], ends_[first + 1]))
        shortPieces_.push_back(segment);
}

void LineJoiner::InsertShortPieces()
{
    // Few and far between: each looks at every joined end of its level.
    for (const std::uint32_t segment : shortPieces_) {
        const std::uint32_t first = 2 * segment;
        if (partner_[first] >= 0 || partner_[first + 1] >= 0)
            continue; // ends came later to meet it
        const ModelPoint p = ends_[first];
        const std::int32_t key = KeyOf(segment);
        std::uint32_t best = OpenEndTable::kNone;
        double nearest = 0.0;
        for (std::uint32_t end = 0; end < ends_.size(); ++end) {
            if (partner_[end] < 0 || KeyOf(end >> 1) != key || !EndsMeet(ends_[end], p))
                continue;
            const double distance = EndDistance(ends_[end], p);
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
    // The ends in the line's order, one per point; PlacePoints fetches the
    // points then, all at once, so this walk waits on the partners alone.
    const std::uint32_t segment = startEnd >> 1;
    NetLine line;
    line.family = KeyOf(segment) & 1 ? LineFamily::Stream : LineFamily::Potential;
    line.levelNumber = levelNumbers_[segment];
    line.level = levelValues_[segment];
    line.first = lines_.points.size() + walked_.size();

    walked_.push_back(startEnd);
    std::uint32_t end = startEnd;
    for (;;) {
        const std::uint32_t s = end >> 1;
        done_[s] = 1;
        lines_.pieces.push_back(static_cast<std::int32_t>(s));
        const std::uint32_t other = end ^ 1;
        const std::int32_t next = partner_[other];
        if (next == static_cast<std::int32_t>(startEnd)) {
            walked_.push_back(startEnd); // a closed line ends where it began
            break;
        }
        walked_.push_back(other);
        if (next < 0)
            break;
        end = static_cast<std::uint32_t>(next);
    }
    lines_.pieces.push_back(-1);
    line.count = lines_.points.size() + walked_.size() - line.first;
    lines_.lines.push_back(line);
}

void LineJoiner::PlacePoints()
{
    const std::size_t base = lines_.points.size();
    lines_.points.resize(base + walked_.size());
    ModelPoint* points = lines_.points.data() + base;
    for (std::size_t k = 0; k < walked_.size(); ++k)
        points[k] = ends_[walked_[k]];
}

const FlowNetLines& LineJoiner::Finish()
{
    if (!shortPieces_.empty())
        InsertShortPieces();
    // Family by family: the open lines from a free end, in the order the
    // trace reached it; what is left then are closed lines.
    const std::size_t count = levelNumbers_.size();
    done_.assign(count, 0);
    walked_.clear();
    const std::size_t bounds[3] = {0, streamStart_ < count ? streamStart_ : count, count};
    for (int f = 0; f < 2; ++f) {
        for (std::size_t s = bounds[f]; s < bounds[f + 1]; ++s) {
            if (done_[s])
                continue;
            const std::uint32_t a = static_cast<std::uint32_t>(2 * s);
            if (partner_[a] < 0)
                WalkLine(a);
            else if (partner_[a + 1] < 0)
                WalkLine(a + 1);
        }
        for (std::size_t s = bounds[f]; s < bounds[f + 1]; ++s) {
            if (!done_[s])
                WalkLine(static_cast<std::uint32_t>(2 * s));
        }
    }
    PlacePoints();
    return lines_;
}

} // namespace brelloc
