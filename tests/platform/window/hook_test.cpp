// The keyboard hook's copies, recorded by a dialog: each case pushes keys,
// then closes the game window, which ends the dialog as WM_CLOSE does.
#include <gtest/gtest.h>

#include "edit_dialog.h"
#include "host/window/dialog_box.h"
#include "host/window/window.h"
#include "platform/window/hook.h"
#include "support/dialog_fixture.h"
#include "support/files.h"

namespace {

using testfiles::U8;

// Queues keys for a dialog, runs it and checks which messages it was told of, how often and in
// what order. RunDialog copies the result and the message list out, as the dialog is gone when it
// returns. The cases share one Ui, because the hook installed by the first dialog stays for the
// later ones; the game window's counts therefore add up from case to case. The test ends by
// removing the hook, which is global.
struct Recorded {
    std::string text;
    int result = -1;
    std::vector<EditDialog::Seen> seen;
    int Count(UINT message, WPARAM key) const {
        int n = 0;
        for (const auto& s : seen) n += s.message == message && s.wParam == key;
        return n;
    }
    // The index of the first message of that kind, -1 when none came.
    int First(UINT message, WPARAM key) const {
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (seen[i].message == message && seen[i].wParam == key) return static_cast<int>(i);
        return -1;
    }
};

struct Ui : DialogFixture {
    // The game window's closes up to the last case, so that RunDialog can tell this case's close
    // from earlier ones.
    int closesSeen = 0;
};

template <class Push>
Recorded RunDialog(Ui& ui, Push push, bool close = true) {
    std::string bound;
    EditDialog dialog(cEditBoxDesc{1003, &bound, 0, 0, 0, 0}, {0, 0});
    // Called once the dialog object exists but before its loop starts; the keys wait in the queue
    // until DoModal.
    push();
    // Queued behind the keys, so they are handled first. A case whose keys end the dialog
    // themselves passes false.
    if (close) DialogFixture::CloseWindow();
    Recorded recorded;
    recorded.result = static_cast<int>(dialog.DoModal());
    // The bound string, not m_Text: what was stored, not what the field showed.
    recorded.text = bound;
    recorded.seen = dialog.m_Seen;
    // The game's close follows the dialog's.
    const int closes = ui.Count(WM_CLOSE);
    // Compared as a difference: the second case finds 2 closes with 1 already seen. The Enter case
    // without a close must add none.
    EXPECT_EQ(closes - ui.closesSeen, close ? 1 : 0);
    ui.closesSeen = closes;
    return recorded;
}

TEST(KeyboardHook, CopiesTheKeysTypedIntoADialog) {
    Ui ui;
    {
        SCOPED_TRACE("a letter: the field takes it, the dialog gets a copy of its press, then of its release");
        const Recorded r = RunDialog(ui, [] {
            DialogFixture::Key(SDL_SCANCODE_A);
            DialogFixture::Text("a");
            DialogFixture::Key(SDL_SCANCODE_A, false);
        });
        EXPECT_EQ(r.Count(WM_KEYDOWN, 'A'), 1);
        EXPECT_EQ(r.Count(WM_KEYUP, 'A'), 1);
        // First gives -1 for a missing message, which would pass as "earlier"; the two counts
        // above rule that out.
        EXPECT_LT(r.First(WM_KEYDOWN, 'A'), r.First(WM_KEYUP, 'A'));
        EXPECT_EQ(r.Count(WM_HOOK_SPECIAL_KEY, 'A'), 0);
    }
    {
        SCOPED_TRACE("an arrow: message 2024, then the WM_KEYDOWN the dialog sends itself");
        const Recorded r = RunDialog(ui, [] { DialogFixture::Press(SDL_SCANCODE_LEFT); });
        // Asserted, because the order check below needs the message to be there.
        ASSERT_EQ(r.Count(WM_HOOK_SPECIAL_KEY, 0x25), 1);
        EXPECT_EQ(r.Count(WM_KEYDOWN, 0x25), 1);
        // MsgProc records before it handles, so a message sent from inside 2024 takes the very
        // next index.
        EXPECT_EQ(r.First(WM_KEYDOWN, 0x25), r.First(WM_HOOK_SPECIAL_KEY, 0x25) + 1) << "sent from inside 2024";
        EXPECT_EQ(r.Count(WM_HSCROLL, SB_LINELEFT), 1) << "the dialog's scroll message for the arrow";
    }
    {
        SCOPED_TRACE("an arrow while composing is posted as WM_KEYDOWN");
        const Recorded r = RunDialog(ui, [] {
            DialogFixture::Composition(U8(u8"か"));
            DialogFixture::Press(SDL_SCANCODE_RIGHT);
        });
        EXPECT_EQ(r.Count(WM_HOOK_SPECIAL_KEY, 0x27), 0);
        EXPECT_EQ(r.Count(WM_KEYDOWN, 0x27), 1);
    }
    {
        SCOPED_TRACE("Enter while composing goes to the input method only: no copy, no OK");
        const Recorded r = RunDialog(ui, [] {
            DialogFixture::Composition(U8(u8"か"));
            DialogFixture::Press(SDL_SCANCODE_RETURN);
        });
        EXPECT_EQ(r.Count(WM_KEYDOWN, 0x0D), 0);
        EXPECT_EQ(r.result, 0) << "closed, not confirmed";
        EXPECT_EQ(r.text, "") << "the composition is no part of the text";
    }
    {
        SCOPED_TRACE("Enter without a composition presses OK; its copy, posted before the end, is dropped");
        // No close is queued: Enter has to end the dialog by itself, or DoModal would not return.
        const Recorded r = RunDialog(ui, [] { DialogFixture::Press(SDL_SCANCODE_RETURN); }, false);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.Count(WM_KEYDOWN, 0x0D), 0);
        // Counted over all the cases so far, not just this one. The count of 1 after the last
        // dialog builds on this zero.
        EXPECT_EQ(ui.Count(WM_KEYDOWN), 0) << "no copy reaches another window";
    }
    {
        SCOPED_TRACE("Tab is never copied");
        const Recorded r = RunDialog(ui, [] { DialogFixture::Press(SDL_SCANCODE_TAB); });
        EXPECT_EQ(r.Count(WM_KEYDOWN, 0x09), 0);
        EXPECT_EQ(r.Count(WM_KEYUP, 0x09), 1) << "a release is copied whatever the key";
    }
    ASSERT_NE(g_hKeyHook, nullptr) << "installed by the first dialog, kept for the later ones";

    // With the game window active the hook passes every key through untouched.
    DialogFixture::Press(SDL_SCANCODE_B);
    // No dialog loop is running here, so the queued key has to be delivered by hand.
    host::PumpEvents();
    EXPECT_EQ(ui.Count(WM_KEYDOWN), 1) << "the key itself, no copy";
    EXPECT_EQ(ui.Count(WM_HOOK_SPECIAL_KEY), 0);
    // Left installed, the hook would reach into later tests.
    UnhookKeyboard();
    EXPECT_EQ(g_hKeyHook, nullptr);
}

}  // namespace
