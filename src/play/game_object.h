// The common part of every object in play (the player, the other characters,
// items, shots and swords): position in map pixels and in blocks, the sprite
// rectangle on the screen, size and scale, the per-sub-step speeds, clamping
// to the map and to the scrolled range, the screen and stage tests, and the
// movement maths shared by the movement commands and the shot steering.
//
// Every speed is a displacement per sub-step. Every conversion of a double to
// an int goes through crt::DoubleToInt, as the original's processor did it.
#pragma once

#include <climits>
#include <cstdint>
#include <numbers>

#include "platform/base/checked.h"
#include "platform/display/animation.h"
#include "play/rect.h"

class cCommand;
class cCharaBase;
class cScreenOutData;

// The result of the approach routines: a velocity, the direction it points
// (1 left, 2 right, 0 none) and whether the target was reached.
struct ApproachResult {
    double vx = 0, vy = 0;
    std::int32_t direction = 0;
    bool arrived = false;
};

class cGameObject {
public:
    std::int32_t m_nSerial = 0;
    std::int32_t m_nLife = 0;  // sub-steps; INT_MAX: unlimited
    std::int32_t m_bFaceRight = 0;
    std::int16_t m_nCopyIndex = 0;
    std::int32_t m_nImage = 0;
    std::int32_t m_nImageSpare = 0;  // copied, never read
    cAnimation m_Anim;
    RectI m_rcScreen;  // sprite rectangle on the screen, edges inclusive
    std::int32_t m_nDrawOffX = 0, m_nDrawOffY = 0;  // the sprite's top-left is the position minus these
    std::int32_t m_nDrawW = 0, m_nDrawH = 0;
    std::int32_t m_nBaseDrawOffX = 0, m_nBaseDrawOffY = 0, m_nBaseDrawW = 0, m_nBaseDrawH = 0;
    std::int32_t m_nKind = 0;  // characters: 0 the hero, 1 another character
    std::int32_t m_nInputNo = 0;
    std::int32_t m_nLayer = 0;  // 0-7
    double m_dX = 0, m_dY = 0;  // left and top edge
    double m_dRight = 0, m_dBottom = 0;
    std::int32_t m_nTileL = 0, m_nTileT = 0, m_nTileR = 0, m_nTileB = 0;
    double m_dSpeedX = 0, m_dSpeedY = 0;
    double m_dMoveX = 0, m_dMoveY = 0;  // inertia of the movement commands
    double m_dFriction = 0;
    std::int32_t m_bFrictionX = 0, m_bFrictionY = 0;
    std::int32_t m_bScrollWith = 0;
    std::int32_t m_nWidth = 0, m_nHeight = 0;
    std::int32_t m_nBaseWidth = 0, m_nBaseHeight = 0;
    std::int32_t m_bFlying = 0;
    std::uint8_t m_nBlockMode = 0;  // 0 passes blocks, 1 collides, 2 dies on touching one
    std::int32_t m_bExists = 0, m_bOnScreen = 0;
    std::uint8_t m_bCondLatched = 0;  // the latch of the object's activity conditions
    // Set when the object leaves play while a pass walks the lists; the
    // object is erased once no walk is active, and no later step sees it.
    std::uint8_t m_bRemoved = 0;

    cGameObject() = default;
    virtual ~cGameObject() = default;

    // Virtual operations, in the order of their slots.
    virtual void Copy(const cGameObject& other);
    virtual void SetScale(std::int32_t scale, std::int32_t oldScale);
    virtual void ScaleHitBoxes(std::int32_t) {}
    virtual void AdjustScaleY(std::int32_t, std::int32_t) {}
    virtual void UpdateHitRectX() {}
    virtual void UpdateHitRectY() {}
    virtual void SetCenter(double, double) {}
    virtual void SetCenterStop(double, double, cCommand&) {}
    virtual void SetCenterX(double) {}
    virtual void SetCenterXStop(double, cCommand&) {}
    virtual void SetCenterY(double) {}
    virtual void SetCenterYStop(double, cCommand&) {}

    // animTable: step tables ended by a null entry, or null for none. A layer
    // outside 0..7 is taken as 0 (one log line).
    void Init(std::int32_t serial, std::int32_t kind, std::int32_t inputNo, std::int32_t layer, std::int32_t image,
              const AnimSteps* const* animTable, std::int32_t firstAnim, std::int32_t offX, std::int32_t offY,
              std::int32_t width, std::int32_t height, std::int32_t spriteW, std::int32_t spriteH,
              std::int32_t faceRight, std::int32_t moveKind, std::int32_t copyIndex);
    // 0 walking, 1 flying through blocks, 2 flying and blocked, 3 flying and
    // dying on blocks; other kinds change nothing.
    void SetMoveKind(std::int32_t kind);
    void KeepAnchor(std::int32_t scale, std::int32_t oldScale);
    void KeepCentreX(std::int32_t scale, std::int32_t oldScale);

