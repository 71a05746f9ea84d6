#pragma once

#include "PlotSink.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brelloc {

// Two cells interpolate a crossing of the edge they share from opposite ends;
// the two results differ by less than a unit in the last place of the
// larger of 1 and the point's coordinates, while distinct crossings of one
// level lie millions of units apart. Ends meet within eight such units of a.
inline double MeetTolerance(ModelPoint a)
{
    constexpr double kToleranceOfCoordinate = 1.0 / 562949953421312.0; // 2^-49
    return kToleranceOfCoordinate * std::max(1.0, std::max(std::fabs(a.x), std::fabs(a.y)));
}

inline bool EndsMeet(ModelPoint a, ModelPoint b)
{
    const double within = MeetTolerance(a);
    return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within;
}

// How far apart two ends lie, to choose the nearest of several that meet.
inline double EndDistance(ModelPoint a, ModelPoint b)
{
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

// Ends that wait for a partner, found by their coordinates: each in its
// bucket (extent / 2^26 on each axis, far wider than the tolerance of
// EndsMeet) and key, in a hash table of open addressing that doubles when
// half full. Ends are numbered by their owner: 2 s and 2 s + 1 for segment s.
class OpenEndTable {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    explicit OpenEndTable(double extent);

    void Clear();
    // The nearest end of key that waits and meets p, not of segment
    // `segment`: taken out of the table. kNone where there is none.
    std::uint32_t TakeNearest(ModelPoint p, std::int32_t key, std::uint32_t segment);
    void Insert(ModelPoint p, std::int32_t key, std::uint32_t end);

private:
    struct Slot {
        double x, y;
        std::uint32_t hash; // of its bucket and key
        std::int32_t key;
        std::uint32_t end;  // kNone in a free slot
        std::uint32_t home; // the slot its hash points to
    };

    std::int32_t Quantize(double v, double& fraction) const;
    std::uint32_t TakeInBucket(ModelPoint p, std::int32_t key, std::uint32_t segment,
                               std::int32_t qx, std::int32_t qy);
    void Place(Slot slot);
    void Erase(std::size_t slot);

    double inverseBucket_; // buckets per unit of coordinate
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace brelloc
