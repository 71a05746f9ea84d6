// The exporter's files: the figure as SVG and PNG, and what a failed write
// leaves behind.
#include "FileRenderers.h"

#include "FigureAnnotation.h"
#include "FlowNetLines.h"
#include "NumberFormat.h"
#include "PainterCanvas.h"

#include "DivideMarks.h"
#include "FlowResults.h"
#include "PrintedReport.h"
#include "RecordingCanvas.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <limits>
#include <map>
#include <sys/resource.h>

namespace brelloc {
namespace {

using test::RecordingCanvas;

// Three kinds of check drive the figure exporters: a recording canvas keeps DrawExportFigure's
// calls in order, the SVG writer's file is parsed back by ReadSvgFigure and compared with the
// traced net lines and the computed results, and PNG and PDF output are rasterised and probed
// pixel by pixel. Marks and annotation are always checked against a plain rendering of the same
// data, so a difference can be pinned on them alone. FailedWriteTest runs each writer over a
// temporary directory that already holds a file, shrinking the file-size limit to make the write
// fail part-way. This first test wants a white background square, then a black pen and a non-bold
// font.
TEST(ExportFigureTest, WhiteSquareThenTheFigureInBlack)
{
    RecordingCanvas canvas;
    DrawExportFigure(canvas, GeneralData{}, 800);
    // The next lines read ops 0 to 4 by index, so at least five must have been recorded.
    ASSERT_GE(canvas.ops.size(), 5u);
    using Op = RecordingCanvas::Op;
    EXPECT_EQ(canvas.ops[0].kind, Op::Pen);
    EXPECT_EQ(canvas.ops[0].color, kWhite);
    EXPECT_EQ(canvas.ops[1].kind, Op::Brush);
    EXPECT_EQ(canvas.ops[1].color, kWhite);
    EXPECT_EQ(canvas.ops[2].kind, Op::Rectangle);
    // The background rectangle reaches 800 in both directions, the whole side of the figure.
    EXPECT_EQ(canvas.ops[2].x2, 800);
    EXPECT_EQ(canvas.ops[2].y2, 800);
    EXPECT_EQ(canvas.ops[3].kind, Op::Pen);
    EXPECT_EQ(canvas.ops[3].color, kBlack);
    EXPECT_EQ(canvas.ops[4].kind, Op::Font);
    EXPECT_FALSE(canvas.ops[4].font.bold);
    // The axes from the centre: 0.4 x 800 = 320 long.
    const std::vector<RecordingCanvas::Line> lines = canvas.Lines();
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(lines[0], (RecordingCanvas::Line{400, 400, 720, 400}));
    EXPECT_EQ(lines[3], (RecordingCanvas::Line{400, 400, 400, 79}));
}

// What the tests read from an SVG figure.
struct SvgFigureContents {
    QString error; // empty when the file is well-formed XML
    QString width, height, viewBox;
    // Counts every start element, the root svg element included.
    int elements = 0;
    std::map<QString, int> pathsInGroup;              // by group id
    std::map<QString, QStringList> levels;            // data-level by group id
    std::map<QString, std::vector<int>> pointCounts;  // points of each path by group id
    std::map<QString, QString> groupAttribute;        // "id/attribute" -> value
    std::map<QString, QStringList> texts;             // by class
    QStringList circles;                              // "cx,cy"
};

// Keeps a stack of the open group ids, so each path, text and circle is filed under the innermost
// enclosing group; anything outside every group is filed under the empty id.
SvgFigureContents ReadSvgFigure(const QByteArray& bytes)
{
    SvgFigureContents svg;
    QXmlStreamReader xml(bytes);
    QStringList groups;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The pop comes before the start-element filter, because an end token would be skipped by
        // it.
        if (token == QXmlStreamReader::EndElement && xml.name() == u"g")
            groups.removeLast();
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++svg.elements;
        const QXmlStreamAttributes a = xml.attributes();
        // Taken before a g element pushes its own id, so the attributes of a g are stored through
        // its own id instead.
        const QString group = groups.isEmpty() ? QString() : groups.last();
        if (xml.name() == u"svg") {
            svg.width = a.value("width").toString();
            svg.height = a.value("height").toString();
            svg.viewBox = a.value("viewBox").toString();
        } else if (xml.name() == u"g") {
            groups << a.value("id").toString();
            // Keyed as "id/attribute", e.g. "stream-lines/stroke-width".
            for (const QXmlStreamAttribute& attribute : a)
                svg.groupAttribute[groups.last() + "/" + attribute.name().toString()] =
                    attribute.value().toString();
        } else if (xml.name() == u"path") {
            ++svg.pathsInGroup[group];
            if (a.hasAttribute("data-level"))
                svg.levels[group] << a.value("data-level").toString();
            // The d text is split on spaces, M and L, and halved: "M1 2L3 4" gives four numbers,
            // so two points.
            const QStringList numbers = a.value("d").toString().split(
                QRegularExpression("[ ML]"), Qt::SkipEmptyParts);
            svg.pointCounts[group].push_back(static_cast<int>(numbers.size() / 2));
        } else if (xml.name() == u"text") {
            const QString role = a.value("class").toString();
            // readElementText consumes up to the text's end tag; texts with no class are filed
            // under the empty key.
            svg.texts[role] << xml.readElementText();
        } else if (xml.name() == u"circle") {
            svg.circles << a.value("cx").toString() + "," + a.value("cy").toString();
        }
    }
    // Malformed or truncated XML ends the loop with an error, which the tests require to be empty.
    if (xml.hasError())
        svg.error = xml.errorString();
    return svg;
}

// Writes into a fresh temporary directory and reads the file back before the directory is removed
// on return; an unreadable file gives empty bytes.
QByteArray Svg(const GeneralData& data, int size, bool markDivide = false, bool annotate = false,
               const SiteValues* site = nullptr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("net.svg");
    const ExportResult result =
        WriteFigureSvg(data, path.toStdString(), size, markDivide, annotate, false, site);
    EXPECT_TRUE(result.ok) << result.error;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FigureSvgTest, HoldsOnePathPerLineGroupedByFamilyWithLevels)
{
    const GeneralData data;
    const SvgFigureContents svg = ReadSvgFigure(Svg(data, 800));
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
    // Declared in pixels, so it opens at its size.
    EXPECT_EQ(svg.width, "800px");
    EXPECT_EQ(svg.height, "800px");
    EXPECT_EQ(svg.viewBox, "0 0 800 800");
    // One path per line keeps the element count far below one element per segment.
    EXPECT_LT(svg.elements, 200); // lines, not 3,656 segments

    // The expected groups are rebuilt from the traced lines: potential and stream families by
    // name, any other family under "boundaries".
    const FlowNetLines lines = TraceFlowNetLines(data);
    std::map<QString, int> expected;
    std::map<QString, QStringList> levels;
    std::map<QString, std::vector<int>> points;
    for (const NetLine& line : lines.lines) {
        const QString group = line.family == LineFamily::Potential ? "potential-lines"
                              : line.family == LineFamily::Stream  ? "stream-lines"
                                                                   : "boundaries";
        ++expected[group];
        points[group].push_back(static_cast<int>(line.count));
        // Levels go through FormatShortest, so each data-level attribute must match that text
        // exactly.
        if (HasLevel(line.family))
            levels[group] << QString::fromStdString(FormatShortest(line.level));
    }
    EXPECT_EQ(expected["boundaries"], 3);
    EXPECT_GT(expected["potential-lines"], 5);
    EXPECT_GT(expected["stream-lines"], 5);
    for (const char* group : {"boundaries", "potential-lines", "stream-lines"}) {
        EXPECT_EQ(svg.pathsInGroup.at(group), expected[group]) << group;
        EXPECT_EQ(svg.pointCounts.at(group), points[group]) << group;
    }
    EXPECT_EQ(svg.levels.at("potential-lines"), levels["potential-lines"]);
    EXPECT_EQ(svg.levels.at("stream-lines"), levels["stream-lines"]);
    // Boundaries carry no level, and without marks there is no divide group at all.
    EXPECT_EQ(svg.levels.count("boundaries"), 0u);
    EXPECT_EQ(svg.pathsInGroup.count("divide"), 0u);
    EXPECT_EQ(svg.groupAttribute.count("divide/id"), 0u);
    // Potential lines dotted, stream lines solid; widths in points.
    EXPECT_TRUE(svg.groupAttribute.count("potential-lines/stroke-dasharray"));
    EXPECT_FALSE(svg.groupAttribute.count("stream-lines/stroke-dasharray"));
    EXPECT_EQ(svg.groupAttribute.at("stream-lines/stroke-width"), "0.75pt");
    // Without annotation the only unclassed texts are the axis letters, in this order.
    EXPECT_EQ(svg.texts.at(""), (QStringList{"x", "y"}));
    EXPECT_EQ(svg.groupAttribute.at("axis-labels/font-family"), "DejaVu Sans, sans-serif");
}

TEST(FigureSvgTest, MarksAreARedGroupAddedAtTheEnd)
{
    const QByteArray plain = Svg(GeneralData{}, 800);
    const QByteArray marked = Svg(GeneralData{}, 800, true);
    EXPECT_FALSE(plain.toLower().contains("#ff0000"));
    // The marked file must be the plain file with the divide group inserted just before the
    // closing tag.
    const qsizetype start = marked.indexOf("<g id=\"divide\"");
    ASSERT_GT(start, 0);
    const QByteArray tail = "</svg>\n";
    ASSERT_TRUE(marked.endsWith(tail));
    // Cutting the marked file where the group starts and adding the closing tag must give the
    // plain file byte for byte.
    EXPECT_EQ(marked.left(start) + tail, plain);

    const SvgFigureContents svg = ReadSvgFigure(marked);
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
    EXPECT_EQ(svg.groupAttribute.at("divide/stroke"), "#ff0000");
    EXPECT_EQ(svg.pathsInGroup.at("divide"), 1);
    // One red dot each at the divide, the stagnation point, the water-table
    // top and the drains' inner ends, where the other figures put them.
    const FlowResults results = ComputeResults(GeneralData{});
    // 0.4 x 800 / 3 ≈ 106.67 pixels per L about the centre 400; a point at x = 0.5 lands at
    // 453.33.
    const double scale = 800 * 0.4 / 3.0;
    QStringList expected;
    for (const ModelPoint& p :
         {*results.divide, *results.stagnationPoint, results.waterTableTop,
          *results.leftDrainInnerEnd, *results.rightDrainInnerEnd})
        expected << QString::fromStdString(FormatFixed(400 + scale * p.x, 0, 2)) + "," +
                        QString::fromStdString(FormatFixed(400 - scale * p.y, 0, 2));
    // Five dots, in the order listed above: divide, stagnation point, water-table top, left and
    // right inner ends.
    ASSERT_EQ(svg.circles.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QStringList got = svg.circles[i].split(',');
        const QStringList want = expected[i].split(',');
        // Both sides are printed to two decimals, so 0.006 allows one step in the last digit.
        EXPECT_NEAR(got[0].toDouble(), want[0].toDouble(), 0.006) << i;
        EXPECT_NEAR(got[1].toDouble(), want[1].toDouble(), 0.006) << i;
    }
}

TEST(FigureSvgTest, AnnotationAddsTicksTitleAndLegend)
{
    GeneralData data;
    // With Xmax/L 2.5 steps of 1 stop at 2, inside the window.
    data.XmaxL = 2.5;
    UpdateDerived(data);
    const SvgFigureContents plain = ReadSvgFigure(Svg(data, 800));
    for (const char* role : {"x-tick", "y-tick", "legend", "title", "axis-title"})
        EXPECT_EQ(plain.texts.count(role), 0u) << role;

    // The legend gains "dividing stream line" only when the marks are drawn; it has one sample
    // path per entry.
    const struct {
        bool mark;
        QStringList legend;
    } cases[] = {
        {false, {"potential lines", "stream lines", "water table", "drains"}},
        {true, {"potential lines", "stream lines", "water table", "drains",
                "dividing stream line"}},
    };
    for (const auto& c : cases) {
        const SvgFigureContents svg = ReadSvgFigure(Svg(data, 800, c.mark, true));
        ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
        // Steps of 1 across -2.5 .. 2.5, in units of L.
        const QStringList ticks = {"-2", "-1", "0", "1", "2"};
        EXPECT_EQ(svg.texts.at("x-tick"), ticks);
        EXPECT_EQ(svg.texts.at("y-tick"), ticks);
        EXPECT_EQ(svg.texts.at("axis-title"), (QStringList{"x/L", "y/L"}));
        EXPECT_EQ(svg.texts.at("title"),
                  QStringList{"Groundwater Divide, H/L=0.200, N/k=0.500, Xmax/L=2.500, "
                              "10 squares"});
        EXPECT_EQ(svg.texts.at("legend"), c.legend);
        // Annotation adds texts and legend paths but leaves the net's potential lines as they
        // were.
        EXPECT_EQ(svg.pathsInGroup.at("legend"), c.legend.size());
        EXPECT_EQ(svg.pathsInGroup.at("potential-lines"), plain.pathsInGroup.at("potential-lines"));
    }
}

// The tick marks' path of an annotated SVG.
QByteArray TickMarks(const QByteArray& svg)
{
    // The d attribute of the first path with id "ticks", up to its closing quote; empty when no
    // such path is written.
    const QByteArray key = "<path id=\"ticks\" d=\"";
    const qsizetype start = svg.indexOf(key);
    if (start < 0)
        return {};
    const qsizetype from = start + key.size();
    // from points just past the opening quote, so the length is the distance to the next quote.
    return svg.mid(from, svg.indexOf('"', from) - from);
}

TEST(FigureSvgTest, AnnotationIsInMetresWithSiteValues)
{
    GeneralData data; // Xmax/L 3
    const QByteArray inL = Svg(data, 800, false, true);
    // Site values read {H, L, N, k}, as the titles show: Xmax is 3 L, so 60 m at L = 20 m and 1.2
    // m at L = 0.4 m.
    const struct {
        SiteValues site;
        QStringList ticks;
        bool ticksWhereUnitsOfLHaveThem;
        const char* title;
    } cases[] = {
        {{4.0, 20.0, 0.25, 0.5}, {"-60", "-40", "-20", "0", "20", "40", "60"}, true,
         "Groundwater Divide, H=4 m, L=20 m, N=0.25 m/d, k=0.5 m/d, Xmax=60 m, 10 squares"},
        {{0.1, 0.4, 1e-3, 2e-3}, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}, false,
         "Groundwater Divide, H=0.1 m, L=0.4 m, N=0.001 m/d, k=0.002 m/d, Xmax=1.2 m, "
         "10 squares"},
    };
    for (const auto& c : cases) {
        const QByteArray text = Svg(data, 800, false, true, &c.site);
        const SvgFigureContents svg = ReadSvgFigure(text);
        ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
        EXPECT_EQ(svg.texts.at("x-tick"), c.ticks);
        EXPECT_EQ(svg.texts.at("y-tick"), c.ticks);
        EXPECT_EQ(svg.texts.at("axis-title"), (QStringList{"x/m", "y/m"}));
        EXPECT_EQ(svg.texts.at("title"), QStringList{c.title});
        // 20 m steps at L = 20 m fall where the steps of 1 L do; 0.5 m steps
        // at L = 0.4 m do not.
        ASSERT_FALSE(TickMarks(text).isEmpty());
        // Ticks every 20 m at L = 20 m fall every 1 L, the same places as without site values; 0.5
        // m at L = 0.4 m is 1.25 L.
        EXPECT_EQ(TickMarks(text) == TickMarks(inL), c.ticksWhereUnitsOfLHaveThem);
        // The net itself is the same drawing.
        const qsizetype net = text.indexOf("<g id=\"axis-labels\"");
        ASSERT_GT(net, 0);
        // From the axis-labels group on the bytes are identical, so site values change only the
        // text ahead of it.
        EXPECT_EQ(text.mid(net), inL.mid(inL.indexOf("<g id=\"axis-labels\"")));
    }
    // At L = 0.4 m the outer ticks, -1 m and 1 m, are at -2.5 L and 2.5 L.
    const SiteValues small{0.1, 0.4, 1e-3, 2e-3};
    const QByteArray marks = TickMarks(Svg(data, 800, false, true, &small));
    // -1 m is -2.5 L: 400 - 2.5 x 106.67 = 133.33 across, at the window's bottom edge 400 + 320 =
    // 720; the last tick sits at the left edge 80, at 133.33 down for +1 m.
    EXPECT_TRUE(marks.startsWith("M133.33 720v")) << marks.toStdString();
    EXPECT_TRUE(marks.endsWith("M80 133.33h-4.27")) << marks.toStdString();
}

