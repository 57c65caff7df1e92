// The name-entry dialog run through user message 0x401, as the game thread
// asks for it, with the player's input pushed to SDL. A probe hook takes a
// look at the open dialog when the F9 key comes by.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/main_window.h"
#include "app/name_dialog.h"
#include "app/option_data.h"
#include "host/dialog_answers.h"
#include "host/log_sink.h"
#include "host/window/dialog_paint.h"
#include "host/window/dialog_windows.h"
#include "host/window/frame_seams.h"
#include "play/play_scene.h"
#include "support/dialog_fixture.h"
#include "support/files.h"

namespace {

using testfiles::U8;

// What the open dialog shows when the probe key comes.
struct Look {
    // Rectangles are in pixels of the 640 by 480 game image, not of the desktop. An item that is
    // not found leaves a default rectangle.
    host::Rect dialog, field, ok, label, picture;
    std::pair<DWORD, DWORD> selection;
    bool textInput = false;
    // Row by row, 640 to a row, so the pixel (x, y) is at y * 640 + x, as 0xRRGGBB.
    std::vector<std::uint32_t> pixels;
};

// A hook procedure gets no pointer of its own, so the look travels through this global. SetUp
// empties it, and a test that finds it still empty knows the probe never ran.
std::optional<Look> g_look;
HHOOK g_probe = nullptr;

host::Rect ItemRect(HWND dialog, int id) { return host::ImageRect(host::GetDlgItem(dialog, id)).value_or(host::Rect{}); }

// Runs inside the dialog's message loop, the one moment the dialog can be inspected: by the time
// Ask returns it is gone.
LRESULT Probe(int code, WPARAM key, LPARAM flags) {
    // 0x78 is the virtual key of F9. The top bit of the flags is set on a release, so one tap
    // takes one look.
    if (key == 0x78 && !(static_cast<std::uint32_t>(flags) & 0x80000000u)) {
        const HWND dialog = host::GetActiveWindow();
        Look look;
        look.dialog = host::ImageRect(dialog).value_or(host::Rect{});
        look.field = ItemRect(dialog, 1003);
        look.ok = ItemRect(dialog, 1000);
        look.label = ItemRect(dialog, -1);
        look.picture = ItemRect(dialog, 1075);
        // EM_GETSEL writes the start and end of the selection through the two pointers before
        // SendMessage returns.
        host::SendMessage(host::GetDlgItem(dialog, 1003), EM_GETSEL, reinterpret_cast<WPARAM>(&look.selection.first),
                          reinterpret_cast<LPARAM>(&look.selection.second));
        look.textInput = host::TextInputActive();
        look.pixels = host::ComposedFrame();
        g_look = look;
    }
    // Every key is passed on, F9 too, so the probe does not change what the dialog receives.
    return host::CallNextHookEx(g_probe, code, key, flags);
}

// A colour the dialog does not draw with, so a pixel that still has it shows the game's frame.
constexpr std::uint32_t kBackground = 0x123456;

class NameDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Title entry 5 makes the dialog edit the option name. Tests for the other cases set it to
        // 0.
        g_GameMain.m_nTitleEntry = 5;
        g_bWindowed = 1;
        g_OptionData.m_strName = "aaa";
        g_look.reset();
        // Hooks this thread alone, which is enough because Ask runs the dialog on the same thread.
        g_probe = host::SetWindowsHookEx(WH_KEYBOARD, &Probe, host::CurrentThreadId());
        // The main window remembers where it is, as it does on WM_MOVE.
        WndProc(m_ui.Target(), WM_MOVE, 0, 0);
        const std::vector<std::uint32_t> frame(640 * 480, kBackground);
        host::PresentFrame(frame.data(), 640);
    }
    // These are globals. An answer left in the queue would otherwise be typed into the next test's
    // dialog.
    void TearDown() override {
        host::UnhookWindowsHookEx(g_probe);
        g_GameMain.m_nTitleEntry = 0;
        g_bWindowed = 1;
        host::SetDialogAnswers({});
    }

    // Returns only once the dialog has closed, so a test must push all its input before the call.
    // The done flag starts at 0, so the 1 afterwards was set by the message handler.
    void Ask() {
        g_bNameEntryDone = 0;
        WndProc(m_ui.Target(), WM_NAME_ENTRY, 0, 0);
        EXPECT_EQ(g_bNameEntryDone.load(), 1);
        EXPECT_EQ(host::OpenDialogCount(), 0);
        EXPECT_EQ(g_pCurDlg, nullptr) << "deleted, and no longer the current dialog";
    }
    // Queues F9 among the other input: the probe sees what was pushed before it and nothing of
    // what comes after.
    static void Look() { DialogFixture::Press(SDL_SCANCODE_F9); }

    DialogFixture m_ui;
};

