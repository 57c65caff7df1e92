// The file chooser in the game window, driven as the player would: keys,
// typed names and the mouse, pushed to SDL before it runs. A probe hook looks
// at the open dialogs (and may click into them) when F9 comes by.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "host/dialogs.h"
#include "host/paths.h"
#include "host/window/dialog_windows.h"
#include "host/window/window_records.h"
#include "support/dialog_fixture.h"
#include "support/files.h"

namespace {

using testfiles::U8;

// Holds what the current test wants done at its F9. The callbacks may capture the test's locals by
// reference, so one must not outlive the test body that set it.
std::function<void()> g_onProbe;
HHOOK g_probe = nullptr;

// Bit 31 of the flags is set when a key is released, so a press and its release run the callback
// once. The key is passed on either way, as a hook should do.
LRESULT Probe(int code, WPARAM key, LPARAM flags) {
    if (key == 0x78 && !(static_cast<std::uint32_t>(flags) & 0x80000000u) && g_onProbe) g_onProbe();
    return host::CallNextHookEx(g_probe, code, key, flags);
}

class FileChooser : public ::testing::Test {
protected:
    // c.txt is there to be filtered out, and sub/x.lvl7_000 to be reached only by changing folder.
    // m_folder is kept in Windows form because the expected results are built on it.
    void SetUp() override {
        for (const char* file : {"b.lvl7_000", "c.txt", "sub/x.lvl7_000", "old.kyl7_217"})
            testfiles::Write(std::string("game/") + file, "x");
        testfiles::Write("game/" + U8(u8"ステージ.lvl7_000"), "x");
        m_folder = host::ToWindowsPath(std::filesystem::absolute("game").string());
        g_probe = host::SetWindowsHookEx(WH_KEYBOARD, &Probe, host::CurrentThreadId());
    }
    // Drops the callback along with the hook, since its captured locals are gone by now.
    void TearDown() override {
        host::UnhookWindowsHookEx(g_probe);
        g_onProbe = nullptr;
    }

    // Blocks until the chooser closes, so a test queues its whole input before calling this. An
    // empty optional means the player cancelled.
    std::optional<std::string> Open() {
        host::FileChooserRequest request;
        request.title = "ステージファイルの選択";
        request.initialFolder = m_folder;
        request.filter = "StageFile ( *.lvl7_*;*.kyl7_* )|*.lvl7_*;*.kyl7_*";
        return host::ChooseFile(request);
    }
    std::optional<std::string> Save(const std::string& proposed) {
        host::FileChooserRequest request;
        request.save = true;
        request.title = "保存";
        request.initialFolder = m_folder;
        request.filter = "ReplayFile ( *.kyl7_* )|*.kyl7_*";
        request.defaultExtension = "kyl7_217";
        request.proposedName = proposed;
        return host::ChooseFile(request);
    }
    static void Type(const std::string& utf8) {
        DialogFixture::Text(utf8);
        DialogFixture::Press(SDL_SCANCODE_RETURN);
    }
    // The F9 waits its turn in the queue, so where a test calls this decides which state of the
    // dialogs the probe sees.
    static void Look() { DialogFixture::Press(SDL_SCANCODE_F9); }

    DialogFixture m_ui;
    std::string m_folder;
};

TEST_F(FileChooser, ListsTheFolderThroughTheFilter) {
    std::vector<std::string> rows;
    g_onProbe = [&] {
        // The probe runs while the chooser is the active window; 1102 is the id of its list
        // control.
        const HWND list = host::GetDlgItem(host::GetActiveWindow(), 1102);
        rows = host::dialog_detail::Find(list)->list.items;
    };
    Look();
    DialogFixture::Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Open());
    EXPECT_EQ(rows, (std::vector<std::string>{"[..]", "[sub]", "b.lvl7_000", "old.kyl7_217", "ステージ.lvl7_000"}));
}

TEST_F(FileChooser, OpenTakesATypedNameOfAnExistingFile) {
    Type(U8(u8"ステージ.lvl7_000"));
    EXPECT_EQ(Open(), m_folder + "\\ステージ.lvl7_000");
    Type("B.LVL7_000");  // names are matched as the disk has them
    EXPECT_EQ(Open(), m_folder + "\\b.lvl7_000");
}

