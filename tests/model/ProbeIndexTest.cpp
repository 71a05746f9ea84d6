// The probe's lookup tables change nothing: every point gets the same answer
// to the bit as the search through every node and cell, and a grid probed
// from neighbours' answers agrees with single probes.
#include "FlowProbe.h"
#include "GeneralData.h"
#include "ProbeGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace brelloc {
namespace {

struct Case {
    double hl;
    double nk;
};

// The start-up values, either drive alone, the valid range's edge, a folding
// net, a high left drain, a tiny head.
const Case kCases[] = {{0.2, 0.5}, {0.0, 0.5}, {0.3, 0.0}, {0.1, 0.99},
                       {0.05, 1.5}, {2.0, 0.3}, {1e-9, 0.4}, {0.0, 0.0}};

GeneralData Data(const Case& c)
{
    GeneralData data;
    InitDefaults(data);
    data.HL = c.hl;
    data.NK = c.nk;
    UpdateDerived(data);
    return data;
}

// Random points over a wide window, a fine grid through both drains' inner
// ends, points on the drains' lines, the table's nodes themselves and far
// away points.
std::vector<ModelPoint> Points(const GeneralData& data)
{
    std::vector<ModelPoint> points;
    std::mt19937 random(20);
    std::uniform_real_distribution<double> wide(-4.0, 4.0);
    for (int k = 0; k < 800; ++k)
        points.push_back({wide(random), wide(random)});
    for (int i = -20; i <= 20; ++i)
        for (int j = -20; j <= 20; ++j) {
            points.push_back({0.5 + i * 0.03, data.HL + j * 0.01});
            points.push_back({0.9 + i * 0.01, j * 0.01});
        }
    for (double x : {-1.0, -0.2, 0.0, 0.3, 0.7, 1.0, 1.2, 3.0}) {
        points.push_back({x, 0.0});
        points.push_back({x, data.HL});
    }
    for (double x : {200.0, -1e6, 1e300})
        points.push_back({x, -1.0});
    return points;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ProbeIndex, AnswersEveryPointAsTheFullSearchDoes)
{
    for (const Case& c : kCases) {
        const GeneralData data = Data(c);
        const FlowProbe plain(data);
        FlowProbe indexed(data);
        indexed.BuildIndex();
        int inside = 0;
        for (const ModelPoint& p : Points(data)) {
            const std::optional<ParameterPoint> want = plain.Invert(p);
            const std::optional<ParameterPoint> got = indexed.Invert(p);
            ASSERT_EQ(want.has_value(), got.has_value()) << c.hl << " " << c.nk << " at " << p.x << ", " << p.y;
            if (!want)
                continue;
            ++inside;
            EXPECT_TRUE(SameBits(want->xi, got->xi) && SameBits(want->eta, got->eta))
                << c.hl << " " << c.nk << " at " << p.x << ", " << p.y;
        }
        if (c.hl > 0 || c.nk > 0) {
            EXPECT_GT(inside, 300) << c.hl << " " << c.nk;
        }
    }
}

TEST(ProbeIndex, CopiesShareTheTablesSafely)
{
    const GeneralData data = Data(kCases[0]);
    std::optional<FlowProbe> original(std::in_place, data);
    original->BuildIndex();
    const FlowProbe copy = *original;
    original.reset();
    const std::optional<ProbeValues> got = copy.At({0.5, -1.0});
    const std::optional<ProbeValues> want = ProbeAt(data, {0.5, -1.0});
    ASSERT_TRUE(got && want);
    EXPECT_TRUE(SameBits(got->head, want->head));
}

TEST(ProbeGrid, AgreesWithSingleProbesToRounding)
{
    for (const Case& c : kCases) {
        const GeneralData data = Data(c);
        // A 61 x 61 grid over the window, its rows through y = 0 and H/L.
        const int n = 61;
        std::vector<double> xs, ys;
        for (int row = 0; row < n; ++row)
            for (int column = 0; column < n; ++column) {
                xs.push_back(-3.0 + 6.0 * column / (n - 1));
                ys.push_back(row == 0 ? data.HL : -3.0 + 6.0 * row / (n - 1));
            }
        const std::size_t count = xs.size();
        std::vector<double> head(count), pressure(count), stream(count), qx(count), qy(count);
        ProbeGrid(data, xs.data(), ys.data(), count, n,
                  {head.data(), pressure.data(), stream.data(), qx.data(), qy.data()});
        // The single probe through its lookup tables: the same answers as
        // without them (above), in a fraction of the time.
        FlowProbe probe(data);
        probe.BuildIndex();
        for (std::size_t k = 0; k < count; ++k) {
            const std::optional<ProbeValues> want = probe.At({xs[k], ys[k]});
            ASSERT_EQ(want.has_value(), !std::isnan(head[k]))
                << c.hl << " " << c.nk << " at " << xs[k] << ", " << ys[k];
            if (!want) {
                EXPECT_TRUE(std::isnan(pressure[k]) && std::isnan(stream[k]) && std::isnan(qx[k]) &&
                            std::isnan(qy[k]));
                continue;
            }
            const auto near = [](double a, double b) {
                return std::fabs(a - b) <= 1e-12 * std::fmax(1.0, std::fabs(b));
            };
            EXPECT_TRUE(near(head[k], want->head) && near(pressure[k], want->pressureHead) &&
                        near(stream[k], want->streamFunction) &&
                        near(qx[k], want->specificDischarge.x) && near(qy[k], want->specificDischarge.y))
                << c.hl << " " << c.nk << " at " << xs[k] << ", " << ys[k];
        }
    }
}

} // namespace
} // namespace brelloc