    // Clamp to the map or the scrolled range and classify (types 0-2); the
    // far edge, the hit rectangles of the axis and its two tiles follow.
    std::int32_t ClampX(std::int32_t type);
    std::int32_t ClampY(std::int32_t type);
    std::int32_t StepX(std::int32_t type);
    std::int32_t StepY(std::int32_t type);
    void ApplyGravity();
    void ApplyFriction(double& velocity, std::int32_t apply) const;
    std::int32_t FacingSign() const { return m_bFaceRight ? 1 : -1; }

    void UpdateDrawRect();
    // The sprite rectangle on the screen as UpdateDrawRect makes it, from the
    // position now, without storing it.
    RectI ScreenRect() const;
    bool IsOnScreen() const;
    bool IsOnScreenAxes(bool skipX, bool skipY) const;
    bool IsInStage(bool wholeMap) const;
    bool IsOutOfLimits(const cScreenOutData& limit) const;
    bool IsInSolidBlock();

    // The sprite's screen centre.
    std::int32_t CentreX() const { return m_rcScreen.left + (m_nDrawW >> 1); }
    std::int32_t CentreY() const { return m_rcScreen.top + (m_nDrawH >> 1); }
    // The centre plus the command's target offsets; an axis the movement
    // fixes is not produced. Returns bit 1 when x was produced, bit 2 for y.
    std::int32_t CenterPlusOffset(double& x, double& y, const cCommand& command) const;

    // The command's velocity toward a point on the screen at its speed; true
    // on arrival (tested only when asked), and then, when the movement snaps,
    // the centre is put on the point.
    bool ApproachXY(cCommand& command, double targetX, double targetY, bool noCompensation, bool testArrival);
    bool ApproachX(cCommand& command, double targetX, bool noCompensation, bool testArrival);
    bool ApproachY(cCommand& command, double targetY, bool noCompensation, bool testArrival);

    ApproachResult ApproachSpeedX(double centre, double target, double speed, bool noCompensation,
                                  bool testArrival) const;
    ApproachResult ApproachSpeedY(double centre, double target, double speed, bool noCompensation,
                                  bool testArrival) const;

    cCharaBase* FindNearestToCentre(const cList<cCharaBase*>& list) const;

protected:
    // Width, height and the four sprite values at scale times their base.
    void ScaleSizes(std::int32_t scale);

    cGameObject(const cGameObject&) = default;
    cGameObject& operator=(const cGameObject&) = default;
};

// Movement maths over the play scene's scroll axes and the stage's sub-steps.
// From the screen centre (cx, cy) toward (tx, ty) at speed s. With the
// object carried by the scroll (scrollWith) and compensation on, a moving
// auto-scroll is made up for.
ApproachResult ApproachVelocity(double cx, double cy, double tx, double ty, double s, bool scrollWith,
                                bool noCompensation, bool forceStraight, bool testArrival);
// The angle accumulator a steps by d, wrapping at 360 n.
double CircleStep(double radius, double frequency, double& angle, double step, double phase);
double WaveStep(double radius, double frequency, double& angle, double step, double phase);
// An amount per second as a displacement per sub-step.
double ToStepSpeed(double perSecond);
// A velocity moved toward 0 by step, becoming 0 rather than changing sign.
void MoveTowardZero(double& velocity, double step);
// A speed kept within the stage's speed limit per sub-step.
void LimitStepSpeed(double& speed);

// √2 / 2, the diagonal factor of every movement and launch, and √2, the
// reach of a square's corners that the lenses and rotations make room for.
inline constexpr double g_InvSqrt2 = 0.70710678118654757;
inline constexpr double g_Sqrt2 = 1.4142135623730951;
// The step of magnitude m along a resolved direction code of the movement and
// shot records: m on one axis for the four sides, m / √2 on each for the
// diagonals; the other codes give no step.
void DirectionStep(std::int32_t code, double magnitude, double& dx, double& dy);

// Degrees as radians: the one conversion of every angle of play.
constexpr double DegToRad(double degrees) { return degrees * std::numbers::pi / 180; }

// Which characters a search may find.
struct CharaFilter {
    bool byId = false;
    std::int32_t id = 0;
    bool excludeSerial = false;
    std::int32_t serial = 0;
    bool noInvincible1 = false;
    bool noInvincible2 = false;
    bool noBlockCharas = false;
};
// mode 1: existing; 2: existing and on the screen; 0: on the screen first,
// then the others; other modes find none. The smallest sum of the horizontal
// and vertical distances of the sprite centres wins, the first on a tie.
cCharaBase* FindNearestChara(double px, double py, const cList<cCharaBase*>& list, std::int32_t mode,
                             const CharaFilter& filter);
cCharaBase* FindNearestCharaDefault(double px, double py, const cList<cCharaBase*>& list);
cCharaBase* FindFirstChara(const cList<cCharaBase*>& list, const CharaFilter& filter);
