// The legend the window, the PNG and the report draw over the isochrones:
// its title names the unit, and its ages keep inside the square, in more
// rows where one would be wider.
#include "IsochroneOverlay.h"

#include "FlowNetFigure.h"
#include "Isochrones.h"
#include "NumberFormat.h"
#include "RecordingCanvas.h"
#include "SiteResults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brelloc {
namespace {

using test::RecordingCanvas;

TEST(IsochroneOverlay, LegendNamesTheUnitAndKeepsInsideTheSquare)
{
    const SiteValues site{2.0, 20.0, 0.001, 0.5};
    GeneralData data;
    InitDefaults(data);
    data = WithSiteRatios(data, site);
    struct Case {
        IsochroneUnit unit;
        const char* title;
        int side;
        bool wrapped;
    };
    const IsochroneUnit years = IsochroneUnitOf(&site, 0.3);
    // The recording canvas' characters are 8 pixels wide: the twelve ages
    // in years take 42 characters, in n L/k 41.
    const Case cases[] = {
        {years, "Age, years:", 800, false},
        {years, "Age, years:", 200, true},
        {IsochroneUnit{}, "Age, n L/k:", 800, false},
        {IsochroneUnit{}, "Age, n L/k:", 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.title << " " << c.side);
        const Isochrones isochrones = ComputeIsochrones(data, c.unit);
        ASSERT_EQ(isochrones.levels.size(), 12u);
        RecordingCanvas canvas;
        FigureLayout layout;
        layout.side = c.side;
        DrawIsochrones(canvas, data, layout, isochrones);
        const std::vector<RecordingCanvas::Op> texts = canvas.Texts();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts.back().text, c.title);
        EXPECT_EQ(texts.size() > 2, c.wrapped);
        std::string all;
        const int margin = c.side / 100 + 1;
        for (std::size_t k = 0; k + 1 < texts.size(); ++k) {
            all += (all.empty() ? "" : " ") + texts[k].text;
            EXPECT_EQ(texts[k].x1, margin);
            EXPECT_LE(canvas.TextWidth(texts[k].text), c.side - 2 * margin) << texts[k].text;
            if (k > 0) {
                EXPECT_GT(texts[k].y1, texts[k - 1].y1);
            }
        }
        std::string expected;
        for (double level : isochrones.levels)
            expected += (expected.empty() ? "" : " ") + FormatShortest(level);
        EXPECT_EQ(all, expected);
    }
}

} // namespace
} // namespace brelloc
