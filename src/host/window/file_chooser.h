// The file chooser drawn in the game window: the open and save dialogs.
#pragma once

#include <optional>
#include <string>

#include "host/dialogs.h"

namespace host {

// Runs the chooser modally on the UI thread. The chosen file as a full path in
// Windows form, or empty when cancelled.
std::optional<std::string> RunFileChooser(const FileChooserRequest& request);

}  // namespace host
