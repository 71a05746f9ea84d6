#pragma once

#include <cstddef>
#include <string>

namespace brelloc {

// A text the user gave, as a message quotes it: its first 40 characters
// (the characters a grid row reads) followed by "..." when it is longer, so
// that a pasted page does not fill the message; control characters, and the
// invisible ones that reorder text on screen (bidirectional marks,
// embeddings, overrides and isolates), shown as "\xHH" or "\uHHHH", so that
// they cannot hide or turn round the rest of the message; a byte that is no
// part of UTF-8 as "\xHH".
std::string ShownText(const std::string& text);
// The same with another limit; a file name is shown whole (npos).
std::string ShownText(const std::string& text, std::size_t limit);

} // namespace brelloc
