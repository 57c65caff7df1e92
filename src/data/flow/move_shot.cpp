/*
 * Lays out, reads, upgrades and checks the movement and shot records of flow commands.
 * DeclareFields binds members to a file version's layout, the base class's Read fills them, and
 * the overriding Read then gives fields that an old version lacks the meaning they had. Shots also
 * pass through Validate, after a read and before a write, which needs the reading context to be
 * installed already. NewMove and NewShot build fresh records at the current version.
 * GetDirectionCode stands apart and maps an input entry to a direction code.
 */
#include "data/flow/move_shot.h"

#include <boost/make_shared.hpp>

#include "data/read_context.h"

// ---------------------------------------------------------------------------
// cEdMove

void cEdMove::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    // The order of the Add calls is the order of the values in the file, so a member moved, added
    // or dropped without a version test shifts every value after it.
    AddByte(&m_nMoveMode);
    AddByte(&m_nDirection);
    AddShort(&m_nAngle);
    AddShort(&m_nAngleStep);
    if (version >= 158) AddByte(&m_bMirrorAngle);
    AddByte(&m_bUseX);
    AddByte(&m_bUseY);
    AddShort(&m_nCellX);
    AddShort(&m_nCellY);
    AddShort(&m_nDotX);
    AddShort(&m_nDotY);
    AddByte(&m_nCoordKind);
    AddByte(&m_bStopAtTarget);
    AddByte(&m_bFixX);
    AddByte(&m_bFixY);
    AddByte(&m_bMirrorX);
    AddByte(&m_bMirrorY);
    AddByte(&m_bTurnBack);
    AddByte(&m_bSnap);
    if (version >= 162) AddByte(&m_bKeepFacing);
    AddByte(&m_nSpeedMode);
    AddShort(&m_nSpeed);
    AddShort(&m_nSpeedStep);
    AddShort(&m_nDistance);
    AddShort(&m_nDistanceStep);
    if (version >= 159) AddByte(&m_bDots);
    AddShort(&m_nRadius);
    AddShort(&m_nRadiusStep);
    AddByte(&m_bInertia);
    AddShort(&m_nMaxSpeed);
    AddDouble(&m_dTurnFactor);
    if (version >= 162) AddByte(&m_bNoAnime);
}

void cEdMove::Read(cRecordReader& in) {
    cRecord::Read(in);
    const std::int32_t version = in.Version();
    // All the thresholds inside are below 217, so this outer test only spares newer records the
    // checks. A version 160 move, for example, keeps its stored m_bMirrorAngle and m_bDots but
    // gets 0 for m_bKeepFacing and m_bNoAnime.
    if (version < 217) {
        // A new record's defaults are not what an old file means: an old
        // move never mirrored its angle.
        if (version < 158) m_bMirrorAngle = 0;
        if (version < 159) m_bDots = 0;
        if (version < 162) {
            m_bKeepFacing = 0;
            m_bNoAnime = 0;
        }
    }
}

void NewMove(boost::shared_ptr<cEdMove>& move) {
    move = boost::make_shared<cEdMove>();
    move->DeclareFields(kCurrentDataVersion);
    // The defaults below must follow Clear, so that they have the last word; a field not listed
    // there stays as Clear leaves it.
    move->Clear();
    move->m_dTurnFactor = 1.0;
    move->m_nSpeed = 10;
    move->m_bUseX = 1;
    move->m_bUseY = 1;
    move->m_bStopAtTarget = 1;
    move->m_bMirrorAngle = 1;
    move->m_bMirrorX = 1;
    move->m_bTurnBack = 1;
    move->m_bMirrorY = 0;
}

// ---------------------------------------------------------------------------
// cEdShot

