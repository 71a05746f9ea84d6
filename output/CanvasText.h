#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace brelloc {

// The words of text split into lines no wider than width in the canvas'
// current font; a single word wider than that stands on a line of its own.
std::vector<std::string> BreakText(Canvas& canvas, const std::string& text, int width);

} // namespace brelloc
