/*
 * Converts between site quantities and the model's dimensionless ones. Lengths and points scale by
 * L, flows per metre by k·L, specific discharge by k, and travel times by nL/k. ReadSite parses
 * the four typed values in a fixed order into SiteValues, and WithSiteRatios puts that site's H/L
 * and N/k into a parameter set before the results are computed.
 */
#include "SiteResults.h"

#include "SiteUnits.h"

namespace brelloc {

namespace {

ModelPoint Scaled(ModelPoint p, double factor)
{
    return {p.x * factor, p.y * factor};
}

std::optional<ModelPoint> Scaled(const std::optional<ModelPoint>& p, double factor)
{
    return p ? std::optional<ModelPoint>(Scaled(*p, factor)) : std::nullopt;
}

} // namespace

SiteParse ReadSite(const SiteTexts& texts)
{
    SiteParse parse;
    // Each field binds a text to the member it fills by reference, so the loop writes straight
    // into parse.values.
    struct Field {
        const char* name;
        const std::string& text;
        SiteQuantity quantity;
        SiteBound bound;
        double& value;
    };
    const Field fields[] = {
        {"H", texts.H, SiteQuantity::Length, SiteBound::AtLeastZero, parse.values.H_m},
        {"L", texts.L, SiteQuantity::Length, SiteBound::AboveZero, parse.values.L_m},
        {"N", texts.N, SiteQuantity::Rate, SiteBound::AtLeastZero, parse.values.N_m_per_day},
        {"k", texts.k, SiteQuantity::Rate, SiteBound::AboveZero, parse.values.k_m_per_day},
    };
    for (const Field& field : fields) {
        const SiteReading reading = ReadSiteValue(field.name, field.text, field.quantity, field.bound);
        // The first refusal ends the reading; values read before it stay set, and later ones keep
        // their defaults.
        if (!reading.Ok()) {
            parse.error = reading.error;
            return parse;
        }
        field.value = reading.value;
    }
    return parse;
}

GeneralData WithSiteRatios(GeneralData data, const SiteValues& site)
{
    data.HL = site.HL();
    data.NK = site.NK();
    // Called after both ratios are set, so the derived values of `data` follow the new H/L and
    // N/k.
    UpdateDerived(data);
    return data;
}

SiteResults ScaleResults(const SiteValues& site, const FlowResults& results)
{
    const double L = site.L_m;
    // With k 0.5 m/day and L 20 m, kL is 10, so a ratio share of 0.002 becomes 0.02 m³/day per
    // metre.
    const double kL = site.k_m_per_day * site.L_m;
    SiteResults scaled;
    scaled.waterTableTop_m = Scaled(results.waterTableTop, L);
    scaled.stagnationPoint_m = Scaled(results.stagnationPoint, L);
    scaled.divide_m = Scaled(results.divide, L);
    scaled.leftDrainInnerEnd_m = Scaled(results.leftDrainInnerEnd, L);
    scaled.rightDrainInnerEnd_m = Scaled(results.rightDrainInnerEnd, L);
    scaled.infiltrationToLeftDrain_m3_per_day_per_m = results.infiltrationToLeftDrain * kL;
    scaled.infiltrationToRightDrain_m3_per_day_per_m = results.infiltrationToRightDrain * kL;
    return scaled;
}

SiteProbe ScaleProbe(const SiteValues& site, const ProbeValues& values)
{
    const double L = site.L_m;
    SiteProbe scaled;
    scaled.point_m = Scaled(values.point, L);
    scaled.head_m = values.head * L;
    scaled.pressureHead_m = values.pressureHead * L;
    // The pressure comes from the head already in metres: 1.5 m times 9.81 gives 14.715 kPa.
    scaled.pressure_kPa = scaled.pressureHead_m * kWaterUnitWeight;
    scaled.streamFunction_m3_per_day_per_m = values.streamFunction * site.k_m_per_day * L;
    // Specific discharge is a velocity, so it scales by k alone and not by L.
    scaled.specificDischarge_m_per_day = Scaled(values.specificDischarge, site.k_m_per_day);
    return scaled;
}

ModelPoint InUnitsOfL(const SiteValues& site, ModelPoint metres)
{
    // The inverse of scaling by L; ReadSite refuses an L that is not above 0.
    return {metres.x / site.L_m, metres.y / site.L_m};
}

double DaysPerTimeUnit(const SiteValues& site, double porosity)
{
    // With n 0.3, L 20 m and k 0.5 m/day this gives 12 days per model time unit.
    return porosity * site.L_m / site.k_m_per_day;
}

double LitresPerSecondPer100m(double m3PerDayPerMetre)
{
    // 100 m of drain, 1000 litres a cubic metre, 86400 seconds a day.
    return m3PerDayPerMetre * 100.0 * 1000.0 / 86400.0;
}

} // namespace brelloc