void cEdShot::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddByte(&m_nPerVolley);
    AddByte(&m_nPattern);
    // One call declares three consecutive shorts, so the array length in the header is part of the
    // file layout.
    AddShort(m_PatternParams, 3);
    AddByte(&m_nDirection);
    AddByte(&m_bAim);
    AddShort(&m_nAngle);
    AddShort(&m_nAngleStep);
    if (version >= 158) AddByte(&m_bMirrorAngle);
    AddShort(&m_nSpread);
    AddByte(&m_bRotateLaunch);
    AddByte(&m_nExtraVolleys);
    AddShort(&m_nOffsetX);
    AddShort(&m_nOffsetXStep);
    AddShort(&m_nOffsetY);
    AddShort(&m_nOffsetYStep);
    AddByte(&m_bMirrorX);
    AddByte(&m_bMirrorY);
    AddShort(&m_nGraphic);
    AddByte(&m_nExtraA);
    AddByte(&m_bInvisible);
    AddByte(&m_bOwnerLayer);
    AddByte(&m_nLayer);
    AddByte(&m_nExtraB);
    AddByte(&m_nSize);
    AddByte(&m_nExtraC);
    AddByte(&m_nSteering);
    AddShort(m_SteerParams, 3);
    if (version >= 211) AddByte(&m_bPlainAim);
    AddShort(&m_nSpeed);
    AddShort(&m_nSpeedStep);
    if (version >= 213) {
        AddByte(&m_bAccel);
        AddShort(&m_nAccel);
        AddShort(&m_nAccelStep);
    }
    // The range is stored before its switch, unlike the member order.
    AddShort(&m_nRange);
    AddByte(&m_bLimitRange);
    AddShort(&m_nRangeStep);
    AddByte(&m_bStopAtRange);
    AddByte(&m_bLimitLife);
    AddShort(&m_nLife);
    AddShort(&m_nLifeStep);
    AddByte(&m_nBlockMode);
    AddByte(&m_nPierce);
    AddByte(&m_bShotVsShot);
    AddByte(&m_nStrength);
    AddInt(&m_nPower);
    AddShort(&m_nExtraD);
    AddByte(&m_nImpact);
    AddShort(&m_nHitEffect);
    AddByte(&m_nItemSrc);
    AddShort(&m_nItemIndex);
    AddByte(&m_nBlockSummon);
    // And the two extras before the summon palette, index and layer.
    AddByte(&m_nExtraE);
    if (version >= 197) AddByte(&m_nExtraF);
    AddByte(&m_bStagePalette);
    AddShort(&m_nSummonIndex);
    AddByte(&m_nSummonLayer);
    AddByte(&m_nExtraG);
    AddByte(&m_bSummonReversed);
}

void cEdShot::Read(cRecordReader& in) {
    cRecord::Read(in);
    const std::int32_t version = in.Version();
    if (version < 217) {
        if (version < 158) m_bMirrorAngle = 0;
        // Before 197 only m_nExtraE was stored, and its value served for both; this must run after
        // the base read has filled it.
        if (version < 197) m_nExtraF = m_nExtraE;
        // Homing shots of older files always moved with the screen; this
        // also overrides the switch that files of 211 store.
        if (version < 212) m_bPlainAim = (m_nSteering >= 4 && m_nSteering <= 7) ? 1 : 0;
        if (version < 213) {
            m_bAccel = 0;
            m_nAccel = 0;
            m_nAccelStep = 0;
        }
    }
    // Runs for every version and after the upgrades, so that it checks the final values.
    Validate();
}

void cEdShot::Write(cRecordWriter& out) {
    // Repairs the object itself and not just the output, so a write can change the shot held in
    // memory.
    Validate();
    cRecord::Write(out);
}

void cEdShot::Validate() {
    // m_nSize is signed: a byte of 200 counts as -56 and becomes 1.
    if (m_nSize <= 0) m_nSize = 1;
    // With 5 effects, 4 is kept, while 5 and -1 (4294967295 once unsigned) become 0. Under the
    // empty project the count is 0, so every hit effect is lost.
    if (StoredIndex(m_nHitEffect) >= ReadContext().DatabaseCount(DbList::Effect)) m_nHitEffect = 0;
}

std::int32_t cEdShot::GetOffsetX(std::int32_t n, std::int32_t f) const {
    // Computed in 64 bits, so that neither the product nor the negation can overflow before the
    // narrowing. With an offset of 10 and a step of -4, volley 3 gives -2, or 2 when mirrored.
    const std::int64_t offset = std::int64_t{n} * m_nOffsetXStep + m_nOffsetX;
    return static_cast<std::int32_t>(f == 1 && m_bMirrorX != 0 ? -offset : offset);
}

std::int32_t cEdShot::GetOffsetY(std::int32_t n, std::int32_t f) const {
    const std::int64_t offset = std::int64_t{n} * m_nOffsetYStep + m_nOffsetY;
    return static_cast<std::int32_t>(f == 1 && m_bMirrorY != 0 ? -offset : offset);
}

void NewShot(boost::shared_ptr<cEdShot>& shot) {
    shot = boost::make_shared<cEdShot>();
    shot->DeclareFields(kCurrentDataVersion);
    // Same order as in NewMove: Clear first, then the defaults that differ from it.
    shot->Clear();
    shot->m_bOwnerLayer = 1;
    shot->m_bMirrorAngle = 1;
    shot->m_bMirrorX = 1;
    shot->m_nSize = 1;
    shot->m_bMirrorY = 0;
}

// ---------------------------------------------------------------------------

std::int32_t GetDirectionCode(std::int32_t e, std::int32_t f) {
    // Entries and codes are numbered differently, so no fixed shift would do: entry 1 gives code
    // 2, entry 3 gives 6 and entry 5 gives 8. Neutral becomes the side being faced, not kDirFront.
    switch (e) {
        case 0: return f != 0 ? kDirRight : kDirLeft;
        case 1: return kDirLeft;
        case 2: return kDirRight;
        case 3: return kDirUp;
        case 4: return kDirDown;
        case 5: return kDirUpLeft;
        case 6: return kDirDownLeft;
        case 7: return kDirUpRight;
        case 8: return kDirDownRight;
        default: return kDirFront;
    }
}
