#include "FlowResults.h"

#include "FlowField.h"

#include <algorithm>
#include <cmath>

namespace brelloc {

namespace {

// The field's two parameters meet in one ratio, r = 2 H/L / (pi N/k): the
// discharge on the left drain vanishes where e^(-pi*eta) = r, and the water
// table's slope where cos(pi*xi) = -r. Its logarithm is formed from the
// logarithms so that it stays finite where r itself would under- or overflow.
struct Ratio {
    double r = 0.0;     // may be 0 or infinite
    double logR = 0.0;  // valid when both HL and NK are positive
};

Ratio RatioOf(const GeneralData& data)
{
    Ratio ratio;
    if (data.NK == 0.0) {
        ratio.r = INFINITY; // no infiltration: the water table is straight
    } else {
        // The quotient first: it over- or underflows only where r itself does.
        ratio.r = (data.HL / data.NK) * (2.0 / data.Pi);
        if (data.HL > 0.0)
            ratio.logR = std::log(2.0 / data.Pi) + std::log(data.HL) - std::log(data.NK);
    }
    return ratio;
}

// Whether 0 < H/L < (pi/2) N/k, decided exactly: the fused product keeps the
// sign of H/L - (pi/2) N/k, and tiny values are first scaled up by a power of
// two (exact) so that the difference cannot underflow to 0.
bool HasStagnation(const GeneralData& data)
{
    if (!(data.HL > 0.0 && data.NK > 0.0))
        return false;
    double hl = data.HL, nk = data.NK;
    if (hl < 0x1p-900 && nk < 0x1p-900) {
        hl = std::ldexp(hl, 1000);
        nk = std::ldexp(nk, 1000);
    }
    return std::fma(-(data.Pi * 0.5), nk, hl) < 0.0;
}

// a * b / c for positive b and c without an intermediate over- or underflow:
// the mantissas and the exponents are combined apart. Infinite (or 0) only
// where the true value is beyond the range of a double.
double ProductQuotient(double a, double b, double c)
{
    int ea = 0, eb = 0, ec = 0;
    const double ma = std::frexp(a, &ea);
    const double mb = std::frexp(b, &eb);
    const double mc = std::frexp(c, &ec);
    return std::ldexp(ma * mb / mc, ea + eb - ec);
}

// 1 - r + r ln r, which is 2x for the x of the divide. Near r = 1 its terms
// cancel; there the series in e = 1 - r, sum of e^n / (n (n - 1)) from n = 2,
// keeps full precision.
double DivideTwiceX(double r, double logR)
{
    const double e = 1.0 - r;
    if (e < 0.125) {
        double sum = 0.0;
        double power = e;
        for (int n = 2; n < 40; ++n) {
            power *= e;
            sum += power / (double(n) * (n - 1));
        }
        return sum;
    }
    return r == 0.0 ? 1.0 : (1.0 - r) + r * logR;
}

// The point of the free water table with the given x (0 <= x <= 1): with
// x = (1 + cos(pi*xi))/2 = cos^2(pi*xi/2), sin(pi*xi) = 2 sqrt(x (1 - x)).
ModelPoint WaterTablePointAtX(const GeneralData& data, double x, double& xi)
{
    xi = 2.0 / data.Pi * std::acos(std::sqrt(x));
    return {x, data.HL * xi + data.NK * std::sqrt(x * (1.0 - x))};
}

// The drains' boundaries, y fixed and u = pi*eta from 0:
//   left  (xi = 1): x = (1 - cosh u + NK sinh u)/2 - HL*eta,
//   right (xi = 0): x = (1 + cosh u - NK sinh u)/2 - HL*eta.
// With t = e^u the slope of the left one is zero where
// (1 - NK) t^2 + (4 HL/pi) t - (1 + NK) = 0, that of the right one where
// (1 - NK) t^2 - (4 HL/pi) t - (1 + NK) = 0; for NK < 1 each has one positive
// root, the left boundary's largest x (where its slope at u = 0,
// (pi/2) NK - HL, is positive) and the right boundary's smallest x. Both
// roots are written as a + sqrt(a^2 + 1 - NK^2) over (1 - NK) or its
// reciprocal times (1 + NK), a = 2 HL/pi, without subtracting.
struct DrainTurn {
    double logT = 0.0;   // u at the turn
    double halfS = 0.0;  // (a + sqrt(a^2 + 1 - NK^2))/2, halved to stay finite for every H/L
};

DrainTurn TurnOf(const GeneralData& data, bool left)
{
    const double a = data.HL * (2.0 / data.Pi);
    const double oneMinusNK2 = (1.0 - data.NK) * (1.0 + data.NK);
    DrainTurn turn;
    turn.halfS = a * 0.5 + std::hypot(a, std::sqrt(oneMinusNK2)) * 0.5;
    const double logS = std::log(turn.halfS) + std::log(2.0);
    turn.logT = left ? std::log1p(data.NK) - logS : logS - std::log1p(-data.NK);
    return turn;
}

ModelPoint LeftDrainInnerEnd(const GeneralData& data)
{
    // Its slope at the end, (pi/2) NK - HL, decides whether it turns back.
    if (!(data.HL == 0.0 ? data.NK > 0.0 : HasStagnation(data)))
        return {0.0, data.HL}; // it runs left from its end at once
    const DrainTurn turn = TurnOf(data, true);
    const double u = std::fmax(0.0, turn.logT);
    double twiceX = 0.0;
    if (u < 1.0) {
        // 1 - cosh u = -2 sinh^2(u/2): no cancellation against the 1.
        const double half = std::sinh(u * 0.5);
        twiceX = data.NK * std::sinh(u) - 2.0 * half * half;
    } else {
        // cosh u - NK sinh u = ((1 - NK) t + (1 + NK)/t)/2, t = (1 + NK)/s.
        const double t = (1.0 + data.NK) / (2.0 * turn.halfS);
        twiceX = 1.0 - ((1.0 - data.NK) * t + 2.0 * turn.halfS) * 0.5;
    }
    return {twiceX * 0.5 - data.HL * (u / data.Pi), data.HL};
}

ModelPoint RightDrainInnerEnd(const GeneralData& data)
{
    const DrainTurn turn = TurnOf(data, false);
    // cosh u - NK sinh u = ((1 - NK) t + (1 + NK)/t)/2 = (s + (1 - NK^2)/s)/2
    // with t = s/(1 - NK); x is half of 1 plus that.
    const double oneMinusNK2 = (1.0 - data.NK) * (1.0 + data.NK);
    const double x = 0.5 + (turn.halfS * 0.5 + oneMinusNK2 / turn.halfS * 0.125) -
                     data.HL * (turn.logT / data.Pi);
    return {x, 0.0};
}

} // namespace

FlowResults ComputeResults(const GeneralData& data)
{
    FlowResults results;
    results.valid = data.NK < 1.0;
    const Ratio ratio = RatioOf(data);
    const bool hasStagnation = HasStagnation(data);

    // The water table rises while HL + (pi/2) NK cos(pi*xi) > 0.
    double topXi = 1.0;
    if (ratio.r < 1.0)
        results.waterTableTop = WaterTablePointAtX(data, (1.0 - ratio.r) * 0.5, topXi);
    else
        results.waterTableTop = {0.0, data.HL};
    results.waterTableTopAt = {topXi, 0.0};

    if (hasStagnation) {
        // e^(-pi*eta) = r on xi = 1; there cosh = (1/r + r)/2, sinh = (1/r - r)/2,
        // so x = 1/2 + ((NK - 1)/r - (1 + NK) r)/4 - HL*eta. Formed in quarters,
        // with 1/r as NK/HL scaled apart, x overflows only where it is beyond
        // the range of a double, and is then +infinity.
        const double eta = std::fmax(0.0, -ratio.logR / data.Pi);
        results.stagnationAt = ParameterPoint{1.0, eta};
        const double feeding = data.NK == 1.0 ? 0.0
                                              : ProductQuotient((data.NK - 1.0) * (data.Pi / 32.0),
                                                                data.NK, data.HL);
        const double quarterX = 0.125 + feeding - (1.0 + data.NK) * ratio.r * 0.0625 -
                                data.HL * eta * 0.25;
        results.stagnationPoint = ModelPoint{quarterX * 4.0, data.HL};
    }

    // The dividing stream line carries the stream function of the stagnation
    // point, HL*eta - (NK/2)(1 - r) there; on the water table that is -NK*x.
    if (data.NK > 0.0 && (data.HL == 0.0 || hasStagnation)) {
        const double twiceX = data.HL == 0.0 ? 1.0 : DivideTwiceX(ratio.r, ratio.logR);
        const double x = twiceX * 0.5;
        double xi = 0.0;
        results.divide = WaterTablePointAtX(data, x, xi);
        results.divideAt = ParameterPoint{xi, 0.0};
        results.dividingStreamFunction = -data.NK * x;
        results.infiltrationToLeftDrain = data.NK * x;
        // The rest, so that the two add up to N/k even where a share of a
        // tiny N/k rounds to 0.
        results.infiltrationToRightDrain = data.NK - results.infiltrationToLeftDrain;
    } else {
        results.infiltrationToRightDrain = data.NK;
    }

    if (results.valid) {
        results.leftDrainInnerEnd = LeftDrainInnerEnd(data);
        results.rightDrainInnerEnd = RightDrainInnerEnd(data);
    }
    return results;
}

std::vector<ModelPoint> DividingStreamLine(const GeneralData& data, int samples)
{
    std::vector<ModelPoint> line;
    const FlowResults results = ComputeResults(data);
    if (!results.divide)
        return line;
    samples = std::clamp(samples, 1, kMostStreamLineSamples);
    const double end = results.stagnationAt ? results.stagnationAt->eta : kCoveredDepth;
    const Ratio ratio = RatioOf(data);
    const double r = data.HL == 0.0 ? 0.0 : ratio.r;
    const double twiceXMinusOne = 2.0 * results.divide->x - 1.0;
    line.reserve(std::size_t(samples) + 1);
    for (int k = 0; k <= samples; ++k) {
        // On the line HL*eta - (NK/2)(1 + e^(-pi*eta) cos(pi*xi)) = -NK*x of the
        // divide, so cos(pi*xi) = e^(pi*eta) (2x - 1 + pi*r*eta).
        const double eta = k == samples ? end : end * k / samples;
        double c = std::exp(data.Pi * eta) * (twiceXMinusOne + data.Pi * r * eta);
        if (k == 0)
            c = twiceXMinusOne;
        const double xi = (results.stagnationAt && k == samples)
                              ? 1.0
                              : std::acos(std::fmin(1.0, std::fmax(-1.0, c))) / data.Pi;
        const ModelPoint p{MapX(data, xi, eta), MapY(data, xi, eta)};
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            break;
        line.push_back(p);
    }
    return line;
}

} // namespace brelloc
