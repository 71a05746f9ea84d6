#include "StreamLineIntegral.h"

#include <cmath>
#include <limits>

namespace brelloc {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// Gauss-Kronrod 7/15 on [-1, 1]: the Kronrod abscissae from -1 to 1; the
// Gauss weights sit on every second of them.
constexpr double kNodes[15] = {
    -0.991455371120812639206854697526329, -0.949107912342758524526189684047851,
    -0.864864423359769072789712788640926, -0.741531185599394439863864773280788,
    -0.586087235467691130294144845693013, -0.405845151377397166906606412076961,
    -0.207784955007898467600689403773245, 0.0,
    0.207784955007898467600689403773245,  0.405845151377397166906606412076961,
    0.586087235467691130294144845693013,  0.741531185599394439863864773280788,
    0.864864423359769072789712788640926,  0.949107912342758524526189684047851,
    0.991455371120812639206854697526329};
constexpr double kKronrodWeights[15] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714,
    0.204432940075298892414161999234649, 0.190350578064785409913256402421014,
    0.169004726639267902826583426598550, 0.140653259715525918745189590510238,
    0.104790010322250183839876322541518, 0.063092092629978553290700663189204,
    0.022935322010529224963732008058970};
constexpr double kGaussWeights[15] = {
    0.0, 0.129484966168869693270611432679082, 0.0, 0.279705391489276667901467771423780,
    0.0, 0.381830050505118944950369775488975, 0.0, 0.417959183673469387755102040816327,
    0.0, 0.381830050505118944950369775488975, 0.0, 0.279705391489276667901467771423780,
    0.0, 0.129484966168869693270611432679082, 0.0};

constexpr int kDeepestSplit = 64;
// The work one part may take before it is given up.
constexpr int kMostPieces = 20000;
constexpr int kMostNewtonSteps = 60;
// A Newton step longer than this is shortened: the plain step can leave the
// strip by whole periods far from the root.
constexpr double kLongestStep = 0.25;
// Points within this of the strip count as on it (a point of a drain or of
// the water table comes back just outside to rounding).
constexpr double kStripSlack = 1e-7;

bool Finite(Complex v)
{
    return std::isfinite(v.real()) && std::isfinite(v.imag());
}

// e^u - 1 without the cancellation of its two terms near u = 0.
Complex ComplexExpm1(Complex u)
{
    const double a = u.real();
    const double b = u.imag();
    const double halfSine = std::sin(0.5 * b);
    return Complex(std::expm1(a) * std::cos(b) - 2.0 * halfSine * halfSine, std::exp(a) * std::sin(b));
}

// e^u - 1 - u, by its series where the terms would cancel.
Complex ExpMinusLinear(Complex u)
{
    if (std::abs(u) > 0.5)
        return ComplexExpm1(u) - u;
    Complex term = u * u * 0.5;
    Complex sum = term;
    for (int n = 3; n < 30 && std::abs(term) > 1e-18 * std::abs(sum); ++n) {
        term *= u / double(n);
        sum += term;
    }
    return sum;
}

// Near the stagnation point zeta_s = 1 + i*eta_s the potential is solved for
// the offset d = zeta - zeta_s: with u = i*pi*d,
//   w - w_s = i (H/L / pi) (e^u - 1 - u),   w' = -H/L (e^u - 1),
// both free of the cancellation that leaves w' (which vanishes there) with
// rounding noise far above its size when formed from zeta itself.
struct Stagnation {
    bool exists = false;
    Complex at;
    double psi = 0.0;
};

Stagnation StagnationOf(const GeneralData& data)
{
    Stagnation stagnation;
    if (data.HL > 0.0 && data.NK > 0.0) {
        const double r = 2.0 * data.HL / (data.Pi * data.NK);
        if (r < 1.0) {
            stagnation.exists = true;
            const double eta = -std::log(r) / data.Pi;
            stagnation.at = Complex(1.0, eta);
            stagnation.psi = data.HL * eta - data.NK * 0.5 * (1.0 - r);
        }
    }
    return stagnation;
}

// The offsets within this of the stagnation point are solved for directly.
constexpr double kNearStagnation = 0.05;

