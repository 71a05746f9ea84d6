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

// For each pattern of corners below a level (bit l for lane l), the lanes of
// the ends a, b of the first edge the level crosses and of the second, in the
// edge order (1, 2), (2, 3), (3, 4), (4, 1), as indices of 32-bit halves: a
// permutation by them brings (a, b, a', b') of the cell into lanes 0 to 3.
// Where the level crosses no edge, every end is lane 0: then each crossing
// divides 0 by 0 (or infinity by 0) and its point, not a number, fails the
// window.
struct EdgeLanes {
    alignas(32) std::int32_t halves[16][8];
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
        int lanes[4] = {};
        if (count >= 2) {
            lanes[0] = kLaneOfCorner[edges[0]];
            lanes[1] = kLaneOfCorner[(edges[0] + 1) & 3];
            lanes[2] = kLaneOfCorner[edges[1]];
            lanes[3] = kLaneOfCorner[(edges[1] + 1) & 3];
        }
        for (int lane = 0; lane < 4; ++lane) {
            table.halves[pattern][2 * lane] = 2 * lanes[lane];
            table.halves[pattern][2 * lane + 1] = 2 * lanes[lane] + 1;
        }
    }
    return table;
}

constexpr EdgeLanes kEdgeLanes = MakeEdgeLanes();

// For each pattern, the two crossed edges as the places of the segment's
// ends (PackPlaces).
struct EdgePlaces {
    std::uint8_t places[16];
};

constexpr EdgePlaces MakeEdgePlaces()
{
    EdgePlaces table{};
    for (int pattern = 0; pattern < 16; ++pattern) {
        int edges[4] = {};
        int count = 0;
        for (int edge = 0; edge < 4; ++edge) {
            const bool below = ((pattern >> kLaneOfCorner[edge]) & 1) != 0;
            const bool nextBelow = ((pattern >> kLaneOfCorner[(edge + 1) & 3]) & 1) != 0;
            if (below != nextBelow)
                edges[count++] = edge;
        }
        table.places[pattern] = PackPlaces(
            {static_cast<CellPlace>(edges[0]), static_cast<CellPlace>(edges[1])});
    }
    return table;
}

constexpr EdgePlaces kEdgePlaces = MakeEdgePlaces();

// The four corner values of cell j from the left column's values at v (the
// right column's kGridRows further on).
BRELLOC_AVX2_TARGET inline __m256d Corners(const double* v)
{
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(v)),
                                _mm_loadu_pd(v + kGridRows), 1);
}

BRELLOC_AVX2_TARGET inline __m256d Permute(__m256d v, __m256i halves)
{
    return _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(v), halves));
}

// Levels formed but not yet emitted: the ends of each segment as (p.x, p.y,
// q.x, q.y), and whether to emit it. Every level takes a place, segment or
// not, so where the next one goes never waits for the last one's tests.
constexpr int kPending = 64;

// Out of line, both of them, so that the loop that forms the segments keeps
// its values in registers.
[[gnu::noinline]] void EmitPending(const double (*ends)[4], const bool* keep,
                                  const std::int32_t* numbers, const std::uint8_t* rows,
                                  const std::uint8_t* places, int count, double step,
                                  int column, int& announced, PlotSink& sink)
{
    const SegmentRun run{column, count, step, ends, keep, numbers, rows, places};
    announced = sink.Segments(run, announced);
}

// A level on a corner of cell j (rare): the exact tests.
[[gnu::noinline]] void ExactTests(const GeneralData& data, const ColumnPair& pair, int j,
                                  double level, double* ends, bool& keep, std::uint8_t& packed)
{
    ModelPoint p, q;
    SegmentPlaces places;
    keep = LevelSegment(data, CellAt(pair, j), level, p, q, places);
    packed = PackPlaces(places);
    ends[0] = p.x;
    ends[1] = p.y;
    ends[2] = q.x;
    ends[3] = q.y;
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
    // The window as bounds of a coordinate: it passes where it is finite and
    // not beyond XmaxL, as WindowTest has it (a limit that is not a number
    // leaves finiteness alone, a negative one lets nothing pass).
    const double limit = data.XmaxL < DBL_MAX ? data.XmaxL : DBL_MAX;
    const __m256d upper = _mm256_set1_pd(limit);
    const __m256d lower = _mm256_set1_pd(-limit);
    const double step = levels.step;
    const double* const fs = pair.f;
    const double* const xs = pair.x;
    const std::uint8_t* const rows = cells.rows;
    const std::int32_t* const firsts = cells.first;
    const std::int32_t* const lasts = cells.last;
    alignas(32) double ends[kPending][4];
    bool keep[kPending];
    std::int32_t numbers[kPending]; // each place's level number
    std::uint8_t rowOf[kPending];   // and its cell's row
    std::uint8_t placesOf[kPending]; // and where its ends lie, packed
    int announced = -1;             // the row last told the sink
    double* end = ends[0];
    bool* kept = keep;
    for (int c = 0; c < cells.count; ++c) {
        const int j = rows[c];
        const __m256d f = Corners(fs + j);
        const __m256d x = Corners(xs + j);
        const __m256d y = Corners(xs + kGridPoints + j);
        const int last = lasts[j];
        int n = firsts[j]; // a met cell has a level at least
        do {
            const double level = static_cast<double>(n) * step; // as Level() forms it
            const __m256d l = _mm256_set1_pd(level);
            numbers[kept - keep] = n;
            rowOf[kept - keep] = static_cast<std::uint8_t>(j);
            const int below = _mm256_movemask_pd(_mm256_cmp_pd(f, l, _CMP_LT_OQ));
            const int on = _mm256_movemask_pd(_mm256_cmp_pd(f, l, _CMP_EQ_OQ));
            if (__builtin_expect(on != 0, 0)) {
                ExactTests(data, pair, j, level, end, *kept, placesOf[kept - keep]);
            } else {
                placesOf[kept - keep] = kEdgePlaces.places[below];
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
                const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(points, lower, _CMP_GE_OQ),
                                                     _mm256_cmp_pd(points, upper, _CMP_LE_OQ));
                _mm256_store_pd(end, points);
                *kept = _mm256_movemask_pd(inside) == 0b1111;
            }
            end += 4;
            if (__builtin_expect(++kept == keep + kPending, 0)) {
                EmitPending(ends, keep, numbers, rowOf, placesOf, kPending, step, cells.column,
                            announced, sink);
                end = ends[0];
                kept = keep;
            }
        } while (++n <= last);
    }
    EmitPending(ends, keep, numbers, rowOf, placesOf, static_cast<int>(kept - keep), step,
                cells.column, announced, sink);
}

} // namespace brelloc

#endif
