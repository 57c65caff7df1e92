// The character base: construction and copies, set-up, shape and placing.
#include "play/chara_base.h"

#include "app/input.h"
#include "data/database/database.h"
#include "data/database/runtime_tables.h"
#include "data/stage/stage_data.h"
#include "host/crt.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "platform/base/log.h"
#include "platform/display/surface_table.h"

using crt::DoubleToInt;

// Turns a percentage into a fraction and divides it by the stage's sub-step value: 50 percent with
// a value of 4 gives 0.125.
double PercentToRate(std::int32_t percent) { return percent * 0.01 / g_StageData.m_dSubSteps2; }

// Stores the same numbers as base and as current values, which makes this the box at scale 1.
// m_Rect stays as it was until UpdateX and UpdateY run.
void HitBox::Set(std::int32_t offX, std::int32_t offY, std::int32_t width, std::int32_t height) {
    m_nOffX = m_nBaseOffX = offX;
    m_nOffY = m_nBaseOffY = offY;
    m_nWidth = m_nBaseWidth = width;
    m_nHeight = m_nBaseHeight = height;
}

void HitBox::Scale(std::int32_t scale) {
    // Works from the base values, so scalings do not pile up: a base width of 20 scaled by 2 and
    // later by 3 ends at 60, not 120.
    m_nOffX = scale * m_nBaseOffX;
    m_nOffY = scale * m_nBaseOffY;
    m_nWidth = scale * m_nBaseWidth;
    m_nHeight = scale * m_nBaseHeight;
}

void HitBox::UpdateX(double x) {
    // The position becomes an integer before the offset is added, so the edges are whole pixels.
    // The far edge is inclusive: position 100, offset 4 and width 24 give 104 to 127. The 64-bit
    // sum cannot overflow.
    const std::int64_t left = static_cast<std::int64_t>(DoubleToInt(x)) + m_nOffX;
    m_Rect.left = static_cast<double>(left);
    m_Rect.right = static_cast<double>(left + m_nWidth - 1);
}

void HitBox::UpdateY(double y) {
    const std::int64_t top = static_cast<std::int64_t>(DoubleToInt(y)) + m_nOffY;
    m_Rect.top = static_cast<double>(top);
    m_Rect.bottom = static_cast<double>(top + m_nHeight - 1);
}

cCharaBase::cCharaBase() {
    // Setup assigns the same sizes again; change both places together.
    m_GroupRunning.assign(27, 0);
    m_GroupEnded.assign(27, 0);
    m_GroupStartedNow.assign(27, 0);
    m_Vars.assign(9, 0);
}

// Both bases are copied before RelinkFlows runs, so it works on the complete copied state. Assign
// keeps the same order.
cCharaBase::cCharaBase(const cCharaBase& source) : cGameObject(source), cCharaBaseState(source) { RelinkFlows(); }

void cCharaBase::Assign(const cCharaBase& source) {
    cGameObject::operator=(source);
    cCharaBaseState::operator=(source);
    RelinkFlows();
}

namespace {
// Values of a definition that index tables of play; a damaged one is taken
// as the value that indexes nothing harmful, with one log line.
void RepairIndexes(cCharaData& def) {
    const char* name = def.m_strName.c_str();
    if (def.m_nLayer > 7) {
        Log("Character \"%s\": layer %d is out of range; 0 is used", name, def.m_nLayer);
        def.m_nLayer = 0;
    }
    if (def.m_nInput >= g_Input.size()) {
        Log("Character \"%s\": input %d is not there; input 0 is used", name, def.m_nInput);
        def.m_nInput = 0;
    }
    if (def.m_nBoxKind > 3) {
        Log("Character \"%s\": box kind %d is out of range; 0 is used", name, def.m_nBoxKind);
        def.m_nBoxKind = 0;
    }
    if (def.m_nActRange > 3) {
        Log("Character \"%s\": active range %d is out of range; 0 is used", name, def.m_nActRange);
        def.m_nActRange = 0;
    }
    // Unlike the other repairs this one switches the group off instead of choosing group 0, which
    // would tie the character to a real group.
    if (def.m_bGroupOn && (def.m_nGroup < 0 || def.m_nGroup >= kActivationGroups)) {
        Log("Character \"%s\": activation group %d is out of range; it has none", name, def.m_nGroup);
        def.m_bGroupOn = 0;
    }
}
}  // namespace

