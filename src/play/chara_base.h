// The common part of the player and of every other character: the own copy
// of its definition, its running flows, the family links, HP and SP with
// their gauges, the character variables, knock-back, landing and ceiling,
// the edge flags of the judgement passes, invincibility, the two hit boxes,
// damage, death and the velocities of the straight move.
//
// A copy (the copy constructor, Assign) is member-wise and then points every
// flow into its own definition copy. Destructors unlink nothing: removing a
// character from play is the play scene's work, so a temporary copy dies
// without touching anyone's links.
#pragma once

#include <cstdint>

#include "data/definitions/chara_data.h"
#include "flow/effects.h"
#include "flow/flow_runner.h"
#include "platform/base/checked.h"
#include "play/game_object.h"

class cBlockInstance;
class cCharaBase;
class cInput;
struct KeyLogPair;
class cItem;
class cShot;
struct SurfaceData;

// A stopping percentage (止まりやすさ) as the friction of one sub-step:
// percent × 0.01 / n².
double PercentToRate(std::int32_t percent);
// A length in half blocks (hbl) in pixels.
constexpr std::int32_t HblToPixel(std::int32_t hbl) { return hbl * 16; }

// A character's box against characters or against shots: the edges in map
// pixels, and the offset and size relative to its sprite cell, scaled and not.
struct HitBox {
    RectD m_Rect;
    std::int32_t m_nOffX = 0, m_nOffY = 0, m_nWidth = 0, m_nHeight = 0;
    std::int32_t m_nBaseOffX = 0, m_nBaseOffY = 0, m_nBaseWidth = 0, m_nBaseHeight = 0;

    // The four values and their unscaled twins.
    void Set(std::int32_t offX, std::int32_t offY, std::int32_t width, std::int32_t height);
    void Scale(std::int32_t scale);
    // Edges from the object's (int) position.
    void UpdateX(double x);
    void UpdateY(double y);
};

// A box of the given size centred in the object's 32-pixel sprite cell, or
// standing on the cell's bottom.
void PlaceBox(HitBox& box, const cGameObject& object, bool bottomAligned, std::int32_t width,
              std::int32_t height);

// The stage's sizes of the box against characters, for the four box kinds of
// a definition: 0 the box against characters walking or flying, 1 the box
// against shots, 2 the attack size of shots, 3 the whole 32-pixel cell.
struct CharaBoxSizes {
    std::int32_t walkW, walkH, walkBottom, flyW, flyH, flyBottom;
    std::int32_t shotW, shotH, attackW, attackH;
};

// The 50-pixel bar above a character that shows a change of HP or SP.
struct cGauge {
    std::int32_t m_nFrames = 0;  // 120 when started
    double m_dChange = 0;        // amount × 50 / maximum
    double m_dChangePerFrame = 0;
    std::int32_t m_nBar = 0;     // value × 50 / maximum, after the change
};

struct cInvincibleEntry {
    std::int32_t m_nSerial = 0;  // the attacker
    std::int32_t m_nSteps = 0;   // sub-steps left
};

// Where a graphic comes from: a sheet surface, its system-memory twin that
// stretched drawing reads, and the source cell. Null surfaces: nothing to draw.
struct GraphicSource {
    SurfaceData* pSurface = nullptr;
    SurfaceData* pSystem = nullptr;
    std::int32_t x = 0, y = 0;
    std::int32_t nCell = 32;   // the cell's width and height
    std::int32_t nScale = 0;   // an own bitmap's own scale (cells of k × 32), else 0
};

