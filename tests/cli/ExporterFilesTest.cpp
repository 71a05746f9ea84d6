// The exporter's command line and messages around its output files, and
// many exporters writing one file at once, run as a user would run them.
#include "GeneralData.h"
#include "PicTeXWriter.h"
#include "TextStream.h"

#include "ProgramRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brelloc {
namespace {

using test::Export;
using test::ExporterPath;
using test::FolderEntries;
using test::ProgramRun;
using test::ReadWholeFile;
using test::RunOptions;
using test::TempFolder;
using test::WriteWholeFile;

// "{F}" in a case stands for the test's folder.
std::string InFolder(const std::string& text, const TempFolder& folder)
{
    // Each "{F}" is replaced, so "{F}/a.tex" becomes the folder's path followed by "/a.tex"; the
    // search resumes where the replacement was put.
    std::string result = text;
    for (std::size_t at = result.find("{F}"); at != std::string::npos; at = result.find("{F}", at))
        result.replace(at, 3, folder.Path());
    return result;
}

// One run of the exporter as a user would type it, with its expected exit code, first line of
// standard error and folder listing afterwards.
struct MessageCase {
    const char* what;
    std::vector<std::string> args;
    void (*prepare)(const TempFolder& folder); // files there before the run
    const char* stdoutFile;                     // "" collected, "-" closed, else appended to
    int exitCode;
    std::string firstErrorLine; // "" for none
    // The names expected in the folder after the run; only checked when exitCode is not 2.
    std::vector<std::string> folderAfter;
};

// Lets googletest print a failing case by its name rather than as raw bytes.
void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.what; }

void Nothing(const TempFolder&) {}
void OldLog(const TempFolder& f) { WriteWholeFile(f / "log.txt", "log line\n"); }
// Makes "dang.tex" point at "target.tex", a name that does not exist in the folder, so the link
// dangles; the result of symlink is not checked.
void DanglingLink(const TempFolder& f) { symlink("target.tex", (f / "dang.tex").c_str()); }

class ExporterMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ExporterMessages, ExitCodeMessageAndFiles)
{
    const MessageCase& c = GetParam();
    TempFolder folder;
    // The prepared files are made before the snapshots below, so those snapshots include them.
    c.prepare(folder);
    const std::vector<std::string> entriesBefore = FolderEntries(folder.Path());
    // Kept so that a usage error can be shown to leave even an existing file named in the
    // arguments byte for byte unchanged.
    const std::string logBefore = ReadWholeFile(folder / "log.txt");
    std::vector<std::string> args;
    for (const std::string& arg : c.args)
        args.push_back(InFolder(arg, folder));
    RunOptions options;
    const std::string stdoutFile = c.stdoutFile;
    // "-" closes standard output, and any other non-empty name makes standard output append to
    // that file in the folder. This lets standard output and a named output be the same file, as
    // in the log.txt cases.
    if (stdoutFile == "-") {
        options.stdoutClosed = true;
    } else if (!stdoutFile.empty()) {
        options.stdoutPath = folder / stdoutFile;
        options.appendToStdout = true;
    }

    const ProgramRun run = Export(folder, args, options);
    // Standard error is shown on failure, since it explains an unexpected exit code.
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // With no newline, find gives npos and substr keeps all of err; an empty err gives "", which
    // matches a case that expects no message.
    const std::string firstLine = run.err.substr(0, run.err.find('\n'));
    EXPECT_EQ(firstLine, InFolder(c.firstErrorLine, folder));
    if (c.exitCode == 2) {
        // A usage error writes nothing, not even to a file that exists.
        EXPECT_EQ(FolderEntries(folder.Path()), entriesBefore);
        EXPECT_EQ(ReadWholeFile(folder / "log.txt"), logBefore);
    } else {
        // The listing must equal folderAfter exactly, so any leftover temporary file fails the
        // case.
        EXPECT_EQ(FolderEntries(folder.Path()), c.folderAfter);
    }
}

// The messages cut this value: "--page-size" shows 40 x's, and the unknown option shows "--" plus
// 38 x's. In both, 40 characters come before "...".
const std::string kLongValue(10000, 'x');

