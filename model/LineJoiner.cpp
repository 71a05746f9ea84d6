#include "LineJoiner.h"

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
    pieceCount_ = 0;
    otherValues_.clear();
    inCells_ = false;
    for (std::vector<LevelColumns>& levels : levels_)
        std::fill(levels.begin(), levels.end(), LevelColumns{});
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
        streamStart_ = pieceCount_;
    // The family's cells start anew (its level values stay).
    inCells_ = false;
    for (LevelColumns& level : levels_[family == Family::Stream ? 1 : 0]) {
        const double value = level.value;
        level = LevelColumns{};
        level.value = value;
    }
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

LineJoiner::LevelColumns* LineJoiner::GrowLevels(int family, int levelNumber)
{
    std::vector<LevelColumns>& levels = levels_[family];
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
    std::vector<LevelColumns> grown(static_cast<std::size_t>(high + kSpare - base + 1));
    std::copy(levels.begin(), levels.end(), grown.begin() + (levelBase - base));
    levels.swap(grown);
    levelBase = static_cast<int>(base);
    return &levels[static_cast<std::size_t>(levelNumber - base)];
}

void LineJoiner::Segment(ModelPoint p, ModelPoint q)
{
    const int family = family_ == Family::Stream ? 1 : 0;
    // Filled in place, field by field: a record built elsewhere and copied
    // would be read back before its parts are written out.
    if (pieceCount_ == pieces_.size())
        pieces_.resize(std::max<std::size_t>(1024, 2 * pieces_.size()));
    const std::uint32_t segment = static_cast<std::uint32_t>(pieceCount_++);
    Piece& piece = pieces_[segment];
    piece.end[0] = p;
    piece.end[1] = q;
    piece.partner[0] = -1;
    piece.partner[1] = -1;
    piece.levelNumber = levelNumber_;
    piece.row = row_;
    piece.next = -1;
    LevelColumns* level = LevelOf(family, levelNumber_);
    if (level == nullptr) {
        otherValues_.emplace_back(segment, level_);
        JoinByCoordinates(segment, KeyOf(segment));
        return;
    }
    level->value = level_;
    if (inCells_)
        JoinInCells(segment, p, q, *level);
    else
        JoinByCoordinates(segment, KeyOf(segment));
}

double LineJoiner::LevelValue(std::uint32_t segment)
{
    const int family = streamStart_ != kNoStream && segment >= streamStart_ ? 1 : 0;
    const long long slot =
        static_cast<long long>(pieces_[segment].levelNumber) - levelBase_[family];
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
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(pieces_[segment].levelNumber) * 2u +
                                     (stream ? 1u : 0u));
}