TEST(FigureAnnotationTest, TicksAreRoundStepsAcrossTheWindow)
{
    // Each case: the window's half-width in L, the tick step, and the outermost tick; ticks are
    // symmetric about 0, so the first is -last.
    const struct {
        double xmaxL;
        double step;
        double last;
    } cases[] = {{3.0, 1.0, 3.0}, {1.0, 0.5, 1.0}, {40.0, 10.0, 40.0}, {2.5, 1.0, 2.0},
                 {7.0, 2.0, 6.0}, {1000.0, 500.0, 1000.0}};
    for (const auto& c : cases) {
        const std::vector<double> ticks = AxisTicks(c.xmaxL);
        ASSERT_GE(ticks.size(), 3u) << c.xmaxL;
        EXPECT_LE(ticks.size(), 9u) << c.xmaxL;
        EXPECT_DOUBLE_EQ(ticks[1] - ticks[0], c.step) << c.xmaxL;
        EXPECT_DOUBLE_EQ(ticks.back(), c.last) << c.xmaxL;
        EXPECT_DOUBLE_EQ(ticks.front(), -c.last) << c.xmaxL;
    }
    // TickText is given the whole tick list, so the decimals follow the step: with steps of 0.5,
    // zero prints as "0.0".
    EXPECT_EQ(TickText(-0.5, AxisTicks(1.0)), "-0.5");
    EXPECT_EQ(TickText(0.0, AxisTicks(1.0)), "0.0");
    // An infinite window yields no ticks at all.
    EXPECT_TRUE(AxisTicks(std::numeric_limits<double>::infinity()).empty());
}