std::optional<Complex> SolveNearStagnation(const GeneralData& data, Complex target, Complex guess)
{
    const Complex scale(0.0, data.HL / data.Pi);
    const Complex ipi(0.0, data.Pi);
    Complex d = guess;
    for (int n = 0; n < kMostNewtonSteps; ++n) {
        const Complex u = ipi * d;
        const Complex residual = scale * ExpMinusLinear(u) - target;
        const Complex slope = -data.HL * ComplexExpm1(u);
        Complex step = residual / slope;
        if (!Finite(step))
            return std::nullopt;
        const double length = std::abs(step);
        if (length > 0.5 * std::abs(d) && std::abs(d) > 0.0)
            step *= 0.5 * std::abs(d) / length;
        d -= step;
        if (length <= 1e-15 * std::abs(d))
            break;
    }
    if (!Finite(d) || !(std::abs(scale * ExpMinusLinear(ipi * d) - target) <=
                        1e-12 * (std::abs(target) + 1e-300)))
        return std::nullopt;
    return d;
}

// One part of the line: phi = pivot + sign * s^2, s running from sFrom to sTo.
struct Part {
    const GeneralData& data;
    double psi;
    double pivot;
    double sign;
    const StreamLineIntegrand& f;
    double tolerance;     // relative, of the integral of |f|
    double globalScale;   // the integral of |f| over the part as first seen
    double length;        // of the whole part in s
    Complex guess;        // the point of the line last found
    Stagnation stagnation;
    bool failed = false;
    int pieces = 0;

    double Phi(double s) const { return pivot + sign * s * s; }

    // f d(phi)/ds at s, continuing from the last point found.
    std::optional<double> Value(double s)
    {
        const double phi = Phi(s);
        StreamLinePoint point;
        point.phi = phi;
        const Complex offset = guess - stagnation.at;
        if (stagnation.exists && std::abs(offset) < kNearStagnation) {
            // The offset is the unknown; the target relative to w_s keeps
            // s^2 exact.
            const Complex target(sign * s * s, psi - stagnation.psi);
            const std::optional<Complex> d = SolveNearStagnation(data, target, offset);
            if (!d)
                return std::nullopt;
            point.zeta = stagnation.at + *d;
            if (!(point.zeta.real() <= 1.0 + kStripSlack))
                return std::nullopt;
            point.dw = -data.HL * ComplexExpm1(Complex(0.0, data.Pi) * *d);
        } else {
            const std::optional<Complex> zeta = SolvePotential(data, phi, psi, guess);
            if (!zeta)
                return std::nullopt;
            point.zeta = *zeta;
            point.dw = ComplexPotentialDerivative(data, *zeta);
        }
        guess = point.zeta;
        point.dz = MapDerivative(data, point.zeta);
        const double value = f(point) * (2.0 * sign * s);
        if (!std::isfinite(value))
            return std::nullopt;
        return value;
    }

    // Kronrod and Gauss sums and the Kronrod sum of |f| on [a, b], nodes
    // taken in the order from a to b.
    bool Rule(double a, double b, double& kronrod, double& gauss, double& absolute)
    {
        const double half = 0.5 * (b - a);
        const double centre = 0.5 * (a + b);
        kronrod = gauss = absolute = 0.0;
        const Complex start = guess;
        for (int k = 0; k < 15; ++k) {
            const std::optional<double> value = Value(centre + half * kNodes[k]);
            if (!value) {
                guess = start;
                return false;
            }
            kronrod += kKronrodWeights[k] * *value;
            gauss += kGaussWeights[k] * *value;
            absolute += kKronrodWeights[k] * std::fabs(*value);
        }
        kronrod *= half;
        gauss *= half;
        absolute *= std::fabs(half);
        return true;
    }

    double Integrate(double a, double b, int depth)
    {
        double kronrod = 0.0, gauss = 0.0, absolute = 0.0;
        const Complex start = guess;
        const bool ruled = Rule(a, b, kronrod, gauss, absolute);
        // The first look at the whole part sets the scale that tiny pieces
        // of it are measured against.
        if (ruled && depth == 0)
            globalScale = absolute;
        if (ruled) {
            const double error = std::fabs(kronrod - gauss);
            // Each piece may take its share of the whole part's tolerance:
            // near the stagnation point the values carry rounding noise
            // far above any relative tolerance, in pieces that add nothing.
            const double share = globalScale * std::fabs(b - a) / length;
            if (error <= tolerance * std::fmax(absolute, share) || error <= 64.0 * kEpsilon * absolute)
                return kronrod;
            // A piece this small that still misses the tolerance straddles a
            // step of rounding size (where the two ways of solving for the
            // point meet near the stagnation point); it adds nothing.
            if (std::fabs(b - a) <= 1e-12 * length)
                return kronrod;
        }
        if (++pieces > kMostPieces) {
            failed = true;
            return 0.0;
        }
        if (depth >= kDeepestSplit || a + 0.5 * (b - a) == a || a + 0.5 * (b - a) == b) {
            failed = true;
            return 0.0;
        }
        guess = start;
        const double middle = a + 0.5 * (b - a);
        const double first = Integrate(a, middle, depth + 1);
        if (failed)
            return 0.0;
        return first + Integrate(middle, b, depth + 1);
    }
};

