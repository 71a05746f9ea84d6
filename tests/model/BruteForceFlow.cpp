#include "BruteForceFlow.h"

#include "FlowField.h"

#include <algorithm>
#include <cmath>

namespace brelloc {

namespace {
constexpr double kStep = 1e-6;
}

MapJacobian JacobianByDifferences(const GeneralData& data, double xi, double eta)
{
    const double h = kStep;
    MapJacobian j;
    j.xXi = (MapX(data, xi + h, eta) - MapX(data, xi - h, eta)) / (2 * h);
    j.yXi = (MapY(data, xi + h, eta) - MapY(data, xi - h, eta)) / (2 * h);
    j.xEta = (MapX(data, xi, eta + h) - MapX(data, xi, eta - h)) / (2 * h);
    j.yEta = (MapY(data, xi, eta + h) - MapY(data, xi, eta - h)) / (2 * h);
    return j;
}

ModelPoint DischargeByDifferences(const GeneralData& data, double xi, double eta)
{
    const double h = kStep;
    const MapJacobian j = JacobianByDifferences(data, xi, eta);
    const double hXi = (Potential(data, xi + h, eta) - Potential(data, xi - h, eta)) / (2 * h);
    const double hEta = (Potential(data, xi, eta + h) - Potential(data, xi, eta - h)) / (2 * h);
    // (hXi, hEta) = (hx, hy) J with J = [[xXi, xEta], [yXi, yEta]].
    const double det = j.xXi * j.yEta - j.xEta * j.yXi;
    const double hx = (hXi * j.yEta - hEta * j.yXi) / det;
    const double hy = (j.xXi * hEta - j.xEta * hXi) / det;
    return {-hx, -hy};
}

// The map keeps orientation: the outward normal of the edge xi = 1 is the
// image of the +xi direction, and the element of length is |dz/dxi| deta,
// so the outflow per unit eta is q . (dx/dxi, dy/dxi).
double OutflowOnLeftDrainEdge(const GeneralData& data, double eta)
{
    const ModelPoint q = DischargeByDifferences(data, 1.0, eta);
    const MapJacobian j = JacobianByDifferences(data, 1.0, eta);
    return q.x * j.xXi + q.y * j.yXi;
}

double OutflowOnRightDrainEdge(const GeneralData& data, double eta)
{
    const ModelPoint q = DischargeByDifferences(data, 0.0, eta);
    const MapJacobian j = JacobianByDifferences(data, 0.0, eta);
    return -(q.x * j.xXi + q.y * j.yXi);
}

// On eta = 0 the outward normal is the image of -eta.
double OutflowOnWaterTable(const GeneralData& data, double xi)
{
    const ModelPoint q = DischargeByDifferences(data, xi, 0.0);
    const MapJacobian j = JacobianByDifferences(data, xi, 0.0);
    return -(q.x * j.xEta + q.y * j.yEta);
}

} // namespace brelloc

namespace brelloc {

ModelPoint DrainInnerEndByScan(const GeneralData& data, bool left, double depth)
{
    const double xi = left ? 1.0 : 0.0;
    // Larger is better: x on the left edge, -x on the right one.
    auto reach = [&](double eta) { return left ? MapX(data, xi, eta) : -MapX(data, xi, eta); };
    constexpr int kSamples = 200000;
    const double h = depth / kSamples;
    int best = 0;
    double bestReach = reach(0.0);
    for (int k = 1; k <= kSamples; ++k) {
        const double value = reach(k * h);
        if (value > bestReach) {
            bestReach = value;
            best = k;
        }
    }
    double a = std::max(0.0, (best - 1) * h), b = std::min(depth, (best + 1) * h);
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int n = 0; n < 100; ++n) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (reach(c) > reach(d))
            b = d;
        else
            a = c;
    }
    const double eta = best == 0 && reach(0.0) >= reach(a) ? 0.0 : (a + b) / 2;
    return {MapX(data, xi, eta), MapY(data, xi, eta)};
}

} // namespace brelloc

