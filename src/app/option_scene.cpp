/*
 * Runs the options screen: it lists the enabled items, lets the player change them and saves them
 * on the way out. Select is driven by m_nStep, where 0 resets the cursor, 1 chooses an item and 2
 * changes its value; setting m_nState to 2 leaves for the fade-out. A change goes straight into
 * g_OptionData through Apply, so its effect is noticed at once, and cancelling applies the old
 * value again. Draw repaints the list after each change, and FadeOut writes the file and hands
 * over to the next mode.
 */
#include "app/option_scene.h"

#include <algorithm>
#include <string>

#include "app/app_globals.h"
#include "app/dialog_request.h"
#include "app/game_main.h"
#include "app/input.h"
#include "app/main_window.h"
#include "app/menu_items.h"
#include "app/option_data.h"
#include "app/ranking.h"
#include "app/scene_surfaces.h"
#include "data/system/system_data.h"
#include "host/window/frame_seams.h"
#include "platform/base/log.h"
#include "platform/display/font.h"
#include "platform/display/menu_cursor.h"
#include "platform/display/surface_table.h"
#include "platform/sound/sound.h"

namespace {

constexpr std::int32_t kAccessory = 49;
constexpr std::int32_t kListX = 48, kListY = 96, kLine = 16;
constexpr std::int32_t kLabelX = 64, kValueX = 208, kEditCursorX = 192;
constexpr std::int32_t kOptionsEntry = 5;  // of the title menu: the list's heading
constexpr const char* kOptionFile = "user_data\\Option.dat";

// The values are the positions of the items in the system data's option menu. The order matters:
// everything up to kRankingMode is a number edited in place, which ChooseItem tests with a single
// comparison.
enum Kind : std::int32_t { kColour = 0, kMusic, kVolume, kRankingMode, kName, kBack };

void SetVolumeOfEverySound(std::int32_t volume) {
    const std::int32_t decibels = OptionVolumeToDecibels(volume);
    // A sound can own several buffers, and each has its own volume.
    for (SoundEntry& entry : g_SoundTable)
        for (std::int32_t i = 0; i < entry.nBufferCount; ++i) DS_SetVolume(entry, i, decibels, 0);
}

}  // namespace

cOption::cOption() : cScene(5) { SetStates({static_cast<Handler>(&cOption::Select)}); }

cOption::~cOption() {
    ReleaseSceneBitmaps(kOptionSurfaces);
    ReleaseSceneSurfaces();
}

void cOption::Init() {
    BeginMenuScene(3, kOptionSurfaces);
    // m_Kinds translates rows into kinds: with only items 0, 2 and 5 enabled, row 1 is kind 2. The
    // count is at least 1, which keeps the row clamp in ChooseItem valid.
    m_nEntries = TakeEnabledItems(g_SystemData.m_OptionMenu, m_Kinds);
    Layout();
    m_nStep = 0;
}

void cOption::Layout() {
    if (MakeSceneSurface(640, 480, 0)) Draw();
}

void cOption::Draw() {
    if (g_SceneSurfaces.empty()) return;
    SurfaceData& list = SceneSurface();
    cFont& small = g_FontTable[1];
    DrawListWindow(list, kOptionsEntry);
    const cOptionData& options = g_OptionData;
    for (std::int32_t i = 0; i < m_nEntries; ++i) {
        const std::int32_t kind = m_Kinds[static_cast<std::size_t>(i)];
        const std::int32_t y = kListY + kLine * i;
        // The labels are the menu's texts by kind, as the project has them.
        small.Draw(list, kLabelX, y, VecAt(g_SystemData.m_OptionMenu, kind).m_strText);
        // The item being changed shows the cursor's value.
        const auto value = [&](std::int32_t stored) { return kind == m_nEditKind ? m_nEditValue : stored; };
        switch (kind) {
            case kColour: small.DrawF(list, kValueX, y, "%d", value(options.m_nColorScheme)); break;
            case kMusic: small.Draw(list, kValueX, y, value(options.m_bMusic) ? "ON" : "OFF"); break;
            case kVolume: small.DrawF(list, kValueX, y, "%d", value(options.m_nVolume)); break;
            case kRankingMode:
                small.Draw(list, kValueX, y, VecAt(g_RankingMode, value(options.m_nRankingMode)));
                break;
            case kName: small.Draw(list, kValueX, y, options.m_strName); break;
            default: break;
        }
    }
}

std::int32_t cOption::FadeIn() {
    if (g_nBitCount == 8) Draw();
    if (!g_SceneSurfaces.empty()) DrawSceneSurface();
    if (FadeInStep()) m_nState = 1;
    return 1;
}

std::int32_t cOption::Select() {
    // Both ways out of the scene put the step back to 0, so the next visit starts with a fresh
    // cursor. The same frame goes on to step 1.
    if (m_nStep == 0) {
        *g_MenuCursor.m_pCurrent = CursorLevel{};
        m_nStep = 1;
    }
    if (m_nStep == 1) return ChooseItem();
    if (m_nStep == 2) return ChangeValue();
    return 1;
}

