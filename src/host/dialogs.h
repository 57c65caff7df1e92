// The file chooser that stands in for the open and save dialogs. Its answers
// come from the test seam QUORVEL_DIALOG (one line per dialog, in order: a path
// or "cancel"); the chooser drawn in the game window plugs in here later.
// Without either, the dialog is cancelled with a log line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

struct FileChooserRequest {
    bool save = false;
    std::string title;          // CP932
    std::string initialFolder;  // Windows form
    std::string filter;         // the dialog's filter text, pairs separated by '\0' or '|'
    std::string defaultExtension;
    std::string proposedName;   // save only: the name shown at first
};

// The chosen path in Windows form (CP932, backslashes), or empty when cancelled.
std::optional<std::string> ChooseFile(const FileChooserRequest& request);

// Answers for tests that run in-process: replaces the seam's answers.
void SetDialogAnswers(std::vector<std::string> answers);

}  // namespace host
