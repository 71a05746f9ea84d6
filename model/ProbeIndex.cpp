#include "ProbeIndex.h"

#include <algorithm>
#include <cmath>

namespace brelloc {

namespace {

// Bucket sides are 2^level / 64; a cell's box goes to the smallest level
// whose side is at least the box's width and height, so it lies in at most
// two by two buckets of it.
constexpr double kSmallestSide = 1.0 / 64.0;
constexpr int kLevels = 48;
// Bucket coordinates are kept within +-2^28 so that a key holds them; boxes
// beyond are checked for every point.
constexpr double kLargestBucket = 268435456.0;

double Side(int level)
{
    return std::ldexp(kSmallestSide, level);
}

std::uint64_t Key(int level, std::int64_t bx, std::int64_t by)
{
    const auto biased = [](std::int64_t b) { return std::uint64_t(b + (std::int64_t(1) << 28)); };
    return (std::uint64_t(level) << 58) | (biased(bx) << 29) | biased(by);
}

bool InRange(double bucket)
{
    return bucket >= -kLargestBucket && bucket < kLargestBucket;
}

double Along(const ModelPoint& p, int axis)
{
    return axis == 0 ? p.x : p.y;
}

} // namespace

ProbeIndex::ProbeIndex(const std::vector<ModelPoint>& nodes, int columns, int rows) : nodes_(nodes)
{
    for (const ModelPoint& p : nodes)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            usable_ = false;
            return;
        }
    tree_.resize(nodes.size());
    for (std::size_t k = 0; k < nodes.size(); ++k)
        tree_[k] = std::uint32_t(k);
    Build(0, tree_.size(), 0);

    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            const int cell = i * rows + j;
            // The box and margin exactly as the probe's test forms them.
            const ModelPoint& a = nodes[std::size_t(i) * (rows + 1) + j];
            const ModelPoint& b = nodes[std::size_t(i + 1) * (rows + 1) + j];
            const ModelPoint& c = nodes[std::size_t(i + 1) * (rows + 1) + j + 1];
            const ModelPoint& d = nodes[std::size_t(i) * (rows + 1) + j + 1];
            const double left = std::min({a.x, b.x, c.x, d.x});
            const double right = std::max({a.x, b.x, c.x, d.x});
            const double bottom = std::min({a.y, b.y, c.y, d.y});
            const double top = std::max({a.y, b.y, c.y, d.y});
            const double margin = 0.5 * std::fmax(right - left, top - bottom);
            const double x0 = left - margin, x1 = right + margin;
            const double y0 = bottom - margin, y1 = top + margin;
            const double size = std::fmax(x1 - x0, y1 - y0);
            int level = 0;
            while (level < kLevels && Side(level) < size)
                ++level;
            if (!std::isfinite(size) || level == kLevels) {
                everywhere_.push_back(cell);
                continue;
            }
            // A point the test lets through lies in x0..x1 and y0..y1, so its
            // bucket lies between theirs (floor of a scaling is monotone).
            const double side = Side(level);
            const double bx0 = std::floor(x0 / side), bx1 = std::floor(x1 / side);
            const double by0 = std::floor(y0 / side), by1 = std::floor(y1 / side);
            if (!InRange(bx0) || !InRange(bx1) || !InRange(by0) || !InRange(by1)) {
                everywhere_.push_back(cell);
                continue;
            }
            usedLevels_ |= std::uint64_t(1) << level;
            for (auto bx = std::int64_t(bx0); bx <= std::int64_t(bx1); ++bx)
                for (auto by = std::int64_t(by0); by <= std::int64_t(by1); ++by)
                    buckets_.push_back({Key(level, bx, by), cell});
        }
    std::sort(buckets_.begin(), buckets_.end());
}

void ProbeIndex::Build(std::size_t from, std::size_t to, int axis)
{
    if (to - from <= 1)
        return;
    const std::size_t middle = from + (to - from) / 2;
    std::nth_element(tree_.begin() + std::ptrdiff_t(from), tree_.begin() + std::ptrdiff_t(middle),
                     tree_.begin() + std::ptrdiff_t(to), [&](std::uint32_t p, std::uint32_t q) {
                         return Along(nodes_[p], axis) < Along(nodes_[q], axis);
                     });
    Build(from, middle, 1 - axis);
    Build(middle + 1, to, 1 - axis);
}

void ProbeIndex::Search(std::size_t from, std::size_t to, int axis, ModelPoint point, double& best,
                        std::size_t& bestNode) const
{
    if (from >= to)
        return;
    const std::size_t middle = from + (to - from) / 2;
    const std::size_t node = tree_[middle];
    const ModelPoint& p = nodes_[node];
    const double d = std::fmax(std::fabs(p.x - point.x), std::fabs(p.y - point.y));
    if (d < best || (d == best && node < bestNode)) {
        best = d;
        bestNode = node;
    }
    // Every node beyond the split is at least this far along the axis
    // (rounded subtraction is monotone); ties are searched, since an equally
    // near node with a smaller index wins.
    const double split = Along(p, axis) - Along(point, axis);
    const bool lowFirst = split >= 0.0;
    const std::size_t lowFrom = from, lowTo = middle, highFrom = middle + 1, highTo = to;
    if (lowFirst) {
        Search(lowFrom, lowTo, 1 - axis, point, best, bestNode);
        if (std::fabs(split) <= best)
            Search(highFrom, highTo, 1 - axis, point, best, bestNode);
    } else {
        Search(highFrom, highTo, 1 - axis, point, best, bestNode);
        if (std::fabs(split) <= best)
            Search(lowFrom, lowTo, 1 - axis, point, best, bestNode);
    }
}

std::size_t ProbeIndex::Nearest(ModelPoint point) const
{
    double best = INFINITY;
    std::size_t bestNode = 0;
    Search(0, tree_.size(), 0, point, best, bestNode);
    return bestNode;
}

void ProbeIndex::CellsNear(ModelPoint point, std::vector<int>& cells) const
{
    cells.assign(everywhere_.begin(), everywhere_.end());
    for (int level = 0; level < kLevels; ++level) {
        if (!(usedLevels_ >> level & 1))
            continue;
        const double side = Side(level);
        const double bx = std::floor(point.x / side), by = std::floor(point.y / side);
        if (!InRange(bx) || !InRange(by))
            continue;
        const std::uint64_t key = Key(level, std::int64_t(bx), std::int64_t(by));
        auto at = std::lower_bound(buckets_.begin(), buckets_.end(), std::make_pair(key, 0));
        for (; at != buckets_.end() && at->first == key; ++at)
            cells.push_back(at->second);
    }
    std::sort(cells.begin(), cells.end());
}

} // namespace brelloc
