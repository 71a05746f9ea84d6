#pragma once

#include "GeneralData.h"
#include "SiteResults.h"

#include <string>
#include <vector>

namespace brelloc {

// What an annotated figure adds to the net, whatever draws it: a frame
// around the window with ticks and numbers on its lower and left edges, a
// title line with the values and a legend of the lines.

// Tick positions of one axis of the window -XmaxL .. XmaxL, in units of L: a
// step of 1, 2 or 5 times a power of ten giving at most eight steps, 0
// always among them; none for a window that is not a positive finite size.
std::vector<double> AxisTicks(double xmaxL);

// A tick's number: the fewest decimals the step needs ("-1.5", "0", "2").
std::string TickText(double value, const std::vector<double>& ticks);

// "Groundwater Divide, H/L=0.200, N/k=0.500, Xmax/L=3.000, 10 squares".
std::string FigureTitle(const GeneralData& data);

// With site values: "Groundwater Divide, H=5 m, L=20 m, N=0.25 m/d,
// k=1 m/d, Xmax=60 m, 10 squares" (four significant digits).
std::string SiteFigureTitle(const GeneralData& data, const SiteValues& site);

// The axis titles of the frame, in units of L or in metres.
constexpr const char* kAxisTitleX = "x/L";
constexpr const char* kAxisTitleY = "y/L";
constexpr const char* kAxisTitleXMetres = "x/m";
constexpr const char* kAxisTitleYMetres = "y/m";

// The legend's entries, in order: potential lines, stream lines, the water
// table, the drains and, when marked, the dividing stream line.
enum class LegendStyle { Dotted, Solid, WaterTable, Drain, Marked };
struct LegendEntry {
    LegendStyle style;
    const char* text;
};
std::vector<LegendEntry> FigureLegend(bool markDivide);

} // namespace brelloc
