/*
 * Tests the export command's handling of its arguments through two calls. ParseExportOptions turns
 * an argument list into a ParsedOptions: an error text, empty when Ok(), and the options, which
 * hold value options still as text with their grid row, outputs in the order given with their kind
 * and path, and flags. ApplyValueOptions then commits those texts into a GeneralData by the grid's
 * rules and returns one warning for each text it had to read differently or replace. Most cases
 * compare whole messages, so a change of wording means changing the tables here. Some tests make
 * real files and links, because duplicate outputs are found through the file system.
 */
#include "ExportCommand.h"
#include "ExportOptions.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace brelloc {
namespace {

// Value texts are kept as typed and not converted here. A word that is no known option, such as
// "--x", is taken as a value, while a known option name in that place is refused, as the rejection
// table shows.
TEST(ParseExportOptions, ReadsValuesAndOutputsInOrder)
{
    // "-0.5" is accepted at this stage even though N/k cannot be negative; the range is checked
    // only when ApplyValueOptions commits the text, where the same value draws a warning.
    const ParsedOptions parsed = ParseExportOptions(
        {"--hl", "0.4", "--squares=12", "--nk", "-0.5", "--pictex", "a.tex", "--xmax", "--x",
         "--pictex=-"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    const ExportOptions& o = parsed.options;
    // Four values in argument order, each recorded with the option that gave it, so that later
    // warnings can name that option.
    ASSERT_EQ(o.values.size(), 4u);
    EXPECT_EQ(o.values[0].option, "--hl");
    EXPECT_EQ(o.values[0].row, RowHL);
    EXPECT_EQ(o.values[0].text, "0.4");
    EXPECT_EQ(o.values[1].row, RowSquares);
    EXPECT_EQ(o.values[1].text, "12");
    EXPECT_EQ(o.values[2].text, "-0.5"); // a value may start with a dash
    EXPECT_EQ(o.values[3].row, RowXmaxL);
    EXPECT_EQ(o.values[3].text, "--x");
    // The same output kind may appear twice as long as the paths differ; "--pictex=-" gives
    // standard output as the path "-".
    ASSERT_EQ(o.outputs.size(), 2u);
    EXPECT_EQ(o.outputs[0].path, "a.tex");
    EXPECT_EQ(o.outputs[1].path, "-");
    EXPECT_FALSE(o.help);
}

// Each argument list must fail with exactly this message. An empty expected error would mean the
// list parses.
TEST(ParseExportOptions, RejectsWhatItDoesNotKnow)
{
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The table covers, in turn: stray arguments, including anything after "--"; file-name options
    // followed by an option name or by nothing; value options followed by an option name; values
    // quoted cut at 40 characters, with invisible characters written as escapes and bytes outside
    // ASCII as hexadecimal; a missing output; standard output refused for the report, SVG and PNG;
    // a flag given a value; and one path or one standard stream given to two outputs, however it
    // is spelled. The last entry shows that the message names the later path and the earlier
    // spelling.
    const Case cases[] = {
        {{"--bogus", "--pictex", "a.tex"}, "unknown option \"--bogus\""},
        {{"--pictex", "a.tex", "extra"}, "unexpected argument \"extra\""},
        {{"--pictex", "a.tex", "-"}, "unexpected argument \"-\""},
        {{"--pictex", "a.tex", "--", "--hl"}, "unexpected argument \"--hl\""},
        {{"--", "--pictex", "a.tex"}, "unexpected argument \"--pictex\""},
        {{"--pictex", "--"}, "option --pictex needs a file name"},
        {{"--report", "--landscape"}, "option --report needs a file name"},
        {{"--report", "--landscape", "r.pdf"}, "option --report needs a file name"},
        {{"--svg", "--hl=0.3", "--pictex", "a.tex"}, "option --svg needs a file name"},
        {{"--png", "-h"}, "option --png needs a file name"},
        {{"--pictex", "--version"}, "option --pictex needs a file name"},
        {{"--pictex"}, "option --pictex needs a file name"},
        {{"--pictex="}, "option --pictex needs a file name"},
        {{"--pictex", "a.tex", "--hl"}, "option --hl needs a value"},
        // An option name where the value belongs: the value was forgotten.
        {{"--hl", "--mark-divide", "--svg", "m.svg"}, "option --hl needs a value"},
        {{"--squares", "--", "--pictex", "a.tex"}, "option --squares needs a value"},
        {{"--probe", "--results", "r.json"}, "option --probe needs a value"},
        {{"--page-size", "--landscape", "--report", "r.pdf"}, "option --page-size needs a value"},
        {{"--size", "-h", "--png", "p.png"}, "option --size needs a value"},
        {{"--xmax", "--size=100", "--png", "p.png"}, "option --xmax needs a value"},
        // Values in messages: cut after 40 characters, invisible ones shown.
        {{"--size", std::string(10000, '9'), "--png", "p.png"},
         "--size \"" + std::string(40, '9') + "...\": give a whole number of pixels from 16 to 16384"},
        {{"--probe", "1,\u202E2", "--results", "r.json"},
         "--probe \"1,\\u202E2\": give the point as X,Y, two numbers in units of L, such as 0.5,-1"},
        {{"--pictex", "a.tex", "b\n\x7f\xff"}, "unexpected argument \"b\\x0A\\x7F\\xFF\""},
        {{"--hl", "0.3"}, "nothing to write: give an output such as --pictex FILE"},
        {{}, "nothing to write: give an output such as --pictex FILE"},
        {{"--size", "100"}, "nothing to write: give an output such as --pictex FILE"},
        {{"--report"}, "option --report needs a file name"},
        {{"--png="}, "option --png needs a file name"},
        {{"--png", "f.png", "--size"}, "option --size needs a value"},
        {{"--report", "r.pdf", "--page-size"}, "option --page-size needs a value"},
        {{"--report", "-"}, "option --report cannot write to standard output; give a file name"},
        {{"--svg=-"}, "option --svg cannot write to standard output; give a file name"},
        {{"--png", "-"}, "option --png cannot write to standard output; give a file name"},
        {{"--page-size", "B5", "--report", "r.pdf"},
         "--page-size \"B5\": give one of A4, Letter, A3, Legal, A5"},
        {{"--page-size=", "--report", "r.pdf"},
         "--page-size \"\": give one of A4, Letter, A3, Legal, A5"},
        {{"--landscape=yes", "--report", "r.pdf"}, "option --landscape takes no value"},
        {{"--mark-divide=1", "--png", "f.png"}, "option --mark-divide takes no value"},
        {{"--mark-divide", "--pictex", "a.tex"},
         "--mark-divide marks the figure of the SVG, PNG and report outputs and adds the dividing stream line to --lines and --dxf: give one of them as well"},
        {{"--results", "-", "--mark-divide"},
         "--mark-divide marks the figure of the SVG, PNG and report outputs and adds the dividing stream line to --lines and --dxf: give one of them as well"},
        {{"--mark-divide"}, "nothing to write: give an output such as --pictex FILE"},
        {{"--version=1"}, "option --version takes no value"},
        {{"--svg", "a", "--png", "a"}, "the file \"a\" is given to two outputs"},
        {{"--report", "x.pdf", "--pictex", "x.pdf"}, "the file \"x.pdf\" is given to two outputs"},
        {{"--report", "x.pdf", "--svg", "./x.pdf"}, "the file \"./x.pdf\" is given to two outputs"},
        {{"--png", "out/../y.png", "--svg", "y.png"}, "the file \"y.png\" is given to two outputs"},
        {{"--pictex", "-", "--pictex=-"}, "standard output is given to two outputs"},
        {{"--pictex", "-", "--pictex", "/dev/stdout"},
         "standard output is given to two outputs (\"-\" and \"/dev/stdout\")"},
        {{"--pictex", "/proc/self/fd/1", "--pictex", "-"},
         "standard output is given to two outputs (\"/proc/self/fd/1\" and \"-\")"},
        {{"--pictex", "/dev/stdout", "--pictex", "/dev/stdout"}, "standard output is given to two outputs"},
        {{"--pictex", "-", "--results", "//dev//stdout"},
         "standard output is given to two outputs (\"-\" and \"//dev//stdout\")"},
        {{"--results", "/dev/./stdout", "--pictex", "-"},
         "standard output is given to two outputs (\"/dev/./stdout\" and \"-\")"},
        {{"--pictex", "/dev/stderr", "--svg", "/dev/fd/2"},
         "the file \"/dev/fd/2\" is given to two outputs (also as \"/dev/stderr\")"},
    };
    // EXPECT rather than ASSERT, so one failing case does not hide the others.
    for (const Case& c : cases) {
        const ParsedOptions parsed = ParseExportOptions(c.args);
        EXPECT_EQ(parsed.error, c.error);
    }
}

// "--" ends the options; a file named like an option is given with a path.
TEST(ParseExportOptions, DoubleDashEndsTheOptionsAndPathsMayLookLikeOptions)
{
    // "./--landscape" is a path for --report, the "=" form takes even "--help" as a path,
    // "--x.svg" names no option and so is a path, and a trailing "--" with nothing after it is
    // accepted.
    const ParsedOptions parsed =
        ParseExportOptions({"--report", "./--landscape", "--pictex=--help", "--svg", "--x.svg", "--"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    ASSERT_EQ(parsed.options.outputs.size(), 3u);
    EXPECT_EQ(parsed.options.outputs[0].path, "./--landscape");
    EXPECT_EQ(parsed.options.outputs[1].path, "--help");
    EXPECT_EQ(parsed.options.outputs[2].path, "--x.svg");
    // Neither flag is set, which shows that "./--landscape" and "--help" were read only as paths.
    EXPECT_FALSE(parsed.options.landscape);
    EXPECT_FALSE(parsed.options.help);
}

// Existing files are told apart by device and inode, so a hard link or a
// symbolic link to an earlier output is the same file; new files by their
// resolved path.
TEST(ParseExportOptions, LinksToOneFileAreOneFile)
{
    // The folder is created for the test; folder / name gives the path as a std::string.
    test::TempFolder folder;
    const std::string file = folder / "a.pdf";
    // The file must exist before the links are made, so that both links name one device and inode.
    test::WriteWholeFile(file, "old\n");
    ASSERT_EQ(link(file.c_str(), (folder / "hard.pdf").c_str()), 0);
    // The symbolic link gets an absolute target, so it resolves wherever it is read from.
    ASSERT_EQ(symlink(file.c_str(), (folder / "soft.pdf").c_str()), 0);
    // A real subdirectory lets "sub/../" paths resolve back into the folder.
    ASSERT_EQ(mkdir((folder / "sub").c_str(), 0755), 0);
    // The relative target is resolved against the link's own folder, so this dangling link stands
    // for folder/target.pdf, a file that does not exist yet.
    ASSERT_EQ(symlink("target.pdf", (folder / "dangling.pdf").c_str()), 0);

    struct Case {
        std::string first, second;
        bool same;
    };
    // A true case expects the duplicate error naming the second path; a false case expects no
    // error at all. A file that does not exist yet and an existing file are never the same output.
    const Case cases[] = {
        {file, folder / "hard.pdf", true},
        {folder / "soft.pdf", folder / "hard.pdf", true},
        {folder / "sub/../a.pdf", file, true},
        {folder / "new.pdf", folder / "sub/../new.pdf", true},
        {folder / "new.pdf", folder / "./new.pdf", true},
        {folder / "new.pdf", folder / "sub/new.pdf", false},
        // A dangling link is the file it would create.
        {folder / "dangling.pdf", folder / "target.pdf", true},
        {folder / "sub/../target.pdf", folder / "dangling.pdf", true},
        {file, folder / "new.pdf", false},
    };
    for (const Case& c : cases) {
        // The two outputs are of different kinds, which shows the duplicate check compares paths
        // across kinds.
        const ParsedOptions parsed = ParseExportOptions({"--svg", c.first, "--png", c.second});
        EXPECT_EQ(parsed.error, c.same ? "the file \"" + c.second + "\" is given to two outputs"
                                       : std::string())
            << c.first << " and " << c.second;
    }
}

// Many outputs, the duplicate last, are still checked against every other.
TEST(ParseExportOptions, FindsTheOneDuplicateAmongManyOutputs)
{
    // 1000 PicTeX outputs with distinct names, 2000 arguments in all, which must parse with no
    // false duplicate.
    std::vector<std::string> args;
    for (int i = 0; i < 1000; ++i)
        args.insert(args.end(), {"--pictex", "out/f" + std::to_string(i) + ".tex"});
    ASSERT_TRUE(ParseExportOptions(args).Ok());
    // "out/./f17.tex" comes last and matches the output with index 17, which lies far back in the
    // list, once its "." step is resolved.
    args.insert(args.end(), {"--svg", "out/./f17.tex"});
    EXPECT_EQ(ParseExportOptions(args).error, "the file \"out/./f17.tex\" is given to two outputs");
}

// Only plain decimal digits count, with no sign, space, exponent, fraction or unit. The bounds 16
// and 16384 are inclusive. Leading zeros are allowed even where the text is longer than any
// integer type could hold: 24 characters ending in 16 give 16, while 23 nines are refused rather
// than overflowing.
TEST(ParseExportOptions, FigureSizeIsAWholeNumberOfPixelsInRange)
{
    struct Case {
        std::string text;
        int size; // 0: refused
    };
    const Case cases[] = {
        {"16", 16}, {"16384", 16384}, {"800", 800}, {"0800", 800}, {"333", 333},
        {"15", 0}, {"16385", 0}, {"0", 0}, {"-20", 0}, {"+20", 0}, {"", 0}, {"abc", 0},
        {"800px", 0}, {"8e2", 0}, {"80.5", 0}, {" 800", 0}, {"800 ", 0},
        {"99999999999999999999999", 0}, {"000000000000000000000016", 16},
    };
    for (const Case& c : cases) {
        // --size comes after the output it applies to, so the order of the two options does not
        // matter.
        const ParsedOptions parsed = ParseExportOptions({"--png", "f.png", "--size", c.text});
        if (c.size == 0) {
            // Every refusal quotes the text as given, the empty text included.
            EXPECT_EQ(parsed.error, "--size \"" + c.text +
                                        "\": give a whole number of pixels from 16 to 16384");
        } else {
            ASSERT_TRUE(parsed.Ok()) << c.text << ": " << parsed.error;
            EXPECT_EQ(parsed.options.figureSize, c.size) << c.text;
        }
    }
}

// A report alone gives the defaults A4, portrait and a figure size of 800.
TEST(ParseExportOptions, ReadsTheReportAndFigureSettings)
{
    struct Case {
        std::vector<std::string> args;
        PaperSize paper;
        bool landscape;
        int size;
    };
    // Page size names are read without regard to case ("LEGAL", "a5"). Repeated --page-size or
    // --size options are allowed, and the last one wins: A3 then a4 gives A4, and 64 then 200
    // gives 200.
    const Case cases[] = {
        {{"--report", "r.pdf"}, PaperSize::A4, false, 800},
        {{"--page-size", "Letter", "--report", "r.pdf"}, PaperSize::Letter, false, 800},
        {{"--page-size=A3", "--landscape", "--report", "r.pdf"}, PaperSize::A3, true, 800},
        {{"--report=r.pdf", "--page-size", "LEGAL"}, PaperSize::Legal, false, 800},
        {{"--page-size", "a5", "--report", "r.pdf"}, PaperSize::A5, false, 800},
        {{"--page-size", "A3", "--page-size", "a4", "--report", "r.pdf"}, PaperSize::A4, false,
         800},
        {{"--svg", "f.svg", "--size=64", "--size", "200"}, PaperSize::A4, false, 200},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = ParseExportOptions(c.args);
        ASSERT_TRUE(parsed.Ok()) << c.args[0] << ": " << parsed.error;
        EXPECT_EQ(parsed.options.paper, c.paper) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(parsed.options.landscape, c.landscape) << c.args[0];
        EXPECT_EQ(parsed.options.figureSize, c.size) << c.args[0];
    }
}

// --mark-divide may come before or after its output and may be repeated.
TEST(ParseExportOptions, MarkDivideIsAFlagForTheRenderedOutputs)
{
    struct Case {
        std::vector<std::string> args;
        bool marks;
    };
    // With --help no output is needed, so the flag is still recorded and no error is raised.
    const Case cases[] = {
        {{"--png", "f.png"}, false},
        {{"--mark-divide", "--png", "f.png"}, true},
        {{"--svg", "f.svg", "--mark-divide"}, true},
        {{"--report", "r.pdf", "--mark-divide", "--mark-divide"}, true},
        // With the PicTeX figure beside a rendered output: the PicTeX file
        // stays as it is, the others are marked.
        {{"--pictex", "a.tex", "--mark-divide", "--report", "r.pdf"}, true},
        {{"--mark-divide", "--help"}, true},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = ParseExportOptions(c.args);
        ASSERT_TRUE(parsed.Ok()) << c.args[0] << ": " << parsed.error;
        EXPECT_EQ(parsed.options.markDivide, c.marks) << c.args[0];
    }
}

// --isochrones draws on every figure but the PicTeX one and adds to the
// data files; with none of them it is a mistake.
TEST(ParseExportOptions, IsochronesGoWithAFigureOrTheData)
{
    // Each accepted list names a TikZ, lines, DXF, SVG or report output; "--tikz -" shows TikZ may
    // go to standard output.
    const std::vector<std::vector<std::string>> accepted = {
        {"--isochrones", "--tikz", "f.tex"},   {"--isochrones", "--tikz", "-"},
        {"--lines", "f.csv", "--isochrones"},  {"--isochrones", "--lines", "f.geojson"},
        {"--isochrones", "--dxf", "f.dxf"},    {"--isochrones", "--svg", "f.svg"},
        {"--pictex", "a.tex", "--isochrones", "--report", "r.pdf"},
    };
    for (const std::vector<std::string>& args : accepted) {
        const ParsedOptions parsed = ParseExportOptions(args);
        ASSERT_TRUE(parsed.Ok()) << args[1] << ": " << parsed.error;
        EXPECT_TRUE(parsed.options.isochrones) << args[1];
    }
    // PicTeX alone or results alone cannot carry isochrones, so both lists fail with one message
    // naming the outputs that can.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--isochrones", "--pictex", "a.tex"},
          std::vector<std::string>{"--isochrones", "--results", "-"}}) {
        const ParsedOptions parsed = ParseExportOptions(args);
        EXPECT_EQ(parsed.error,
                  "--isochrones draws on the figure of the SVG, PNG, report and TikZ outputs and "
                  "adds the lines of equal age to --lines and --dxf: give one of them as well")
            << args[1];
    }
}

// Outputs are kept in the order given, even when one kind appears twice.
TEST(ParseExportOptions, KeepsEveryOutputInOrderAndTellsWhichNeedRendering)
{
    const ParsedOptions parsed = ParseExportOptions(
        {"--png", "f.png", "--pictex", "-", "--report", "r.pdf", "--svg=f.svg", "--pictex", "a.tex"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    const std::vector<OutputRequest>& outputs = parsed.options.outputs;
    ASSERT_EQ(outputs.size(), 5u);
    const OutputKind kinds[] = {OutputKind::FigurePng, OutputKind::PicTeX, OutputKind::ReportPdf,
                                OutputKind::FigureSvg, OutputKind::PicTeX};
    const char* paths[] = {"f.png", "-", "r.pdf", "f.svg", "a.tex"};
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        EXPECT_EQ(outputs[i].kind, kinds[i]) << i;
        EXPECT_EQ(outputs[i].path, paths[i]) << i;
    }
    // True because at least one output (the PNG, report or SVG) is rendered.
    EXPECT_TRUE(parsed.options.NeedsRendering());

    const ParsedOptions pictexOnly = ParseExportOptions({"--pictex", "a.tex", "--pictex", "-"});
    ASSERT_TRUE(pictexOnly.Ok());
    // PicTeX outputs alone are written as text, so nothing needs rendering.
    EXPECT_FALSE(pictexOnly.options.NeedsRendering());
}

// --- figures for papers and the net as data
TEST(ParseExportOptions, ReadsTheFigureAndDataOptions)
{
    // Label and caption text is stored as given, with no escaping checked at this stage;
    // "--caption=" with an empty text is accepted next to a PicTeX output. The lines format
    // follows the extension without regard to case, and any other extension is refused.
    struct Case {
        std::vector<std::string> args;
        std::string error; // empty: understood
    };
    const Case cases[] = {
        {{"--tikz", "f.tex", "--label", "fig:a&b", "--caption", "50% & more"}, ""},
        {{"--tikz", "-"}, ""},
        {{"--lines", "net.geojson", "--lines", "NET.CSV", "--dxf", "net.dxf"}, ""},
        {{"--lines", "net.JSON", "--mark-divide"}, ""},
        {{"--dxf", "net.dxf", "--mark-divide"}, ""},
        {{"--svg", "f.svg", "--annotate"}, ""},
        {{"--annotate", "--png", "f.png"}, ""},
        {{"--pictex", "a.tex", "--caption="}, ""},
        {{"--lines", "net.txt"},
         "--lines \"net.txt\": name a .geojson, .json or .csv file (the format follows the name)"},
        {{"--lines", "-"}, "option --lines cannot write to standard output; give a file name"},
        {{"--dxf", "-"}, "option --dxf cannot write to standard output; give a file name"},
        {{"--annotate", "--pictex", "a.tex"},
         "--annotate adds a frame, ticks, a title and a legend to the SVG and PNG figures: "
         "give one of them as well"},
        {{"--annotate=yes", "--svg", "f.svg"}, "option --annotate takes no value"},
        {{"--label", "x", "--svg", "f.svg"},
         "--label sets the LaTeX figure's label: give --pictex or --tikz as well"},
        {{"--caption", "x", "--dxf", "f.dxf"},
         "--caption sets the LaTeX figure's caption: give --pictex or --tikz as well"},
        {{"--tikz", "--label"}, "option --tikz needs a file name"},
        {{"--tikz", "a.tex", "--pictex", "a.tex"}, "the file \"a.tex\" is given to two outputs"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = ParseExportOptions(c.args);
        EXPECT_EQ(parsed.error, c.error) << c.args[0] << " " << c.args[1];
    }
    // All three data and TeX kinds at once, with the label and caption placed after the outputs,
    // which shows their position does not matter.
    const ParsedOptions parsed = ParseExportOptions(
        {"--tikz", "f.tex", "--lines", "l.csv", "--dxf", "d.dxf", "--label", "L", "--caption", "C"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    const OutputKind kinds[] = {OutputKind::TikZ, OutputKind::LinesData, OutputKind::LinesDxf};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(parsed.options.outputs[i].kind, kinds[i]) << i;
    // hasLabel and hasCaption record whether the option was given, apart from the text, so an
    // empty text can still count as given.
    EXPECT_TRUE(parsed.options.hasLabel);
    EXPECT_EQ(parsed.options.label, "L");
    EXPECT_TRUE(parsed.options.hasCaption);
    EXPECT_EQ(parsed.options.caption, "C");
    // Text and data need no Qt.
    EXPECT_FALSE(parsed.options.NeedsRendering());
    // ".csv" alone has nothing before its extension and is not taken as a CSV name.
    EXPECT_EQ(LinesFormatOf("a.GeoJSON"), LinesFormat::GeoJson);
    EXPECT_EQ(LinesFormatOf("a.csv"), LinesFormat::Csv);
    EXPECT_EQ(LinesFormatOf(".csv"), LinesFormat::Unknown);
}
// --- end of figures for papers and the net as data

// Standard output and standard error are two outputs, however named.
TEST(ParseExportOptions, DifferentDescriptorsAreDifferentOutputs)
{
    // Standard output, standard error and descriptor 3 are three different targets, so no
    // duplicate is reported.
    const ParsedOptions parsed =
        ParseExportOptions({"--pictex", "-", "--pictex", "/dev/stderr", "--svg", "/dev/fd/3"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.options.outputs.size(), 3u);
}

TEST(ParseExportOptions, ResultsGoToAFileOrStandardOutputWithTheirProbes)
{
    // Probes may come before or after --results and may use the "=" form, a leading "+" and
    // exponents. "1e-400" lies below the smallest double and reads as 0 instead of being refused.
    const ParsedOptions parsed = ParseExportOptions(
        {"--probe", "0.5,-1", "--results", "-", "--probe=-2.5e-1,+3", "--probe", "1e2,0",
         "--probe", "1e-400,-4.9e-324"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    const ExportOptions& o = parsed.options;
    ASSERT_EQ(o.outputs.size(), 1u);
    EXPECT_EQ(o.outputs[0].kind, OutputKind::ResultsJson);
    EXPECT_EQ(o.outputs[0].path, "-");
    EXPECT_FALSE(o.NeedsRendering());
    // probing is set only when at least one --probe is given, as the plain case below shows.
    EXPECT_TRUE(o.probing);
    ASSERT_EQ(o.probes.size(), 4u);
    EXPECT_EQ(o.probes[0], (ModelPoint{0.5, -1}));
    // "-2.5e-1,+3" reads as -0.25 and 3.
    EXPECT_EQ(o.probes[1], (ModelPoint{-0.25, 3}));
    EXPECT_EQ(o.probes[2], (ModelPoint{100, 0}));
    // Below the smallest double: read as the grid reads --hl 1e-400.
    EXPECT_EQ(o.probes[3], (ModelPoint{0, -4.9406564584124654e-324}));

    // Results written to a file beside another output, with no probes.
    const ParsedOptions plain = ParseExportOptions({"--results", "r.json", "--pictex", "a.tex"});
    ASSERT_TRUE(plain.Ok()) << plain.error;
    EXPECT_FALSE(plain.options.probing);
    EXPECT_EQ(plain.options.outputs[0].path, "r.json");

    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The common end of every message about a malformed point.
    const std::string shape = "\": give the point as X,Y, two numbers in units of L, such as 0.5,-1";
    // A point is exactly two numbers joined by one comma, with no spaces and no trailing text.
    // Infinite or NaN numbers are refused, and so is 1e999, which overflows. With no output at
    // all, "nothing to write" is reported before the need for --results.
    const Case cases[] = {
        {{"--results", "-", "--probe", "1"}, "--probe \"1" + shape},
        {{"--results", "-", "--probe", "1,"}, "--probe \"1," + shape},
        {{"--results", "-", "--probe", "1,2,3"}, "--probe \"1,2,3" + shape},
        {{"--results", "-", "--probe", "1;2"}, "--probe \"1;2" + shape},
        {{"--results", "-", "--probe", " 1,2"}, "--probe \" 1,2" + shape},
        {{"--results", "-", "--probe", "1,2x"}, "--probe \"1,2x" + shape},
        {{"--results", "-", "--probe", "0,5,1"}, "--probe \"0,5,1" + shape},
        {{"--results", "-", "--probe", "1e999,0"}, "--probe \"1e999,0" + shape},
        {{"--results", "-", "--probe", "nan,0"}, "--probe \"nan,0" + shape},
        {{"--results", "-", "--probe", "inf,0"}, "--probe \"inf,0" + shape},
        {{"--results", "-", "--probe"}, "option --probe needs a value"},
        {{"--pictex", "-", "--probe", "1,2"}, "--probe adds to the results: give --results FILE as well"},
        {{"--probe", "1,2"}, "nothing to write: give an output such as --pictex FILE"},
        {{"--results", "-", "--pictex", "-"}, "standard output is given to two outputs"},
        {{"--results", "a", "--svg", "a"}, "the file \"a\" is given to two outputs"},
        {{"--results="}, "option --results needs a file name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseExportOptions(c.args).error, c.error) << c.args.back();
}

// --help and --version each stand without an output, and each leaves the other flag false.
TEST(ParseExportOptions, HelpAndVersionNeedNoOutput)
{
    const ParsedOptions help = ParseExportOptions({"--help"});
    ASSERT_TRUE(help.Ok());
    EXPECT_TRUE(help.options.help);
    EXPECT_FALSE(help.options.version);

    const ParsedOptions version = ParseExportOptions({"--version"});
    ASSERT_TRUE(version.Ok()) << version.error;
    EXPECT_TRUE(version.options.version);
    EXPECT_FALSE(version.options.help);
}

// "é" twenty times: 20 characters in 40 bytes of UTF-8.
const std::string kTwentyAccents = [] {
    // Used to show that the 40-character limit counts characters, not bytes.
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "\xC3\xA9";
    return text;
}();

// Each warning gives the program name, the option and its text as quoted, then its reasons joined
// by "; ", and ends with the value used: three decimals for real values and a whole number for
// squares. Out-of-range values become a bound: N/k -0.5 or 1e999 gives 0, Xmax/L NaN gives 1, and
// squares 200 gives 20. Squares are read as whole numbers, so "7.9" gives 7 and "0x10" reads 0,
// which is raised to 2, while real rows read hexadecimal and say so. Only the first 40 characters
// are read: 39 spaces then "78" give 7, which is reported, while exactly 40 characters, or digits
// past the 40th that leave the double unchanged, are silent. "-0" and "-1e-400" are silent because
// each reads as a zero.
TEST(ApplyValueOptions, CommitsLikeTheGridAndWarnsAboutReplacements)
{
    struct Case {
        ValueOption value;
        std::string warning; // "" when none
    };
    const Case cases[] = {
        {{"--hl", RowHL, "0.4"}, ""},
        {{"--hl", RowHL, " 0.4 "}, ""},
        {{"--hl", RowHL, "abc"},
         "brelloc-export: warning: --hl \"abc\": no number found; using 0.000."},
        {{"--hl", RowHL, "0.35e1xyz"},
         "brelloc-export: warning: --hl \"0.35e1xyz\": the text after the number is ignored; "
         "using 3.500."},
        {{"--nk", RowNK, "-0.5"},
         "brelloc-export: warning: --nk \"-0.5\": the value must be a finite number of at least "
         "0; using 0.000."},
        {{"--nk", RowNK, "1e999"},
         "brelloc-export: warning: --nk \"1e999\": the value must be a finite number of at "
         "least 0; using 0.000."},
        {{"--xmax", RowXmaxL, "nan"},
         "brelloc-export: warning: --xmax \"nan\": the value must be a finite number of at "
         "least 1; using 1.000."},
        {{"--xmax", RowXmaxL, "0.5cm"},
         "brelloc-export: warning: --xmax \"0.5cm\": the text after the number is ignored; the "
         "value must be a finite number of at least 1; using 1.000."},
        {{"--squares", RowSquares, "99999999999"},
         "brelloc-export: warning: --squares \"99999999999\": the value must be a whole number "
         "from 2 to 20; using 20."},
        {{"--squares", RowSquares, "7.9"},
         "brelloc-export: warning: --squares \"7.9\": the text after the number is ignored; "
         "using 7."},
        {{"--squares", RowSquares, "200"},
         "brelloc-export: warning: --squares \"200\": the value must be a whole number from 2 "
         "to 20; using 20."},
        // The cut at 40 characters is named only where it changed the number;
        // the message quotes the 40 characters read.
        {{"--xmax", RowXmaxL, "5" + std::string(40, ' ') + "9"},
         "brelloc-export: warning: --xmax \"5" + std::string(39, ' ') +
             "...\": the text after the number is ignored; using 5.000."},
        {{"--xmax", RowXmaxL, std::string(39, ' ') + "78"},
         "brelloc-export: warning: --xmax \"" + std::string(39, ' ') +
             "7...\": only the first 40 characters are read; using 7.000."},
        {{"--xmax", RowXmaxL, std::string(38, ' ') + "78"}, ""}, // exactly 40 characters
        {{"--xmax", RowXmaxL, "2.5" + std::string(37, 'x')},
         "brelloc-export: warning: --xmax \"2.5" + std::string(37, 'x') +
             "\": the text after the number is ignored; using 2.500."},
        {{"--squares", RowSquares, std::string(38, ' ') + "123"},
         "brelloc-export: warning: --squares \"" + std::string(38, ' ') +
             "12...\": only the first 40 characters are read; using 12."},
        // Cut and out of range: both said.
        {{"--nk", RowNK, std::string(38, ' ') + "-12"},
         "brelloc-export: warning: --nk \"" + std::string(38, ' ') +
             "-1...\": only the first 40 characters are read; the value must be a finite number "
             "of at least 0; using 0.000."},
        {{"--hl", RowHL, std::string(40, ' ') + "0.3"},
         "brelloc-export: warning: --hl \"" + std::string(40, ' ') +
             "...\": the number lies beyond the first 40 characters, the only ones read; using "
             "0.000."},
        // Digits beyond the 40th that do not change the double read.
        {{"--hl", RowHL, "0." + std::string(45, '3')}, ""},
        {{"--hl", RowHL, std::string(30, ' ') + "1234567890123"},
         "brelloc-export: warning: --hl \"" + std::string(30, ' ') +
             "1234567890...\": only the first 40 characters are read; using 1234567890.000."},
        // Characters, not bytes: 23 characters in 43 bytes are not cut.
        {{"--nk", RowNK, "0.5" + kTwentyAccents},
         "brelloc-export: warning: --nk \"0.5" + kTwentyAccents +
             "\": the text after the number is ignored; using 0.500."},
        {{"--nk", RowNK, "0.5" + kTwentyAccents + kTwentyAccents},
         "brelloc-export: warning: --nk \"0.5" + kTwentyAccents + kTwentyAccents.substr(0, 34) +
             "...\": the text after the number is ignored; using 0.500."},
        // Hexadecimal is read as the reading rule has it, and said so.
        {{"--hl", RowHL, "0x10"},
         "brelloc-export: warning: --hl \"0x10\": read as a hexadecimal number; using 16.000."},
        {{"--hl", RowHL, "0x.8"},
         "brelloc-export: warning: --hl \"0x.8\": read as a hexadecimal number; using 0.500."},
        {{"--nk", RowNK, " -0X1p-1"},
         "brelloc-export: warning: --nk \" -0X1p-1\": read as a hexadecimal number; the value "
         "must be a finite number of at least 0; using 0.000."},
        {{"--squares", RowSquares, "0x10"},
         "brelloc-export: warning: --squares \"0x10\": the text after the number is ignored; the "
         "value must be a whole number from 2 to 20; using 2."},
        {{"--hl", RowHL, "0x"},
         "brelloc-export: warning: --hl \"0x\": the text after the number is ignored; using "
         "0.000."},
        {{"--hl", RowHL, "10x"},
         "brelloc-export: warning: --hl \"10x\": the text after the number is ignored; using "
         "10.000."},
        {{"--hl", RowHL, "-0"}, ""},
        {{"--nk", RowNK, "-1e-400"}, ""},
    };
    // Every case starts from fresh defaults, so no case depends on an earlier one.
    for (const Case& c : cases) {
        GeneralData data;
        InitDefaults(data);
        // Each value is applied alone, so at most one warning is expected.
        const std::vector<std::string> warnings = ApplyValueOptions(data, {c.value});
        if (c.warning.empty()) {
            EXPECT_TRUE(warnings.empty()) << c.value.text;
        } else {
            // ASSERT first, so that warnings[0] is only read when it exists.
            ASSERT_EQ(warnings.size(), 1u) << c.value.text;
            EXPECT_EQ(warnings[0], c.warning);
        }
    }
}

// Applying values must also recompute what depends on them: the potential step is H/L divided by
// the number of squares, 0.3 / 3 here, compared exactly, so it must come out as that very
// quotient.
TEST(ApplyValueOptions, UpdatesTheDerivedValues)
{
    GeneralData data;
    InitDefaults(data);
    ApplyValueOptions(data, {{"--hl", RowHL, "0.3"}, {"--squares", RowSquares, "3"},
                             {"--xmax", RowXmaxL, "1.5"}});
    EXPECT_EQ(data.PotentialStep, 0.3 / 3);
    // The TeX scale is checked at 200 for these values, with Xmax/L at 1.5.
    EXPECT_EQ(data.TexScale, 200.0);
}

} // namespace
} // namespace brelloc
