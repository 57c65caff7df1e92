/*
 * Runs the menu opened from the world map: saving to a slot, switching auto-save, going back to
 * the map and leaving for the title. Each frame runs one state handler, which reads the input,
 * moves the shared cursor stack and draws. Menu pushes a cursor level before it hands over to the
 * chosen item, and the item gives that level back through BackToMenu, so pushes and pops must stay
 * paired. Back and a confirmed ToTitle only name the next mode; FadeOut makes the switch once the
 * fade is done.
 */
#include "app/world_menu.h"

#include <algorithm>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/input.h"
#include "app/main_window.h"
#include "app/menu_items.h"
#include "app/save_data.h"
#include "app/scene_surfaces.h"
#include "data/system/system_data.h"
#include "data/system/system_menu.h"
#include "platform/base/strings.h"
#include "platform/display/font.h"
#include "platform/display/menu_cursor.h"
#include "platform/display/surface_table.h"
#include "platform/sound/sound.h"

std::int32_t g_nWorldMenuX = 264, g_nWorldMenuY = 192;
std::int32_t g_nWorldSlotListX = 152, g_nWorldSlotListY = 160;
// The question x values start at 0 but are overwritten from the text's width on each frame the
// question runs, so only the y values take effect as written here.
std::int32_t g_nSaveQuestionX = 0, g_nSaveQuestionY = 400;
std::int32_t g_nAutoSaveQuestionX = 0, g_nAutoSaveQuestionY = 224;
std::int32_t g_nNoSlotMessageX = 0, g_nNoSlotMessageY = 232;
std::int32_t g_nTitleQuestionX = 0, g_nTitleQuestionY = 224;
std::int32_t g_nWorldTotalY = 260;

namespace {

constexpr std::int32_t kAccessory = 49, kWindow = 45;
// Used both as the height of a text row and as the width of one character, so a change affects box
// widths as well as line spacing.
constexpr std::int32_t kLine = 16;
constexpr std::int32_t kSlotLinesShown = 10;
// The texts of the questions.
constexpr std::int32_t kSaveQuestion = 12, kAutoSaveQuestion = 14, kNoSlotMessage = 16, kTitleQuestion = 17;
constexpr std::int32_t kTotalLabel = 4;

void DrawCursor() {
    const CursorLevel& level = *g_MenuCursor.m_pCurrent;
    DrawPicture(level.nX, level.nY, 16, 16, kAccessory, 64, 0);
}

// Clears the whole screen first, so the question stands alone. Save does not use this, because its
// question appears over the slot list.
void DrawQuestion(std::int32_t x, std::int32_t y, std::int32_t text, std::int32_t count, std::int32_t cursor) {
    DDClear(g_sdBack, 16);
    DrawMenu(g_sdBack, x, y, text, count, cursor);
}

// None means the question is still open and must be drawn this frame; the other three close it.
// Cancelled is kept apart from No because Ask has already played its sound, and because AutoSave
// leaves its setting alone on a cancel but turns it off on No.
enum class Answer { None, Yes, No, Cancelled };

// One frame of a yes/no question of text and text + 1, centred on x 320 at
// y (x is computed and kept): the cursor moves, decide answers by its row
// and cancel cancels with its sound. The caller plays the decide sound and
// draws the question while there is no answer.
Answer Ask(std::int32_t& x, std::int32_t y, std::int32_t text) {
    const cInput& input = VecAt(g_Input, 0);
    x = GetMenuX(320, text, 2, 1);
    // The cursor moves before the buttons are read, so a direction and decide in the same frame
    // answer with the new row. Row 0 is yes and row 1 is no.
    g_MenuCursor.MoveGrid(input.m_wDir, x, y, 0, kLine, 1, 2);
    PlayCursorSe(input.m_wDir, 2, 0);
    if (input.m_wButton & 1) return g_MenuCursor.m_pCurrent->nRow == 0 ? Answer::Yes : Answer::No;
    if (input.m_wButton & 2) {
        PlaySE(2);
        return Answer::Cancelled;
    }
    return Answer::None;
}

}  // namespace

