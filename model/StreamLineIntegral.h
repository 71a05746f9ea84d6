#pragma once

#include "ComplexField.h"
#include "GeneralData.h"

#include <functional>
#include <optional>

namespace brelloc {

// A point of a stream line with the derivatives of the two maps there.
struct StreamLinePoint {
    Complex zeta;  // parameter point
    Complex dz;    // z'(zeta)
    Complex dw;    // w'(zeta)
    double phi = 0.0;
};

// The value per unit of the potential at a point of the line.
using StreamLineIntegrand = std::function<double(const StreamLinePoint&)>;

// The parameter point of the strip where the complex potential is
// phi + i*psi, by Newton's method from a nearby guess. The potential is one to
// one on the strip, so a converged point inside it is the only one. Empty where
// the iteration does not converge or leaves the strip.
std::optional<Complex> SolvePotential(const GeneralData& data, double phi, double psi,
                                      Complex guess);

// The integral of f d(phi) along the stream line psi from the potential
// phiFrom (where the line passes zetaFrom, which need only be close) to phiTo,
// signed as the potential runs. Along a stream line only the potential
// changes, so the line is the preimage of a segment of the w-plane and each
// node is found by continuation from the one before. The range is cut where
// the potential passes H/L, the head of the left drain, where the line may
// pass the stagnation point; each part is integrated in s with
// phi = H/L +- s^2, in which the line stays smooth through that point.
// Adaptive Gauss-Kronrod (7/15) to the relative tolerance of the integral of
// |f|. Empty where a node cannot be found or the tolerance is not met.
std::optional<double> IntegrateAlongStreamLine(const GeneralData& data, double psi,
                                               double phiFrom, Complex zetaFrom, double phiTo,
                                               const StreamLineIntegrand& f,
                                               double relativeTolerance = 1e-11);

// The stream function at the stagnation point, formed as the integration
// forms it: the dividing stream line given by this value passes exactly
// through the point (a value off by rounding passes it at the square root of
// that distance). Empty without a stagnation point.
std::optional<double> StagnationStreamFunction(const GeneralData& data);

// |z'|^2 / |w'|^2: travel time per unit of the potential, in units of n L / k
// (the pore velocity is the specific discharge over the porosity).
double TimePerPotential(const StreamLinePoint& point);

} // namespace brelloc