TEST(FigurePngTest, IsTheRightSizeWithDarkNetOnWhite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("net.png");
    const ExportResult result = WriteFigurePng(GeneralData{}, path.toStdString(), 640);
    ASSERT_TRUE(result.ok) << result.error;

    const QImage image(path, "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 640));
    // White corners, black axes (0.4 x 640 = 256 from the centre).
    EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFFF);
    EXPECT_EQ(image.pixel(639, 639), 0xFFFFFFFF);
    EXPECT_EQ(image.pixel(500, 320), 0xFF000000);
    EXPECT_EQ(image.pixel(320, 100), 0xFF000000);
    // The net: many dark pixels inside the window, none in the lower left
    // margin (outside the window, away from the labels).
    int dark = 0, coloured = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 640; ++x) {
            const QRgb p = image.pixel(x, y);
            // A gray value below 96 counts as a net pixel.
            dark += qGray(p) < 96;
            // Any pixel whose channels differ counts as coloured; without marks the antialiasing
            // must stay grey.
            coloured += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
        }
    EXPECT_GT(dark, 3000);
    EXPECT_EQ(coloured, 0);
    // The window starts at 320 - 256 = 64 and ends at 576, so this 60 x 60 corner lies left of it
    // and below it.
    for (int y = 580; y < 640; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(image.pixel(x, y), 0xFFFFFFFF) << x << "," << y;
}

