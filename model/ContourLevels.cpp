#include "ContourLevels.h"

#include "Avx2.h"
#include "FieldTables.h"
#include "FlowNetTracer.h"
#include "VectorKernel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#ifdef BRELLOC_AVX2
#include <immintrin.h>
#endif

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
    levels.step = ContourInterval(data);
    const double inverse = 1.0 / levels.step;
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
    if (levels.mode == LevelMode::Zero && data.HL != 0.0 && levels.first <= levels.last)
        levels.repeat = levels.last - levels.first + 1;
    return levels;
}

namespace {

// The bounds of level numbers around one value, as PointLevelBounds states
// them. With q = f / step within the slack s of the exact quotient, the
// first level not below f has an n above q - s, so at least Nearest(q - s +
// 0.5); the last level not above f has an n below q + s, so at most
// Nearest(q + s - 0.5). Far outside the levels q is clamped, which keeps the
// answers on the right side of first .. last and every number small.
struct BoundsRule {
    explicit BoundsRule(const ContourLevels& levels)
        : qHigh(static_cast<double>(levels.last) + 2.0),
          qLow(static_cast<double>(levels.first) - 2.0), half(0.5 - levels.slack),
          inverse(levels.inverse), step(levels.step)
    {
    }

    double qHigh;
    double qLow;
    double half;
    double inverse; // 0 where the interval is so small that its inverse overflows
    double step;
};

inline void Bounds(const BoundsRule& rule, double q, std::int32_t& low, std::int32_t& high)
{
    q = std::max(std::min(q, rule.qHigh), rule.qLow);
    low = static_cast<std::int32_t>(Nearest(q + rule.half));
    high = static_cast<std::int32_t>(Nearest(q - rule.half));
}

// For Zero levels: the one value every level has, 0, is "level 0".
inline void ZeroBounds(double f, std::int32_t& low, std::int32_t& high)
{
    low = static_cast<std::int32_t>(0.0 < f);
    high = static_cast<std::int32_t>(-static_cast<int>(f < 0.0));
}

// The bounds of values 0 .. points-1, each value(j); value may store what it
// forms as it goes.
template <typename Value>
inline void FillBounds(const ContourLevels& levels, Value value, int points,
                       std::int32_t* __restrict low, std::int32_t* __restrict high)
{
    if (levels.mode == LevelMode::Zero) {
        for (int j = 0; j < points; ++j)
            ZeroBounds(value(j), low[j], high[j]);
        return;
    }
    const BoundsRule rule(levels);
    if (rule.inverse != 0.0) {
        for (int j = 0; j < points; ++j)
            Bounds(rule, value(j) * rule.inverse, low[j], high[j]);
    } else {
        for (int j = 0; j < points; ++j)
            Bounds(rule, value(j) / rule.step, low[j], high[j]);
    }
}

} // namespace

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
    FillBounds(levels, [f](int j) { return f[j]; }, points, low, high);
    return true;
}

bool GridFieldIsFinite(const FieldTables& t, Family family)
{
    // |decay| <= 1 where pi is as it should be; the bound takes it from the
    // table all the same. Each value is at most the sum of its terms' sizes,
    // and a sum well below the largest double cannot round to infinity.
    double decay = 0.0, hlEta = 0.0;
    for (int j = 0; j < kGridRows; ++j) {
        decay = std::max(decay, std::fabs(t.decay[j]));
        hlEta = std::max(hlEta, std::fabs(t.hlEta[j]));
    }
    double halfNkSin = 0.0, hlXi = 0.0, cosXi = 0.0;
    for (int i = 0; i < kGridColumns; ++i) {
        halfNkSin = std::max(halfNkSin, std::fabs(t.halfNkSin[i]));
        hlXi = std::max(hlXi, std::fabs(t.hlXi[i]));
        cosXi = std::max(cosXi, std::fabs(t.cosXi[i]));
    }
    const double largest = family == Family::Potential
                               ? decay * halfNkSin + hlXi
                               : hlEta + (decay * cosXi + 1.0) * std::fabs(t.halfNk);
    // Not a number fails too.
    return largest < DBL_MAX / 16.0;
}