// The members a character adds to the common part, in their order. They are
// a base of their own so that a copy can be member-wise and then relink.
struct cCharaBaseState {
    cCharaBase* m_pParent = nullptr;
    cVector<cCharaBase*> m_Children;
    cVector<cGameObject*> m_Targeters;  // characters and shots that hold this character as target
    cCharaData m_Def;
    std::int32_t m_nNextFlowKey = 0;
    cVector<cFlow> m_Flows;
    cVector<std::uint8_t> m_GroupRunning, m_GroupEnded, m_GroupStartedNow;  // by run group 0-26
    std::int32_t m_bGroupEnded = 0, m_bFlowDeleted = 0;
    double m_dHomeX = 0, m_dHomeY = 0;  // centre of the placement point
    std::int32_t m_bMoving = 0;
    double m_dKnockX = 0, m_dKnockY = 0;
    std::int32_t m_bKnocked = 0;
    double m_dPrevKnockY = 0;
    std::int32_t m_bMoveDisabled = 0;
    std::int32_t m_nLastSide = -1;  // last horizontal block contact: 0 left, 1 right, -1 none
    // Set when a wall (a block or a block character) stopped it sideways;
    // 地上折り返し移動 turns it around and clears it.
    std::int32_t m_bWallHit = 0;
    std::int32_t m_bFalling = 0;
    // Set by a character's jump, the player's cut jump and a ceiling hit;
    // cleared on landing. For the player: the jump was cut or stopped.
    std::int32_t m_bJumpMark = 0;
    std::int32_t m_bJumping = 0;
    std::int32_t m_nJumpSpare = 0;  // copied, never read
    // Set by a ceiling hit: no new jump until released or landed (cleared on
    // landing for characters other than the hero).
    std::int32_t m_bCeilingJump = 0;
    std::int32_t m_nAirSteps = 0;
    cBlockInstance* m_pBlockUnder = nullptr;
    cBlockInstance* m_pLastBlock = nullptr;
    cBlockInstance* m_pPrevLastBlock = nullptr;
    std::int32_t m_nGrace = 0;
    std::int32_t m_bDead = 0;
    std::int32_t m_nDeadSpare = 0;  // copied, never read
    std::int32_t m_bEdgeL = 0, m_bEdgeR = 0, m_bEdgeU = 0, m_bEdgeD = 0;
    std::int32_t m_bRideEnded = 0;
    std::int32_t m_bRiding = 0;
    std::int32_t m_nRideSerial = 0;
    double m_dRideX = 0, m_dRideY = 0;
    double m_PrevPos[4] = {0, 0, 0, 0};  // x, y, right, bottom at the start of the sub-step
    std::int32_t m_nHP = 0;
    cGauge m_HPGauge;
    std::int32_t m_nSP = 0;
    cGauge m_SPGauge;
    cVector<std::int32_t> m_Vars;  // キャラ変数, 9
    std::int32_t m_nInvincible = 0;
    cList<cInvincibleEntry> m_InvincibleAgainst;
    cList<cAnimEntry> m_AnimEntries;
    cCharaEffect m_CharaEffect;
    std::int32_t m_nCharaEffect = 0;  // the current character effect, 0 none
    std::int32_t m_bVanish = 0;
    std::int32_t m_nFrameMark = 0;  // set by the play scene each frame
    std::int32_t m_nSightPx = 0;
    std::int32_t m_bNoDraw = 0;  // cleared by Act
    HitBox m_CharaBox, m_ShotBox;
    // What ターゲットの設定 chose; kept on both sides by SetTarget.
    cCharaBase* m_pTarget = nullptr;
    // The pattern the last pattern step chose; a dead character shows it.
    std::int32_t m_nShownPattern = 0;
    // Frames the dead player has waited since its death effect ended;
    // zeroed by Die.
    std::int32_t m_nDeathFrames = 0;
};

class cCharaBase : public cGameObject, public cCharaBaseState {
public:
    cCharaBase();
    // Member-wise, then every flow pointed into this copy's own definition.
    cCharaBase(const cCharaBase& source);
    cCharaBase& operator=(const cCharaBase&) = delete;
    ~cCharaBase() override = default;

    // Overrides of the base slots.
    void AdjustScaleY(std::int32_t scale, std::int32_t oldScale) override;
    void SetCenter(double x, double y) override;
    void SetCenterStop(double x, double y, cCommand& command) override;
    void SetCenterX(double x) override;
    void SetCenterXStop(double x, cCommand& command) override;
    void SetCenterY(double y) override;
    void SetCenterYStop(double y, cCommand& command) override;

    // Virtual operations of the characters, in the order of their slots.
    virtual void Assign(const cCharaBase& source);
    virtual cItem* GetItem() { return nullptr; }
    virtual std::int32_t UpdateX() { return 0; }
    virtual std::int32_t UpdateY() { return 0; }
    virtual std::int32_t MoveX() { return 0; }
    virtual std::int32_t MoveY() { return 0; }
    virtual std::int32_t Act(std::int32_t) { return 0; }
    virtual std::int32_t Jump(cCommand&) { return 0; }
    // The sprite through its character effect, then its mark; the effect's
    // result (1 when it ended). freeze: animations and effects hold.
    virtual std::int32_t Draw(SurfaceData& surface, std::int32_t freeze);