// The name generator uses each case's "what", so each name must be unique and a valid test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExporterMessages,
    ::testing::Values(
        // A value option followed by an option name lacks its value.
        MessageCase{"value_option_before_a_flag", {"--hl", "--mark-divide", "--svg", "{F}/m.svg"},
                    Nothing, "", 2, "brelloc-export: option --hl needs a value", {}},
        MessageCase{"value_option_before_an_output", {"--nk", "--pictex", "{F}/a.tex"}, Nothing, "", 2,
                    "brelloc-export: option --nk needs a value", {}},
        MessageCase{"setting_before_an_option_with_its_value", {"--size", "--hl=0.3", "--png", "{F}/p.png"},
                    Nothing, "", 2, "brelloc-export: option --size needs a value", {}},
        MessageCase{"negative_value", {"--hl", "-0.5", "--pictex", "{F}/a.tex"}, Nothing, "", 0,
                    "brelloc-export: warning: --hl \"-0.5\": the value must be a finite number of at "
                    "least 0; using 0.000.",
                    {"a.tex"}},
        // Standard output and a named output are one regular file.
        MessageCase{"dash_appending_to_the_results_file", {"--pictex", "-", "--results", "{F}/log.txt"},
                    OldLog, "log.txt", 2,
                    "brelloc-export: the file \"{F}/log.txt\" is given to two outputs (also as standard "
                    "output, \"-\")",
                    {}},
        MessageCase{"results_file_before_the_dash", {"--results", "{F}/log.txt", "--pictex", "-"},
                    OldLog, "log.txt", 2,
                    "brelloc-export: the file \"{F}/log.txt\" is given to two outputs (also as standard "
                    "output, \"-\")",
                    {}},
        MessageCase{"dev_stdout_before_its_file", {"--results", "/dev/stdout", "--pictex", "{F}/log.txt"},
                    OldLog, "log.txt", 2,
                    "brelloc-export: the file \"{F}/log.txt\" is given to two outputs (also as standard "
                    "output, \"/dev/stdout\")",
                    {}},
        MessageCase{"doubled_slashes", {"--pictex", "-", "--results", "//dev//stdout"}, Nothing, "", 2,
                    "brelloc-export: standard output is given to two outputs (\"-\" and \"//dev//stdout\")",
                    {}},
        MessageCase{"dot_folder", {"--pictex", "-", "--results", "/dev/./stdout"}, Nothing, "", 2,
                    "brelloc-export: standard output is given to two outputs (\"-\" and \"/dev/./stdout\")",
                    {}},
        MessageCase{"dangling_link_and_its_target", {"--pictex", "{F}/dang.tex", "--results", "{F}/target.tex"},
                    DanglingLink, "", 2,
                    "brelloc-export: the file \"{F}/target.tex\" is given to two outputs", {}},
        // Two names of /dev/null are no file that one output could spoil.
        MessageCase{"dev_null_twice", {"--pictex", "/dev/null", "--results", "//dev/null"}, Nothing, "", 0,
                    "", {}},
        // Standard output closed: said so, and nothing lands elsewhere.
        MessageCase{"closed_standard_output", {"--results", "{F}/r.json", "--pictex", "-"}, Nothing, "-", 1,
                    "brelloc-export: Could not write \"-\": standard output is closed.", {"r.json"}},
        MessageCase{"closed_standard_output_by_name", {"--pictex", "/dev/stdout", "--results", "{F}/r.json"},
                    Nothing, "-", 1,
                    "brelloc-export: Could not write the file \"/dev/stdout\": standard output is closed.",
                    {"r.json"}},
        MessageCase{"help_into_closed_standard_output", {"--help"}, Nothing, "-", 1,
                    "brelloc-export: standard output is closed.", {}},
        // Values read as the grid reads them, quoted cut and escaped.
        MessageCase{"probe_below_the_smallest_double", {"--probe", "1e-400,-1e-400", "--results", "{F}/r.json"},
                    Nothing, "", 0, "", {"r.json"}},
        MessageCase{"long_value", {"--page-size", kLongValue, "--report", "{F}/r.pdf"}, Nothing, "", 2,
                    "brelloc-export: --page-size \"" + std::string(40, 'x') +
                        "...\": give one of A4, Letter, A3, Legal, A5",
                    {}},
        MessageCase{"long_unknown_option", {"--" + kLongValue, "--pictex", "{F}/a.tex"}, Nothing, "", 2,
                    "brelloc-export: unknown option \"--" + std::string(38, 'x') + "...\"", {}},
        MessageCase{"right_to_left_override", {"--hl", "a\u202Eb\x1b[2J", "--pictex", "{F}/a.tex"}, Nothing,
                    "", 0,
                    "brelloc-export: warning: --hl \"a\\u202Eb\\x1B[2J\": no number found; using 0.000.",
                    {"a.tex"}}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.what); });