std::optional<double> IntegratePart(const GeneralData& data, double psi, double pivot, double sign,
                                    double sFrom, double sTo, Complex& guess,
                                    const StreamLineIntegrand& f, double tolerance)
{
    if (sFrom == sTo)
        return 0.0;
    Part part{data, psi, pivot, sign, f, tolerance, 0.0, std::fabs(sTo - sFrom), guess,
              StagnationOf(data)};
    const double value = part.Integrate(sFrom, sTo, 0);
    if (part.failed)
        return std::nullopt;
    guess = part.guess;
    return value;
}

} // namespace

std::optional<Complex> SolvePotential(const GeneralData& data, double phi, double psi,
                                      Complex guess)
{
    // Solved for w + i NK/2 = HL zeta - i (NK/2) e^(i pi zeta): deep in the
    // strip the constant term of w would swamp the rest, and the rounding of
    // each residual would be noise far above the size of the steps.
    const double halfNK = data.NK * 0.5;
    const Complex target(phi, psi + halfNK);
    const Complex i(0.0, 1.0);
    const auto shifted = [&](Complex zeta) {
        return data.HL * zeta - i * halfNK * std::polar(std::exp(-data.Pi * zeta.imag()),
                                                        data.Pi * zeta.real());
    };
    Complex zeta = guess;
    for (int n = 0; n < kMostNewtonSteps; ++n) {
        const Complex residual = shifted(zeta) - target;
        const Complex slope = ComplexPotentialDerivative(data, zeta);
        Complex step = residual / slope;
        if (!Finite(step))
            return std::nullopt;
        const double length = std::abs(step);
        if (length > kLongestStep)
            step *= kLongestStep / length;
        zeta -= step;
        if (length <= 1e-13 * (1.0 + std::abs(zeta)))
            break;
    }
    if (!Finite(zeta))
        return std::nullopt;
    // Converged to the rounding of the terms of the residual.
    const double scale = std::abs(target) + data.HL * std::abs(zeta) +
                         halfNK * std::exp(-data.Pi * zeta.imag());
    if (!(std::abs(shifted(zeta) - target) <= 1e-12 * scale))
        return std::nullopt;
    if (!(zeta.real() >= -kStripSlack && zeta.real() <= 1.0 + kStripSlack &&
          zeta.imag() >= -kStripSlack))
        return std::nullopt;
    return zeta;
}

std::optional<double> IntegrateAlongStreamLine(const GeneralData& data, double psi,
                                               double phiFrom, Complex zetaFrom, double phiTo,
                                               const StreamLineIntegrand& f,
                                               double relativeTolerance)
{
    if (!std::isfinite(phiFrom) || !std::isfinite(phiTo) || !std::isfinite(psi))
        return std::nullopt;
    const double pivot = data.HL;
    Complex guess = zetaFrom;
    double total = 0.0;
    // The part on the side of phiFrom, then (when the range passes the pivot)
    // the part on the other side.
    auto sideOf = [pivot](double phi) { return phi >= pivot ? 1.0 : -1.0; };
    const double fromSign = sideOf(phiFrom);
    const double toSign = sideOf(phiTo);
    const double sFrom = std::sqrt(std::fabs(phiFrom - pivot));
    const double sTo = std::sqrt(std::fabs(phiTo - pivot));
    if (fromSign == toSign) {
        const std::optional<double> part = IntegratePart(data, psi, pivot, fromSign, sFrom, sTo,
                                                         guess, f, relativeTolerance);
        if (!part)
            return std::nullopt;
        total = *part;
    } else {
        const std::optional<double> first = IntegratePart(data, psi, pivot, fromSign, sFrom, 0.0,
                                                          guess, f, relativeTolerance);
        if (!first)
            return std::nullopt;
        const std::optional<double> second = IntegratePart(data, psi, pivot, toSign, 0.0, sTo,
                                                           guess, f, relativeTolerance);
        if (!second)
            return std::nullopt;
        total = *first + *second;
    }
    return total;
}

std::optional<double> StagnationStreamFunction(const GeneralData& data)
{
    const Stagnation stagnation = StagnationOf(data);
    return stagnation.exists ? std::optional<double>(stagnation.psi) : std::nullopt;
}

double TimePerPotential(const StreamLinePoint& point)
{
    return std::norm(point.dz) / std::norm(point.dw);
}

} // namespace brelloc
