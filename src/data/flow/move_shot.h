// The movement and shot parameters of a flow command: cEdMove for the
// movement commands and ワープ, cEdShot for ショット, ソード and the summons.
// A command holds each through a shared pointer and gives every copy an
// object of its own (CopyMove, CopyShot), so no two commands share one.
//
// Units: angles in degrees, speeds in tenths of a pixel per frame, cells of
// 32 pixels, hbl 16 pixels, times in tenths of a second. Authored offsets and
// angles are meant for a character facing left; the mirror flags say which
// are mirrored for one facing right.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "platform/base/record.h"

class cEdMove : public cRecord {
public:
    std::uint8_t m_nMoveMode = 0;
    std::uint8_t m_nDirection = 0;  // direction code, below
    std::int16_t m_nAngle = 0;
    std::int16_t m_nAngleStep = 0;  // per copy of a multiple placement
    std::uint8_t m_bMirrorAngle = 1;
    std::uint8_t m_bUseX = 1;
    std::uint8_t m_bUseY = 1;
    std::int16_t m_nCellX = 0;
    std::int16_t m_nCellY = 0;
    std::int16_t m_nDotX = 0;
    std::int16_t m_nDotY = 0;
    std::uint8_t m_nCoordKind = 0;
    std::uint8_t m_bStopAtTarget = 1;
    std::uint8_t m_bFixX = 0;
    std::uint8_t m_bFixY = 0;
    std::uint8_t m_bMirrorX = 1;
    std::uint8_t m_bMirrorY = 0;
    std::uint8_t m_bTurnBack = 1;
    std::uint8_t m_bSnap = 0;
    std::uint8_t m_bKeepFacing = 0;
    std::uint8_t m_nSpeedMode = 0;
    std::int16_t m_nSpeed = 10;
    std::int16_t m_nSpeedStep = 0;
    std::int16_t m_nDistance = 0;
    std::int16_t m_nDistanceStep = 0;
    std::uint8_t m_bDots = 0;
    std::int16_t m_nRadius = 0;
    std::int16_t m_nRadiusStep = 0;
    std::uint8_t m_bInertia = 0;
    std::int16_t m_nMaxSpeed = 0;
    double m_dTurnFactor = 1.0;
    std::uint8_t m_bNoAnime = 0;

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override { WriteHooked(out); }
};

class cEdShot : public cRecord {
public:
    std::uint8_t m_nPerVolley = 0;
    std::uint8_t m_nPattern = 0;
    std::int16_t m_PatternParams[3] = {0, 0, 0};
    std::uint8_t m_nDirection = 0;  // direction code, below
    std::uint8_t m_bAim = 0;
    std::int16_t m_nAngle = 0;
    std::int16_t m_nAngleStep = 0;  // per volley
    std::uint8_t m_bMirrorAngle = 1;
    std::int16_t m_nSpread = 0;
    std::uint8_t m_bRotateLaunch = 0;
    std::uint8_t m_nExtraVolleys = 0;
    std::int16_t m_nOffsetX = 0;
    std::int16_t m_nOffsetXStep = 0;
    std::int16_t m_nOffsetY = 0;
    std::int16_t m_nOffsetYStep = 0;
    std::uint8_t m_bMirrorX = 1;
    std::uint8_t m_bMirrorY = 0;
    std::int16_t m_nGraphic = 0;
    std::uint8_t m_nExtraA = 0;
    std::uint8_t m_bInvisible = 0;
    std::uint8_t m_bOwnerLayer = 1;
    std::uint8_t m_nLayer = 0;
    std::uint8_t m_nExtraB = 0;
    std::int8_t m_nSize = 1;
    std::uint8_t m_nExtraC = 0;
    // Steering kind; for ソード the number of its sword type.
    std::int8_t m_nSteering = 0;
    std::int16_t m_SteerParams[3] = {0, 0, 0};
    std::uint8_t m_bPlainAim = 0;
    std::int16_t m_nSpeed = 0;
    std::int16_t m_nSpeedStep = 0;
    std::uint8_t m_bAccel = 0;
    std::int16_t m_nAccel = 0;
    std::int16_t m_nAccelStep = 0;
    std::uint8_t m_bLimitRange = 0;
    std::int16_t m_nRange = 0;
    std::int16_t m_nRangeStep = 0;
    std::uint8_t m_bStopAtRange = 0;
    std::uint8_t m_bLimitLife = 0;
    std::int16_t m_nLife = 0;
    std::int16_t m_nLifeStep = 0;
    std::uint8_t m_nBlockMode = 0;
    std::uint8_t m_nPierce = 0;
    std::uint8_t m_bShotVsShot = 0;
    std::uint8_t m_nStrength = 0;
    std::int32_t m_nPower = 0;
    std::int16_t m_nExtraD = 0;
    std::int8_t m_nImpact = 0;
    std::int16_t m_nHitEffect = 0;
    std::uint8_t m_nItemSrc = 0;  // 0 none, 1 common palette, 2 stage palette
    std::int16_t m_nItemIndex = 0;
    std::uint8_t m_nBlockSummon = 0;
    std::uint8_t m_bStagePalette = 0;  // summons: 0 common palette, 1 stage palette
    std::int16_t m_nSummonIndex = 0;
    std::uint8_t m_nSummonLayer = 0;
    std::uint8_t m_nExtraE = 0;
    std::uint8_t m_nExtraF = 0;
    std::uint8_t m_nExtraG = 0;
    std::uint8_t m_bSummonReversed = 0;

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override;

    // Size at least 1; a hit effect outside the Effect database becomes none.
    void Validate();
    // The launch offset of volley n for facing f (1 right).
    std::int32_t GetOffsetX(std::int32_t n, std::int32_t f) const;
    std::int32_t GetOffsetY(std::int32_t n, std::int32_t f) const;
};

// A new record with its defaults, owned by the pointer.
void NewMove(boost::shared_ptr<cEdMove>& move);
void NewShot(boost::shared_ptr<cEdShot>& shot);

// Direction codes of both records.
enum : std::int32_t {
    kDirFront = 0,
    kDirBack,
    kDirLeft,
    kDirRight,
    kDirFrontY,
    kDirBackY,
    kDirUp,
    kDirDown,
    kDirUpLeft,
    kDirDownLeft,
    kDirUpRight,
    kDirDownRight,
    kDirInput,  // the direction held when the flow started
};

// The direction code of direction entry e of the input (0 neutral, 1 left,
// 2 right, 3 up, 4 down, 5 up-left, 6 down-left, 7 up-right, 8 down-right,
// 9 any) for facing f (not 0: right). An entry outside 0..9 gives "前", as
// "any direction" does.
std::int32_t GetDirectionCode(std::int32_t e, std::int32_t f);