cWorldMenu::cWorldMenu() : cScene(2) {
    // The order fixes the state numbers: Menu is 1, Save 2, AutoSave 3, Back 4 and ToTitle 5. Menu
    // computes its target from them, and 6, the number after the last handler, is the one set to
    // leave the scene. Adding or moving a handler means changing those numbers too.
    SetStates({static_cast<Handler>(&cWorldMenu::Menu), static_cast<Handler>(&cWorldMenu::Save),
               static_cast<Handler>(&cWorldMenu::AutoSave), static_cast<Handler>(&cWorldMenu::Back),
               static_cast<Handler>(&cWorldMenu::ToTitle)});
}

cWorldMenu::~cWorldMenu() { ReleaseSceneBitmaps(kWorldMapMenuSurfaces); }

void cWorldMenu::Init() {
    BeginMenuScene(1, kWorldMapMenuSurfaces);
    // m_Kinds maps a visible row to its index in m_WorldMenu. With items left out the two differ,
    // so texts and actions must be looked up through m_Kinds and not by the row.
    m_nEntries = TakeEnabledItems(g_SystemData.m_WorldMenu, m_Kinds);
}

void cWorldMenu::Draw() {
    DDClear(g_sdBack, 16);
    std::int32_t longest = 0;
    for (std::int32_t i = 0; i < m_nEntries; ++i)
        longest = std::max(longest, StrCountChars(VecAt(g_SystemData.m_WorldMenu, m_Kinds[i]).m_strText));
    // The extra character of width is the cursor's column, and the texts start 16 pixels in to
    // leave it free. A longest text of 6 characters and 4 entries give a box of 112 by 64.
    FxWindowBox(g_sdBack, g_nWorldMenuX, g_nWorldMenuY, kLine * (longest + 1), kLine * m_nEntries,
                VecAt(g_SurfaceTable, kWindow), 1, 240);
    for (std::int32_t i = 0; i < m_nEntries; ++i)
        g_FontTable[1].Draw(g_sdBack, g_nWorldMenuX + 16, g_nWorldMenuY + kLine * i,
                            VecAt(g_SystemData.m_WorldMenu, m_Kinds[i]).m_strText);
    const std::int32_t best = g_PlayData.m_nBestSum;
    // The total is left out while it is zero, even when the system data enables it.
    if (g_SystemData.m_bWorldMenuTotal && best > 0) {
        const std::string& label = VecAt(g_SystemData.m_Texts, kTotalLabel);
        const std::int32_t digits = static_cast<std::int32_t>(StrFormatText("%d", best).size());
        // One character of margin is added to label and digits, and the box is centred on x 320. A
        // label of 3 characters with 12500 gives 16 * (3 + 5 + 1) = 144, so the box starts at 248.
        const std::int32_t width = kLine * (StrCountChars(label) + digits + 1);
        g_FontTable[1].DrawBoxF(g_sdBack, 320 - width / 2, g_nWorldTotalY, width, kLine, "%s%d", label.c_str(), best);
    }
    AnimatePalette();
}

std::int32_t cWorldMenu::FadeIn() {
    Draw();
    // Drawn at the first row directly rather than from the cursor level, since the menu's position
    // is first handed to the cursor in Menu.
    DrawPicture(g_nWorldMenuX, g_nWorldMenuY, 16, 16, kAccessory, 64, 0);
    if (FadeInStep()) m_nState = 1;
    return 1;
}

