// Shots and swords: the moving objects that the shot and sword commands make.
// They live by value in the play scene's shot list, built in place there,
// and by pointer in one of its eight layer lists; every pointer to a shot
// (its layer list, its target's m_Targeters) is the address of that node.
#pragma once

#include <cstdint>

#include "data/flow/move_shot.h"
#include "platform/base/checked.h"
#include "play/game_object.h"

struct ShotLaunch;
struct SurfaceData;

// The steering kinds of a shot (a sword's m_nSteering is its sword type).
enum : std::int32_t {
    kSteerStraight = 0,
    kSteerAimHero,
    kSteerAimNearest,
    kSteerAimTarget,
    kSteerHomeHero,
    kSteerHomeNearest,
    kSteerHomeTarget,
    kSteerHomeNearestRetarget,
    kSteerWave,
    kSteerFall,
    kSteerKinds,
};

// Why cShot::Move ends a shot: 0 it flies on.
enum : std::int32_t { kShotFlies = 0, kShotLifeOver, kShotRangeReached, kSwordOver, kSwordOwnerGone };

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

    void ScaleHitBoxes(std::int32_t scale) override;
    void AdjustScaleY(std::int32_t scale, std::int32_t oldScale) override;
    void UpdateHitRectX() override;
    void UpdateHitRectY() override;

    // type 11 a shot, 12 a sword. The parameters are copied whole (a size of
    // 0 becomes 1 in the copy); the target is the owner's, held without
    // joining its list (CreateShot decides).
    void Init(std::int32_t serial, const cCharaBase& owner, std::int32_t type, const cEdShot& params,
              const ShotLaunch& launch);
    // One sub-step of its own motion; not kShotFlies: remove it now.
    std::int32_t Move();
    // A sword's sub-step beside its owner: kShotFlies, or why it ends
    // (its last frame is over, or its owner has left play).
    std::int32_t SwordStep();
    std::int32_t StepX();
    std::int32_t StepY();
    using cGameObject::ClampX;
    // Kept inside the map: X at 0, or the right edge at the map's.
    void ClampX();
    // 1 when a block stops it. Every cell is probed, in order.
    std::int32_t BlockJudge();
    void SetAccelVector(double vx, double vy);
    void HomingStep(const cCharaBase& chara);
    // Draws the shot or sword at its screen rectangle; freeze: its
    // animation holds.
    void Draw(SurfaceData& surface, std::int32_t freeze);

private:
    void DrawSword(SurfaceData& surface) const;
    void Steer();
    void BeginSteering(bool withEnd);
    // The velocity toward the character (none: unchanged); steering done.
    void AimAt(const cCharaBase* chara);
    void HomeToward(const cCharaBase* chara);
    void WaveStepVelocity();
    // The velocity of the shot's screen centre toward a character's at the
    // steering speed; false when it is not finite.
    bool VelocityToward(const cCharaBase& chara, double& vx, double& vy);
};

// The player or character whose serial it is, the players first; one that
// has left play is none (null).
cCharaBase* FindCharaById(std::int32_t serial);
// The shot, built in place at the end of the play scene's shot list, joins
// the layer list of its layer (a bad layer: the checked access, list 0).
void AddShotToList(cShot& shot);
// Of a surface and its system-memory twin 18 entries on: which 0 the first
// when it holds a surface, else the twin; which 1 the twin when it holds one,
// else the first.
std::int32_t SelectSurface(std::int32_t index, std::int32_t which);
// The most objects one firing makes, and the most shots in play.
inline constexpr std::int32_t kMaxFiringObjects = 4096;
inline constexpr std::size_t kMaxShotsInPlay = 16384;