// Starts a new life: clears what an earlier one left and derives the rest from the definition.
// With def null, m_Def, HP and SP keep their values, and the later steps use the m_Def already
// there.
void cCharaBase::Setup(const cCharaData* def, double centreX, double centreY, std::int32_t copyIndex) {
    // The first player is the parent by default; there is none while the player list is empty.
    m_pParent = Player.empty() ? nullptr : &Player[P1];
    m_nCopyIndex = static_cast<std::int16_t>(copyIndex);
    m_Children.clear();
    m_Targeters.clear();
    m_pTarget = nullptr;
    m_nNextFlowKey = 0;
    m_GroupRunning.assign(27, 0);
    m_GroupEnded.assign(27, 0);
    m_GroupStartedNow.assign(27, 0);
    m_bGroupEnded = m_bFlowDeleted = 0;
    m_dHomeX = centreX;
    m_dHomeY = centreY;
    // Knock-back, jump and contact state of a new life.
    m_bMoving = 0;
    m_dKnockX = m_dKnockY = m_dPrevKnockY = 0;
    m_bKnocked = 0;
    m_bMoveDisabled = 0;
    m_nLastSide = -1;
    // Starts as falling, and cChara::Jump refuses while this flag is set.
    m_bFalling = 1;
    m_bJumpMark = m_bJumping = m_nJumpSpare = m_bCeilingJump = 0;
    m_nAirSteps = 0;
    // The block vector is rebuilt by every stage set-up, so no block pointer
    // survives one.
    m_pBlockUnder = m_pLastBlock = m_pPrevLastBlock = nullptr;
    m_nGrace = 0;
    m_bDead = m_nDeadSpare = 0;
    ClearEdges();
    m_bRideEnded = m_bRiding = m_nRideSerial = 0;
    m_dRideX = m_dRideY = 0;
    m_HPGauge = cGauge{};
    m_SPGauge = cGauge{};
    m_Vars.assign(9, 0);
    if (def) {
        m_Def = *def;
        // Works on the character's own copy, so the source definition stays damaged and is logged
        // again at the next Setup from it.
        RepairIndexes(m_Def);
        m_nHP = m_Def.m_nMaxHP;
        m_nSP = m_Def.m_nMaxSP;
    }
    m_bScrollWith = m_Def.m_bScrollSync;
    m_bVanish = 0;
    m_nFrameMark = 0;
    m_bNoDraw = 0;
    m_nSightPx = HblToPixel(m_Def.m_nSight);
    m_dFriction = PercentToRate(m_Def.m_nStop);
    // Cleared first, so an effect of an earlier life does not carry over when the definition names
    // none.
    m_CharaEffect.m_nNumber = 0;
    if (m_Def.m_nAppearEffect != 0)
        m_CharaEffect.Start(m_Def.m_nAppearEffect, m_Def.m_nAppearMode, m_Def.m_bAppearLoop);
    m_nInvincible = 0;
    m_InvincibleAgainst.clear();
    // The force is needed: the set passed is the one m_Def already holds, and without it the call
    // would return before building any animation.
    ChangeAnimeSet(m_Def.m_nAnimeSet, true);
    m_AnimEntries.clear();
}

void cCharaBase::ChangeAnimeSet(std::int32_t set, bool force) {
    if (!force && set == m_Def.m_nAnimeSet) return;
    m_Def.m_nAnimeSet = static_cast<std::int16_t>(set);
    // A set with bit 15 set reads as a negative index: the checked access
    // reports it and gives entry 0.
    const cAnimeSetData& data = VecAt(g_Database.m_AnimeSets, static_cast<std::int16_t>(set));
    // Sized in full before the loop, so the pointers collected in tables stay valid; growing this
    // vector inside the loop would break them.
    cVector<AnimSteps> sequences(data.m_Animes.size());
    cVector<const AnimSteps*> tables;
    tables.reserve(sequences.size() + 1);
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        BuildAnimeSteps(data.m_Animes[i], -2, sequences[i]);
        tables.push_back(&sequences[i]);
    }
    // Build receives no count, so the null entry marks the end of the list.
    tables.push_back(nullptr);
    m_Anim = cAnimation{};
    m_Anim.Build(tables.data());
}

