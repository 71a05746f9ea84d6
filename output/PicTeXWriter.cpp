/*
 * Writes the PicTeX figure in three parts. The preamble opens with a marker line, sets up the
 * coordinate system and draws the axes. The flow net comes from a PicTeXSink fed by FlowNetTracer.
 * The closing adds the axis labels, the caption and the label. ExistingFileAt looks for that
 * marker line to tell a file this code wrote from any other. WritePicTeXFile routes the whole text
 * through a SafeFileWriter and returns its outcome.
 */
#include "PicTeXWriter.h"

#include "FlowNetTracer.h"
#include "NumberFormat.h"
#include "PicTeXSink.h"
#include "SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelloc {

namespace {

constexpr char kFirstLine[] = "% Brelloc";

} // namespace

void WriteTexPreamble(TextStream& out)
{
    // The marker has to be the very first bytes of the file, because ExistingFileAt compares only
    // the start.
    out.Write(kFirstLine);
    out.Write("\n"
              "\\begin{figure}[htb]\n"
              " \\beginpicture\n"
              "  \\setcoordinatesystem units <0.5pt,0.5pt> point at 0 0\n"
              "  \\setplotarea x from -300 to 400, y from -320 to 200\n"
              "  \\setsolid\n"
              "  \\small\n"
              "  \\arrow <6pt> [.2,.6] from     0    0 to  400    0\n"
              "  \\arrow <6pt> [.2,.6] from     0    0 to    0  200\n");
}

void WriteTexClosing(TextStream& out, const GeneralData& data)
{
    // The overloads without text pass a default TexFigureText.
    WriteTexClosing(out, data, TexFigureText{});
}

void WriteTexClosing(TextStream& out, const GeneralData& data, const TexFigureText& text)
{
    out.Write("  \\put {$x$} [l] at  410    0\n"
              "  \\put {$y$} [l] at   10  200\n"
              " \\endpicture\n");
    out.Write(TexCaptionLine(data, text));
    out.Write(TexLabelLine(text));
    out.Write("\\end{figure}\n");
}

void WritePicTeX(TextStream& out, const GeneralData& data)
{
    WritePicTeX(out, data, TexFigureText{});
}

void WritePicTeX(TextStream& out, const GeneralData& data, const TexFigureText& text)
{
    WriteTexPreamble(out);
    PicTeXSink sink(out, data.TexScale);
    FlowNetTracer::Trace(data, sink);
    WriteTexClosing(out, data, text);
}

ExistingFile ExistingFileAt(const std::string& path)
{
    struct stat info {};
    // The result is None where StreamDescriptorOf gives a descriptor for path, where stat fails,
    // or where the path is not a regular file. A regular file that cannot be opened is Other.
    if (StreamDescriptorOf(path) >= 0 || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return ExistingFile::None;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return ExistingFile::Other;
    // The first line, with a line end that may have become CR LF.
    const std::string wanted = std::string(kFirstLine) + "\n";
    // The buffer holds the marker plus two bytes (sizeof counts the terminating NUL). That is
    // enough for "% Brelloc" followed by either "\n" or "\r\n".
    char start[sizeof kFirstLine + 1] = {};
    ssize_t got = 0;
    // Reads until the buffer is full or the file ends, since read may return fewer bytes than
    // asked.
    while (got < static_cast<ssize_t>(sizeof start)) {
        const ssize_t more = read(fd, start + got, sizeof start - static_cast<std::size_t>(got));
        if (more <= 0)
            break;
        got += more;
    }
    close(fd);
    const std::string first(start, static_cast<std::size_t>(got > 0 ? got : 0));
    // The file counts as written here if it starts with the marker and "\n", or if its first 11
    // bytes are the marker and "\r\n". A file of only the marker, with no line end, counts as
    // Other.
    const bool ours = first.compare(0, wanted.size(), wanted) == 0 ||
                      first == std::string(kFirstLine) + "\r\n";
    return ours ? ExistingFile::Brelloc : ExistingFile::Other;
}

ExportResult WritePicTeXFile(const GeneralData& data, const std::string& path)
{
    return WritePicTeXFile(data, path, TexFigureText{});
}

ExportResult WritePicTeXFile(const GeneralData& data, const std::string& path,
                             const TexFigureText& text)
{
    SafeFileWriter writer(path);
    if (writer.Open()) {
        WritePicTeX(writer.Stream(), data, text);
        writer.Commit();
    }
    ExportResult result;
    result.ok = writer.Ok();
    result.error = writer.ErrorMessage();
    // Unlike the line exports, the result also takes the writer's warnings.
    result.warnings = writer.Warnings();
    return result;
}

} // namespace brelloc
