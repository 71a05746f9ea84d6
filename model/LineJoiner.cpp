#include "LineJoiner.h"

#include <algorithm>
#include <cmath>

namespace brelloc {

namespace {

// Two cells interpolate a crossing of the edge they share from opposite ends;
// the two results differ by less than a unit in the last place of the
// larger of 1 and the point's coordinates, while distinct crossings of one
// level lie millions of units apart. Ends meet within eight such units.
constexpr double kToleranceOfCoordinate = 1.0 / 562949953421312.0; // 2^-49
// Buckets of extent / 2^26 on each axis, far wider than the tolerance: two
// ends that meet lie at most 2^-23 buckets apart, so only an end that near a
// bucket's border can have its partner next door.
constexpr double kBucketsPerExtent = 67108864.0; // 2^26
constexpr std::int32_t kKeyLimit = 1 << 30;
constexpr double kBorderMargin = 1.0 / 1048576.0;

double UsableExtent(double extent)
{
    // A window that is not a positive finite number bounds nothing: the
    // grid's coordinates stay within some hundreds of L.
    if (!(extent > 1.0) || !std::isfinite(extent))
        return extent > 1.0 ? 1000.0 : 1.0;
    return extent;
}

inline bool EndsMeet(ModelPoint a, ModelPoint b)
{
    const double within =
        kToleranceOfCoordinate * std::max(1.0, std::max(std::fabs(a.x), std::fabs(a.y)));
    return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within;
}

} // namespace

LineJoiner::LineJoiner(double extent)
{
    inverseBucket_ = kBucketsPerExtent / UsableExtent(extent);
}

void LineJoiner::Restart()
{
    family_ = Family::Potential;
    levelNumber_ = 0;
    level_ = 0.0;
    curve_ = 0;
    streamStart_ = kNoStream;
    ends_.clear();
    segments_.clear();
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
        streamStart_ = segments_.size();
}

void LineJoiner::BeginLevel(int n, double level)
{
    levelNumber_ = n;
    level_ = level;
}

std::int32_t LineJoiner::Quantize(double v, double& fraction) const
{
    // Shifted to positive numbers, where truncation is the floor.
    const double scaled = v * inverseBucket_ + kKeyLimit;
    if (!(scaled >= 0.0)) {
        fraction = 0.5;
        return -kKeyLimit;
    }
    if (!(scaled < 2.0 * kKeyLimit)) {
        fraction = 0.5;
        return kKeyLimit;
    }
    const std::int64_t whole = static_cast<std::int64_t>(scaled);
    fraction = scaled - static_cast<double>(whole);
    return static_cast<std::int32_t>(whole - kKeyLimit);
}

std::uint32_t LineJoiner::Hash(std::int32_t qx, std::int32_t qy, std::int32_t key)
{
    std::uint64_t h = static_cast<std::uint32_t>(qx) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint32_t>(qy) * 0xC2B2AE3D27D4EB4FULL;
    h ^= static_cast<std::uint32_t>(key) * 0x165667B19E3779F9ULL;
    return static_cast<std::uint32_t>(h >> 32);
}

void LineJoiner::Segment(ModelPoint p, ModelPoint q)
{
    const std::int32_t familyBit = family_ == Family::Potential ? 0 : 1;
    const std::int32_t key = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(levelNumber_) * 2u + static_cast<std::uint32_t>(familyBit));
    segments_.push_back(SegmentInfo{levelNumber_, key, level_});
    ends_.push_back(p);
    ends_.push_back(q);
}

bool LineJoiner::Meet(ModelPoint a, ModelPoint b)
{
    return EndsMeet(a, b);
}

bool LineJoiner::CanJoin(std::int32_t a, std::int32_t b) const
{
    return (a >> 1) != (b >> 1) &&
           segments_[static_cast<std::size_t>(a >> 1)].key ==
               segments_[static_cast<std::size_t>(b >> 1)].key &&
           Meet(ends_[static_cast<std::size_t>(a)], ends_[static_cast<std::size_t>(b)]);
}

void LineJoiner::PairGroup(const Entry* group, std::size_t count)
{
    // Two entries can join where their bucket and level agree (the whole
    // hash, then the key), they belong to two segments and they meet.
    const auto canJoin = [](const Entry& a, const Entry& b) {
        return a.hash == b.hash && a.key == b.key && (a.end >> 1) != (b.end >> 1) &&
               EndsMeet({a.x, a.y}, {b.x, b.y});
    };
    if (count == 2) { // the common case: two ends of one crossing
        if (canJoin(group[0], group[1])) {
            partner_[group[0].end] = static_cast<std::int32_t>(group[1].end);
            partner_[group[1].end] = static_cast<std::int32_t>(group[0].end);
        }
        return;
    }
    // More ends in one slot (a node on the level, a segment shorter than the
    // tolerance, or buckets that share a slot): the nearest pair first, as
    // long as any can join.
    for (;;) {
        double nearest = 1e300;
        std::size_t bestA = 0, bestB = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& a = group[i];
            if (partner_[a.end] >= 0)
                continue;
            for (std::size_t j = i + 1; j < count; ++j) {
                const Entry& b = group[j];
                if (partner_[b.end] >= 0 || !canJoin(a, b))
                    continue;
                const double distance = std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
                if (distance < nearest) {
                    nearest = distance;
                    bestA = i;
                    bestB = j;
                }
            }
        }
        if (nearest == 1e300)
            return;
        partner_[group[bestA].end] = static_cast<std::int32_t>(group[bestB].end);
        partner_[group[bestB].end] = static_cast<std::int32_t>(group[bestA].end);
    }
}

