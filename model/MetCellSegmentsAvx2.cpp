#include "MetCellSegments.h"

#ifdef BRELLOC_AVX2

#include <immintrin.h>

#include <cfloat>
#include <cstdint>

namespace brelloc {

namespace {

// A cell's four corner values in one register, as they lie in the two
// columns: lane 0 corner 1 (left, j), lane 1 corner 4 (left, j+1), lane 2
// corner 2 (right, j), lane 3 corner 3 (right, j+1).
constexpr int kLaneOfCorner[4] = {0, 2, 3, 1};

// For each pattern of corners below a level (bit l for lane l), whether the
// level crosses the cell, and the lanes of the ends a, b of the first edge it
// crosses and of the second, in the edge order (1, 2), (2, 3), (3, 4),
// (4, 1), as indices of 32-bit halves: a permutation by them brings
// (a, b, a', b') of the cell into lanes 0 to 3.
struct EdgeLanes {
    alignas(32) std::int32_t halves[16][8];
    bool crossed[16];
};

constexpr EdgeLanes MakeEdgeLanes()
{
    EdgeLanes table{};
    for (int pattern = 0; pattern < 16; ++pattern) {
        bool below[4] = {};
        for (int corner = 0; corner < 4; ++corner)
            below[corner] = ((pattern >> kLaneOfCorner[corner]) & 1) != 0;
        int edges[4] = {};
        int count = 0;
        for (int edge = 0; edge < 4; ++edge) {
            if (below[edge] != below[(edge + 1) & 3])
                edges[count++] = edge;
        }
        table.crossed[pattern] = count >= 2;
        const int lanes[4] = {kLaneOfCorner[edges[0]], kLaneOfCorner[(edges[0] + 1) & 3],
                              kLaneOfCorner[edges[1]], kLaneOfCorner[(edges[1] + 1) & 3]};
        for (int lane = 0; lane < 4; ++lane) {
            table.halves[pattern][2 * lane] = 2 * lanes[lane];
            table.halves[pattern][2 * lane + 1] = 2 * lanes[lane] + 1;
        }
    }
    return table;
}

constexpr EdgeLanes kEdgeLanes = MakeEdgeLanes();

BRELLOC_AVX2_TARGET inline __m256d Corners(const double* left)
{
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(left)),
                                _mm_loadu_pd(left + kGridRows), 1);
}

BRELLOC_AVX2_TARGET inline __m256d Permute(__m256d v, __m256i halves)
{
    return _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(v), halves));
}

} // namespace

namespace {

// Levels formed but not yet emitted: the ends of each segment as (p.x, p.y,
// q.x, q.y), and whether to emit it. Every level takes a place, segment or
// not, so where the next one goes never waits for the last one's tests.
constexpr int kPending = 64;

void EmitPending(const double (*ends)[4], const bool* keep, int count, PlotSink& sink)
{
    for (int k = 0; k < count; ++k) {
        if (keep[k])
            sink.Segment({ends[k][0], ends[k][1]}, {ends[k][2], ends[k][3]});
    }
}

} // namespace

// Per level: the corners below it and on it as bit patterns; where none is
// on it, the two crossed edges' ends gathered into (a, b, a', b') for f, x
// and y, and then in one register (xa, ya, xa', ya') + (level - fa) *
// (xb - xa, yb - ya, ...) / (fb - fa, fb - fa, ...): the contouring's
// operations in its order, lane by lane, so every bit is the same. The sink
// is called in a loop of its own, so that this one keeps its values in
// registers.
BRELLOC_AVX2_TARGET void
EmitMetCellSegmentsAvx2(const GeneralData& data, const ContourLevels& levels,
                        const ColumnPair& pair, const MetCells& cells, PlotSink& sink)
{
    const __m256d limit = _mm256_set1_pd(data.XmaxL);
    const __m256d largest = _mm256_set1_pd(DBL_MAX);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
    const double step = levels.step;
    alignas(32) double ends[kPending][4];
    bool keep[kPending];
    int pending = 0;
    const double* const fs = pair.f;
    const double* const xs = pair.x;
    const double* const ys = pair.y;
    const std::uint8_t* const rows = cells.rows;
    const std::int32_t* const firsts = cells.first;
    const std::int32_t* const lasts = cells.last;
    const int count = cells.count;
    for (int c = 0; c < count; ++c) {
        const int j = rows[c];
        const __m256d f = Corners(fs + j);
        const __m256d x = Corners(xs + j);
        const __m256d y = Corners(ys + j);
        const int last = lasts[j];
        int n = firsts[j]; // a met cell has a level at least
        do {
            const double level = static_cast<double>(n) * step; // as Level() forms it
            const __m256d l = _mm256_set1_pd(level);
            const int below = _mm256_movemask_pd(_mm256_cmp_pd(f, l, _CMP_LT_OQ));
            const int on = _mm256_movemask_pd(_mm256_cmp_pd(f, l, _CMP_EQ_OQ));
            if (__builtin_expect(on != 0, 0)) {
                // A corner on the level (rare): the exact tests.
                ModelPoint p, q;
                keep[pending] = LevelSegment(data, CellAt(pair, j), level, p, q);
                ends[pending][0] = p.x;
                ends[pending][1] = p.y;
                ends[pending][2] = q.x;
                ends[pending][3] = q.y;
            } else {
                const __m256i halves = _mm256_load_si256(
                    reinterpret_cast<const __m256i*>(kEdgeLanes.halves[below]));
                const __m256d fe = Permute(f, halves); // fa, fb, fa', fb'
                const __m256d xe = Permute(x, halves);
                const __m256d ye = Permute(y, halves);
                // Lanes 0 and 2 hold what the edges need; 1 and 3 are not used.
                const __m256d span = _mm256_sub_pd(_mm256_permute_pd(fe, 0b0101), fe);
                const __m256d to = _mm256_sub_pd(l, fe);
                const __m256d dx = _mm256_sub_pd(_mm256_permute_pd(xe, 0b0101), xe);
                const __m256d dy = _mm256_sub_pd(_mm256_permute_pd(ye, 0b0101), ye);
                const __m256d start = _mm256_unpacklo_pd(xe, ye);
                const __m256d along = _mm256_unpacklo_pd(dx, dy);
                const __m256d points = _mm256_add_pd(
                    start, _mm256_div_pd(_mm256_mul_pd(_mm256_movedup_pd(to), along),
                                         _mm256_movedup_pd(span)));
                // Both ends pass the window: finite and not beyond the limit.
                const __m256d size = _mm256_and_pd(points, magnitude);
                const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(size, largest, _CMP_LE_OQ),
                                                     _mm256_cmp_pd(size, limit, _CMP_NGT_UQ));
                _mm256_store_pd(ends[pending], points);
                keep[pending] = (_mm256_movemask_pd(inside) == 0b1111) & kEdgeLanes.crossed[below];
            }
            if (__builtin_expect(++pending == kPending, 0)) {
                EmitPending(ends, keep, pending, sink);
                pending = 0;
            }
        } while (++n <= last);
    }
    EmitPending(ends, keep, pending, sink);
}

} // namespace brelloc

#endif