std::int32_t cWorldMenu::Menu() {
    const cInput& input = VecAt(g_Input, 0);
    g_MenuCursor.MoveGrid(input.m_wDir, g_nWorldMenuX, g_nWorldMenuY, 0, kLine, 1, m_nEntries);
    PlayCursorSe(input.m_wDir, 2, 0);
    if (input.m_wButton & 1) {
        PlaySE(1);
        const std::int32_t row = std::clamp(g_MenuCursor.m_pCurrent->nRow, 0, m_nEntries - 1);
        // Kind 0 becomes state 2, Save, and kind 3 becomes state 5, ToTitle. If m_Kinds holds 0,
        // 2, 3, row 1 is kind 2 and leads to state 4, Back.
        m_nState = m_Kinds[static_cast<std::size_t>(row)] + 2;
        // The item works on its own level, so the menu's row is still there when BackToMenu pops
        // it.
        g_MenuCursor.Push(0);
        return 1;
    }
    if (input.m_wButton & 2) {
        PlaySE(2);
        // Cancel goes straight to Back without a push, which is fine because Back never pops.
        m_nState = 4;
        return 1;
    }
    Draw();
    DrawCursor();
    return 1;
}

// Expects exactly one level above the menu's. The step returns to 0 so that the next item chosen
// runs its own setup.
void cWorldMenu::BackToMenu() {
    g_MenuCursor.Pop(1);
    m_nStep = 0;
    m_nState = 1;
}

void cWorldMenu::DrawSlotList() {
    DDClear(g_sdBack, 16);
    DrawSaveSlots(g_sdBack, g_nWorldSlotListX, g_nWorldSlotListY, g_SaveSlots, m_nListTop, m_nListLines);
}

// Step 0 prepares the list and runs on into step 1 in the same frame; step 1 picks a slot, and
// step 2 asks before writing. Any answer in step 2 returns to the list, and only cancelling the
// list returns to the menu.
std::int32_t cWorldMenu::Save() {
    const cInput& input = VecAt(g_Input, 0);
    if (m_nStep == 0) {
        *g_MenuCursor.m_pCurrent = CursorLevel{};
        // No slot chosen yet: the list opens on slot 1.
        const std::int32_t slot = std::max(ChosenSlot(g_PlayData), 0);
        g_MenuCursor.m_pCurrent->nRow = slot;
        m_nListTop = slot;
        m_nStep = 1;
        LoadSaveSlots(g_SaveSlots);
        m_nListLines = std::min<std::int32_t>(VecSize(g_SaveSlots), kSlotLinesShown);
    }
    const std::int32_t slots = VecSize(g_SaveSlots);
    if (m_nStep == 1) {
        g_MenuCursor.MoveList(input.m_wDir, 1, m_nListTop, g_nWorldSlotListY, kLine, g_nWorldSlotListX, m_nListLines,
                              slots, 1);
        PlayCursorSe(input.m_wDir, 3, 0);
        if (input.m_wButton & 1) {
            PlaySE(1);
            g_MenuCursor.Push(0);
            // The question opens on no, so pressing decide twice does not overwrite a slot.
            g_MenuCursor.m_pCurrent->nRow = 1;
            m_nStep = 2;
            return 1;
        }
        if (input.m_wButton & 2) {
            PlaySE(2);
            BackToMenu();
            return 1;
        }
        DrawSlotList();
        DrawCursor();
        return 1;
    }
    if (m_nStep != 2) return 1;
    switch (Ask(g_nSaveQuestionX, g_nSaveQuestionY, kSaveQuestion)) {
        case Answer::Yes: {
            // The slot goes into the file it is saved in; a write that fails
            // keeps the slot the play had.
            const std::int32_t before = g_PlayData.m_nSlot;
            // The question has its own level on top, so the list's level is the previous one, and
            // its row is the slot index counted from 0.
            g_PlayData.m_nSlot = g_MenuCursor.m_pPrevious->nRow;
            if (SaveSlotReported(g_PlayData, g_PlayData.m_nSlot)) {
                PlaySE(5);
            } else {
                g_PlayData.m_nSlot = before;
                PlaySE(3);
            }
            break;
        }
        case Answer::No: PlaySE(1); break;
        case Answer::Cancelled: break;
        case Answer::None: {
            DrawSlotList();
            DrawMenu(g_sdBack, g_nSaveQuestionX, g_nSaveQuestionY, kSaveQuestion, 2, 1);
            const CursorLevel& list = *g_MenuCursor.m_pPrevious;
            // The list keeps a cursor picture of its own, taken from x 80 instead of 64, to mark
            // the slot being asked about.
            DrawPicture(list.nX, list.nY, 16, 16, kAccessory, 80, 0);
            DrawCursor();
            return 1;
        }
    }
    // Drops only the question's level; the list's level stays, with the cursor on the same slot.
    g_MenuCursor.Pop(1);
    m_nStep = 1;
    return 1;
}

