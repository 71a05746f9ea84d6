#include "OpenEndTable.h"

namespace brelloc {

namespace {

constexpr double kBucketsPerExtent = 67108864.0; // 2^26
constexpr std::int32_t kKeyLimit = 1 << 30;
// Ends that meet lie at most 2^-23 buckets apart: only an end this near a
// bucket's border can have its partner next door.
constexpr double kBorderMargin = 1.0 / 1048576.0;
constexpr std::size_t kFirstSlots = 1024;

double UsableExtent(double extent)
{
    // A window that is not a positive finite number bounds nothing: the
    // grid's coordinates stay within some hundreds of L.
    if (!(extent > 1.0) || !std::isfinite(extent))
        return extent > 1.0 ? 1000.0 : 1.0;
    return extent;
}

std::uint32_t Hash(std::int32_t qx, std::int32_t qy, std::int32_t key)
{
    std::uint64_t h = static_cast<std::uint32_t>(qx) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint32_t>(qy) * 0xC2B2AE3D27D4EB4FULL;
    h ^= static_cast<std::uint32_t>(key) * 0x165667B19E3779F9ULL;
    return static_cast<std::uint32_t>(h >> 32);
}

} // namespace

OpenEndTable::OpenEndTable(double extent)
    : inverseBucket_(kBucketsPerExtent / UsableExtent(extent)),
      slots_(kFirstSlots, Slot{0.0, 0.0, 0, 0, kNone, 0})
{
}

void OpenEndTable::Clear()
{
    if (count_ == 0)
        return;
    for (Slot& slot : slots_)
        slot.end = kNone;
    count_ = 0;
}

std::int32_t OpenEndTable::Quantize(double v, double& fraction) const
{
    // The product keeps every bit a border needs (a sum with a large offset
    // would round ends on either side of a border into one bucket).
    const double scaled = v * inverseBucket_;
    if (!(std::fabs(scaled) < kKeyLimit)) {
        fraction = 0.5;
        return scaled > 0.0 ? kKeyLimit : -kKeyLimit;
    }
    const double whole = std::floor(scaled);
    fraction = scaled - whole;
    return static_cast<std::int32_t>(whole);
}

std::uint32_t OpenEndTable::TakeInBucket(ModelPoint p, std::int32_t key, std::uint32_t segment,
                                         std::int32_t qx, std::int32_t qy)
{
    const std::uint32_t hash = Hash(qx, qy, key);
    const std::size_t mask = slots_.size() - 1;
    std::size_t best = slots_.size();
    double nearest = 0.0;
    for (std::size_t i = hash & mask; slots_[i].end != kNone; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.hash != hash || s.key != key || (s.end >> 1) == segment || !EndsMeet({s.x, s.y}, p))
            continue;
        const double distance = EndDistance({s.x, s.y}, p);
        if (best == slots_.size() || distance < nearest) {
            best = i;
            nearest = distance;
        }
    }
    if (best == slots_.size())
        return kNone;
    const std::uint32_t end = slots_[best].end;
    Erase(best);
    return end;
}

std::uint32_t OpenEndTable::TakeNearest(ModelPoint p, std::int32_t key, std::uint32_t segment)
{
    double fx = 0.0, fy = 0.0;
    const std::int32_t qx = Quantize(p.x, fx);
    const std::int32_t qy = Quantize(p.y, fy);
    std::uint32_t end = TakeInBucket(p, key, segment, qx, qy);
    if (end != kNone)
        return end;
    const int dx = fx < kBorderMargin ? -1 : (fx > 1.0 - kBorderMargin ? 1 : 0);
    const int dy = fy < kBorderMargin ? -1 : (fy > 1.0 - kBorderMargin ? 1 : 0);
    if (dx != 0 && (end = TakeInBucket(p, key, segment, qx + dx, qy)) != kNone)
        return end;
    if (dy != 0 && (end = TakeInBucket(p, key, segment, qx, qy + dy)) != kNone)
        return end;
    if (dx != 0 && dy != 0)
        end = TakeInBucket(p, key, segment, qx + dx, qy + dy);
    return end;
}

void OpenEndTable::Insert(ModelPoint p, std::int32_t key, std::uint32_t end)
{
    double fx = 0.0, fy = 0.0;
    const std::int32_t qx = Quantize(p.x, fx);
    const std::int32_t qy = Quantize(p.y, fy);
    Place(Slot{p.x, p.y, Hash(qx, qy, key), key, end, 0});
}

void OpenEndTable::Place(Slot slot)
{
    if (2 * (count_ + 1) > slots_.size()) {
        // Half full: twice the slots, every end placed anew.
        std::vector<Slot> old(2 * slots_.size(), Slot{0.0, 0.0, 0, 0, kNone, 0});
        old.swap(slots_); // old now holds the ends, slots_ the room
        count_ = 0;
        for (const Slot& s : old) {
            if (s.end != kNone)
                Place(s);
        }
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slot.hash & mask;
    slot.home = static_cast<std::uint32_t>(i);
    while (slots_[i].end != kNone)
        i = (i + 1) & mask;
    slots_[i] = slot;
    ++count_;
}

void OpenEndTable::Erase(std::size_t slot)
{
    // Linear probing without tombstones: the ends after the freed slot in
    // its run move back where their probe would otherwise stop short.
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = slot;
    for (std::size_t next = (hole + 1) & mask; slots_[next].end != kNone; next = (next + 1) & mask) {
        const std::size_t home = slots_[next].home;
        // It stays where its home lies cyclically in (hole, next].
        const bool stays =
            hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!stays) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole].end = kNone;
    --count_;
}

} // namespace brelloc
