#include "ContourLevels.h"

#include "FieldTables.h"
#include "FlowNetTracer.h"
#include "VectorKernel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace brelloc {

namespace {

// Adding and subtracting 1.5 * 2^52 rounds a double of magnitude below 2^51
// to the nearest whole number.
constexpr double kRoundingShift = 6755399441055744.0;

inline double Nearest(double v)
{
    return (v + kRoundingShift) - kRoundingShift;
}

} // namespace

ContourLevels FamilyLevels(const GeneralData& data, Family family)
{
    ContourLevels levels;
    levels.first = FirstLevel(data, family);
    levels.last = LastLevel(data, family);
    levels.step = data.PotentialStep;
    const double inverse = 1.0 / data.PotentialStep;
    levels.inverse = std::isfinite(inverse) ? inverse : 0.0;
    // q = f / step comes within a few units in the last place of the exact
    // quotient, and level n within one of n * step; far less than this.
    const double largest =
        static_cast<double>(std::max(std::abs(levels.first), std::abs(levels.last))) + 4.0;
    levels.slack = largest * 0x1p-30;
    // Beyond a million levels (the grid has at most 400) the slack would
    // grow too large to keep the bounds tight: then every level is tested.
    const bool fewLevels = largest <= 1048576.0;
    if (levels.step == 0.0)
        levels.mode = LevelMode::Zero;
    else if (levels.step > 0.0 && std::isfinite(levels.step) && fewLevels)
        levels.mode = LevelMode::Indexed;
    return levels;
}

BRELLOC_VECTOR_KERNEL
bool PointLevelBounds(const ContourLevels& levels, const double* __restrict f, int points,
                      std::int32_t* __restrict low, std::int32_t* __restrict high)
{
    // An infinite value or not a number has every exponent bit set: adding
    // one to the exponent then carries into the sign bit. Integer arithmetic,
    // which the compiler runs on vector registers.
    std::uint64_t carries = 0;
    for (int j = 0; j < points; ++j) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &f[j], sizeof bits);
        carries |= (bits & 0x7ff0000000000000u) + 0x0010000000000000u;
    }
    const bool finite = (carries >> 63) == 0;
    if (!finite)
        return false;

    if (levels.mode == LevelMode::Zero) {
        // The one value every level has: 0 is "level 0" for the bounds.
        for (int j = 0; j < points; ++j) {
            low[j] = static_cast<std::int32_t>(0.0 < f[j]);
            high[j] = static_cast<std::int32_t>(-static_cast<int>(f[j] < 0.0));
        }
        return true;
    }
    // With q = f / step within the slack s of the exact quotient, the first
    // level not below f has an n above q - s, so at least Nearest(q - s +
    // 0.5); the last level not above f has an n below q + s, so at most
    // Nearest(q + s - 0.5). Far outside the levels q is clamped, which keeps
    // the answers on the right side of first .. last and every number small.
    const double qHigh = static_cast<double>(levels.last) + 2.0;
    const double qLow = static_cast<double>(levels.first) - 2.0;
    const double half = 0.5 - levels.slack;
    if (levels.inverse != 0.0) {
        const double inverse = levels.inverse;
        for (int j = 0; j < points; ++j) {
            const double q = std::max(std::min(f[j] * inverse, qHigh), qLow);
            low[j] = static_cast<std::int32_t>(Nearest(q + half));
            high[j] = static_cast<std::int32_t>(Nearest(q - half));
        }
    } else {
        // An interval so small that its inverse overflows.
        const double step = levels.step;
        for (int j = 0; j < points; ++j) {
            const double q = std::max(std::min(f[j] / step, qHigh), qLow);
            low[j] = static_cast<std::int32_t>(Nearest(q + half));
            high[j] = static_cast<std::int32_t>(Nearest(q - half));
        }
    }
    return true;
}

