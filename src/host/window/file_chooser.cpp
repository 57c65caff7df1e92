// The chooser lists the folder's subfolders and the files that match the
// filter; the name field takes a name typed or picked. Open takes only a file
// that exists; save adds the default extension to a name without one and asks
// before it lets an existing file be replaced.
#include "host/window/file_chooser.h"

#include <array>
#include <filesystem>

#include "host/paths.h"
#include "host/window/controls.h"
#include "host/window/dialog_box.h"
#include "host/window/folder_listing.h"
#include "host/window/question_box.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr int kFolderText = 1101, kList = 1102, kNameLabel = 1103, kName = 1104, kFilterText = 1105;

// The texts left empty here, including the OK button's, are set in ChooserProc because they depend
// on the request or the folder.
constexpr std::array kChooserItems{
    DialogItemTemplate{kFolderText, WindowKind::Static, 0, "", 7, 5, 286, 8},
    DialogItemTemplate{kList, WindowKind::List, WS_BORDER | WS_TABSTOP | WS_VSCROLL, "", 7, 16, 286, 112},
    DialogItemTemplate{kNameLabel, WindowKind::Static, 0, "ファイル名:", 7, 136, 38, 8},
    DialogItemTemplate{kName, WindowKind::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", 46, 134, 247, 13},
    DialogItemTemplate{kFilterText, WindowKind::Static, 0, "", 7, 157, 166, 8},
    DialogItemTemplate{IDOK, WindowKind::Button, WS_TABSTOP | BS_DEFPUSHBUTTON, "", 180, 154, 54, 16},
    DialogItemTemplate{IDCANCEL, WindowKind::Button, WS_TABSTOP, "キャンセル", 239, 154, 54, 16},
};
constexpr DialogTemplate kChooser{DS_MODALFRAME | WS_CAPTION | DS_CENTER, "", 300, 176, kChooserItems};

// The state of one run. It lives on RunFileChooser's stack and is reached from the dialog's
// procedure through the "chooser" property.
struct Chooser {
    const FileChooserRequest* request = nullptr;
    HWND dialog = nullptr;
    fs::path folder;  // absolute, on the disk
    std::vector<std::string> patterns;
    std::vector<FolderEntry> entries;
    std::string chosen;  // Windows form
};

// Always ends in a backslash, so a name can be appended directly; a root that already has one does
// not get a second.
std::string WindowsFolder(const Chooser& c) {
    std::string folder = ToWindowsPath(c.folder.native());
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

// Rows are built in the order of entries, so a list row number is also an index into entries; the
// two must be replaced together. The brackets around folders are display only, and a row's text is
// not used as a name.
void Fill(Chooser& c) {
    c.entries = ListFolder(c.folder.native(), c.patterns);
    std::vector<std::string> rows;
    rows.reserve(c.entries.size());
    for (const FolderEntry& entry : c.entries) rows.push_back(entry.folder ? "[" + entry.name + "]" : entry.name);
    dialog_detail::ListSetItems(GetDlgItem(c.dialog, kList), std::move(rows));
    SetDlgItemText(c.dialog, kFolderText, WindowsFolder(c));
}

// Saving keeps the name field, so the player can change folder without losing the typed name;
// opening clears it, as the name belonged to the old folder.
void Enter(Chooser& c, const fs::path& folder) {
    c.folder = folder.lexically_normal();
    // Normalising can leave a trailing separator: "/a/b/.." becomes "/a/", which is trimmed to
    // "/a". A root has no relative part and is left alone.
    if (c.folder.has_relative_path() && !c.folder.has_filename()) c.folder = c.folder.parent_path();
    Fill(c);
    if (!c.request->save) SetDlgItemText(c.dialog, kName, "");
}

// A name as the player gave it: relative to the folder shown, or absolute.
fs::path Resolve(const Chooser& c, std::string_view name) {
    return fs::path(ResolvePath(IsAbsolutePath(name) ? std::string(name) : WindowsFolder(c) + std::string(name)));
}

// Takes a name to its end: a folder is entered and the dialog stays up, a refused name shows a
// notice and stays up, and an accepted one is stored in chosen before the dialog ends with 1. The
// error_code overloads do not throw, so a path that cannot be examined counts as not found.
void Accept(Chooser& c, std::string name) {
    if (name.empty()) return;
    std::error_code ec;
    fs::path path = Resolve(c, name);
    if (fs::is_directory(path, ec)) {
        Enter(c, path);
        return;
    }
    const std::string& caption = c.request->title;
    if (!c.request->save) {
        if (!fs::is_regular_file(path, ec)) {
            ShowNotice(c.dialog, caption, name + "\nファイルが見つかりません。ファイル名を確かめてください。");
            return;
        }
    } else {
        // Only the last part is searched for a dot, so a dotted folder name does not count. With
        // the default extension "sav", "slot" becomes "slot.sav", while "slot.old" stays as it is.
        const std::vector<std::string_view> parts = SplitPath(name);
        if (!c.request->defaultExtension.empty() && !parts.empty() &&
            parts.back().find('.') == std::string_view::npos) {
            name += '.';
            name += c.request->defaultExtension;
            path = Resolve(c, name);
        }
        // Tested again because the added extension may have turned the name into that of an
        // existing folder.
        if (fs::is_directory(path, ec)) {
            Enter(c, path);
            return;
        }
        if (!fs::is_directory(path.parent_path(), ec)) {
            ShowNotice(c.dialog, caption, name + "\nフォルダが見つかりません。");
            return;
        }
        if (fs::exists(path, ec) && !AskYesNo(c.dialog, caption, name + " は既にあります。\n上書きしますか?")) return;
    }
    c.chosen = ToWindowsPath(path.native());
    EndDialog(c.dialog, 1);
}

// A row out of range, such as -1, does nothing. Folders are joined by their name on the disk;
// files go through Accept, with the same checks as a typed name.
void OpenRow(Chooser& c, int row) {
    if (row < 0 || row >= static_cast<int>(c.entries.size())) return;
    const FolderEntry& entry = c.entries[static_cast<std::size_t>(row)];
    if (entry.folder) Enter(c, c.folder / entry.diskName);
    else Accept(c, entry.name);
}

LRESULT ChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG stores the property; messages that arrive earlier are left
    // unhandled below.
    auto* c = static_cast<Chooser*>(GetProp(dialog, "chooser"));
    if (message == WM_INITDIALOG) {
        c = reinterpret_cast<Chooser*>(lParam);
        SetProp(dialog, "chooser", c);
        c->dialog = dialog;
        SetWindowText(dialog, c->request->title);
        SetDlgItemText(dialog, IDOK, c->request->save ? "保存" : "開く");
        SetDlgItemText(dialog, kFilterText, FilterDescription(c->request->filter));
        Fill(*c);
        const HWND name = GetDlgItem(dialog, kName);
        // The text goes in first, then the focus, then the selection from 0 to -1, which covers
        // the whole text so that typing replaces the proposal.
        SetWindowText(name, c->request->proposedName);
        SetFocus(name);
        SendMessage(name, EM_SETSEL, 0, -1);
        return 0;
    }
    if (!c) return 0;
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam), code = HIWORD(wParam);
            const HWND list = GetDlgItem(dialog, kList);
            if (id == kList && code == LBN_SELCHANGE) {
                const int row = dialog_detail::ListSelected(list);
                // Selecting a folder leaves the name field alone, so a name typed for saving
                // survives browsing.
                if (row >= 0 && !c->entries[static_cast<std::size_t>(row)].folder)
                    SetDlgItemText(dialog, kName, c->entries[static_cast<std::size_t>(row)].name);
            } else if (id == kList && code == LBN_DBLCLK) {
                OpenRow(*c, dialog_detail::ListSelected(list));
            } else if (id == IDOK && code == BN_CLICKED) {
                // While the list has the focus, OK acts on the selected row, so a folder can be
                // entered without its name being typed; otherwise the name field decides.
                if (GetFocus() == list) OpenRow(*c, dialog_detail::ListSelected(list));
                else Accept(*c, WindowText(GetDlgItem(dialog, kName)));
            } else if (id == IDCANCEL && code == BN_CLICKED) {
                EndDialog(dialog, 0);
            }
            return 1;
        }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

}  // namespace

