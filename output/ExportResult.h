#pragma once

#include "ShownText.h"

#include <string>
#include <utility>
#include <vector>

namespace brelloc {

// The outcome of writing one output file: ok, or the error to show, which
// names the file and the reason.
struct ExportResult {
    ExportResult() = default;
    ExportResult(bool written, std::string sentence, std::vector<std::string> notes = {})
        : ok(written), error(std::move(sentence)), warnings(std::move(notes))
    {
    }

    bool ok = false;
    std::string error; // a full sentence naming the path and the reason
    // Sentences (without a full stop) about what was found on the way, such
    // as the leftover of a stopped run beside the file.
    std::vector<std::string> warnings;
};

// The sentence every output that could not be written shows:
// Could not write the file "<path>": <reason>.
inline std::string WriteErrorMessage(const std::string& path, const std::string& reason)
{
    return "Could not write the file \"" + ShownText(path, std::string::npos) + "\": " + reason + ".";
}

inline ExportResult WriteFailed(const std::string& path, const std::string& reason)
{
    return ExportResult{false, WriteErrorMessage(path, reason)};
}

} // namespace brelloc