// A result point on the default figure of the given side (origin at the
// centre, 0.4 side per XmaxL = 3).
QPoint OnFigure(ModelPoint p, int side)
{
    // Truncates like the figure's own mapping and assumes the default Xmax/L of 3.
    const double scale = side * 0.4 / 3.0;
    return QPoint(static_cast<int>(side / 2 + scale * p.x), static_cast<int>(side / 2 - scale * p.y));
}

TEST(ExportFigureTest, MarksComeAfterTheWholeNetAndOnlyWhenAsked)
{
    RecordingCanvas plain, marked;
    DrawExportFigure(plain, GeneralData{}, 800);
    // The last argument asks for the marks; the plain call leaves it at its default.
    DrawExportFigure(marked, GeneralData{}, 800, FontDialog2, true);
    using Op = RecordingCanvas::Op;
    for (const Op& op : plain.ops) {
        EXPECT_NE(op.kind, Op::Dot);
        EXPECT_FALSE(op.kind == Op::Pen && op.color == kMarkColor);
    }
    ASSERT_GT(marked.ops.size(), plain.ops.size());
    // Only kind and first position are compared: the marked run repeats the plain run op by op
    // before adding the red pen.
    for (std::size_t i = 0; i < plain.ops.size(); ++i) {
        ASSERT_EQ(marked.ops[i].kind, plain.ops[i].kind) << i;
        ASSERT_EQ(marked.ops[i].x1, plain.ops[i].x1) << i;
        ASSERT_EQ(marked.ops[i].y1, plain.ops[i].y1) << i;
    }
    EXPECT_EQ(marked.ops[plain.ops.size()].kind, Op::Pen);
    EXPECT_EQ(marked.ops[plain.ops.size()].color, kMarkColor);
}