void PlaceBox(HitBox& box, const cGameObject& object, bool bottomAligned, std::int32_t width,
              std::int32_t height) {
    // Measures from the body's corner, since HitBox adds the offset to the object's position. The
    // 16 is the middle of the 32-pixel cell: draw offset 6 and width 20 give 16 - 6 - 10 = 0, a
    // box level with the body's left edge.
    const std::int32_t offX = 16 - object.m_nDrawOffX - (width >> 1);
    const std::int32_t offY =
        bottomAligned ? 32 - object.m_nDrawOffY - height : 16 - object.m_nDrawOffY - (height >> 1);
    // Set takes these as base values, so the draw offsets must be those of scale 1 here; Scale
    // multiplies the result later.
    box.Set(offX, offY, width, height);
}

void cCharaBase::SetCharaBox(bool bottomAligned, std::int32_t width, std::int32_t height) {
    PlaceBox(m_CharaBox, *this, bottomAligned, width, height);
}

void cCharaBase::SetCharaBoxByKind(const CharaBoxSizes& s) {
    // Kinds 1 to 3 are centred and the same in flight and on foot. Only the default kind looks at
    // m_bFlying, which must be set by then.
    switch (m_Def.m_nBoxKind) {
        case 1: SetCharaBox(false, s.shotW, s.shotH); break;
        case 2: SetCharaBox(false, s.attackW, s.attackH); break;
        case 3: SetCharaBox(false, 32, 32); break;
        default:
            if (m_bFlying)
                SetCharaBox(s.flyBottom != 0, s.flyW, s.flyH);
            else
                SetCharaBox(s.walkBottom != 0, s.walkW, s.walkH);
            break;
    }
}

void cCharaBase::PlaceAtCellX(std::int32_t column) {
    const std::int32_t margin = PlayScene().m_ScrollX.m_nMargin;
    m_dX = (static_cast<std::int64_t>(column) + margin) * 32.0 + m_nBaseDrawOffX + 0.5;
    KeepCentreX(Scale(), 1);
    UpdateX();
}

void cCharaBase::PlaceAtCellY(std::int32_t row) {
    const std::int32_t margin = PlayScene().m_ScrollY.m_nMargin;
    m_dY = (static_cast<std::int64_t>(row) + margin) * 32.0 + m_nBaseDrawOffY;
    AdjustScaleY(Scale(), 1);
    // Needed although AdjustScaleY updates too: at scale 1 that call returns before doing
    // anything.
    UpdateY();
}

void cCharaBase::AdjustScaleY(std::int32_t scale, std::int32_t oldScale) {
    if (scale == oldScale) return;
    // Moves the top up by the added height, so the bottom edge stays put. From scale 1 to 3 with
    // base height 28, a top of 100 becomes 44, and the bottom is 128 both times.
    m_dY -= static_cast<double>(static_cast<std::int64_t>(scale - oldScale) * m_nBaseHeight);
    UpdateY();
}

void cCharaBase::SetCenterX(double x) {
    // Shifts by the distance still missing, which needs no knowledge of size or scale. UpdateX may
    // then clamp the position, as in cChara, so the centre asked for is not guaranteed.
    m_dX += x - CentreX();
    UpdateX();
}

void cCharaBase::SetCenterY(double y) {
    m_dY += y - CentreY();
    UpdateY();
}

void cCharaBase::SetCenter(double x, double y) {
    SetCenterX(x);
    SetCenterY(y);
}

void cCharaBase::SetCenterXStop(double x, cCommand& command) {
    SetCenterX(x);
    // Both velocity parts are cleared, also the one of the axis that was not placed.
    command.m_dVelX = command.m_dVelY = 0;
}

void cCharaBase::SetCenterYStop(double y, cCommand& command) {
    SetCenterY(y);
    command.m_dVelX = command.m_dVelY = 0;
}

void cCharaBase::SetCenterStop(double x, double y, cCommand& command) {
    SetCenter(x, y);
    command.m_dVelX = command.m_dVelY = 0;
}

namespace {
SurfaceData* TableSurface(std::int32_t index) {
    // An index outside the table gives null instead of a failed access; GraphicCell passes that
    // null on in its result.
    if (index < 0 || index >= static_cast<std::int32_t>(g_SurfaceTable.size())) return nullptr;
    return &g_SurfaceTable[static_cast<std::size_t>(index)];
}
// Takes 64 bits because four surfaces per entry can carry a large entry number past 32 bits.
SurfaceData* SpecialSurface(std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(g_SpecialSurfaces.size())) return nullptr;
    return &g_SpecialSurfaces[static_cast<std::size_t>(index)];
}
}  // namespace

