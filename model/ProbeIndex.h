#pragma once

#include "PlotSink.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brelloc {

// Lookup tables over the probe's table of mapped nodes, for probing many
// points: the nearest node by a k-d tree, and the cells whose box (with its
// margin) may hold a point by buckets of several sizes. Both give exactly
// what a search through every node and every cell gives, in the same order,
// so a probe answers the same to the bit with or without them; they only
// skip what cannot match.
class ProbeIndex {
public:
    // nodes: (columns + 1) x (rows + 1) points, column by column.
    ProbeIndex(const std::vector<ModelPoint>& nodes, int columns, int rows);

    // Whether the tables could be built (every node finite); when not, the
    // caller searches through everything.
    bool Usable() const { return usable_; }

    // The index of the nearest node in the larger of the two coordinate
    // distances, the first such node where several are as near.
    std::size_t Nearest(ModelPoint point) const;

    // The cells (column * rows + row) whose box with its margin may hold the
    // point, in increasing order; every cell whose box holds it is among them.
    void CellsNear(ModelPoint point, std::vector<int>& cells) const;

private:
    void Build(std::size_t from, std::size_t to, int axis);
    void Search(std::size_t from, std::size_t to, int axis, ModelPoint point, double& best,
                std::size_t& bestNode) const;

    std::vector<ModelPoint> nodes_; // a copy: the index outlives no probe, but copies of one share it
    bool usable_ = true;
    std::vector<std::uint32_t> tree_; // node indices, a k-d tree by halves
    // (key, cell) sorted by key; the key packs a level and a bucket.
    std::vector<std::pair<std::uint64_t, int>> buckets_;
    std::uint64_t usedLevels_ = 0;   // bit l: some cell lies in level l
    std::vector<int> everywhere_;    // cells checked for every point
};

} // namespace brelloc
