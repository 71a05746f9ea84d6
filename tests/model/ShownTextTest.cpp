#include "ShownText.h"

#include <gtest/gtest.h>

#include <string>

namespace brelloc {
namespace {

// How a message quotes what the user gave.
TEST(ShownText, CutsAfterFortyCharactersAndShowsWhatWouldHideOrReorder)
{
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::string accents = "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9";
    const Case cases[] = {
        {"0.25", "0.25"},
        {"", ""},
        {std::string(40, 'x'), std::string(40, 'x')},
        {std::string(41, 'x'), std::string(40, 'x') + "..."},
        {std::string(10000, '7'), std::string(40, '7') + "..."},
        // Characters, not bytes: 40 accented letters stay whole.
        {accents + accents + accents + accents, accents + accents + accents + accents},
        {accents + accents + accents + accents + "x", accents + accents + accents + accents + "..."},
        // Control characters, also the C1 ones and DEL.
        {"a\nb\tc\x1b[2J", "a\\x0Ab\\x09c\\x1B[2J"},
        {"x\x7fy\u0085z", "x\\x7Fy\\u0085z"},
        // Bidirectional marks, embeddings, overrides and isolates.
        {"abc\u202Edef", "abc\\u202Edef"},
        {"\u200E\u200F\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069\u061C",
         "\\u200E\\u200F\\u202A\\u202B\\u202C\\u202D\\u2066\\u2067\\u2068\\u2069\\u061C"},
        // Ordinary characters of other scripts stay as they are.
        {"\u05d0\u05d1 \u0628 \u4e2d \U0001F600", "\u05d0\u05d1 \u0628 \u4e2d \U0001F600"},
        // Bytes that are no UTF-8: lone, cut short, overlong, surrogates.
        {"a\xff" "b", "a\\xFFb"},
        {"\xc3", "\\xC3"},
        {"\xc0\xaf", "\\xC0\\xAF"},
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownText(c.text), c.shown) << c.text;
    EXPECT_EQ(ShownText(std::string(100, 'p'), std::string::npos), std::string(100, 'p'));
    EXPECT_EQ(ShownText("ab\u202E", 1), "a...");
}

} // namespace
} // namespace brelloc