    // Set-up and shape.
    void Setup(const cCharaData* def, double centreX, double centreY, std::int32_t copyIndex);
    void ChangeAnimeSet(std::int32_t set, bool force);
    void SetCharaBox(bool bottomAligned, std::int32_t width, std::int32_t height);
    void SetCharaBoxByKind(const CharaBoxSizes& sizes);
    void PlaceAtCellX(std::int32_t column);
    void PlaceAtCellY(std::int32_t row);
    // drawKind 0 block, 1 character, 2 item, 3 shot; source the editor's
    // sheet choice 0 ブロック, 1 キャラ, 2 アイテム, 3 ショット, 4 専用bmp.
    static GraphicSource GraphicCell(std::int32_t drawKind, std::int32_t source, std::int32_t number,
                                     std::int32_t pattern, const cGameObject& object, std::int32_t patternOffset);

    // Movement state.
    void ApplyGravity();
    bool IsStanding();
    void Land();
    void HitCeiling();
    void EndRide(bool mark);
    void SavePos();
    void RestorePos();
    void ClearEdges() { m_bEdgeL = m_bEdgeR = m_bEdgeU = m_bEdgeD = 0; }
    void SavePrevBlock() { m_pPrevLastBlock = m_pLastBlock; }

    // Jump maths (pixels, hbl, sub-steps).
    double JumpSpeed(double height) const;
    double JumpSpeedHbl(std::int8_t height) const { return JumpSpeed(height * 16.0); }
    std::int32_t JumpSteps(double speed) const;
    std::int32_t JumpTime(std::int8_t height) const;

    // Status.
    // Amounts in 64 bits: a negated damage or a sum never overflows before
    // its clamp. AddHP is 1 when the HP reached 0.
    std::int32_t AddHP(std::int64_t amount, bool force, bool gauge);
    void StartHPGauge(std::int64_t amount);
    void AddSP(std::int64_t amount, bool gauge);
    void StartSPGauge(std::int64_t amount);

    // Invincibility.
    void SetInvincible();
    void SetInvincibleAgainst(std::int32_t attacker);
    void StepInvincible();
    bool IsInvincible() const { return m_nInvincible > 0; }
    bool IsInvincibleAgainst(std::int32_t serial) const;

    // Damage and death.
    std::int32_t DamageByChara(cCharaBase& attacker);
    std::int32_t DamageByShot(cShot& shot);
    void KnockbackByChara(const cCharaBase& attacker);
    void KnockbackByShot(const cShot& shot);
    void Knockback(std::int32_t strength, double dx, double dy);
    void KnockbackVelocity(std::int32_t strength, double dx, double dy);
    void DecayKnockX();
    void DecayKnockY();
    void ApplyKnockY();
    // 1 the stage has ended, 2 the item it held emptied the player's HP, else 0.
    std::int32_t Die();

    // The movement commands' shared step: the velocity applied (with or
    // without inertia), the facing request (1 left, 2 right) granted unless
    // the facing is fixed (force: even then) or the move keeps it, the
    // walking or flying animation; the no-animation option, or the
    // animation change's result.
    std::uint8_t ApplyMove(double vx, double vy, std::int32_t facingReq, cCommand& command, const cEdMove& move,
                           bool force);
    // The approach toward a screen point that the move's fixed axes allow.
    void CalcChaseVelocity(cCommand& command, const cEdMove& move, double x, double y);
    void ProbeGroundTurn(cCommand& command, const cEdMove& move);
    // The velocity that keeps it off the screen edges its direction guards,
    // into the command.
    void AvoidOffscreen(cCommand& command, const cEdMove& move);

    // Velocities of the straight move; facing: 1 left, 2 right, 0 unchanged.
    std::int32_t ResolveDirection(std::int32_t code) const;
    void DirectionVelocity(double& vx, double& vy, std::int32_t& facing, double speed, std::int32_t code) const;
    void AngleVelocity(double& vx, double& vy, std::int32_t& facing, double speed, std::int32_t code,
                       std::int32_t angle) const;
    void TargetVelocity(double& vx, double& vy, std::int32_t& facing, double speed, double targetX,
                        double targetY, const cEdMove& move, std::int32_t* steps) const;

