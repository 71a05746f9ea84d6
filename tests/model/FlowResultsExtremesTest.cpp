#include "BruteForceFlow.h"
#include "FlowResults.h"
#include "GeneralData.h"
#include "ResultWarnings.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace brelloc {
namespace {

using Long = long double;

// The results written out directly in long double, whose exponent range
// takes every intermediate of a double parameter set: cosh and sinh of
// pi*eta at the stagnation point, the roots of the drains' turns by the
// textbook quadratic formula, the sines from the cosines.
struct Independent {
    bool stagnation = false;
    Long stagnationX = 0;
    Long stagnationScale = 1; // the largest term of the sum, for the tolerance
    Long shareLeft = 0;
    Long topX = 0, topY = 0;
    Long leftEndX = 0, leftEndScale = 1;
    Long rightEndX = 0, rightEndScale = 1;
};

Independent Evaluate(double hlDouble, double nkDouble, double piDouble)
{
    const Long hl = hlDouble, nk = nkDouble, pi = piDouble;
    Independent out;
    out.stagnation = hl > 0 && hl < pi / 2 * nk;
    const Long r = nk > 0 ? 2 * hl / (pi * nk) : INFINITY;
    if (out.stagnation) {
        const Long eta = -std::log(r) / pi;
        const Long u = pi * eta;
        const Long cosh = std::cosh(u), sinh = std::sinh(u);
        out.stagnationX = (1 - cosh + nk * sinh) / 2 - hl * eta;
        out.stagnationScale = std::fmax(1.0L, std::fmax(cosh * std::fmax(1.0L, nk), hl * eta));
        out.shareLeft = nk * (1 - r + r * std::log(r)) / 2;
    } else if (hl == 0 && nk > 0) {
        out.shareLeft = nk / 2;
    }
    if (r < 1) { // the table's slope is zero where cos(pi*xi) = -r
        const Long xi = std::acos(-r) / pi;
        out.topX = (1 - r) / 2;
        out.topY = hl * xi + nk / 2 * std::sqrt(1 - r * r);
    } else {
        out.topY = hl;
    }
    if (nk < 1) {
        const Long b = 4 * hl / pi;
        const Long root = std::sqrt(b * b + 4 * (1 - nk * nk));
        // The textbook root loses digits where b^2 swamps 4(1 - nk^2); Newton
        // steps on the quadratic itself restore them.
        auto polish = [&](Long t, Long sign) {
            for (int n = 0; n < 4; ++n)
                t -= ((1 - nk) * t * t + sign * b * t - (1 + nk)) / (2 * (1 - nk) * t + sign * b);
            return t;
        };
        if (hl < pi / 2 * nk) {
            const Long u = std::log(polish((-b + root) / (2 * (1 - nk)), 1));
            const Long cosh = std::cosh(u), sinh = std::sinh(u);
            out.leftEndX = (1 - cosh + nk * sinh) / 2 - hl * u / pi;
            out.leftEndScale = std::fmax(1.0L, cosh);
        }
        const Long u = std::log(polish((b + root) / (2 * (1 - nk)), -1));
        const Long cosh = std::cosh(u), sinh = std::sinh(u);
        out.rightEndX = (1 + cosh - nk * sinh) / 2 - hl * u / pi;
        out.rightEndScale = std::fmax(1.0L, std::fmax(cosh, hl * u));
    }
    return out;
}

// A result coordinate against its long double value: infinite exactly where
// the value is beyond the range of a double, else close to it.
void ExpectCoordinate(double model, Long truth, Long scale, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_FALSE(std::isnan(model));
    if (std::fabs(truth) > Long(DBL_MAX) * (1 + 1e-12L)) {
        EXPECT_TRUE(std::isinf(model)) << model << " for " << double(truth);
        EXPECT_EQ(std::signbit(model), truth < 0);
        return;
    }
    if (std::fabs(truth) < Long(DBL_MAX) * (1 - 1e-12L)) {
        EXPECT_TRUE(std::isfinite(model)) << double(truth);
    }
    if (std::isfinite(model)) {
        EXPECT_LE(std::fabs(model - truth), 1e-12L * scale)
            << model << " against " << double(truth) << ", scale " << double(scale);
    }
}

std::vector<double> Decades()
{
    std::vector<double> values = {0.0, std::numeric_limits<double>::denorm_min(), DBL_MIN,
                                  DBL_MAX, 0.2, 1.0 - DBL_EPSILON / 2, 1.0};
    for (int e = -300; e <= 300; ++e)
        values.push_back(std::pow(10.0, e));
    return values;
}

// Every decade of H/L and N/k from 1e-300 to 1e300 and the ends of the range
// of a double: the shares add up to N/k, each number is finite wherever its
// true value is a finite double and infinite (never NaN) where it is beyond,
// and the stagnation point exists exactly when 0 < H/L < (pi/2) N/k.
TEST(FlowResultsExtremes, EveryDecadeAgreesWithALongDoubleEvaluation)
{
    if (std::numeric_limits<Long>::max_exponent < 4 * std::numeric_limits<double>::max_exponent)
        GTEST_SKIP() << "long double has no wider exponent range here";
    const std::vector<double> values = Decades();
    GeneralData data;
    InitDefaults(data);
    int beyond = 0;
    for (double hl : values)
        for (double nk : values) {
            SCOPED_TRACE(::testing::Message() << "H/L " << hl << ", N/k " << nk);
            data.HL = hl;
            data.NK = nk;
            const FlowResults results = ComputeResults(data);
            const Independent truth = Evaluate(hl, nk, data.Pi);

            ASSERT_TRUE(std::isfinite(results.infiltrationToLeftDrain));
            ASSERT_TRUE(std::isfinite(results.infiltrationToRightDrain));
            EXPECT_GE(results.infiltrationToLeftDrain, 0.0);
            EXPECT_GE(results.infiltrationToRightDrain, 0.0);
            EXPECT_LE(std::fabs(Long(results.infiltrationToLeftDrain) +
                                results.infiltrationToRightDrain - nk),
                      2 * DBL_EPSILON * nk); // exactly N/k where N/k is subnormal
            ExpectCoordinate(results.infiltrationToLeftDrain, truth.shareLeft, 1 + nk, "left share");

            ASSERT_EQ(results.stagnationPoint.has_value(), truth.stagnation);
            ASSERT_EQ(results.stagnationAt.has_value(), truth.stagnation);
            if (truth.stagnation) {
                ExpectCoordinate(results.stagnationPoint->x, truth.stagnationX,
                                 truth.stagnationScale, "stagnation x");
                EXPECT_EQ(results.stagnationPoint->y, hl);
                EXPECT_TRUE(std::isfinite(results.stagnationAt->eta));
                beyond += std::isinf(results.stagnationPoint->x);
            }

            ExpectCoordinate(results.waterTableTop.x, truth.topX, 1, "top x");
            ExpectCoordinate(results.waterTableTop.y, truth.topY, 1 + hl + nk, "top y");

            EXPECT_EQ(results.valid, nk < 1);
            EXPECT_EQ(ResultWarnings(results).empty(), nk < 1);
            ASSERT_EQ(results.leftDrainInnerEnd.has_value(), nk < 1);
            ASSERT_EQ(results.rightDrainInnerEnd.has_value(), nk < 1);
            if (nk < 1) {
                ExpectCoordinate(results.leftDrainInnerEnd->x, truth.leftEndX, truth.leftEndScale,
                                 "left inner end");
                ExpectCoordinate(results.rightDrainInnerEnd->x, truth.rightEndX,
                                 truth.rightEndScale, "right inner end");
                EXPECT_EQ(results.leftDrainInnerEnd->y, hl);
                EXPECT_EQ(results.rightDrainInnerEnd->y, 0.0);
            }
            if (HasFailure())
                return; // one parameter set's story is enough
        }
    EXPECT_GT(beyond, 100); // the table reaches points beyond the range of a double
}

// At the boundary H/L = (pi/2) N/k, for tiny (subnormal), plain and huge N/k:
// the doubles next to the boundary fall on the right side of it. Long double
// decides where the boundary's own rounding leaves it clear.
TEST(FlowResultsExtremes, StagnationPointExactlyBelowTheBoundary)
{
    GeneralData data;
    InitDefaults(data);
    const double halfPi = data.Pi * 0.5;
    int decided = 0;
    for (double nk : {3e-320, 1e-310, 1e-300, 0.3, 0.5, 7.0, 1e300, 1.1e308}) {
        const double boundary = halfPi * nk; // rounded, within half an ulp
        for (double hl : {std::nextafter(boundary, 0.0), boundary, std::nextafter(boundary, INFINITY)}) {
            if (!(hl > 0) || std::isinf(hl))
                continue;
            const Long exact = Long(halfPi) * Long(nk);
            const Long gap = std::fabs(Long(hl) - exact);
            if (gap <= std::ldexp(exact, -60))
                continue; // too close for long double to tell
            data.HL = hl;
            data.NK = nk;
            EXPECT_EQ(ComputeResults(data).stagnationPoint.has_value(), Long(hl) < exact)
                << "H/L " << hl << ", N/k " << nk;
            ++decided;
        }
    }
    EXPECT_GT(decided, 16);
}

// The sets of the issue that used to give null shares and no stagnation point.
TEST(FlowResultsExtremes, HugeRatiosGiveSharesAndAStagnationPoint)
{
    const FlowResults both = ComputeResults(With({1e308, 1e308}));
    EXPECT_NEAR(both.infiltrationToLeftDrain + both.infiltrationToRightDrain, 1e308,
                1e308 * DBL_EPSILON);
    EXPECT_GT(both.infiltrationToLeftDrain, 0.0);
    ASSERT_TRUE(both.stagnationPoint);
    EXPECT_TRUE(std::isfinite(both.stagnationPoint->x));
    ASSERT_TRUE(both.divide);

    // x/L near 2e308: it exists, beyond the range of a double.
    const FlowResults steep = ComputeResults(With({0.2, 1e154}));
    ASSERT_TRUE(steep.stagnationPoint);
    EXPECT_EQ(steep.stagnationPoint->x, INFINITY);
    EXPECT_EQ(steep.stagnationPoint->y, 0.2);
    EXPECT_DOUBLE_EQ(steep.infiltrationToLeftDrain + steep.infiltrationToRightDrain, 1e154);
}

} // namespace
} // namespace brelloc