TEST_F(NameDialog, TypedNamesKeepThreeCharacters) {
    setenv("QUORVEL_TRACE", "trace.txt", 1);
    host::ResetFrameSeams();
    // The limit counts characters, not bytes: the four hiragana are 12 bytes in UTF-8 and the
    // three kept are 9. A half-width katakana counts as one as well.
    struct Case {
        std::string typed, name;
    } const cases[] = {{"ABCD", "ABC"}, {U8(u8"あいうえ"), "あいう"}, {U8(u8"aｲう"), "aｲう"}};
    for (const Case& c : cases) {
        DialogFixture::Text(c.typed);
        DialogFixture::Press(SDL_SCANCODE_RETURN);
        Ask();
        EXPECT_EQ(g_OptionData.m_strName, c.name);
    }
    unsetenv("QUORVEL_TRACE");
    host::ResetFrameSeams();
    // Each dialog leaves two lines, the request and then the name taken, so three dialogs give six
    // in this order.
    EXPECT_EQ(testfiles::Read("trace.txt"),
              U8(u8"0 0x401 0\n0 name ABC\n0 0x401 0\n0 name あいう\n0 0x401 0\n0 name aｲう\n"));
}

TEST_F(NameDialog, OpenedFromTheOptionsTheNameIsAllSelected) {
    // F9 goes in ahead of the text, so the selection is seen before typing replaces it.
    Look();
    DialogFixture::Text("z");
    DialogFixture::Press(SDL_SCANCODE_RETURN);
    Ask();
    ASSERT_TRUE(g_look);
    EXPECT_EQ(g_look->selection, (std::pair<DWORD, DWORD>{0, 3}));
    EXPECT_EQ(g_OptionData.m_strName, "z") << "the first character typed replaces the name";
}

TEST_F(NameDialog, ClosingKeepsTheName) {
    setenv("QUORVEL_TRACE", "trace.txt", 1);
    host::ResetFrameSeams();
    {
        SCOPED_TRACE("WM_CLOSE, as the answer \"cancel\" asks for it");
        host::SetDialogAnswers({"cancel"});
        Ask();
        EXPECT_EQ(g_OptionData.m_strName, "aaa");
    }
    {
        SCOPED_TRACE("the player closes the game window: the dialog closes, then the game");
        DialogFixture::Text("xyz");
        // The close stands between the text and Return, so the Return that follows must not
        // confirm "xyz".
        DialogFixture::CloseWindow();
        DialogFixture::Press(SDL_SCANCODE_RETURN);
        Ask();
        EXPECT_EQ(g_OptionData.m_strName, "aaa");
        // Only the second dialog adds to this count: the close of the "cancel" answer goes to the
        // dialog, not to the main window.
        EXPECT_EQ(m_ui.Count(WM_CLOSE), 1);
    }
    unsetenv("QUORVEL_TRACE");
    host::ResetFrameSeams();
    EXPECT_EQ(testfiles::Read("trace.txt"), "0 0x401 0\n0 dialog closed\n0 0x401 0\n0 dialog closed\n");
}

TEST_F(NameDialog, EscapeDoesNothingAndNeverReachesTheMainWindow) {
    DialogFixture::Press(SDL_SCANCODE_ESCAPE);
    DialogFixture::Text("q");
    DialogFixture::Press(SDL_SCANCODE_RETURN);
    Ask();
    EXPECT_EQ(g_OptionData.m_strName, "q");
    // WndProc answers key 27 with a WM_CLOSE, so an Escape that got through would close the game.
    EXPECT_EQ(m_ui.Count(WM_KEYDOWN), 0);
    EXPECT_EQ(m_ui.Count(WM_CLOSE), 0);
}