std::int32_t cWorldMenu::AutoSave() {
    const cInput& input = VecAt(g_Input, 0);
    if (m_nStep == 0) {
        *g_MenuCursor.m_pCurrent = CursorLevel{};
        g_MenuCursor.m_pCurrent->nRow = g_PlayData.m_bAutoSave ? 0 : 1;
        // Auto-save needs a slot to write to, so without one the question is replaced by the
        // message of step 2.
        m_nStep = ChosenSlot(g_PlayData) < 0 ? 2 : 1;
    }
    if (m_nStep == 1) {
        const Answer answer = Ask(g_nAutoSaveQuestionX, g_nAutoSaveQuestionY, kAutoSaveQuestion);
        if (answer == Answer::None) {
            DrawQuestion(g_nAutoSaveQuestionX, g_nAutoSaveQuestionY, kAutoSaveQuestion, 2, 1);
            DrawCursor();
            return 1;
        }
        if (answer == Answer::Yes) {
            PlaySE(1);
            // The switch is on before the save, so that the slot keeps it.
            g_PlayData.m_bAutoSave = 1;
            SaveSlotReported(g_PlayData, g_PlayData.m_nSlot);
        } else if (answer == Answer::No) {
            PlaySE(1);
            // No changes only the play data in memory; no slot is written here.
            g_PlayData.m_bAutoSave = 0;
        }
        BackToMenu();
        return 1;
    }
    if (m_nStep != 2) return 1;
    // No slot yet: the message says to save first, and nothing changes.
    g_nNoSlotMessageX = GetMenuX(320, kNoSlotMessage, 1, 0);
    if (input.m_wButton & 3) {
        // Either button closes the message; when both are down, the decide sound is played.
        PlaySE(input.m_wButton & 1 ? 1 : 2);
        BackToMenu();
        return 1;
    }
    DrawQuestion(g_nNoSlotMessageX, g_nNoSlotMessageY, kNoSlotMessage, 1, 0);
    return 1;
}

std::int32_t cWorldMenu::Back() {
    m_nStep = 0;
    m_nState = 6;
    g_GameMain.m_nNextMode = 1;
    return 1;
}

std::int32_t cWorldMenu::ToTitle() {
    if (m_nStep == 0) {
        *g_MenuCursor.m_pCurrent = CursorLevel{};
        g_MenuCursor.m_pCurrent->nRow = 1;
        m_nStep = 1;
    }
    switch (Ask(g_nTitleQuestionX, g_nTitleQuestionY, kTitleQuestion)) {
        case Answer::Yes:
            PlaySE(1);
            m_nState = 6;
            g_GameMain.m_nNextMode = 0;
            return 1;
        case Answer::No: PlaySE(1); break;
        case Answer::Cancelled: break;
        case Answer::None:
            DrawQuestion(g_nTitleQuestionX, g_nTitleQuestionY, kTitleQuestion, 2, 1);
            DrawCursor();
            return 1;
    }
    BackToMenu();
    return 1;
}

std::int32_t cWorldMenu::FadeOut() {
    if (!FadeOutStep()) return 1;
    DDClear(g_sdBack, 16);
    // The world map saves automatically on entry only when the previous mode is 4, so coming back
    // from this menu does not trigger it.
    g_GameMain.m_nPrevMode = 2;
    g_GameMain.m_nMode = g_GameMain.m_nNextMode;
    m_nState = -1;
    return 1;
}
