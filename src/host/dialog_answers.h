// The answers of the dialogs for test runs (QUORVEL_DIALOG=FILE): one line per
// dialog in the order the dialogs open. A file dialog takes its line as the
// chosen path ("cancel" cancels it); the name dialog has its line typed into
// its field (UTF-8), then Enter ("cancel" closes it).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

// The next line, or empty when none is left (or the seam is not set).
std::optional<std::string> NextDialogAnswer();

// Answers for tests that run in-process: replaces the seam's answers.
void SetDialogAnswers(std::vector<std::string> answers);

}  // namespace host
