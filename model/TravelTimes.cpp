#include "TravelTimes.h"

#include "ComplexField.h"
#include "FlowField.h"
#include "StreamLineIntegral.h"

#include <cmath>
#include <limits>

namespace brelloc {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// Where a stream line that enters through the water table starts.
struct Entry {
    double x = 0.0;
    Complex zeta;   // on eta = 0
    double phi = 0.0; // the head there, the y of the water table
    double psi = 0.0;
};

Entry EntryAtX(const GeneralData& data, double x)
{
    Entry entry;
    entry.x = x;
    const double xi = 2.0 / data.Pi * std::acos(std::sqrt(x));
    entry.zeta = Complex(xi, 0.0);
    entry.phi = data.HL * xi + data.NK * std::sqrt(x * (1.0 - x));
    entry.psi = -data.NK * x;
    return entry;
}

Entry EntryOfStreamFunction(const GeneralData& data, double psi)
{
    return EntryAtX(data, std::fmin(1.0, std::fmax(0.0, -psi / data.NK)));
}

// The time along the stream line psi between two potentials, starting from
// the known point zetaFrom on the line.
std::optional<double> TimeAlong(const GeneralData& data, double psi, double phiFrom,
                                Complex zetaFrom, double phiTo)
{
    if (phiFrom == phiTo)
        return 0.0;
    const std::optional<double> t =
        IntegrateAlongStreamLine(data, psi, phiFrom, zetaFrom, phiTo, TimePerPotential);
    if (!t)
        return std::nullopt;
    return std::fabs(*t);
}

// The head of a drain: the right one is at 0, the left one at H/L.
double DrainHead(const GeneralData& data, Drain drain)
{
    return drain == Drain::Left ? data.HL : 0.0;
}

// Where the recharge of the water table goes: the x of the divide splits it
// (with H/L 0 at x = 1/2); without a divide it all goes right.
struct RechargeSplit {
    bool any = false;      // some recharge at all (N/k > 0)
    bool divided = false;  // both drains take some
    double divideX = 1.0;  // left of it to the left drain
    double divideStreamFunction = 0.0;
};

RechargeSplit SplitOf(const GeneralData& data, const FlowResults& results)
{
    RechargeSplit split;
    split.any = data.NK > 0.0;
    if (split.any && results.divide) {
        split.divided = true;
        split.divideX = results.divide->x;
        split.divideStreamFunction = *results.dividingStreamFunction;
    } else {
        split.divideX = 0.0;
    }
    return split;
}

Drain DrainOfEntry(const RechargeSplit& split, double x)
{
    if (!split.divided)
        return Drain::Right;
    if (x < split.divideX)
        return Drain::Left;
    if (x > split.divideX)
        return Drain::Right;
    return Drain::None;
}

bool Usable(const GeneralData& data, const FlowResults& results)
{
    return results.valid && !HasNoFlow(data) && std::isfinite(data.HL) && std::isfinite(data.NK);
}

// The eta where the right drain's edge (xi = 0) carries the stream function psi:
// there HL*eta - (NK/2)(1 + e^(-pi*eta)) rises monotonically from -NK.
double RightDrainEta(const GeneralData& data, double psi)
{
    auto f = [&](double eta) {
        return data.HL * eta - data.NK * 0.5 * (1.0 + std::exp(-data.Pi * eta)) - psi;
    };
    double low = 0.0, high = 1.0;
    while (f(high) < 0.0 && high < 1e6)
        high *= 2.0;
    for (int n = 0; n < 200 && high - low > 4.0 * kEpsilon * high; ++n) {
        const double middle = 0.5 * (low + high);
        (f(middle) < 0.0 ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

// The integral of x dy along the stream line psi from phiFrom to phiTo.
std::optional<double> XdyAlong(const GeneralData& data, double psi, double phiFrom,
                               Complex zetaFrom, double phiTo)
{
    const GeneralData& d = data;
    return IntegrateAlongStreamLine(
        data, psi, phiFrom, zetaFrom, phiTo,
        [&d](const StreamLinePoint& p) {
            return MapPoint(d, p.zeta).real() * (p.dz / p.dw).imag();
        },
        1e-12);
}

// The integral of x dy along the water table from xi = a to xi = b, in closed
// form: x = (1 + cos(pi xi))/2, dy = (HL + (pi NK/2) cos(pi xi)) dxi.
double XdyAlongWaterTable(const GeneralData& data, double a, double b)
{
    const double pi = data.Pi;
    auto F = [&](double xi) {
        return data.HL * xi * 0.5 + (data.HL * 0.5 + data.NK * pi * 0.25) * std::sin(pi * xi) / pi +
               data.NK * pi * 0.25 * (xi * 0.5 + std::sin(2.0 * pi * xi) / (4.0 * pi));
    };
    return F(b) - F(a);
}

// The areas of the regions the recharge of each drain passes through. For a
// steady flow the mean time of the water a drain receives is its pore volume
// over its discharge, here the area over the recharge; the area is the
// integral of x dy around the region's boundary, in which the drains (lines
// of constant y) add nothing: only the water table (in closed form) and the
// stream lines that part the regions remain. This keeps the mean exact where
// the time from the water table grows logarithmically towards the divide.
struct CaptureAreas {
    std::optional<double> left;
    std::optional<double> right;
};

CaptureAreas AreasOf(const GeneralData& data, const FlowResults& results)
{
    CaptureAreas areas;
    if (results.stagnationAt && results.divide) {
        const std::optional<double> stagnationPsi = StagnationStreamFunction(data);
        if (!stagnationPsi)
            return areas;
        const double psi = *stagnationPsi;
        const Entry divide = EntryAtX(data, results.divide->x);
        // From the divide down to the stagnation point, and from the right
        // drain up to it.
        const std::optional<double> upper = XdyAlong(data, psi, divide.phi, divide.zeta, data.HL);
        const Complex rightEnd(0.0, RightDrainEta(data, psi));
        const std::optional<double> lower = XdyAlong(data, psi, 0.0, rightEnd, data.HL);
        if (!upper || !lower)
            return areas;
        const double divideXi = divide.zeta.real();
        // Left: water table from the left drain's end to the divide, the
        // upper branch, the left drain back.
        areas.left = std::fabs(XdyAlongWaterTable(data, 1.0, divideXi) + *upper);
        // Right: water table from the divide to the right drain's end, the
        // right drain, the lower branch up to the stagnation point, the
        // upper branch back to the divide.
        areas.right = std::fabs(XdyAlongWaterTable(data, divideXi, 0.0) + *lower - *upper);
    } else if (data.HL > 0.0 && data.NK > 0.0) {
        // All recharge goes right; the stream line 0 from the water table's
        // left end parts it from the left drain's water.
        const std::optional<double> parting = XdyAlong(data, 0.0, data.HL, Complex(1.0, 0.0), 0.0);
        if (parting)
            areas.right = std::fabs(XdyAlongWaterTable(data, 1.0, 0.0) - *parting);
    }
    return areas;
}

std::optional<TravelTimeDistribution> DistributionOf(const GeneralData& data, Drain drain,
                                                      const std::optional<double>& area,
                                                      double width, bool meansInfinite)
{
    TravelTimeDistribution distribution;
    double* quantiles[5] = {&distribution.p05, &distribution.p25, &distribution.p50,
                            &distribution.p75, &distribution.p95};
    const double fractions[5] = {0.05, 0.25, 0.5, 0.75, 0.95};
    for (int k = 0; k < 5; ++k) {
        const std::optional<double> x = QuantileEntryX(data, drain, fractions[k]);
        if (!x)
            return std::nullopt;
        const std::optional<double> t = TravelTimeFromWaterTable(data, *x);
        if (!t)
            return std::nullopt;
        *quantiles[k] = *t;
    }
    if (!meansInfinite) {
        if (!area)
            return std::nullopt;
        distribution.mean = *area / (data.NK * width);
    }
    return distribution;
}

} // namespace

const char* SourceName(WaterSource source)
{
    switch (source) {
    case WaterSource::WaterTable: return "water_table";
    case WaterSource::LeftDrain: return "left_drain";
    case WaterSource::None: break;
    }
    return "";
}

const char* DrainName(Drain drain)
{
    switch (drain) {
    case Drain::Left: return "left";
    case Drain::Right: return "right";
    case Drain::None: break;
    }
    return "";
}

std::optional<double> TravelTimeFromWaterTable(const GeneralData& data, double x)
{
    const FlowResults results = ComputeResults(data);
    if (!Usable(data, results) || !(data.NK > 0.0) || !(x >= 0.0 && x <= 1.0))
        return std::nullopt;
    const Drain drain = DrainOfEntry(SplitOf(data, results), x);
    if (drain == Drain::None)
        return std::nullopt;
    const Entry entry = EntryAtX(data, x);
    return TimeAlong(data, entry.psi, entry.phi, entry.zeta, DrainHead(data, drain));
}

std::optional<double> QuantileEntryX(const GeneralData& data, Drain drain, double fraction)
{
    const FlowResults results = ComputeResults(data);
    if (!(data.NK > 0.0) || !(fraction >= 0.0 && fraction <= 1.0))
        return std::nullopt;
    const RechargeSplit split = SplitOf(data, results);
    if (drain == Drain::Left)
        return split.divided ? std::optional<double>(fraction * split.divideX) : std::nullopt;
    if (drain == Drain::Right)
        return 1.0 - fraction * (1.0 - split.divideX);
    return std::nullopt;
}

PointTravelTimes TravelTimesAt(const GeneralData& data, ParameterPoint at)
{
    PointTravelTimes times;
    const FlowResults results = ComputeResults(data);
    if (!Usable(data, results) || !std::isfinite(at.xi) || !std::isfinite(at.eta) ||
        at.xi < 0.0 || at.xi > 1.0 || at.eta < 0.0)
        return times;

    const Complex zeta(at.xi, at.eta);
    const double psi = StreamFunction(data, at.xi, at.eta);
    // The drains are lines of constant head.
    double phi = Potential(data, at.xi, at.eta);
    if (at.xi == 0.0)
        phi = 0.0;
    else if (at.xi == 1.0)
        phi = data.HL;

    const RechargeSplit split = SplitOf(data, results);
    const bool onDivide =
        split.divided && std::fabs(psi - split.divideStreamFunction) <=
                             16.0 * kEpsilon * (data.NK + data.HL * at.eta + std::fabs(psi));
    const bool stagnation = results.stagnationAt.has_value();
    const double stagnationEta = stagnation ? results.stagnationAt->eta : 0.0;

    // Which kind of line the point is on.
    bool fromWaterTable = data.NK > 0.0;
    Drain drain = Drain::Right;
    if (data.NK > 0.0 && data.HL == 0.0) {
        drain = psi > split.divideStreamFunction ? Drain::Left : Drain::Right;
    } else if (data.NK > 0.0 && stagnation) {
        if (psi >= 0.0 && at.eta > 0.0) {
            fromWaterTable = false;
        } else if (psi > split.divideStreamFunction || onDivide) {
            // Two lines carry this value: one from the water table down to
            // the left drain (heads above H/L), one from the drain's feeding
            // part to the right drain (heads below).
            const bool upper = at.xi == 1.0 ? at.eta < stagnationEta : phi > data.HL;
            if (upper) {
                drain = Drain::Left;
            } else {
                fromWaterTable = false;
            }
        }
    } else if (data.NK > 0.0) {
        fromWaterTable = psi < 0.0 || at.eta == 0.0;
    }

    if (onDivide) {
        // The dividing line: above the stagnation point the water came from
        // the divide and never arrives; below it, it never left it.
        const bool upper = data.HL == 0.0 || phi > data.HL;
        const bool atStagnation = data.HL > 0.0 && phi == data.HL;
        if (atStagnation)
            return times;
        if (upper) {
            const Entry entry = EntryAtX(data, split.divideX);
            times.age = at.eta == 0.0 ? std::optional<double>(0.0)
                                      : TimeAlong(data, psi, phi, zeta, entry.phi);
            if (times.age)
                times.source = WaterSource::WaterTable;
        } else {
            times.timeToDrain = TimeAlong(data, psi, phi, zeta, 0.0);
            if (times.timeToDrain)
                times.drain = Drain::Right;
        }
        return times;
    }

    if (fromWaterTable) {
        const Entry entry = EntryOfStreamFunction(data, psi);
        times.age = at.eta == 0.0 ? std::optional<double>(0.0)
                                  : TimeAlong(data, psi, phi, zeta, entry.phi);
    } else {
        const bool feedingDrain = at.xi == 1.0;
        times.age = feedingDrain ? std::optional<double>(0.0)
                                 : TimeAlong(data, psi, phi, zeta, data.HL);
    }
    if (times.age)
        times.source = fromWaterTable ? WaterSource::WaterTable : WaterSource::LeftDrain;

    const bool onDrain = (drain == Drain::Left && at.xi == 1.0) || (drain == Drain::Right && at.xi == 0.0);
    times.timeToDrain = onDrain ? std::optional<double>(0.0)
                                : TimeAlong(data, psi, phi, zeta, DrainHead(data, drain));
    if (times.timeToDrain)
        times.drain = drain;
    return times;
}

TravelTimes ComputeTravelTimes(const GeneralData& data)
{
    TravelTimes times;
    const FlowResults results = ComputeResults(data);
    if (!Usable(data, results) || !(data.NK > 0.0))
        return times;
    const RechargeSplit split = SplitOf(data, results);
    times.meansInfinite = data.HL == 0.0;
    const CaptureAreas areas = times.meansInfinite ? CaptureAreas{} : AreasOf(data, results);
    if (split.divided)
        times.toLeftDrain =
            DistributionOf(data, Drain::Left, areas.left, split.divideX, times.meansInfinite);
    times.toRightDrain = DistributionOf(data, Drain::Right, areas.right, 1.0 - split.divideX,
                                        times.meansInfinite);
    return times;
}

} // namespace brelloc
