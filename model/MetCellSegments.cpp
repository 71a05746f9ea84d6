/*
 * Traces the met cells of one column pair into the sink, in increasing row order: each cell is
 * announced by BeginCell, then each of its levels with a segment gets BeginLevel and Segment.
 * EmitMetCellSegments uses the AVX2 path when it is built in, the processor has AVX2 and repeat is
 * 1; otherwise it uses the plain loop.
 */
#include "MetCellSegments.h"

namespace brelloc {

void EmitMetCellSegmentsPlain(const GeneralData& data, const ContourLevels& levels,
                              const ColumnPair& pair, const MetCells& cells, int repeat,
                              PlotSink& sink)
{
    for (int c = 0; c < cells.count; ++c) {
        const int j = cells.rows[c];
        const Cell cell = CellAt(pair, j);
        const int last = cells.last[j];
        sink.BeginCell(cells.column, j);
        for (int n = cells.first[j]; n <= last; ++n) {
            ModelPoint p, q;
            SegmentPlaces places;
            const double level = Level(levels, n);
            // A level without a segment is skipped whole, so the sink gets neither BeginLevel nor
            // Segment for it.
            if (!FiniteLevelSegment(data, cell, level, p, q, places))
                continue;
            if (repeat == 1) {
                sink.BeginLevel(n, level, places);
                sink.Segment(p, q);
                continue;
            }
            // Every level is 0: the segment once for each of them.
            for (int r = 0; r < repeat; ++r) {
                // The numbers are taken from levels.first on, not from n: with repeat 3, one
                // segment is told three times, under levels.first, levels.first + 1 and
                // levels.first + 2.
                sink.BeginLevel(levels.first + r, Level(levels, levels.first + r), places);
                sink.Segment(p, q);
            }
        }
    }
}

void EmitMetCellSegments(const GeneralData& data, const ContourLevels& levels,
                         const ColumnPair& pair, const MetCells& cells, int repeat,
                         PlotSink& sink)
{
#ifdef BRELLOC_AVX2
    // The AVX2 routine takes no repeat, so it can only serve runs that emit each segment once.
    if (repeat == 1 && HasAvx2()) {
        EmitMetCellSegmentsAvx2(data, levels, pair, cells, sink);
        return;
    }
#endif
    EmitMetCellSegmentsPlain(data, levels, pair, cells, repeat, sink);
}

} // namespace brelloc