BRELLOC_VECTOR_KERNEL
void FillFieldAndBounds(const FieldTables& t, Family family, int i, int points,
                        const ContourLevels& levels, double* __restrict f,
                        std::int32_t* __restrict low, std::int32_t* __restrict high)
{
    if (family == Family::Potential) {
        FillBounds(levels, [&t, i, f](int j) { return f[j] = GridPotential(t, i, j); }, points,
                   low, high);
    } else {
        FillBounds(levels, [&t, i, f](int j) { return f[j] = GridStream(t, i, j); }, points, low,
                   high);
    }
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

// The plain form of CellsToTrace.
int CellsToTracePlain(const ContourLevels& levels, const std::int32_t* lowLeft,
                      const std::int32_t* highLeft, const std::int32_t* lowRight,
                      const std::int32_t* highRight, const std::uint8_t* beyond, int cells,
                      std::int32_t* first, std::int32_t* last, std::uint8_t* rows)
{
    constexpr int kWord = 8;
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

#ifdef BRELLOC_AVX2
BRELLOC_AVX2_TARGET inline __m256i Eight(const std::int32_t* v)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v));
}

// Eight cells at a time in 32-bit lanes; their flags come out of one
// instruction as the bits of a byte. Where the cells are not a multiple of
// eight the last eight overlap the ones before, whose flags are masked off.
BRELLOC_AVX2_TARGET
int CellsToTraceAvx2(const ContourLevels& levels, const std::int32_t* lowLeft,
                     const std::int32_t* highLeft, const std::int32_t* lowRight,
                     const std::int32_t* highRight, const std::uint8_t* beyond, int cells,
                     std::int32_t* first, std::int32_t* last, std::uint8_t* rows)
{
    const bool zero = levels.mode == LevelMode::Zero;
    const __m256i firstLevel = _mm256_set1_epi32(zero ? 0 : levels.first);
    const __m256i lastLevel = _mm256_set1_epi32(zero ? 0 : levels.last);
    int count = 0;
    int done = 0;
    while (done < cells) {
        const int base = std::min(done, cells - 8);
        const __m256i low =
            _mm256_min_epi32(_mm256_min_epi32(Eight(lowLeft + base), Eight(lowLeft + base + 1)),
                             _mm256_min_epi32(Eight(lowRight + base), Eight(lowRight + base + 1)));
        const __m256i high =
            _mm256_max_epi32(_mm256_max_epi32(Eight(highLeft + base), Eight(highLeft + base + 1)),
                             _mm256_max_epi32(Eight(highRight + base), Eight(highRight + base + 1)));
        const __m256i from = _mm256_max_epi32(low, firstLevel);
        const __m256i to = _mm256_min_epi32(high, lastLevel);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(first + base), from);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(last + base), to);
        std::uint64_t eight = 0;
        std::memcpy(&eight, beyond + base, sizeof eight);
        const __m256i inWindow = _mm256_cmpeq_epi32(
            _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(eight))),
            _mm256_setzero_si256());
        const __m256i met = _mm256_andnot_si256(_mm256_cmpgt_epi32(from, to), inWindow);
        const unsigned pattern =
            static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(met))) >> (done - base)
            << (done - base);
        const std::uint64_t positions =
            kFlagPositions.positions[pattern] + 0x0101010101010101u * static_cast<unsigned>(base);
        StoreBytes(positions, rows + count);
        count += kFlagPositions.count[pattern];
        done = base + 8;
    }
    return count;
}
#endif

} // namespace

int CellsToTrace(const ContourLevels& levels, const std::int32_t* lowLeft,
                 const std::int32_t* highLeft, const std::int32_t* lowRight,
                 const std::int32_t* highRight, const std::uint8_t* beyond, int cells,
                 std::int32_t* first, std::int32_t* last, std::uint8_t* rows)
{
    cells = std::min(cells, kGridCellRows);
#ifdef BRELLOC_AVX2
    if (cells >= 8 && HasAvx2())
        return CellsToTraceAvx2(levels, lowLeft, highLeft, lowRight, highRight, beyond, cells,
                                first, last, rows);
#endif
    return CellsToTracePlain(levels, lowLeft, highLeft, lowRight, highRight, beyond, cells,
                             first, last, rows);
}

} // namespace brelloc
