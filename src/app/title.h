// The title scene (mode 0): the title picture with its menu, from which a
// play starts (a new story, a saved one, the challenge, a stage file, a
// replay), the options open or the game ends.
#pragma once

#include <array>
#include <cstdint>

#include "app/scene.h"

// Where the menu and the continue list stand. A menu drawn from pictures
// moves the menu's x so that the pictures are centred, for the rest of the run.
extern std::int32_t g_nTitleMenuX, g_nTitleMenuY;
extern std::int32_t g_nSlotListX, g_nSlotListY;

class cTitle : public cScene {
public:
    cTitle();
    ~cTitle() override;

    void Init() override;
    std::int32_t FadeIn() override;
    // The title picture, the menu, the palette cycling.
    void Draw() override;

    // The menu surface made anew for the entries, and the menu drawn on it.
    void Layout();
    void DrawMenu();
    // The stage-file dialog; true when a file was chosen and started.
    bool OpenStageFile();

    // The kinds of the enabled entries of the title menu, in its order.
    std::int32_t m_nEntries = 0;
    std::array<std::int32_t, 7> m_Kinds{};
    // The continue list: its first visible line and how many lines show.
    std::int32_t m_nListTop = 0;
    std::int32_t m_nListLines = 0;

private:
    std::int32_t Menu();
    std::int32_t SelectSlot();
    void Decide(std::int32_t kind);
};