// The dark run of pixels across the y axis, high above the net: the axis
// line's width.
int AxisWidth(const QImage& image)
{
    // The row 0.3 side above the centre, e.g. 160 at 800, crosses the y axis, which reaches 0.4
    // side up; dark pixels within 20 of the centre column give its width.
    const int c = image.width() / 2;
    const int y = c - image.width() * 3 / 10;
    int dark = 0;
    for (int x = c - 20; x <= c + 20; ++x)
        dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

// The height of the dark pixels of the "x" label beyond the axis tip.
int LabelHeight(const QImage& image)
{
    const int size = image.width();
    const int c = size / 2;
    // A band of size / 20 each side of the centre row, right of the axis tip at 0.4 side plus 2
    // pixels; with no dark pixel the result is -size.
    int top = size, bottom = -1;
    for (int y = c - size / 20; y < c + size / 20; ++y)
        for (int x = c + size * 2 / 5 + 2; x < size; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom - top + 1;
}

TEST(FigurePngTest, LinesAndLabelsGrowWithTheSize)
{
    const QImage small = RenderFigureImage(GeneralData{}, 800);
    const QImage large = RenderFigureImage(GeneralData{}, 2400);
    ASSERT_FALSE(small.isNull());
    ASSERT_FALSE(large.isNull());
    // At 2400 the growth is 2400 / 800 = 3, so the 1-pixel axis becomes 3 pixels and the label
    // about three times as tall.
    EXPECT_EQ(AxisWidth(small), 1);
    EXPECT_EQ(AxisWidth(large), 3);
    const int smallLabel = LabelHeight(small);
    ASSERT_GT(smallLabel, 3);
    EXPECT_NEAR(LabelHeight(large), 3 * smallLabel, 3);
    // Growth is 1 at or below 800, as 333 shows, and the side over 800 beyond it.
    EXPECT_DOUBLE_EQ(FigureGrowth(800), 1.0);
    EXPECT_DOUBLE_EQ(FigureGrowth(333), 1.0);
    EXPECT_DOUBLE_EQ(FigureGrowth(2400), 3.0);
}

// Up to 800 pixels the picture is the one the canvas always drew.
TEST(FigurePngTest, UpTo800PixelsThePictureIsAsBefore)
{
    for (const int size : {800, 333}) {
        QImage before(size, size, QImage::Format_RGB32);
        before.fill(Qt::white);
        {
            // The reference is painted straight onto a white RGB32 image with the marks on; the
            // scope ends the painter before the image is compared.
            QPainter painter(&before);
            PainterCanvas canvas(painter);
            DrawExportFigure(canvas, GeneralData{}, size, FontDialog2, true);
        }
        // Passing true asks for the marks, as in the reference.
        const QImage now = RenderFigureImage(GeneralData{}, size, true);
        ASSERT_EQ(now.size(), before.size());
        // After converting to the reference's format every pixel must be equal.
        EXPECT_TRUE(now.convertToFormat(QImage::Format_RGB32) == before) << size;
    }
}

// The figure's PDF page as pdftoppm draws it at 96 per inch.
QImage PdfPicture(const QString& pdf)
{
    QProcess process;
    // With -singlefile, pdftoppm writes the page to the output root plus ".png", here beside the
    // PDF.
    process.start("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, pdf});
    // A missing tool, a run over 60 s or a failure gives a null image, which fails the size checks
    // below.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QImage();
    return QImage(pdf + ".png", "PNG");
}

TEST(FigurePdfTest, AnnotationFramesTheWindowWithTicksTitleAndLegend)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath("net.pdf");
    const QString annotated = dir.filePath("annotated.pdf");
    ASSERT_TRUE(WriteFigurePdf(GeneralData{}, plain.toStdString(), 600).ok);
    ASSERT_TRUE(WriteFigurePdf(GeneralData{}, annotated.toStdString(), 600, false, true).ok);
    const QImage before = PdfPicture(plain);
    const QImage after = PdfPicture(annotated);
    ASSERT_EQ(before.size(), QSize(600, 600));
    ASSERT_EQ(after.size(), QSize(600, 600));
    // The frame's left edge at 0.1 of the side, half-way up the window's
    // upper half; the title line above the window; the legend below it.
    const auto darkIn = [](const QImage& image, QRect area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 160;
        return dark;
    };
    // At 600 the window spans 60 to 540: the frame strip straddles x 60, the title lies in the top
    // margin, the legend in the bottom one.
    const QRect frame(58, 150, 4, 10), title(100, 10, 400, 30), legend(60, 560, 480, 30);
    EXPECT_EQ(darkIn(before, frame), 0);
    EXPECT_GT(darkIn(after, frame), 5);
    EXPECT_EQ(darkIn(before, title), 0);
    EXPECT_GT(darkIn(after, title), 100);
    EXPECT_EQ(darkIn(before, legend), 0);
    EXPECT_GT(darkIn(after, legend), 100);
}

TEST(FigurePngTest, AnnotationFramesTheWindow)
{
    const QImage plain = RenderFigureImage(GeneralData{}, 800);
    const QImage annotated = RenderFigureImage(GeneralData{}, 800, false, true);
    // The frame's left edge at 0.1 of the side, half-way down.
    EXPECT_GT(qGray(plain.pixel(80, 250)), 200);
    int dark = 0;
    for (int x = 78; x <= 82; ++x)
        dark += qGray(annotated.pixel(x, 250)) < 160;
    EXPECT_GE(dark, 1);
    // Tick numbers and the legend below the window.
    int below = 0;
    // Rows from 725 lie below the window's lower edge at 400 + 320 = 720.
    for (int y = 725; y < 800; ++y)
        for (int x = 0; x < 800; ++x)
            below += qGray(annotated.pixel(x, y)) < 128;
    EXPECT_GT(below, 300);
}

TEST(FigurePngTest, MarksChangeOnlyPixelsToRed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plainPath = dir.filePath("net.png");
    const QString markedPath = dir.filePath("marked.png");
    ASSERT_TRUE(WriteFigurePng(GeneralData{}, plainPath.toStdString(), 640).ok);
    ASSERT_TRUE(WriteFigurePng(GeneralData{}, markedPath.toStdString(), 640, true).ok);
    const QImage plain(plainPath, "PNG");
    const QImage marked(markedPath, "PNG");
    ASSERT_EQ(plain.size(), QSize(640, 640));
    ASSERT_EQ(marked.size(), QSize(640, 640));

    int changed = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 640; ++x) {
            // Pure opaque red never occurs in the plain figure, so every pixel the marks change
            // must be exactly that red.
            ASSERT_NE(plain.pixel(x, y), 0xFFFF0000u) << x << "," << y;
            if (marked.pixel(x, y) != plain.pixel(x, y)) {
                ASSERT_EQ(marked.pixel(x, y), 0xFFFF0000u) << x << "," << y;
                ++changed;
            }
        }
    // Three dots of radius 4 and the line between.
    EXPECT_GT(changed, 3 * 30);

    const FlowResults results = ComputeResults(GeneralData{});
    // OnFigure truncates as the figure does, so each dot's centre pixel is hit.
    for (const ModelPoint& p : {*results.divide, *results.stagnationPoint, results.waterTableTop}) {
        const QPoint at = OnFigure(p, 640);
        EXPECT_EQ(marked.pixel(at), 0xFFFF0000u) << at.x() << "," << at.y();
    }
    // A red line runs between the divide and the stagnation point, away from the dots.
    const QPoint divide = OnFigure(*results.divide, 640);
    const QPoint stagnation = OnFigure(*results.stagnationPoint, 640);
    int lineRed = 0;
    // A box from the stagnation point across to the divide, 20 pixels taller each way; pixels
    // within a Manhattan distance of 10 of either dot are skipped so only the line counts.
    for (int y = std::min(divide.y(), stagnation.y()) - 20; y <= std::max(divide.y(), stagnation.y()) + 20; ++y)
        for (int x = stagnation.x(); x <= divide.x(); ++x) {
            const QPoint q(x, y);
            if ((q - divide).manhattanLength() > 10 && (q - stagnation).manhattanLength() > 10)
                lineRed += marked.pixel(q) == 0xFFFF0000u;
        }
    EXPECT_GT(lineRed, 10);
}

using Writer = std::function<ExportResult(const std::string&)>;

struct WriterCase {
    const char* name;
    Writer write;
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

// Each writer gets the default data: the report as an A4 portrait PDF, the figures at 600 pixels.
const WriterCase kWriters[] = {
    {"pdf",
     [](const std::string& path) {
         return WriteReportPdf(GeneralData{}, path, QPageSize(QPageSize::A4),
                               QPageLayout::Portrait);
     }},
    {"svg", [](const std::string& path) { return WriteFigureSvg(GeneralData{}, path, 600); }},
    {"png", [](const std::string& path) { return WriteFigurePng(GeneralData{}, path, 600); }},
};

class FailedWriteTest : public ::testing::TestWithParam<WriterCase> {
protected:
    // Each case starts with old.out holding kOld in a fresh directory, which goes away with the
    // fixture.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath("old.out");
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kOld);
    }

    QByteArray Contents() const
    {
        QFile file(target);
        // A missing file reads as "<unreadable>" so it can never pass as the expected contents.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    static constexpr const char* kOld = "the old file\n";
    QTemporaryDir dir;
    QString target;
};

TEST_P(FailedWriteTest, MissingDirectoryIsNamedWithTheReason)
{
    const std::string path = dir.filePath("no/such/dir/out.file").toStdString();
    const ExportResult result = GetParam().write(path);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    // The message must go beyond the path by more than 20 characters, so it carries a reason.
    EXPECT_GT(result.error.size(), path.size() + 20) << result.error;
}

// Writes beyond a few hundred bytes fail half-way (as on a full disk): the
// existing file must come through untouched.
TEST_P(FailedWriteTest, WriteFailingHalfWayLeavesTheOldFile)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Beyond the limit the default action of SIGXFSZ ends the process; ignored, the write fails
    // with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // A soft limit of 300 bytes lets the writer start but not finish any of these files.
    small.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ExportResult result = GetParam().write(target.toStdString());
    // Restored before any check, so a failing expectation cannot leave later tests under the
    // limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(target.toStdString()), std::string::npos) << result.error;
    // The error names the target and the old file keeps its 13 bytes; the directory must hold
    // nothing but old.out.
    EXPECT_EQ(Contents(), QByteArray(kOld));
    // No partial file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.out"});
}

TEST_P(FailedWriteTest, SuccessfulWriteReplacesTheOldFile)
{
    const ExportResult result = GetParam().write(target.toStdString());
    ASSERT_TRUE(result.ok) << result.error;
    // Well over the 13 bytes of kOld, so the old contents are gone, and no second file is left.
    EXPECT_GT(Contents().size(), 1000);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.out"});
}

INSTANTIATE_TEST_SUITE_P(Writers, FailedWriteTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FigureSizeTest, SizesOutsideTheRangeAreRefusedWithoutTouchingTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("net.png").toStdString();
    // Zero, a negative size and one past each end of the allowed range; each error must quote the
    // size.
    for (int size : {0, -5, kFigureMinSize - 1, kFigureMaxSize + 1}) {
        const ExportResult png = WriteFigurePng(GeneralData{}, path, size);
        const ExportResult svg = WriteFigureSvg(GeneralData{}, path, size);
        EXPECT_FALSE(png.ok);
        EXPECT_FALSE(svg.ok);
        EXPECT_NE(png.error.find(std::to_string(size)), std::string::npos) << png.error;
        // The path did not exist before, and no refused size may create it.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    }
}

} // namespace
} // namespace brelloc
