// The open and save dialogs. Their answers come first from the test seam
// QUORVEL_DIALOG (one line per dialog, in order: a path or "cancel"); without
// a line the file chooser drawn in the game window asks the player. Headless,
// a dialog without a line is cancelled with a log line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/dialog_answers.h"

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

}  // namespace host
