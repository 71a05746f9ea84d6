// The count of PicTeX's plot symbols that decides whether LaTeX with its
// default memory compiles a figure (the LaTeX runs themselves are CTest
// scripts: CompileDenseFigure.cmake).
#include "PicTeXLoad.h"

#include <gtest/gtest.h>

namespace brelloc {
namespace {

GeneralData With(double hl, int squares, double xmaxL = 3.0)
{
    GeneralData data;
    InitDefaults(data);
    data.HL = hl;
    data.Squares = squares;
    data.XmaxL = xmaxL;
    UpdateDerived(data);
    return data;
}

TEST(PicTeXLoad, WarnsOnlyBeyondTheBound)
{
    const GeneralData startUp = With(0.2, 10);
    EXPECT_GT(PicTeXSymbols(startUp), 5000);
    EXPECT_LT(PicTeXSymbols(startUp), kPicTeXSymbolBound / 2);
    EXPECT_EQ(PicTeXTooLargeWarning(startUp), "");

    // The two figures the LaTeX runs compile: just inside, and beyond.
    const long long inside = PicTeXSymbols(With(0.011, 20));
    EXPECT_LE(inside, kPicTeXSymbolBound);
    EXPECT_GT(inside, kPicTeXSymbolBound * 99 / 100);
    EXPECT_EQ(PicTeXTooLargeWarning(With(0.011, 20)), "");
    const long long beyond = PicTeXSymbols(With(0.005, 20));
    EXPECT_GT(beyond, kPicTeXSymbolBound);
    const std::string warning = PicTeXTooLargeWarning(With(0.005, 20));
    EXPECT_NE(warning.find("about " + std::to_string(beyond) + " plot symbols"), std::string::npos)
        << warning;
    EXPECT_NE(warning.find("TeX capacity exceeded"), std::string::npos) << warning;
}

// The limit follows the drawn length, not the number of lines: the whole net
// (inside the window from Xmax/L 40 on) at half the scale has the same
// segments but fewer symbols; a smaller interval has more of both.
TEST(PicTeXLoad, GrowsWithTheDrawnLength)
{
    const long long whole = PicTeXSymbols(With(0.2, 10, 40.0));
    const long long half = PicTeXSymbols(With(0.2, 10, 80.0));
    EXPECT_LT(half, whole);
    EXPECT_GT(half, whole / 4); // every solid segment keeps its two symbols
    EXPECT_GT(PicTeXSymbols(With(0.05, 10)), PicTeXSymbols(With(0.2, 10)));
    EXPECT_GT(PicTeXSymbols(With(0.2, 20)), PicTeXSymbols(With(0.2, 10)));
}

} // namespace
} // namespace brelloc