TEST_F(NameDialog, FromThePlaySceneItEditsTheRankingName) {
    // With title entry 0, the name edited is the one of the scene g_pPlayScene points to.
    g_GameMain.m_nTitleEntry = 0;
    cPlayScene scene;
    scene.m_strRankName = "bob";
    g_pPlayScene = &scene;
    Look();
    DialogFixture::Text("Z");
    DialogFixture::Press(SDL_SCANCODE_RETURN);
    Ask();
    // The scene is a local, so the pointer is cleared before the first ASSERT, which could leave
    // the test early and let it dangle.
    g_pPlayScene = nullptr;
    ASSERT_TRUE(g_look);
    EXPECT_EQ(g_look->selection, (std::pair<DWORD, DWORD>{0, 3})) << "the ranking name, all selected";
    EXPECT_EQ(scene.m_strRankName, "Z");
    EXPECT_EQ(g_OptionData.m_strName, "aaa");
}

TEST_F(NameDialog, WithoutAFieldOnlyOkWorks) {
    g_GameMain.m_nTitleEntry = 0;  // neither the options nor a play scene ask
    // The text has no field to go into and is lost, while Return still presses OK and ends the
    // dialog.
    DialogFixture::Text("xyz");
    DialogFixture::Press(SDL_SCANCODE_RETURN);
    Ask();
    EXPECT_EQ(g_OptionData.m_strName, "aaa");
}

TEST_F(NameDialog, AnswersOfTheSeamAreTypedThenConfirmed) {
    // Each dialog takes one answer, in order. Answers pass through the field like typing, so both
    // are cut to three characters.
    host::SetDialogAnswers({U8(u8"ABCD"), U8(u8"ひらがな")});
    Ask();
    EXPECT_EQ(g_OptionData.m_strName, "ABC");
    Ask();
    EXPECT_EQ(g_OptionData.m_strName, "ひらが");
}

std::vector<std::string> g_logged;
// The line is only a view, so it is copied into a string to outlast the call.
void Capture(std::string_view line) { g_logged.emplace_back(line); }

TEST_F(NameDialog, ACharacterWithoutACodePageFormIsDropped) {
    host::SetLogSink(Capture);
    g_logged.clear();
    // The emoji has no form in the code page. It alone is dropped, with one line logged, and the
    // characters on either side stay.
    DialogFixture::Text(U8(u8"x😀y"));
    DialogFixture::Press(SDL_SCANCODE_RETURN);
    Ask();
    host::SetLogSink(nullptr);
    EXPECT_EQ(g_OptionData.m_strName, "xy");
    EXPECT_EQ(g_logged.size(), 1u);
}

TEST_F(NameDialog, EachDialogsPictureIsWrittenWithTheScreenshots) {
    setenv("QUORVEL_SHOTS", "shots", 1);
    host::ResetFrameSeams();
    DialogFixture::Text("ABC");
    DialogFixture::Press(SDL_SCANCODE_RETURN);
    Ask();
    unsetenv("QUORVEL_SHOTS");
    host::ResetFrameSeams();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("shots")) names.push_back(entry.path().filename());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("dialog-", 0), 0u) << names[0];
    // A bitmap's 54 header bytes, then three bytes a pixel. A row of 1920 bytes is already a
    // multiple of four, so it needs no padding.
    EXPECT_EQ(testfiles::Read("shots/" + names[0]).size(), 54u + 640 * 480 * 3);
}

TEST_F(NameDialog, HeadlessWithoutAnAnswerTheDialogEndsAtOnce) {
    // Nothing is queued here, so a dialog that waited for input would never return.
    host::SetHeadlessDialogsWait(false);
    host::SetLogSink(Capture);
    g_logged.clear();
    Ask();
    host::SetLogSink(nullptr);
    EXPECT_EQ(g_OptionData.m_strName, "aaa");
    ASSERT_EQ(g_logged.size(), 1u);
    EXPECT_NE(g_logged[0].find("no answer given"), std::string::npos) << g_logged[0];
}