namespace brelloc {

namespace {

// d(xi, eta)/dt = J^-1 q, the physical velocity pulled back to the strip.
void StripVelocity(const GeneralData& data, double xi, double eta, double sign, double out[2])
{
    const MapJacobian j = JacobianByDifferences(data, xi, eta);
    const ModelPoint q = DischargeByDifferences(data, xi, eta);
    const double det = j.xXi * j.yEta - j.xEta * j.yXi;
    out[0] = sign * (q.x * j.yEta - q.y * j.xEta) / det;
    out[1] = sign * (j.xXi * q.y - j.yXi * q.x) / det;
}

// One Dormand-Prince step; y5 the fifth-order result, err the difference to
// the fourth-order one.
void DormandPrinceStep(const GeneralData& data, const double y[2], double h, double sign,
                       double y5[2], double& err)
{
    static const double a[7][6] = {
        {0, 0, 0, 0, 0, 0},
        {1.0 / 5, 0, 0, 0, 0, 0},
        {3.0 / 40, 9.0 / 40, 0, 0, 0, 0},
        {44.0 / 45, -56.0 / 15, 32.0 / 9, 0, 0, 0},
        {19372.0 / 6561, -25360.0 / 2187, 64448.0 / 6561, -212.0 / 729, 0, 0},
        {9017.0 / 3168, -355.0 / 33, 46732.0 / 5247, 49.0 / 176, -5103.0 / 18656, 0},
        {35.0 / 384, 0, 500.0 / 1113, 125.0 / 192, -2187.0 / 6784, 11.0 / 84}};
    static const double b5[7] = {35.0 / 384, 0, 500.0 / 1113, 125.0 / 192, -2187.0 / 6784,
                                 11.0 / 84, 0};
    static const double b4[7] = {5179.0 / 57600, 0, 7571.0 / 16695, 393.0 / 640,
                                 -92097.0 / 339200, 187.0 / 2100, 1.0 / 40};
    double k[7][2];
    for (int s = 0; s < 7; ++s) {
        double p[2] = {y[0], y[1]};
        for (int m = 0; m < s; ++m) {
            p[0] += h * a[s][m] * k[m][0];
            p[1] += h * a[s][m] * k[m][1];
        }
        StripVelocity(data, p[0], p[1], sign, k[s]);
    }
    double y4[2] = {y[0], y[1]};
    y5[0] = y[0];
    y5[1] = y[1];
    for (int s = 0; s < 7; ++s)
        for (int c = 0; c < 2; ++c) {
            y5[c] += h * b5[s] * k[s][c];
            y4[c] += h * b4[s] * k[s][c];
        }
    err = std::fmax(std::fabs(y5[0] - y4[0]), std::fabs(y5[1] - y4[1]));
}

// How far inside the region a point is: negative once across an edge the
// particle can leave by.
double Inside(const double y[2], bool backward)
{
    const double drains = std::fmin(y[0], 1.0 - y[0]);
    return backward ? std::fmin(y[1], 1.0 - y[0]) : drains;
}

} // namespace

std::optional<ReferenceArrival> TimeByRungeKutta(const GeneralData& data, ParameterPoint start,
                                                 bool backward, double maxTime)
{
    const double sign = backward ? -1.0 : 1.0;
    double y[2] = {start.xi, start.eta};
    double t = 0.0;
    double h = 1e-4;
    const double tolerance = 1e-12;
    for (int n = 0; n < 10000000 && t < maxTime; ++n) {
        double next[2];
        double err = 0.0;
        DormandPrinceStep(data, y, h, sign, next, err);
        if (err > tolerance) {
            h *= std::fmax(0.2, 0.9 * std::pow(tolerance / err, 0.2));
            continue;
        }
        if (Inside(next, backward) < 0.0) {
            // Land on the edge: the step length whose end lies on it.
            double low = 0.0, high = h;
            for (int m = 0; m < 200 && high - low > 1e-15 * high; ++m) {
                const double middle = 0.5 * (low + high);
                DormandPrinceStep(data, y, middle, sign, next, err);
                (Inside(next, backward) < 0.0 ? high : low) = middle;
            }
            DormandPrinceStep(data, y, high, sign, next, err);
            ReferenceArrival arrival;
            arrival.time = t + high;
            arrival.end = {next[0], next[1]};
            return arrival;
        }
        y[0] = next[0];
        y[1] = next[1];
        t += h;
        h *= std::fmin(5.0, 0.9 * std::pow(tolerance / std::fmax(err, 1e-300), 0.2));
    }
    return std::nullopt;
}

} // namespace brelloc
