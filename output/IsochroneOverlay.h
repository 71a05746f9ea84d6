#pragma once

#include "Canvas.h"
#include "FlowNetFigure.h"
#include "GeneralData.h"
#include "Isochrones.h"

#include <string>

namespace brelloc {

// The colour of the lines of equal age, apart from the black net and the red
// divide marks.
constexpr Rgb kIsochroneColor = 0x0050C8;

// "0.2", "5", "1000": a level as the legend writes it.
std::string IsochroneLevelText(double level);

// Draws the lines of equal age over a figure drawn with the same layout, in
// their colour, each line broken where it leaves the net's window, and a
// small legend of their ages in the figure's top left corner ("Age, n L/k:"
// or "Age, years:" and the levels, in more rows where one is wider than the
// square). Nothing where there are none. Leaves the pen black.
void DrawIsochrones(Canvas& canvas, const GeneralData& data, const FigureLayout& layout,
                    const Isochrones& isochrones);
void DrawIsochrones(Canvas& canvas, const GeneralData& data, const FigureLayout& layout,
                    IsochroneUnit unit = {});

} // namespace brelloc