// Runs the dialog to its end and returns the chosen path in Windows form, or nothing when it was
// cancelled or closed. The chooser and the request it points to are locals that must outlive the
// dialog.
std::optional<std::string> RunFileChooser(const FileChooserRequest& request) {
    Chooser chooser;
    chooser.request = &request;
    chooser.patterns = FilterPatterns(request.filter);
    FileChooserRequest asked = request;
    // A proposed name with a folder in it opens that folder.
    std::string start = request.initialFolder;
    const std::vector<std::string_view> parts = SplitPath(request.proposedName);
    if (request.save && parts.size() > 1) {
        const std::string_view proposed = request.proposedName;
        // The parts are views into proposedName, so subtracting the pointers gives the last part's
        // offset. For "save\a.dat" the cut is 5: the folder is "save\" and the name "a.dat".
        const std::size_t cut = static_cast<std::size_t>(parts.back().data() - proposed.data());
        start = std::string(proposed.substr(0, cut));
        asked.proposedName = std::string(parts.back());
        chooser.request = &asked;
    }
    std::error_code ec;
    fs::path folder = fs::absolute(fs::path(ResolvePath(start.empty() ? "." : start)), ec);
    // A starting folder that does not exist falls back to the current one, so the list has
    // something to show.
    if (ec || !fs::is_directory(folder, ec)) folder = fs::current_path(ec);
    chooser.folder = folder.lexically_normal();
    if (chooser.folder.has_relative_path() && !chooser.folder.has_filename())
        chooser.folder = chooser.folder.parent_path();
    const INT_PTR result = DialogBoxIndirectParam(kChooser, GameWindowTarget(), &ChooserProc,
                                                  reinterpret_cast<LPARAM>(&chooser));
    // Only Accept ends the dialog with 1; Cancel and closing give 0.
    if (result != 1) return std::nullopt;
    return chooser.chosen;
}

}  // namespace host
