/*
 * Settles a file dialog from the next scripted answer, and turns to the file chooser only when
 * there is none. Each call uses up one answer, so the script stays in step with the order of the
 * dialogs.
 */
#include "host/dialogs.h"

#include "host/log_sink.h"
#include "host/paths.h"
#include "host/seams.h"
#include "host/window/dialog_box.h"
#include "host/window/file_chooser.h"
#include "host/window/window.h"

namespace host {
namespace {

// As the save dialog does, a name typed without an extension gets the
// default one.
void AddDefaultExtension(std::string& path, const std::string& extension) {
    if (extension.empty()) return;
    const std::vector<std::string_view> components = SplitPath(path);
    // Only the last component counts: with the extension "dat", "slot1" becomes "slot1.dat", while
    // "slot.1" and "slot1." stay as they are. The extension must come without its dot.
    if (components.empty() || components.back().find('.') != std::string_view::npos) return;
    path += '.';
    path += extension;
}

}  // namespace

std::optional<std::string> ChooseFile(const FileChooserRequest& request) {
    const std::optional<std::string> answer = NextDialogAnswer();
    if (!answer) {
        // The chooser needs the game window, and a headless run opens it only when
        // HeadlessDialogsWait says so.
        if (!GameWindowExists() || (Headless() && !HeadlessDialogsWait())) {
            LogLineF("file dialog \"%s\": no answer given, cancelled", request.title.c_str());
            return std::nullopt;
        }
        return RunFileChooser(request);
    }
    if (*answer == "cancel") return std::nullopt;
    std::string path = ToWindowsPath(*answer);
    if (request.save) AddDefaultExtension(path, request.defaultExtension);
    return path;
}

}  // namespace host