namespace {

// Per cell the levels to test, and a flag where there are any and the cell
// is not beyond the window.
BRELLOC_VECTOR_KERNEL
void CellLevels(const ContourLevels& levels, const std::int32_t* __restrict lowLeft,
                const std::int32_t* __restrict highLeft, const std::int32_t* __restrict lowRight,
                const std::int32_t* __restrict highRight, const std::uint8_t* __restrict beyond,
                int cells, std::int32_t* __restrict first, std::int32_t* __restrict last,
                std::uint8_t* __restrict flags)
{
    const bool zero = levels.mode == LevelMode::Zero;
    const std::int32_t firstLevel = static_cast<std::int32_t>(zero ? 0 : levels.first);
    const std::int32_t lastLevel = static_cast<std::int32_t>(zero ? 0 : levels.last);
    for (int j = 0; j < cells; ++j) {
        const std::int32_t low = std::min(std::min(lowLeft[j], lowLeft[j + 1]),
                                          std::min(lowRight[j], lowRight[j + 1]));
        const std::int32_t high = std::max(std::max(highLeft[j], highLeft[j + 1]),
                                           std::max(highRight[j], highRight[j + 1]));
        const std::int32_t from = std::max(low, firstLevel);
        const std::int32_t to = std::min(high, lastLevel);
        first[j] = from;
        last[j] = to;
        flags[j] = static_cast<std::uint8_t>((from <= to) & (beyond[j] == 0));
    }
}

// For each pattern of eight flags, the positions of the set ones, one a
// byte from the lowest, and how many there are.
struct FlagPositions {
    std::uint64_t positions[256];
    std::uint8_t count[256];
};

constexpr FlagPositions MakeFlagPositions()
{
    FlagPositions table{};
    for (int pattern = 0; pattern < 256; ++pattern) {
        std::uint64_t positions = 0;
        int count = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if (pattern & (1 << bit))
                positions |= static_cast<std::uint64_t>(bit) << (8 * count++);
        }
        table.positions[pattern] = positions;
        table.count[pattern] = static_cast<std::uint8_t>(count);
    }
    return table;
}

constexpr FlagPositions kFlagPositions = MakeFlagPositions();

// Eight flags (each 0 or 1) as they lie in memory, gathered into the bits
// of one byte: flag b becomes bit b.
inline unsigned FlagPattern(std::uint64_t word)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Byte b of the word is flag b; the multiplication moves bit 8b to bit
    // 56 + b without carries.
    return static_cast<unsigned>((word * 0x0102040810204080u) >> 56);
#else
    std::uint8_t bytes[8];
    std::memcpy(bytes, &word, sizeof bytes);
    unsigned pattern = 0;
    for (int b = 0; b < 8; ++b)
        pattern |= static_cast<unsigned>(bytes[b]) << b;
    return pattern;
#endif
}

// The eight bytes of value from the lowest, to out[0 .. 7].
inline void StoreBytes(std::uint64_t value, std::uint8_t* out)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(out, &value, sizeof value);
#else
    for (int b = 0; b < 8; ++b)
        out[b] = static_cast<std::uint8_t>(value >> (8 * b));
#endif
}

} // namespace

int CellsToTrace(const ContourLevels& levels, const std::int32_t* lowLeft,
                 const std::int32_t* highLeft, const std::int32_t* lowRight,
                 const std::int32_t* highRight, const std::uint8_t* beyond, int cells,
                 std::int32_t* first, std::int32_t* last, std::uint8_t* rows)
{
    constexpr int kWord = 8;
    cells = std::min(cells, kGridCellRows);
    std::uint8_t flags[kGridCellRows + kWord] = {};
    CellLevels(levels, lowLeft, highLeft, lowRight, highRight, beyond, cells, first, last, flags);
    // Eight flags at a time, without a branch: which cells are met follows
    // the field, which no branch predictor guesses well. The eight flags
    // (each 0 or 1) gather into the bits of one byte by a multiplication;
    // the table gives the positions of the set ones, written eight at a time
    // (those past the count are written over next).
    int count = 0;
    for (int base = 0; base < cells; base += kWord) {
        std::uint64_t word = 0;
        std::memcpy(&word, flags + base, sizeof word);
        const unsigned pattern = FlagPattern(word);
        const std::uint64_t positions =
            kFlagPositions.positions[pattern] + 0x0101010101010101u * static_cast<unsigned>(base);
        StoreBytes(positions, rows + count);
        count += kFlagPositions.count[pattern];
    }
    return count;
}

} // namespace brelloc