TEST_F(FileChooser, MovesBetweenFolders) {
    {
        SCOPED_TRACE("a folder's name typed opens it");
        // Return on a folder's name keeps the chooser open inside that folder, so the next name is
        // looked up there.
        Type("sub");
        Type("x.lvl7_000");
        EXPECT_EQ(Open(), m_folder + "\\sub\\x.lvl7_000");
    }
    {
        SCOPED_TRACE("\"..\" chosen in the list goes up, a double click goes down");
        Type("sub");
        // Shift is held down around the Tab to move the focus backwards, from the name field to
        // the list.
        DialogFixture::Key(SDL_SCANCODE_LSHIFT);
        DialogFixture::Press(SDL_SCANCODE_TAB);  // back to the list
        DialogFixture::Key(SDL_SCANCODE_LSHIFT, false);
        DialogFixture::Press(SDL_SCANCODE_HOME);
        DialogFixture::Press(SDL_SCANCODE_RETURN);  // opens ".."
        g_onProbe = [] {
            // The second row, "[sub]", double-clicked.
            const host::Rect list = host::ImageRect(host::GetDlgItem(host::GetActiveWindow(), 1102)).value();
            // One row of 15 is skipped; 2 + 15 + 7 = 24 below the top falls inside the second row.
            DialogFixture::Click(list.left + 20, list.top + 2 + 15 + 7, 2);
            DialogFixture::Press(SDL_SCANCODE_TAB);
            Type("x.lvl7_000");
        };
        // Must be the last input queued here: the click, Tab and name that the probe pushes then
        // follow it directly.
        Look();
        EXPECT_EQ(Open(), m_folder + "\\sub\\x.lvl7_000");
    }
}

TEST_F(FileChooser, OpenRefusesAMissingName) {
    int dialogsUp = 0;
    g_onProbe = [&] { dialogsUp = host::OpenDialogCount(); };
    Type("missing.lvl7_000");
    Look();                                    // the notice is up over the chooser
    DialogFixture::Press(SDL_SCANCODE_RETURN);  // its OK
    DialogFixture::Press(SDL_SCANCODE_ESCAPE);  // the chooser's Cancel
    EXPECT_FALSE(Open());
    // Two dialogs are the chooser and the notice above it.
    EXPECT_EQ(dialogsUp, 2);
}

TEST_F(FileChooser, SaveProposesTheNameAndAddsTheDefaultExtension) {
    // Return alone accepts the proposed name. No replay_00.kyl7_217 exists, so no question comes
    // up.
    DialogFixture::Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Save("replay_00"), m_folder + "\\replay_00.kyl7_217");
}

TEST_F(FileChooser, SaveAsksBeforeReplacingAFile) {
    int dialogsUp = 0;
    g_onProbe = [&] { dialogsUp = host::OpenDialogCount(); };
    DialogFixture::Press(SDL_SCANCODE_RETURN);  // "old" exists as old.kyl7_217
    Look();
    DialogFixture::Press(SDL_SCANCODE_RETURN);  // No, the default: back to the chooser
    DialogFixture::Press(SDL_SCANCODE_RETURN);  // asked again
    DialogFixture::Press(SDL_SCANCODE_TAB);     // to Yes
    DialogFixture::Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Save("old"), m_folder + "\\old.kyl7_217");
    EXPECT_EQ(dialogsUp, 2);

    // In the second run Escape answers the question with No and leads back to the chooser, so it
    // takes another Escape to leave without a name.
    DialogFixture::Press(SDL_SCANCODE_RETURN);
    DialogFixture::Press(SDL_SCANCODE_ESCAPE);  // No
    DialogFixture::Press(SDL_SCANCODE_ESCAPE);  // Cancel
    EXPECT_FALSE(Save("old"));
}

TEST_F(FileChooser, EscapeCancels) {
    DialogFixture::Text("b.lvl7_000");
    DialogFixture::Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Open());
}

}  // namespace
