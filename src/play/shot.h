// Shots and swords: the moving objects that the shot and sword commands make.
// They live by value in the play scene's shot list and, by pointer, in one of
// its eight layer lists. The routines that fly, judge and draw them come with
// the shots' own issue; their members are here.
#pragma once

#include <cstdint>

#include "data/flow/move_shot.h"
#include "platform/base/checked.h"
#include "play/game_object.h"

struct SurfaceData;

class cShot : public cGameObject {
public:
    std::int32_t m_nOwnerSerial = 0;
    std::int32_t m_bShot = 1;  // 1 a shot, 0 a sword
    std::int32_t m_nRange = 0;  // sub-steps left until the range is reached
    std::int32_t m_nLifeLeft = 0;
    std::int32_t m_nAge = 0;  // sub-steps since launch; a sword's in the current frame
    std::int32_t m_nSwordFrame = 0;
    double m_dAccel = 0;
    double m_dSteerSpeed = 0;
    double m_dVelX = 0, m_dVelY = 0;
    std::int32_t m_bAccel = 0;
    std::int32_t m_nSteerStart = 0, m_nSteerEnd = 0;
    std::int32_t m_bSteerDone = 0;
    double m_dWavePhase = 0;
    double m_dWaveSin = 0, m_dWaveCos = 0;
    RectD m_rcAttack;
    std::int32_t m_AttackBox[4] = {0, 0, 0, 0};  // offset X, offset Y, width, height
    std::int32_t m_AttackBoxBase[4] = {0, 0, 0, 0};
    // Serials of the characters already hit: an address could come back for
    // a new character after the one hit is gone.
    cList<std::int32_t> m_HitList;
    cEdShot m_Shot;
    cCharaBase* m_pTarget = nullptr;  // kept only for the steering kinds that use it

    cShot() = default;
    cShot(const cShot&) = default;
    cShot& operator=(const cShot&) = default;

    // Draws the shot or sword at its screen rectangle; freeze: its
    // animation holds.
    void Draw(SurfaceData& surface, std::int32_t freeze);
};