void LineJoiner::PairAcrossBorders()
{
    // The few ends near a bucket's border that found no partner in their own
    // bucket: among each other, sorted along x.
    std::vector<std::uint32_t> open;
    for (const std::uint32_t e : border_) {
        if (partner_[e] < 0)
            open.push_back(e);
    }
    if (open.empty())
        return;
    // Any end that is still free may be the partner of a border end.
    for (std::size_t e = 0; e < partner_.size(); ++e) {
        if (partner_[e] < 0)
            open.push_back(static_cast<std::uint32_t>(e));
    }
    std::sort(open.begin(), open.end());
    open.erase(std::unique(open.begin(), open.end()), open.end());
    std::sort(open.begin(), open.end(), [this](std::uint32_t a, std::uint32_t b) {
        return ends_[a].x < ends_[b].x;
    });
    for (std::size_t i = 0; i < open.size(); ++i) {
        const std::int32_t a = static_cast<std::int32_t>(open[i]);
        if (partner_[open[i]] >= 0)
            continue;
        const ModelPoint pa = ends_[open[i]];
        const double reach = 64.0 * kToleranceOfCoordinate *
                             std::max(1.0, std::max(std::fabs(pa.x), std::fabs(pa.y)));
        for (std::size_t j = i + 1; j < open.size() && ends_[open[j]].x - pa.x <= reach; ++j) {
            const std::int32_t b = static_cast<std::int32_t>(open[j]);
            if (partner_[open[j]] < 0 && CanJoin(a, b)) {
                partner_[open[i]] = b;
                partner_[open[j]] = a;
                break;
            }
        }
    }
}

void LineJoiner::WalkLine(std::int32_t startEnd)
{
    const SegmentInfo& info = segments_[static_cast<std::size_t>(startEnd >> 1)];
    NetLine line;
    line.family = (info.key & 1) == 0 ? LineFamily::Potential : LineFamily::Stream;
    line.levelNumber = info.levelNumber;
    line.level = info.level;
    line.first = lines_.points.size();

    const ModelPoint start = ends_[static_cast<std::size_t>(startEnd)];
    lines_.points.push_back(start);
    std::int32_t end = startEnd;
    for (;;) {
        const std::int32_t s = end >> 1;
        done_[static_cast<std::size_t>(s)] = 1;
        lines_.pieces.push_back(s);
        const std::int32_t other = end ^ 1;
        const std::int32_t next = partner_[static_cast<std::size_t>(other)];
        if (next == startEnd) {
            lines_.points.push_back(start); // a closed line ends where it began
            break;
        }
        lines_.points.push_back(ends_[static_cast<std::size_t>(other)]);
        if (next < 0)
            break;
        end = next;
    }
    lines_.pieces.push_back(-1);
    line.count = lines_.points.size() - line.first;
    lines_.lines.push_back(line);
}

const FlowNetLines& LineJoiner::Finish()
{
    const std::size_t count = segments_.size();
    const std::size_t endCount = 2 * count;
    partner_.assign(endCount, -1);

    // Every end into the hash slot of its bucket and level, by a counting
    // sort: ends that meet share a slot (but where a bucket's border runs
    // between them), and a slot holds two ends, seldom more.
    std::size_t slots = 1024;
    while (slots < endCount)
        slots *= 2;
    const std::uint32_t mask = static_cast<std::uint32_t>(slots - 1);
    buckets_.resize(endCount);
    border_.clear();
    starts_.assign(slots + 1, 0);
    for (std::size_t e = 0; e < endCount; ++e) {
        double fx = 0.0, fy = 0.0;
        const ModelPoint p = ends_[e];
        const std::int32_t qx = Quantize(p.x, fx);
        const std::int32_t qy = Quantize(p.y, fy);
        const std::int32_t key = segments_[e >> 1].key;
        const std::uint32_t hash = Hash(qx, qy, key);
        const std::uint32_t slot = hash & mask;
        buckets_[e] = Entry{hash, static_cast<std::uint32_t>(e), key, 0, p.x, p.y};
        ++starts_[slot + 1];
        if (fx < kBorderMargin || fx > 1.0 - kBorderMargin || fy < kBorderMargin ||
            fy > 1.0 - kBorderMargin)
            border_.push_back(static_cast<std::uint32_t>(e));
    }
    for (std::size_t i = 0; i < slots; ++i)
        starts_[i + 1] += starts_[i];
    sorted_.resize(endCount);
    for (std::size_t e = 0; e < endCount; ++e)
        sorted_[starts_[buckets_[e].hash & mask]++] = buckets_[e];
    // starts_[i] is now where slot i ends, and so where slot i + 1 begins.
    std::size_t from = 0;
    for (std::size_t i = 0; i < slots; ++i) {
        const std::size_t to = starts_[i];
        if (to - from >= 2)
            PairGroup(sorted_.data() + from, to - from);
        from = to;
    }
    if (!border_.empty())
        PairAcrossBorders();

    // Family by family: the open lines from a free end, in the order the
    // trace reached it; what is left then are closed lines.
    done_.assign(count, 0);
    const std::size_t bounds[3] = {0, streamStart_ < count ? streamStart_ : count, count};
    for (int f = 0; f < 2; ++f) {
        for (std::size_t s = bounds[f]; s < bounds[f + 1]; ++s) {
            if (done_[s])
                continue;
            const std::int32_t a = static_cast<std::int32_t>(2 * s);
            if (partner_[2 * s] < 0)
                WalkLine(a);
            else if (partner_[2 * s + 1] < 0)
                WalkLine(a + 1);
        }
        for (std::size_t s = bounds[f]; s < bounds[f + 1]; ++s) {
            if (!done_[s])
                WalkLine(static_cast<std::int32_t>(2 * s));
        }
    }
    return lines_;
}

} // namespace brelloc