std::int32_t cOption::ChooseItem() {
    const cInput& input = VecAt(g_Input, 0);
    g_MenuCursor.MoveGrid(input.m_wDir, kListX, kListY, 0, kLine, 1, m_nEntries);
    PlayCursorSe(input.m_wDir, 2, 0);
    if (input.m_wButton & 1) {
        PlaySE(1);
        // Held within the list, because the row is used as an index into m_Kinds.
        const std::int32_t row = std::clamp(g_MenuCursor.m_pCurrent->nRow, 0, m_nEntries - 1);
        const std::int32_t kind = m_Kinds[static_cast<std::size_t>(row)];
        if (kind <= kRankingMode) {
            StartEditing(kind);
        } else if (kind == kName) {
            // The dialog writes directly into m_strName, so a copy taken beforehand is needed to
            // tell whether the name changed.
            const std::string before = g_OptionData.m_strName;
            SendDialogRequest(WM_NAME_ENTRY);
            if (g_OptionData.m_strName != before) host::TraceF("option %d %s", kName, g_OptionData.m_strName.c_str());
            Draw();
        } else {
            // Mode 0 is only noted here; FadeOut makes it the current mode once the screen has
            // faded.
            g_GameMain.m_nNextMode = 0;
            m_nStep = 0;
            m_nState = 2;
        }
        return 1;
    }
    if (input.m_wButton & 2) {
        PlaySE(2);
        g_GameMain.m_nNextMode = 0;
        m_nStep = 0;
        m_nState = 2;
        return 1;
    }
    if (!g_SceneSurfaces.empty()) DrawSceneSurface();
    const CursorLevel& level = *g_MenuCursor.m_pCurrent;
    DrawPicture(level.nX, level.nY, 16, 16, kAccessory, 64, 0);
    return 1;
}

// Only for the four numeric kinds, as any other would fall into the ranking mode's branch.
// m_pEditField points into g_OptionData itself, and m_nOldValue keeps what a cancel has to
// restore.
void cOption::StartEditing(std::int32_t kind) {
    cOptionData& options = g_OptionData;
    switch (kind) {
        case kColour: m_pEditField = &options.m_nColorScheme, m_nEditMax = 23; break;
        case kMusic: m_pEditField = &options.m_bMusic, m_nEditMax = 1; break;
        case kVolume: m_pEditField = &options.m_nVolume, m_nEditMax = 10; break;
        default: m_pEditField = &options.m_nRankingMode, m_nEditMax = 3; break;
    }
    m_nEditMin = 0;
    m_nEditKind = kind;
    m_nOldValue = *m_pEditField;
    m_nEditValue = m_nOldValue;
    // The list's cursor becomes m_pPrevious, from which ChangeValue takes the row to mark;
    // ChangeValue pops it again when editing ends.
    g_MenuCursor.Push(0);
    m_nStep = 2;
}

bool cOption::Apply(std::int32_t value) {
    // At 8 bits a colour scheme shows only once its files have loaded; one
    // that does not load is not taken, and the scheme in use (and the one the
    // options file names) stays the last that loaded.
    if (m_nEditKind == kColour && g_nBitCount == 8 && !LoadColourScheme(value)) return false;
    // Compared before the write below, and used only for the trace line; the volume is set even
    // when the value is the same.
    const bool changed = *m_pEditField != value;
    *m_pEditField = value;
    if (m_nEditKind == kVolume) SetVolumeOfEverySound(value);
    if (changed) host::TraceF("option %d %d", m_nEditKind, value);
    return true;
}

std::int32_t cOption::ChangeValue() {
    const cInput& input = VecAt(g_Input, 0);
    // Up wins if both directions are set.
    const std::int32_t step = (input.m_wDir & DIR_UP) ? 1 : (input.m_wDir & DIR_DOWN) ? -1 : 0;
    if (step != 0) {
        std::int32_t value = m_nEditValue + step;
        // The value wraps around at both ends: volume 10 raised becomes 11 and then 0, and 0
        // lowered becomes -1 and then 10.
        if (value < m_nEditMin) value = m_nEditMax;
        if (value > m_nEditMax) value = m_nEditMin;
        m_nEditValue = value;
        // If a colour scheme is refused, the stored option stays while m_nEditValue moves on, so
        // the player can step past it. The list shows the stored value again once editing ends.
        Apply(value);
        Draw();
    }
    PlayCursorSe(input.m_wDir, 2, 0);
    if (input.m_wButton & 3) {
        // Button 1 wins when both are pressed. Cancelling goes through Apply instead of only
        // restoring the number, so the sound volume or the colours return as well.
        if (input.m_wButton & 1) {
            PlaySE(1);
        } else {
            PlaySE(2);
            m_nEditValue = m_nOldValue;
            Apply(m_nOldValue);
        }
        // -1 matches no kind, so the Draw below shows stored values again instead of the edited
        // one.
        m_nEditKind = -1;
        g_MenuCursor.Pop(1);
        m_nStep = 1;
        Draw();
        return 1;
    }
    if (!g_SceneSurfaces.empty()) DrawSceneSurface();
    const CursorLevel& item = *g_MenuCursor.m_pPrevious;
    DrawPicture(item.nX, item.nY, 16, 16, kAccessory, 80, 0);
    DrawPicture(kEditCursorX, item.nY, 16, 16, kAccessory, 64, 0);
    return 1;
}

std::int32_t cOption::FadeOut() {
    if (!FadeOutStep()) return 1;
    DDClear(g_sdBack, 16);
    // The music switch takes effect here, not while it is being changed.
    RestartTitleBGM();
    const bool saved = g_OptionData.Save(kOptionFile);
    host::TraceF("option saved %s", saved ? "ok" : "failed");
    // A failed save is only reported: the options stay in force for this run, and the scene is
    // left all the same.
    if (!saved) ErrorBoxF("%s の書き込みに失敗！", kOptionFile);
    g_MenuCursor.Reset();
    // The mode being left is recorded along with the new one, as PlayMusic compares the two to
    // decide whether a track restarts.
    g_GameMain.m_nPrevMode = 5;
    g_GameMain.m_nMode = g_GameMain.m_nNextMode;
    return 1;
}
