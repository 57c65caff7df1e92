// The world-map menu (mode 2), opened with cancel on the world map: saving
// the play into one of the 99 slots, the auto-save switch, back to the map,
// or back to the title. The world map's music plays on.
#pragma once

#include <array>
#include <cstdint>

#include "app/scene.h"

// Where the menu, the slot list and the questions stand; each question's x
// is computed and kept when it is asked.
extern std::int32_t g_nWorldMenuX, g_nWorldMenuY;
extern std::int32_t g_nWorldSlotListX, g_nWorldSlotListY;
extern std::int32_t g_nSaveQuestionX, g_nSaveQuestionY;
extern std::int32_t g_nAutoSaveQuestionX, g_nAutoSaveQuestionY;
extern std::int32_t g_nNoSlotMessageX, g_nNoSlotMessageY;
extern std::int32_t g_nTitleQuestionX, g_nTitleQuestionY;
extern std::int32_t g_nWorldTotalY;

class cWorldMenu : public cScene {
public:
    cWorldMenu();
    ~cWorldMenu() override;

    void Init() override;
    std::int32_t FadeIn() override;
    std::int32_t FadeOut() override;
    void Draw() override;

    // The kinds of the enabled items: 0 save, 1 auto-save, 2 back to the
    // map, 3 to the title; kind k is state k + 2.
    std::int32_t m_nEntries = 0;
    std::array<std::int32_t, 4> m_Kinds{};
    std::int32_t m_nListTop = 0;
    std::int32_t m_nListLines = 0;

private:
    std::int32_t Menu();
    std::int32_t Save();
    std::int32_t AutoSave();
    std::int32_t Back();
    std::int32_t ToTitle();
    void DrawSlotList();
    void BackToMenu();
};