void LineJoiner::Splice(std::uint32_t first, std::uint32_t end)
{
    // end and its partner meet there: first joins end, first + 1 the partner.
    const std::uint32_t other = static_cast<std::uint32_t>(PartnerOf(end));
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
            const ModelPoint o = EndAt(other);
            if ((PartnerOf(other) >= 0) != joined || !EndsMeet(o, p))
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

void LineJoiner::JoinInCells(std::uint32_t segment, ModelPoint p, ModelPoint q,
                             LevelColumns& level)
{
    // The segments of this level that can share an end with this one and
    // came before it: in the cell below and the three to the left (an edge
    // crossed, or a node the level passes through); a cell holds one segment
    // of a level at most. The others come later and find this one.
    if (level.column != column_) {
        level.lastColumn = level.column;
        level.lastAt = level.head;
        level.lastAtRow = level.headRow;
        level.column = column_;
        level.head = level.tail = -1;
    }
    std::uint32_t near[4] = {0, 0, 0, 0};
    int count = 0;
    const std::int32_t self = static_cast<std::int32_t>(segment);
    if (level.tail >= 0 && level.tailRow == row_ - 1)
        near[count++] = static_cast<std::uint32_t>(level.tail);
    if (level.lastColumn == column_ - 1 && level.lastAt >= 0) {
        // The column's rows come in increasing order: the place in the last
        // column's list only moves on. (Its rows are kept beside it, so that
        // a level met once in a column looks at no segment but its own.)
        std::int32_t at = level.lastAt;
        std::int32_t atRow = level.lastAtRow;
        const auto moveOn = [&] {
            at = pieces_[static_cast<std::size_t>(at)].next;
            atRow = at >= 0 ? pieces_[static_cast<std::size_t>(at)].row : 0;
        };
        while (at >= 0 && atRow < row_ - 1)
            moveOn();
        level.lastAt = at;
        level.lastAtRow = atRow;
        for (; at >= 0 && atRow <= row_ + 1 && count < 4; moveOn())
            near[count++] = static_cast<std::uint32_t>(at);
    }
    if (level.tail >= 0)
        pieces_[static_cast<std::size_t>(level.tail)].next = self;
    else {
        level.head = self;
        level.headRow = row_;
    }
    level.tail = self;
    level.tailRow = row_;
    if (count == 0)
        return;

    // Each end to the nearest free end it meets: both at once, as ends of a
    // segment lie far apart but where the segment lies within the last bits.
    const std::uint32_t first = 2 * segment;
    const double withinP = MeetTolerance(p);
    const double withinQ = MeetTolerance(q);
    std::uint32_t bestP = OpenEndTable::kNone, bestQ = OpenEndTable::kNone;
    double nearestP = std::numeric_limits<double>::infinity();
    double nearestQ = nearestP;
    for (int c = 0; c < count; ++c) {
        const Piece& piece = pieces_[near[c]];
        for (int k = 0; k < 2; ++k) {
            if (piece.partner[k] >= 0)
                continue;
            const ModelPoint o = piece.end[k];
            const std::uint32_t other = 2 * near[c] + static_cast<std::uint32_t>(k);
            const double toP = std::max(std::fabs(o.x - p.x), std::fabs(o.y - p.y));
            const double toQ = std::max(std::fabs(o.x - q.x), std::fabs(o.y - q.y));
            if (toP <= withinP && toP < nearestP) {
                bestP = other;
                nearestP = toP;
            }
            if (toQ <= withinQ && toQ < nearestQ) {
                bestQ = other;
                nearestQ = toQ;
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
    if (!EndsMeet(p, q) || PartnerOf(first) >= 0 || PartnerOf(first + 1) >= 0)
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
        for (std::uint32_t end = 0; end < 2 * pieceCount_; ++end) {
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
    // The ends in the line's order, one per point: this walk waits on the
    // partners alone, in their own small table; PlacePoints fetches the
    // points then, all at once.
    const std::uint32_t segment = startEnd >> 1;
    NetLine line;
    line.family = KeyOf(segment) & 1 ? LineFamily::Stream : LineFamily::Potential;
    line.levelNumber = pieces_[segment].levelNumber;
    line.level = LevelValue(segment);
    line.first = lines_.points.size() + walked_.size();

    walked_.push_back(startEnd);
    std::uint32_t end = startEnd;
    for (;;) {
        const std::uint32_t s = end >> 1;
        done_[s] = 1;
        lines_.pieces.push_back(static_cast<std::int32_t>(s));
        const std::uint32_t other = end ^ 1;
        const std::int32_t next = partners_[other];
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

const FlowNetLines& LineJoiner::Finish()
{
    if (!shortPieces_.empty())
        InsertShortPieces();
    const std::size_t count = pieceCount_;
    partners_.resize(2 * count);
    for (std::size_t s = 0; s < count; ++s) {
        partners_[2 * s] = pieces_[s].partner[0];
        partners_[2 * s + 1] = pieces_[s].partner[1];
    }
    // Family by family: the open lines from a free end, in the order the
    // trace reached it; what is left then are closed lines.
    done_.assign(count, 0);
    walked_.clear();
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
    const std::size_t base = lines_.points.size();
    lines_.points.resize(base + walked_.size());
    ModelPoint* points = lines_.points.data() + base;
    for (std::size_t k = 0; k < walked_.size(); ++k)
        points[k] = EndAt(walked_[k]);
    return lines_;
}

} // namespace brelloc
