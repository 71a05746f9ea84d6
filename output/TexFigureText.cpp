/*
 * Builds the caption and label lines that end a LaTeX figure, each from the user's text where
 * TexFigureText marks it as given, otherwise from the program's own. Caption text goes through
 * TexEscaped, which turns TeX's special characters into commands that print them; a label goes
 * through TexLabel, which only swaps unreadable characters for hyphens.
 */
#include "TexFigureText.h"

#include "NumberFormat.h"

namespace brelloc {

std::string TexEscaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\textbackslash{}"; break;
        case '^': out += "\\textasciicircum{}"; break;
        case '~': out += "\\textasciitilde{}"; break;
        // These need only a backslash before them, but a backslash, caret and tilde cannot be
        // escaped so: a doubled backslash is a line break, and a backslash before a caret or tilde
        // is an accent.
        case '{': case '}': case '$': case '&': case '#': case '_': case '%':
            out += '\\';
            out += c;
            break;
        case '\n': case '\r': out += ' '; break; // a caption is one paragraph
        default: out += c;
        }
    }
    return out;
}

std::string TexLabel(const std::string& label)
{
    std::string out;
    for (const char c : label) {
        switch (c) {
        case '\\': case '{': case '}': case '$': case '#': case '^': case '~': case '%':
        case '\n': case '\r':
            out += '-';
            break;
        default: out += c;
        }
    }
    return out;
}

std::string TexCaptionLine(const GeneralData& data, const TexFigureText& text)
{
    if (text.hasCaption)
        return " \\caption{" + TexEscaped(text.caption) + "}\n";
    // A huge H/L or N/k gives a long number; FormatFixed sizes it.
    return " \\caption{Groundwater Divide, $H/L=" + FormatFixed(data.HL, 5, 3) +
           ", N/k=" + FormatFixed(data.NK, 5, 3) + "$.}\n";
}

std::string TexLabelLine(const TexFigureText& text)
{
    return " \\label{" + (text.hasLabel ? TexLabel(text.label) : std::string("Fig:Brelloc")) +
           "}\n";
}

} // namespace brelloc
