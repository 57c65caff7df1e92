// The world map scene (mode 1): the story's map, on which the player walks a
// marker cell by cell and enters the stages at its points. The view is 20 by
// 15 cells of 32 pixels and keeps the marker at (288, 224) of the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "app/scene.h"
#include "platform/display/menu_cursor.h"

class cWorldPointData;
class cWorldStageData;

// Module values of the scene.
extern std::int32_t g_nMapQuestionX, g_nMapQuestionY;  // the yes/no box; x is computed
extern std::int32_t g_nMapRankingX, g_nMapRankingY;    // the ranking window
extern std::int32_t g_bMapStageLoaded;                 // the question's stage file was loaded
extern std::int32_t g_nMapMarkerCount;                 // the marker's animation: +1 per drawing, 0 at 80

// The cell index of (x, y), each clamped into the map first.
std::int32_t CellIndex(std::int32_t x, std::int32_t y);

class cWorldMap : public cScene {
public:
    cWorldMap();
    ~cWorldMap() override;

    void Init() override;
    std::int32_t FadeIn() override;
    std::int32_t FadeOut() override;

    // The first entry of the point whose conditions hold (switch, common
    // variable, best sum); null for no point or when none holds.
    static const cWorldStageData* ActiveEntry(const cWorldPointData* point);
    // Its stage's switch is on.
    static bool IsCleared(const cWorldStageData& entry);
    // Entered only with the decide button: always open, or cleared.
    static bool NeedsDecide(const cWorldStageData& entry);

    // One move of the marker by the direction word; refused into a wall.
    void MoveStep(std::uint16_t direction);
    void ShowStageInfo();
    void SetStageEntry();
    void Draw(bool withInfo);
    void DrawRankingWindow();

    // The cell at the top-left of the view: the marker cell minus (9, 7).
    std::int32_t m_nViewX = 0, m_nViewY = 0;
    const cWorldPointData* m_pPoint = nullptr;
    const cWorldStageData* m_pEntry = nullptr;
    // The cursor level before the last move: put back when a move is
    // refused or the stage's question declined.
    CursorLevel m_Backup;
    // The level for which the stage information was last shown.
    CursorLevel m_InfoLevel{-1, -1, 0, 0};
    std::int32_t m_nResult = 0;  // the shown stage's best result
    std::int32_t m_nDir = 0;     // 0 down, 1 up, 2 left, 3 right

private:
    std::int32_t Move();
    std::int32_t EnterStage();
    void Enter();
    void Decline();
    void RankingButtons(std::uint16_t buttons);
    // The point and entry under the marker; the view follows the marker.
    void TakeMarkerCell();
    void TraceMarker();
    void HandToStage();
    void DrawLives();
    void DrawStageInfo();
    void DrawCells();

    std::int32_t m_nTracedX = -1, m_nTracedY = -1;
    // By chip: 1 when its picture holds transparent pixels, 0 when it is
    // opaque and is copied without its colour key, -1 not yet looked at.
    std::vector<std::int8_t> m_ChipKeyed;
    // The stage under the marker could not be entered at the fade-in's end:
    // the close is on its way, and the map only waits for it.
    bool m_bWaitingForClose = false;
};
