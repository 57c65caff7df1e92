// The game thread's body, one frame of the game, and the scene manager.
#pragma once

#include <array>
#include <cstdint>

#include "app/scene.h"
#include "platform/base/checked.h"

class cInput;
class cPlayScene;

class cGameMain {
public:
    std::int32_t Frame();
    void SetMode(std::int32_t mode);
    void Flip();
    std::int32_t RestoreSurfaces();
    // Polls element 0 of the list (g_Input, or the wait loop's copy).
    void UpdateInput(cVector<cInput>& inputs);
    void Release();

    // One scene per mode, kept in this order: title, world map, world-map
    // menu, stage select, options, play.
    cScene* m_pTitle = nullptr;
    cScene* m_pWorldMap = nullptr;
    cScene* m_pWorldMenu = nullptr;
    cScene* m_pStageSelect = nullptr;
    cScene* m_pOption = nullptr;
    cScene* m_pPlay = nullptr;

    std::int32_t m_nMode = 0;      // current
    std::int32_t m_nNextMode = 0;  // requested
    std::int32_t m_nPrevMode = 0;  // the mode that handed over
    std::int32_t m_nTitleEntry = 0;
    std::int32_t m_nPlayKind = 0;  // 0 story, 1 challenge, 2 free, 3 replay
    std::int32_t m_nListTop = 0, m_nListCursor = 0;
    std::int32_t m_bModeRanking = 0;
    std::int32_t m_nFrameRate = 0;
    std::int32_t m_nFadeStep = 0;

    // The scene of a mode (0 to 5), null outside.
    cScene* SceneOf(std::int32_t mode);

private:
    cScene** SlotOf(std::int32_t mode);
    void DeleteScene(std::int32_t mode);
    std::int32_t m_nTracedMode = -1;
};

extern cGameMain g_GameMain;

unsigned GameLoop(void* argument);
void AnimatePalette();

// Frame statistics.
extern std::int32_t g_nFps;
extern std::uint32_t g_nFrameTime;
struct FrameTimeRing {
    std::array<std::uint32_t, 16> times{};
    std::int32_t index = 0;
    std::uint32_t average = 0;
};
extern FrameTimeRing g_FrameTimeRing;

// Makes the scene of a mode; replaced for a mode when its scene is built.
cScene* CreateScene(std::int32_t mode);