TEST_F(NameDialog, PlacedAtItsPointInTheGameImageWithThePointerOnOk) {
    // The rectangles are in image pixels, so both modes must give the same numbers.
    for (const bool windowed : {true, false}) {
        SCOPED_TRACE(windowed ? "windowed" : "full screen");
        g_bWindowed = windowed ? 1 : 0;
        host::SetFullScreen(!windowed);
        Look();
        DialogFixture::Press(SDL_SCANCODE_RETURN);
        Ask();
        ASSERT_TRUE(g_look);
        // Dialog units of a 7 by 12 font; a dialog frame of 3 pixels.
        EXPECT_EQ(host::DialogBaseUnits().x, 7);
        EXPECT_EQ(host::DialogBaseUnits().y, 12);
        EXPECT_EQ(g_look->dialog, (host::Rect{240, 220, 440, 324}));
        EXPECT_EQ(g_look->picture, (host::Rect{255, 234, 290, 266}));
        // A horizontal unit is 7/4 pixels and a vertical one 12/8, so these 42 by 21 pixels are 24
        // by 14 dialog units.
        EXPECT_EQ(g_look->field, (host::Rect{374, 241, 416, 262}));
        EXPECT_EQ(g_look->ok, (host::Rect{296, 276, 384, 303}));
        EXPECT_EQ(g_look->label, (host::Rect{269, 246, 367, 258}));
        EXPECT_GE(g_look->field.left - g_look->label.left, host::DialogTextWidth("登録名(3文字まで)"))
            << "the label fits on one line left of the field";
        // Inside the button but not its middle, which would be near (340, 289), hence the separate
        // check that OK contains the point.
        EXPECT_EQ(host::LastCursorTarget(), (host::Point{320, 285}));
        EXPECT_TRUE(g_look->ok.Contains(320, 285));
    }
}

TEST_F(NameDialog, TheComposedFrameShowsTheDialogOverTheGamesFrame) {
    Look();
    DialogFixture::Press(SDL_SCANCODE_RETURN);
    Ask();
    ASSERT_TRUE(g_look);
    const auto& pixels = g_look->pixels;
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)]; };
    const auto count = [&](const host::Rect& r, std::uint32_t colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += at(x, y) == colour;
        return n;
    };
    const host::Rect dialog = g_look->dialog;
    int outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) outside += !dialog.Contains(x, y) && at(x, y) != kBackground;
    EXPECT_EQ(outside, 0) << "the frame is untouched outside the dialog";
    EXPECT_EQ(count(dialog, kBackground), 0);
    EXPECT_EQ(at(dialog.left + 10, dialog.bottom - 10), 0xD4D0C8u) << "the dialog's face";
    // Leaves out two pixels on each side, the field's edge, so that only its inside is counted: 38
    // by 17 pixels.
    const host::Rect inner{g_look->field.left + 2, g_look->field.top + 2, g_look->field.right - 2, g_look->field.bottom - 2};
    EXPECT_GT(count(inner, 0xFFFFFF), inner.Width() * inner.Height() / 2) << "the white field";
    EXPECT_GT(count(inner, 0x0A246A), 0) << "the name, all selected";
    EXPECT_GT(count(g_look->label, 0x000000), 20) << "the label's text";
}

TEST_F(NameDialog, ACompositionIsShownButNotStored) {
    EXPECT_FALSE(host::TextInputActive());
    // End drops the selection and puts the caret after "aaa". Without it the composition would
    // take the place of the selected name.
    DialogFixture::Press(SDL_SCANCODE_END);
    DialogFixture::Composition(U8(u8"か"));
    Look();
    DialogFixture::Press(SDL_SCANCODE_RETURN);  // the input method's: no OK
    DialogFixture::Click(340, 290);             // OK
    Ask();
    EXPECT_FALSE(host::TextInputActive()) << "off again after the dialog";
    ASSERT_TRUE(g_look);
    EXPECT_TRUE(g_look->textInput) << "on while the field has the focus";
    EXPECT_EQ(g_OptionData.m_strName, "aaa");
    // The composition stands after the name, underlined.
    const host::Rect inner{g_look->field.left + 2, g_look->field.top + 2, g_look->field.right - 2, g_look->field.bottom - 2};
    // The text starts two pixels inside the field, so the composition covers the columns from the
    // end of "aaa" to the end of its own character.
    const int from = inner.left + 2 + host::DialogTextWidth("aaa");
    const int to = from + host::DialogTextWidth("か");
    // The text line is centred in the field and the underline is its last row. For a line of 12
    // pixels in the inner height of 17, that is row 2 + 11 = 13.
    const int underline = inner.top + (inner.Height() - host::DialogLineHeight()) / 2 + host::DialogLineHeight() - 1;
    int ink = 0;
    // Counts black pixels along that row. The total must equal the character's width, so a single
    // gap fails the test.
    for (int x = from; x < to; ++x) ink += g_look->pixels[static_cast<std::size_t>(underline) * 640 + x] == 0;
    EXPECT_EQ(ink, to - from);
}

}  // namespace
