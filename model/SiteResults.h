#pragma once

#include "FlowProbe.h"
#include "FlowResults.h"
#include "GeneralData.h"
#include "PlotSink.h"

#include <optional>
#include <string>

namespace brelloc {

// Unit weight of water, rho_w * g, in kN/m3: a pressure head of 1 m is a
// pore-water pressure of 9.81 kPa.
constexpr double kWaterUnitWeight = 9.81;

// A site as typed: the texts with their units.
struct SiteTexts {
    std::string H; // height of the left drain over the right one
    std::string L; // horizontal distance between the drains
    std::string N; // recharge
    std::string k; // permeability
};

// A site in metres and metres a day.
struct SiteValues {
    double H_m = 0.0;
    double L_m = 1.0;
    double N_m_per_day = 0.0;
    double k_m_per_day = 1.0;

    // The ratios at full precision.
    double HL() const { return H_m / L_m; }
    double NK() const { return N_m_per_day / k_m_per_day; }
};

// Reads the four texts; the error names the first value refused (empty when
// all four were read).
struct SiteParse {
    SiteValues values;
    std::string error;
    bool Ok() const { return error.empty(); }
};
SiteParse ReadSite(const SiteTexts& texts);

// The parameter set with the site's ratios in place of H/L and N/k, derived
// values updated.
GeneralData WithSiteRatios(GeneralData data, const SiteValues& site);

// The results in site units: lengths and points times L (m), each drain's
// share times k*L (m3/day per metre of drain).
struct SiteResults {
    ModelPoint waterTableTop_m;
    std::optional<ModelPoint> stagnationPoint_m;
    std::optional<ModelPoint> divide_m;
    std::optional<ModelPoint> leftDrainInnerEnd_m;
    std::optional<ModelPoint> rightDrainInnerEnd_m;
    double infiltrationToLeftDrain_m3_per_day_per_m = 0.0;
    double infiltrationToRightDrain_m3_per_day_per_m = 0.0;
};
SiteResults ScaleResults(const SiteValues& site, const FlowResults& results);

// The probe's values in site units.
struct SiteProbe {
    ModelPoint point_m;
    double head_m = 0.0;
    double pressureHead_m = 0.0;
    double pressure_kPa = 0.0;
    double streamFunction_m3_per_day_per_m = 0.0;
    ModelPoint specificDischarge_m_per_day;
};
SiteProbe ScaleProbe(const SiteValues& site, const ProbeValues& values);

// A point given in metres, in units of L for the model.
ModelPoint InUnitsOfL(const SiteValues& site, ModelPoint metres);

// Days per unit of the travel times (n L / k, L in m, k in m/day), n the
// effective porosity.
double DaysPerTimeUnit(const SiteValues& site, double porosity);
constexpr double kDaysPerYear = 365.25;

// m3/day per metre of drain as litres a second per 100 m of drain.
double LitresPerSecondPer100m(double m3PerDayPerMetre);

} // namespace brelloc