// A rewrite in place beyond the file size limit ("ulimit -f"): the exporter
// is not ended by SIGXFSZ, says "File too large" and puts the old content back.
TEST(ExporterFiles, FileSizeLimitPutsTheOldContentBack)
{
    TempFolder folder;
    // The rewrite targets an existing file, so the exporter has old content to put back.
    const std::string path = folder / "x.tex";
    WriteWholeFile(path, "old\n");
    // A second hard link to the same file. Both names must still read "old\n" afterwards, so the
    // old content has to be back in that very file and not only under one name.
    ASSERT_EQ(link(path.c_str(), (folder / "x2.tex").c_str()), 0);
    RunOptions options;
    // The figure for an xmax of 40 with 20 squares has to be larger than this limit for the write
    // to fail partway.
    options.fileSizeLimit = 20480;
    const ProgramRun run =
        Export(folder, {"--xmax", "40", "--squares", "20", "--pictex", path}, options);
    // Zero here shows that SIGXFSZ did not end the process and the exporter reported the error
    // itself.
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "brelloc-export: Could not write the file \"" + path +
                           "\": File too large; the old content was put back.\n");
    EXPECT_EQ(ReadWholeFile(path), "old\n");
    EXPECT_EQ(ReadWholeFile(folder / "x2.tex"), "old\n");
    // No temporary or backup file is left beside the two names.
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"x.tex", "x2.tex"}));
}

// The figure the exporter writes for these values of H/L and squares in a
// wide window.
std::string Figure(const std::string& hl, const std::string& squares)
{
    GeneralData data;
    InitDefaults(data);
    // Rows are committed as the command line would set them. UpdateDerived then runs before
    // writing, so the figure uses values derived from these rows and not from the defaults.
    CommitRow(data, RowHL, hl);
    CommitRow(data, RowSquares, squares);
    CommitRow(data, RowXmaxL, "40");
    UpdateDerived(data);
    StringTextStream figure;
    WritePicTeX(figure, data);
    return figure.Text();
}

// Twenty exporters write one file with two names at once, by either name:
// the file is one whole figure of the twenty, both names agree, and each
// run says it succeeded.
TEST(ExporterFiles, ConcurrentExportersLeaveOneWholeFigure)
{
    TempFolder folder;
    // Standard error logs go to a separate folder so that they never appear in the listing checked
    // at the end.
    TempFolder logs;
    const std::string path = folder / "h.tex";
    const std::string other = folder / "h2.tex";
    WriteWholeFile(path, "old\n");
    // Gives the target two names; odd runs write through one and even runs through the other.
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    std::vector<std::string> figures;
    std::vector<pid_t> children;
    for (int i = 1; i <= 20; ++i) {
        // H/L runs "0.1" through "0.20", one distinct string per run.
        const std::string hl = "0." + std::to_string(i);
        // Squares range over 2 to 20. i = 1 and i = 20 both give 3, but their H/L values differ,
        // so every run asks for its own figure.
        const std::string squares = std::to_string(i % 19 + 2);
        // Expected figures are built in this process before any child starts, from the same values
        // passed on the command line.
        figures.push_back(Figure(hl, squares));
        std::vector<std::string> texts{ExporterPath(), "--hl", hl, "--squares", squares, "--xmax", "40",
                                       "--pictex", i % 2 == 0 ? path : other};
        // These pointers point into texts, which stays alive until after fork, so the child's copy
        // still holds them at execv.
        std::vector<char*> argv;
        for (std::string& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        const std::string errPath = logs / std::to_string(i);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child's standard error goes to its own log, named by its run number, so a
            // failure report can show that run's messages.
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // 126 marks a failure to set up the log and 127 a failure of execv. Neither comes from
            // the exporter itself.
            if (err < 0 || dup2(err, 2) < 0)
                _exit(126);
            execv(argv[0], argv.data());
            _exit(127);
        }
        children.push_back(child);
    }
    // Children are waited for in start order, so child i uses log i + 1.
    for (std::size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << ReadWholeFile(logs / std::to_string(i + 1));
    }
    const std::string result = ReadWholeFile(path);
    // The file must equal one whole expected figure. The size and NUL count in the message help
    // tell a mix of two writes from a file that has holes in it.
    EXPECT_NE(std::find(figures.begin(), figures.end(), result), figures.end())
        << "no whole figure: " << result.size() << " bytes, "
        << std::count(result.begin(), result.end(), '\0') << " NUL bytes";
    // Both names must show the same content, so no run replaced one name with a new file.
    EXPECT_EQ(ReadWholeFile(other), result);
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"h.tex", "h2.tex"}));
}

} // namespace
} // namespace brelloc