    // Flows. AddFlows builds running flows from stored flows for a facing
    // (1 right): without insert they replace all (flows is then m_Def's own
    // list), with insert they go in at index, or at the end when index lies
    // outside the list. Either way every flow points into m_Def afterwards.
    void AddFlows(const cVector<cEdFlow>& flows, std::int32_t facing, bool insert, std::int32_t index = -1);
    void RemoveFlow(std::int32_t number);
    // The flows of an ID, or every flow for 0; the number of the first one
    // removed, -1 when none was.
    std::int32_t RemoveFlows(std::int32_t id);
    // The preparation of a command's kind: its work fields, the speed from
    // the length or the length from the speed; f the facing (1 right).
    void PrepareCommand(cCommand& command, cEdCommand& stored, std::int32_t facing);
    void AssignFlows(const cVector<cFlow>& flows);
    void RelinkFlows();
    // The trigger pass: every idle flow of the trigger whose conditions and
    // key conditions hold starts.
    void StartFlows(std::int32_t trigger);
    void StartScheduledAnims();
    // A new entry of アニメの実行 beside the main animation: animation
    // number anime from its first frame, tagged with the flow key.
    cAnimEntry& AddAnimEntry(std::int32_t anime, std::int32_t key);
    void ClearFrameMarks();
    // The handler of the command's kind on this character.
    std::int32_t ExecCommand(cCommand& command);
    // The animation entries of the flow of a key.
    void RemoveFlowAnims(std::int32_t key);
    void PauseFlowAnims(std::int32_t key);
    void ResumeFlowAnims(std::int32_t key);

    // Key conditions over the key-change logs of an input. A position in a
    // key's log is a run (0 the newest) and the frames left in it; it keeps
    // the log's runs at hand (none: every run is blank).
    struct KeyLogPos {
        const KeyLogPair* runs;
        std::int32_t oldest;  // the last run a position may reach
        std::int32_t run;
        std::int32_t left;
    };
    using KeyPositions = KeyLogPos[kKeyEntryCount];
    std::int32_t CheckKeyConditions(cFlow& flow);
    // The flow's key sequence against the first player's logs, the newest
    // condition matched at the newest runs and each earlier one before it,
    // within the flow's tolerance.
    bool KeySequenceHolds(const cFlow& flow) const;
    // A key condition as a sequence reads it; a condition of fewer than 19
    // keys meets the checked access for the missing ones.
    static void ReadKeyRequirements(const cEdKeyCondition& condition, cKeyRequirements& out);
    // One condition at the positions, its left and right keys traded when
    // mirrored; matchedLeft: the fewest frames left among the keys that held
    // (0 when none held).
    static bool MatchKeyCondition(const cKeyRequirements& condition, const KeyPositions& positions, bool mirrored,
                                  std::int32_t& matchedLeft);
    static bool KeyStateMatches(const KeyLogPair& run, std::int32_t left, std::uint8_t requirement,
                                const cKeyRequirements& condition);
    // The newest run of key's log of the input.
    static KeyLogPos NewestKeyLogPos(const cInput& input, std::int32_t key);
    // Every position of the keys listed moved back (older) or forward by
    // frames. Stepping at once or frame by frame ends in the same place.
    static void StepKeyLogs(KeyPositions& positions, const std::uint8_t* keys, std::int32_t keyCount,
                            std::int64_t frames, bool back);
    static std::int32_t FirstKeyDir(const cInput& input);
    static bool KeyConditionHoldsNow(const cInput& input, const cEdKeyCondition& condition);

    // Condition kinds 5 (status flags), 6 (state) and 7 (distance to the
    // first player) with this character evaluated.
    std::int32_t TestValueCondition(const cEdCondition& condition) const;
    std::int32_t TestStateCondition(const cEdCondition& condition) const;
    std::int32_t TestRangeCondition(const cEdCondition& condition) const;

    // The steps of Act that the player and the other characters share: the
    // speeds and marks of a new step; the flows of this step (only trigger 3
    // in a dying run), 1 when the character ended itself; the removal of
    // deleted flows and ended run groups; the idle animation.
    void BeginStep();
    std::int32_t StepFlows(std::int32_t dying);
    void FinishFlowStep();
    void SetIdleAnimation();

    std::int32_t Scale() const { return m_Def.m_nSize; }

    // The pieces of the frame drawing. The pattern step: unless freeze, the
    // main animation and the running entries advance; the pattern shown.
    std::int32_t StepPattern(std::int32_t freeze);
    // The current effect run without drawing; 1 when it ended.
    std::int32_t StepEffect(std::int32_t freeze);
    // A dead character's drawing through its death effect; 1 when its end
    // has come (for the player: about a second after the effect).
    std::int32_t DrawDeath(SurfaceData& surface, std::int32_t freeze);
    // The HP and SP gauges above the sprite while they run.
    void DrawGauges(SurfaceData& surface);
};
