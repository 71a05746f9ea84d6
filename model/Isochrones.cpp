#include "Isochrones.h"

#include "ComplexField.h"
#include "FlowField.h"
#include "FlowResults.h"
#include "StreamLineIntegral.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace brelloc {

namespace {

// Nodes of a stream line at equal steps of s (phi = H/L +- s^2) on each side
// of the left drain's head; the time between them to drawing accuracy.
constexpr int kNodesPerSide = 12;
constexpr double kDrawingTolerance = 1e-6;

struct LineNode {
    double s = 0.0;
    double sign = 1.0;   // phi = HL + sign * s^2
    Complex zeta;
    double time = 0.0;   // since the line's start
    double rate = 0.0;   // d(time)/ds
};

// A stream line from where the water enters to its drain (or the covered
// depth), with the time along it at its nodes.
struct TimedLine {
    double psi = 0.0;
    std::vector<LineNode> nodes;
};

double PhiOf(const GeneralData& data, double sign, double s)
{
    return data.HL + sign * s * s;
}

TimedLine TimeLine(const GeneralData& data, double psi, double phiStart, Complex zetaStart,
                   double phiEnd)
{
    TimedLine line;
    line.psi = psi;
    struct Side {
        double sign, from, to;
    };
    std::vector<Side> sides;
    const double pivot = data.HL;
    const double startSign = phiStart >= pivot ? 1.0 : -1.0;
    const double endSign = phiEnd >= pivot ? 1.0 : -1.0;
    const double sStart = std::sqrt(std::fabs(phiStart - pivot));
    const double sEnd = std::sqrt(std::fabs(phiEnd - pivot));
    if (startSign == endSign) {
        sides.push_back({startSign, sStart, sEnd});
    } else {
        sides.push_back({startSign, sStart, 0.0});
        sides.push_back({endSign, 0.0, sEnd});
    }
    Complex zeta = zetaStart;
    double time = 0.0;
    auto rateAt = [&](Complex z, double s) {
        return std::norm(MapDerivative(data, z)) / std::norm(ComplexPotentialDerivative(data, z)) *
               2.0 * s;
    };
    line.nodes.push_back({sStart, startSign, zeta, 0.0, rateAt(zeta, sStart)});
    for (const Side& side : sides) {
        for (int k = 1; k <= kNodesPerSide; ++k) {
            const double s = side.from + (side.to - side.from) * k / kNodesPerSide;
            const LineNode& last = line.nodes.back();
            const double phiFrom = PhiOf(data, last.sign, last.s);
            const double phiTo = PhiOf(data, side.sign, s);
            const std::optional<double> step = IntegrateAlongStreamLine(
                data, psi, phiFrom, last.zeta, phiTo, TimePerPotential, kDrawingTolerance);
            const std::optional<Complex> next = SolvePotential(data, phiTo, psi, last.zeta);
            if (!step || !next)
                return line;
            time += std::fabs(*step);
            zeta = *next;
            line.nodes.push_back({s, side.sign, zeta, time, rateAt(zeta, s)});
            if (zeta.imag() > kCoveredDepth)
                return line;
        }
    }
    return line;
}

// The point of the line where the time is `level`, or none where the line
// ends before it or it lies below the covered depth. Between two nodes the
// time is the cubic with their times and rates.
std::optional<ModelPoint> PointOfTime(const GeneralData& data, const TimedLine& line,
                                      double level)
{
    for (std::size_t k = 1; k < line.nodes.size(); ++k) {
        const LineNode& a = line.nodes[k - 1];
        const LineNode& b = line.nodes[k];
        if (!(b.time >= level))
            continue;
        // Positions along the piece, in signed s (the sides meet at s = 0).
        const double ua = a.sign * a.s;
        const double ub = b.sign * b.s;
        const double h = ub - ua;
        const double ma = std::fabs(a.rate) * (h >= 0 ? 1.0 : -1.0);
        const double mb = std::fabs(b.rate) * (h >= 0 ? 1.0 : -1.0);
        auto hermite = [&](double t) {
            const double t2 = t * t, t3 = t2 * t;
            return (2 * t3 - 3 * t2 + 1) * a.time + (t3 - 2 * t2 + t) * h * ma +
                   (-2 * t3 + 3 * t2) * b.time + (t3 - t2) * h * mb;
        };
        double low = 0.0, high = 1.0;
        for (int n = 0; n < 40; ++n) {
            const double middle = 0.5 * (low + high);
            (hermite(middle) < level ? low : high) = middle;
        }
        double u = ua + h * 0.5 * (low + high);
        // The cubic is a first guess; Newton steps on the time itself, from
        // node a, put the point on its age where the time bends sharply
        // (near the stagnation point).
        const double phiA = PhiOf(data, a.sign, a.s);
        for (int n = 0; n < 3; ++n) {
            const double phi = data.HL + (u >= 0 ? 1.0 : -1.0) * u * u;
            const std::optional<double> t = IntegrateAlongStreamLine(
                data, line.psi, phiA, a.zeta, phi, TimePerPotential, kDrawingTolerance);
            const std::optional<Complex> z = SolvePotential(data, phi, line.psi, a.zeta);
            if (!t || !z)
                break;
            const double error = a.time + std::fabs(*t) - level;
            if (std::fabs(error) <= 5e-4 * level)
                break;
            const double rate = std::norm(MapDerivative(data, *z)) /
                                std::norm(ComplexPotentialDerivative(data, *z)) * 2.0 * std::fabs(u);
            if (!(rate > 0.0))
                break;
            const double next = u - error / rate * (h >= 0 ? 1.0 : -1.0);
            u = std::fmin(std::fmax(next, std::fmin(ua, ub)), std::fmax(ua, ub));
        }
        const double phi = data.HL + (u >= 0 ? 1.0 : -1.0) * u * u;
        const std::optional<Complex> zeta = SolvePotential(data, phi, line.psi, a.zeta);
        if (!zeta || zeta->imag() > kCoveredDepth)
            return std::nullopt;
        return ModelPoint{MapX(data, zeta->real(), zeta->imag()),
                          MapY(data, zeta->real(), zeta->imag())};
    }
    return std::nullopt;
}

// A family of stream lines in the order of their seeds (the entry's x on the
// water table, or its eta on the left drain), each with its points of the
// levels.
struct SeededLine {
    double seed = 0.0;
    TimedLine line;
    std::vector<std::optional<ModelPoint>> points; // one per level
};

// Lines are added between neighbours whose points of one level lie farther
// apart than this share of the window, while the family is below its cap.
constexpr double kWidestGap = 0.03;
constexpr int kMostLinesPerFamily = 64;

void Refine(const GeneralData& data, std::vector<SeededLine>& family,
            const std::vector<double>& levels, const std::function<TimedLine(double)>& make)
{
    auto fill = [&](SeededLine& seeded) {
        seeded.points.clear();
        for (double level : levels)
            seeded.points.push_back(PointOfTime(data, seeded.line, level));
    };
    for (SeededLine& seeded : family)
        fill(seeded);
    const double gap = kWidestGap * 2.0 * data.XmaxL;
    auto inWindow = [&](const ModelPoint& p) {
        return std::fabs(p.x) <= data.XmaxL && std::fabs(p.y) <= data.XmaxL;
    };
    bool added = true;
    while (added && int(family.size()) < kMostLinesPerFamily) {
        added = false;
        for (std::size_t k = 1; k < family.size() && int(family.size()) < kMostLinesPerFamily; ++k) {
            double widest = 0.0;
            for (std::size_t l = 0; l < levels.size(); ++l) {
                const std::optional<ModelPoint>& a = family[k - 1].points[l];
                const std::optional<ModelPoint>& b = family[k].points[l];
                if (a && b && (inWindow(*a) || inWindow(*b)))
                    widest = std::fmax(widest, std::hypot(a->x - b->x, a->y - b->y));
            }
            if (widest <= gap)
                continue;
            SeededLine middle;
            middle.seed = 0.5 * (family[k - 1].seed + family[k].seed);
            middle.line = make(middle.seed);
            fill(middle);
            family.insert(family.begin() + std::ptrdiff_t(k), std::move(middle));
            ++k; // on to the next original pair
            added = true;
        }
    }
}

// Joins the points of each level on neighbouring lines, in the lines' order;
// each line carries its level as shown (shown[l] for the traced levels[l]).
void AddLines(const std::vector<SeededLine>& family, const std::vector<double>& levels,
              const std::vector<double>& shown, Isochrones& isochrones)
{
    for (std::size_t l = 0; l < levels.size(); ++l) {
        IsochroneLine current{shown[l], {}};
        for (const SeededLine& seeded : family) {
            if (seeded.points[l]) {
                current.points.push_back(*seeded.points[l]);
                continue;
            }
            if (current.points.size() >= 2)
                isochrones.lines.push_back(current);
            current.points.clear();
        }
        if (current.points.size() >= 2)
            isochrones.lines.push_back(current);
    }
}

// Entries over the water table: evenly spread, closer together towards the
// divide, where the lines part.
std::vector<double> EntryXs(const FlowResults& results)
{
    std::vector<double> xs;
    constexpr int kEven = 24;
    for (int k = 1; k < kEven; ++k)
        xs.push_back(double(k) / kEven);
    if (results.divide) {
        const double divide = results.divide->x;
        for (int k = 1; k <= 10; ++k) {
            const double step = std::ldexp(1.0 / kEven, -k);
            xs.push_back(divide - step);
            xs.push_back(divide + step);
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::remove_if(xs.begin(), xs.end(),
                            [&](double x) {
                                return !(x > 0.0 && x < 1.0) ||
                                       (results.divide && x == results.divide->x);
                            }),
             xs.end());
    return xs;
}

} // namespace

IsochroneUnit IsochroneUnitOf(const SiteValues* site, std::optional<double> porosity)
{
    IsochroneUnit unit;
    if (site && porosity && *porosity > 0.0 && *porosity <= 1.0) {
        const double years = DaysPerTimeUnit(*site, *porosity) / kDaysPerYear;
        if (years > 0.0 && std::isfinite(years))
            unit.yearsPerUnit = years;
    }
    return unit;
}

std::string IsochroneLegendTitle(IsochroneUnit unit)
{
    return unit.InYears() ? "Age, years:" : "Age, n L/k:";
}

std::vector<double> IsochroneLevels(double smallest, double largest)
{
    std::vector<double> levels;
    if (!(smallest > 0.0) || !std::isfinite(smallest) || !(largest >= smallest))
        return levels;
    const double decade = std::pow(10.0, std::floor(std::log10(smallest)));
    for (int d = 0; d < 40 && int(levels.size()) < kMostIsochroneLevels; ++d) {
        const double power = decade * std::pow(10.0, d);
        for (double m : {1.0, 2.0, 5.0}) {
            // Formed from an exact power of ten so that 0.2 prints as 0.2.
            const double level = d >= 0 && std::log10(decade) < 0
                                     ? m / std::pow(10.0, -std::log10(decade) - d)
                                     : m * power;
            if (level < smallest * (1.0 - 1e-12) || int(levels.size()) >= kMostIsochroneLevels)
                continue;
            if (level > largest)
                return levels;
            levels.push_back(level);
        }
    }
    return levels;
}

double SmallestResolvedAge(const GeneralData& data)
{
    const double rate = std::fmax(data.NK, data.HL);
    return rate > 0.0 ? (2.0 * data.XmaxL / 100.0) / rate : INFINITY;
}

Isochrones ComputeIsochrones(const GeneralData& data, IsochroneUnit unit)
{
    Isochrones isochrones;
    isochrones.unit = unit;
    const FlowResults results = ComputeResults(data);
    if (!results.valid || HasNoFlow(data) || !std::isfinite(data.HL) || !std::isfinite(data.NK))
        return isochrones;

    const auto tableLine = [&](double x) {
        const double xi = 2.0 / data.Pi * std::acos(std::sqrt(x));
        const double phi = data.HL * xi + data.NK * std::sqrt(x * (1.0 - x));
        const bool left = results.divide && x < results.divide->x;
        return TimeLine(data, -data.NK * x, phi, Complex(xi, 0.0), left ? data.HL : 0.0);
    };
    // The water the left drain feeds: from its feeding part down to the
    // covered depth.
    const auto drainLine = [&](double eta) {
        return TimeLine(data, StreamFunction(data, 1.0, eta), data.HL, Complex(1.0, eta), 0.0);
    };
    std::vector<SeededLine> fromTable;
    if (data.NK > 0.0)
        for (double x : EntryXs(results))
            fromTable.push_back({x, tableLine(x), {}});
    std::vector<SeededLine> fromDrain;
    if (data.HL > 0.0) {
        const double top = results.stagnationAt ? results.stagnationAt->eta : 0.0;
        constexpr int kDrainLines = 16;
        for (int k = 1; k <= kDrainLines; ++k) {
            const double eta = top + (kCoveredDepth - top) * k / kDrainLines;
            fromDrain.push_back({eta, drainLine(eta), {}});
        }
    }

    double largest = 0.0;
    for (const std::vector<SeededLine>* family : {&fromTable, &fromDrain})
        for (const SeededLine& seeded : *family)
            if (!seeded.line.nodes.empty())
                largest = std::fmax(largest, seeded.line.nodes.back().time);
    // Round ages in the unit shown, each traced at its age in n L / k.
    const double shownPerUnit = unit.InYears() ? unit.yearsPerUnit : 1.0;
    const std::vector<double> candidates =
        IsochroneLevels(SmallestResolvedAge(data) * shownPerUnit, largest * shownPerUnit);
    std::vector<double> traced;
    for (double level : candidates)
        traced.push_back(unit.InYears() ? level / shownPerUnit : level);
    Refine(data, fromTable, traced, tableLine);
    Refine(data, fromDrain, traced, drainLine);
    AddLines(fromTable, traced, candidates, isochrones);
    AddLines(fromDrain, traced, candidates, isochrones);
    for (double level : candidates)
        if (std::any_of(isochrones.lines.begin(), isochrones.lines.end(),
                        [level](const IsochroneLine& line) { return line.level == level; }))
            isochrones.levels.push_back(level);
    return isochrones;
}

} // namespace brelloc
