/*
 * Wraps text greedily into lines no wider than width, as the canvas measures them, splitting on
 * whitespace and rejoining words with single spaces.
 */
#include "CanvasText.h"

#include <sstream>

namespace brelloc {

std::vector<std::string> BreakText(Canvas& canvas, const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word) {
        const std::string longer = line.empty() ? word : line + " " + word;
        // A single word wider than width still gets a line of its own, because a line is only
        // broken once it already holds a word.
        if (!line.empty() && canvas.TextWidth(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    // Empty or all-blank text still yields one empty line.
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

} // namespace brelloc
