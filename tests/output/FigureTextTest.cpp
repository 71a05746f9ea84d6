// The LaTeX figures' label and caption, and the TikZ file against the
// PicTeX file it matches.
#include "FigureSvg.h"
#include "FigureTikZ.h"
#include "FlowNetLines.h"
#include "GeneralData.h"
#include "IsochroneLines.h"
#include "LinesData.h"
#include "NumberFormat.h"
#include "Isochrones.h"
#include "PicTeXWriter.h"
#include "SiteResults.h"
#include "TexFigureText.h"
#include "TextStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace brelloc {
namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(TexFigureText, EscapesEverySpecialCharacterOfACaption)
{
    const struct {
        const char* given;
        const char* set;
    } cases[] = {
        {"50% & more_x", "50\\% \\& more\\_x"},
        {"$a$ #1 {b}", "\\$a\\$ \\#1 \\{b\\}"},
        {"a~b^c\\d", "a\\textasciitilde{}b\\textasciicircum{}c\\textbackslash{}d"},
        {"two\nlines", "two lines"},
        {"plain: H/L (0.2)", "plain: H/L (0.2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TexEscaped(c.given), c.set) << c.given;
}

TEST(TexFigureText, KeepsALabelReadableInsideLabelAndRef)
{
    EXPECT_EQ(TexLabel("fig:net&flow_1%"), "fig:net&flow_1-");
    EXPECT_EQ(TexLabel("a{b}\\c$d#e^f~g"), "a-b--c-d-e-f-g");
    EXPECT_EQ(TexLabel("Fig:Brelloc"), "Fig:Brelloc");
}

std::string PicTeX(const GeneralData& data, const TexFigureText& text)
{
    StringTextStream out;
    WritePicTeX(out, data, text);
    return out.Text();
}

TEST(TexFigureText, PicTeXChangesOnlyItsCaptionAndLabelLines)
{
    const GeneralData data;
    StringTextStream plain;
    WritePicTeX(plain, data);
    EXPECT_EQ(PicTeX(data, TexFigureText{}), plain.Text());

    const std::vector<std::string> before = Lines(plain.Text());
    const std::vector<std::string> after =
        Lines(PicTeX(data, TexFigureText{true, "fig:one_two", true, "Net & more"}));
    ASSERT_EQ(before.size(), after.size());
    const std::size_t n = before.size();
    EXPECT_EQ(before[n - 3], " \\caption{Groundwater Divide, $H/L=0.200, N/k=0.500$.}");
    EXPECT_EQ(before[n - 2], " \\label{Fig:Brelloc}");
    EXPECT_EQ(after[n - 3], " \\caption{Net \\& more}");
    EXPECT_EQ(after[n - 2], " \\label{fig:one_two}");
    for (std::size_t i = 0; i + 3 < n; ++i)
        ASSERT_EQ(before[i], after[i]) << i;
    // Only one of them given: the other stays the program's own.
    const std::vector<std::string> labelOnly =
        Lines(PicTeX(data, TexFigureText{true, "x", false, ""}));
    EXPECT_EQ(labelOnly[n - 3], before[n - 3]);
    EXPECT_EQ(labelOnly[n - 2], " \\label{x}");
}

TEST(FigureTikZ, OneDrawPerLineWithThePicTeXFiguresFrame)
{
    GeneralData data;
    data.HL = 0.3;
    UpdateDerived(data);
    const FlowNetLines lines = TraceFlowNetLines(data);
    StringTextStream out;
    WriteTikZ(out, data, lines, TexFigureText{});
    const std::string tikz = out.Text();
    std::size_t draws = 0;
    for (std::size_t at = tikz.find("\\draw"); at != std::string::npos;
         at = tikz.find("\\draw", at + 1))
        ++draws;
    EXPECT_EQ(draws, lines.lines.size() + 2); // and the two axes
    EXPECT_NE(tikz.find("[x=0.5pt,y=0.5pt,font=\\small"), std::string::npos);
    EXPECT_NE(tikz.find("\\useasboundingbox (-300,-320) rectangle (400,200);"), std::string::npos);
    EXPECT_NE(tikz.find("dash pattern=on 0pt off 2pt"), std::string::npos);
    EXPECT_EQ(tikz.find("\\usetikzlibrary"), std::string::npos);
    // Caption, label and end as the PicTeX file has them.
    const std::vector<std::string> tikzLines = Lines(tikz);
    const std::vector<std::string> pictexLines = Lines(PicTeX(data, TexFigureText{}));
    ASSERT_GE(tikzLines.size(), 3u);
    for (std::size_t k = 1; k <= 3; ++k)
        EXPECT_EQ(tikzLines[tikzLines.size() - k], pictexLines[pictexLines.size() - k]);
    // The water table from the right drain's top, (1, 0), scaled as PicTeX
    // scales it.
    EXPECT_NE(tikz.find("\\draw (100.0,0.0) -- "), std::string::npos);
}

// With the lines of equal age the file is the plain one with one block
// added after the net: a dashed blue scope with one \draw per piece, and the
// key with the ages, six to a line.
TEST(FigureTikZ, IsochronesAddOneBlockAfterTheNet)
{
    GeneralData data;
    UpdateDerived(data);
    StringTextStream plain;
    WriteTikZ(plain, data, TexFigureText{}, false);
    StringTextStream with;
    WriteTikZ(with, data, TexFigureText{}, true);
    const std::string& a = plain.Text();
    const std::string& b = with.Text();

    const std::string axisLabels = "  \\node[right,inner sep=0pt] at (410,0)";
    const std::size_t split = a.find(axisLabels);
    ASSERT_NE(split, std::string::npos);
    ASSERT_GT(b.size(), a.size());
    EXPECT_EQ(b.substr(0, split), a.substr(0, split));
    EXPECT_EQ(b.substr(b.size() - (a.size() - split)), a.substr(split));
    const std::string block = b.substr(split, b.size() - a.size());

    const Isochrones isochrones = ComputeIsochrones(data);
    FlowNetLines pieces;
    AppendIsochrones(data, isochrones, pieces);
    ASSERT_GT(pieces.lines.size(), 5u);
    EXPECT_EQ(block.rfind("  \\begin{scope}[draw={rgb,255:red,0;green,80;blue,200},line join=round,"
                          "dash pattern=on 3pt off 1.5pt]\n",
                          0),
              0u);
    std::size_t draws = 0;
    for (std::size_t at = block.find("  \\draw ("); at != std::string::npos;
         at = block.find("  \\draw (", at + 1))
        ++draws;
    EXPECT_EQ(draws, pieces.lines.size());
    // The first piece's first point, scaled as the net's points are.
    const ModelPoint first = pieces.points[0];
    char start[64];
    std::snprintf(start, sizeof start, "  \\draw (%.1f,%.1f) -- ", data.TexScale * first.x,
                  data.TexScale * first.y);
    EXPECT_NE(block.find(start), std::string::npos) << start;
    EXPECT_NE(block.find("{Age, $n\\,L/k$:};\n"), std::string::npos);
    ASSERT_EQ(isochrones.levels.size(), 12u);
    EXPECT_NE(block.find("{0.2 0.5 1 2 5 10\\\\20 50 100 200 500 1000};\n"), std::string::npos)
        << block.substr(block.size() - 300);

    // Outside the valid range there are none, and nothing is added.
    data.NK = 1.5;
    UpdateDerived(data);
    StringTextStream invalid;
    WriteTikZ(invalid, data, TexFigureText{}, true);
    StringTextStream invalidPlain;
    WriteTikZ(invalidPlain, data, TraceFlowNetLines(data), TexFigureText{});
    EXPECT_EQ(invalid.Text(), invalidPlain.Text());
}

// In years (site values and a porosity) the TikZ key and the SVG legend name
// years and list the ages the lines carry; the SVG's lines and its data
// file's levels are those ages.
TEST(IsochronesInYears, KeysNameYears)
{
    const SiteValues site{2.0, 20.0, 0.001, 0.5};
    GeneralData data;
    InitDefaults(data);
    data = WithSiteRatios(data, site);
    const IsochroneUnit years = IsochroneUnitOf(&site, 0.3);
    const Isochrones isochrones = ComputeIsochrones(data, years);
    ASSERT_FALSE(isochrones.levels.empty());
    std::string listed;
    for (double level : isochrones.levels)
        listed += (listed.empty() ? "" : " ") + FormatShortest(level);

    StringTextStream tikz;
    WriteTikZ(tikz, data, TexFigureText{}, true, years);
    EXPECT_NE(tikz.Text().find("{Age, years:};\n"), std::string::npos);
    EXPECT_EQ(tikz.Text().find("L/k"), std::string::npos);
    StringTextStream ratio;
    WriteTikZ(ratio, data, TexFigureText{}, true);
    EXPECT_NE(ratio.Text().find("{Age, $n\\,L/k$:};\n"), std::string::npos);
    EXPECT_NE(tikz.Text(), ratio.Text());

    FigureSvgOptions options;
    options.isochrones = true;
    options.isochroneUnit = years;
    const std::string svg = FigureSvg(data, options);
    EXPECT_NE(svg.find(">Age, years:</text>"), std::string::npos);
    EXPECT_NE(svg.find(">" + listed + "</text>"), std::string::npos) << listed;
    const FlowNetLines lines = TraceDataLines(data, false, true, years);
    int ages = 0;
    for (const NetLine& line : lines.lines) {
        if (line.family != LineFamily::Isochrone)
            continue;
        EXPECT_NE(std::find(isochrones.levels.begin(), isochrones.levels.end(), line.level),
                  isochrones.levels.end());
        ++ages;
    }
    EXPECT_GT(ages, 5);
}

// The text elements of the SVG's group "isochrones": (x, y) of each.
std::vector<std::pair<double, double>> TextPositions(const std::string& svg, std::size_t from,
                                                     std::size_t to)
{
    std::vector<std::pair<double, double>> at;
    for (std::size_t k = svg.find("<text", from); k < to; k = svg.find("<text", k + 1)) {
        const std::size_t x = svg.find(" x=\"", k) + 4;
        const std::size_t y = svg.find(" y=\"", k) + 4;
        at.push_back({std::stod(svg.substr(x)), std::stod(svg.substr(y))});
    }
    return at;
}

// On the annotated figure the legend of the ages lies inside the frame, below
// the title line and left of the y axis, its rows apart.
TEST(IsochronesInYears, AnnotatedLegendInsideTheFrame)
{
    struct Case {
        double hl, nk, xmax;
        int size;
    };
    for (const Case& c : {Case{0.2, 0.5, 3.0, 800}, Case{0.8, 0.3, 1.0, 500},
                          Case{0.2, 0.5, 3.0, 300}}) {
        GeneralData data;
        InitDefaults(data);
        data.HL = c.hl;
        data.NK = c.nk;
        data.XmaxL = c.xmax;
        UpdateDerived(data);
        FigureSvgOptions options;
        options.size = c.size;
        options.isochrones = true;
        options.annotate = true;
        const std::string svg = FigureSvg(data, options);
        SCOPED_TRACE(c.size);
        const double scale = c.size * 0.4 / c.xmax;
        const double frameTop = c.size / 2.0 - scale * c.xmax;
        const double frameLeft = c.size / 2.0 - scale * c.xmax;
        const std::size_t title = svg.find("class=\"title\"");
        ASSERT_NE(title, std::string::npos);
        const double titleY = std::stod(svg.substr(svg.find(" y=\"", title) + 4));
        const std::size_t group = svg.find("<g id=\"isochrones\"");
        ASSERT_NE(group, std::string::npos);
        const auto texts = TextPositions(svg, group, svg.find("</g>\n</g>", group));
        ASSERT_GE(texts.size(), 2u);
        double lastY = titleY;
        for (const auto& [x, y] : texts) {
            EXPECT_GT(x, frameLeft);
            EXPECT_GT(y, frameTop);
            EXPECT_GT(y, lastY + 8.0); // a row of 8 pt text apart from the one above
            lastY = y;
        }
        // Each row of ages ends left of the y axis (at half an em a character).
        for (std::size_t k = svg.find("<text", group); k < svg.find("</g>\n</g>", group);
             k = svg.find("<text", k + 1)) {
            const std::size_t open = svg.find('>', k) + 1;
            const std::string row = svg.substr(open, svg.find("</text>", open) - open);
            const double x = std::stod(svg.substr(svg.find(" x=\"", k) + 4));
            EXPECT_LT(x + 0.55 * (8.0 * 96 / 72) * row.size(), c.size / 2.0) << row;
        }
    }
    // Without annotate the legend stays in the square's corner, as before.
    GeneralData data;
    InitDefaults(data);
    UpdateDerived(data);
    FigureSvgOptions options;
    options.isochrones = true;
    const std::string svg = FigureSvg(data, options);
    const std::size_t group = svg.find("<g id=\"isochrones\"");
    const auto texts = TextPositions(svg, group, svg.find("</g>\n</g>", group));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].first, 9.0);
    EXPECT_LT(texts[0].second, 0.1 * 800);
}

} // namespace
} // namespace brelloc
