#pragma once

#include "FlowNetLines.h"
#include "PlotSink.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brelloc {

// Joins the tracer's segments into lines: two segments of one family and one
// level join where an end of one meets an end of the other, that is, on the
// grid edge they share, whose crossing the two cells interpolate from
// opposite ends (so the ends may differ in their last bits: the line takes
// the first segment's), or at a grid node the level passes through. Ends
// meet when they lie within a few units in the last place of their
// coordinates; of several, the nearest. extent bounds the coordinates (the
// window's half side) and sizes the joiner's buckets. Nothing else is joined
// and nothing is dropped: every segment is one piece of one line, in its own
// direction or reversed. The joiner can be reused: Restart keeps its memory.
class LineJoiner final : public PlotSink {
    static constexpr std::size_t kNoStream = static_cast<std::size_t>(-1);

public:
    explicit LineJoiner(double extent);

    void Restart();

    void BeginCurve(ModelPoint p0) override;
    void CurvePoint(int k, ModelPoint p) override;
    void EndCurve() override;
    void BeginFamily(Family family) override;
    void BeginLevel(int n, double level) override;
    void Segment(ModelPoint p, ModelPoint q) override;

    // Forms the contour lines from the trace's segments and returns all
    // lines; once per trace.
    const FlowNetLines& Finish();

private:
    struct SegmentInfo {
        std::int32_t levelNumber;
        std::int32_t key; // level number and family in one
        double level;
    };

    std::int32_t Quantize(double v, double& fraction) const;
    static std::uint32_t Hash(std::int32_t qx, std::int32_t qy, std::int32_t key);
    static bool Meet(ModelPoint a, ModelPoint b);
    bool CanJoin(std::int32_t a, std::int32_t b) const;
    // An end as Finish groups them.
    struct Entry {
        std::uint32_t hash; // of its bucket and level
        std::uint32_t end;
        std::int32_t key;
        std::int32_t padding;
        double x, y;
    };
    void PairGroup(const Entry* group, std::size_t count);
    void PairAcrossBorders();
    void WalkLine(std::int32_t startEnd);

    double inverseBucket_; // buckets per unit of coordinate

    Family family_ = Family::Potential;
    int levelNumber_ = 0;
    double level_ = 0.0;
    int curve_ = 0;
    std::size_t streamStart_ = kNoStream; // first stream segment

    std::vector<ModelPoint> ends_;         // 2 s and 2 s + 1: segment s's ends
    std::vector<SegmentInfo> segments_;
    // Working room of Finish, kept for the next trace.
    std::vector<std::int32_t> partner_;   // per end: the end it meets, or -1
    std::vector<Entry> buckets_;          // per end
    std::vector<std::uint32_t> starts_;   // per hash slot: where its ends begin
    std::vector<Entry> sorted_;           // the ends grouped by hash slot
    std::vector<std::uint32_t> border_;   // ends near a bucket's border
    std::vector<std::uint8_t> done_;
    FlowNetLines lines_;
};

} // namespace brelloc