// The sheets face left as drawn; their mirrored copies (the odd entries of
// each pair) face right.
GraphicSource cCharaBase::GraphicCell(std::int32_t drawKind, std::int32_t source, std::int32_t number,
                                      std::int32_t pattern, const cGameObject& object,
                                      std::int32_t patternOffset) {
    GraphicSource g;
    // A number that cannot be drawn gives the untouched default result, as do an unknown source
    // and a sheet past the eighth.
    if (number < 0) return g;
    const std::int32_t facing = object.m_bFaceRight ? 1 : 0;
    switch (source) {
        case 0:  // the block sheet
            g.pSurface = TableSurface(2);
            g.pSystem = TableSurface(3);
            // Pictures run down a column of 15 before the next column starts: number 37 lies in
            // column 2, row 7, at x 64, y 224.
            g.x = (number / 15) * 32;
            g.y = (number % 15) * 32;
            break;
        case 1: {  // eight character sheets of 15 rows, each with its mirrored copy
            const std::int32_t sheet = number / 15;
            if (sheet >= 8) return g;
            std::int32_t column = pattern, mirrored = 0;
            // For draw kind 1 the object's facing picks the sheet. Otherwise the pattern does:
            // from 20 on it means the mirrored copy, so 23 is column 3 there.
            if (drawKind == 1) {
                mirrored = facing;
                column = pattern + patternOffset;
            } else if (pattern >= 20) {
                mirrored = 1;
                column = pattern - 20;
            }
            // Plain and mirrored sheets alternate: number 37 is on sheet 2, which gives surface 8,
            // or 9 when mirrored, and system surface 26 or 27.
            g.pSurface = TableSurface(4 + 2 * sheet + mirrored);
            g.pSystem = TableSurface(22 + 2 * sheet + mirrored);
            g.x = column * 32;
            g.y = (number % 15) * 32;
            break;
        }
        case 2:  // the item sheet: two pictures side by side per item
            g.pSurface = TableSurface(40);
            g.pSystem = TableSurface(41);
            // Items are 64 pixels apart, and patternOffset picks between the two pictures for draw
            // kind 2 only. Item 20 with offset 1 is read from x 96, y 160.
            g.x = (number / 15) * 64 + (drawKind == 2 ? patternOffset * 32 : 0);
            g.y = (number % 15) * 32;
            break;
        case 3:  // the shot sheets of 32-pixel cells, plain and mirrored
            g.pSurface = TableSurface(drawKind == 1 && facing ? 64 : 63);
            g.pSystem = g.pSurface;
            g.x = (number / 30) * 64;
            g.y = (number % 30) * 32;
            break;
        case 4: {  // the special bitmaps: four surfaces per entry from entry 1
            if (number < 1) return g;
            const std::int32_t mirrored = drawKind == 1 ? facing : 0;
            // Entry 3 starts at surface 8: 8 and 9 are its plain and mirrored pictures, 10 and 11
            // the system ones.
            const std::int64_t base = 4ll * number - 4;
            g.pSurface = SpecialSurface(base + mirrored);
            g.pSystem = SpecialSurface(base + 2 + mirrored);
            std::int32_t perRow = 16;
            // An entry past the end of the database table keeps the default cell size and 16 cells
            // per row.
            if (number < static_cast<std::int32_t>(g_Database.m_BmpCharaExcs.size())) {
                const cBmpCharaExcData& entry = g_Database.m_BmpCharaExcs[static_cast<std::size_t>(number)];
                // The range keeps the division below off zero and its result at 1 or more.
                if (entry.m_bCustomCell && entry.m_nCellBlocks >= 1 && entry.m_nCellBlocks <= 16) {
                    g.nScale = entry.m_nCellBlocks;
                    g.nCell = entry.m_nCellBlocks * 32;
                    perRow = 16 / entry.m_nCellBlocks;
                }
            }
            const std::int32_t cell = drawKind == 1 ? pattern + patternOffset : pattern;
            // Returns a fresh result, because g already holds surfaces by now.
            if (cell < 0) return GraphicSource{};
            // With cells of 3 blocks a row holds 16 / 3 = 5 of them, so cell 7 is the third in the
            // second row: x 192, y 96.
            g.x = (cell % perRow) * g.nCell;
            g.y = (cell / perRow) * g.nCell;
            break;
        }
        default: return g;
    }
    return g;
}
