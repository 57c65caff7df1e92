// The one-step commands: flow operations, the stage clear, the warp, targets,
// the status flags, items taken by command, backgrounds, sounds and music,
// animations, and where effects and pictures are placed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/main_window.h"
#include "app/save_data.h"
#include "data/common_palette/common_palette.h"
#include "data/flow/move_shot.h"
#include "data/stage/stage_data.h"
#include "data/world_map/world_map_data.h"
#include "flow/command_table.h"
#include "flow/commands.h"
#include "play/game_object.h"
#include "play/player.h"
#include "play/removal.h"
#include "play/targets.h"
#include "support/command_override.h"
#include "support/files.h"
#include "support/flow_builder.h"
#include "support/play_fixture.h"
#include "support/trace_capture.h"

namespace {

using testflow::Command;
using testflow::With;
using testplay::PlayFixture;

// A stage of 20 x 12 cells, a wall at cell (12, 5), the hero far left.
testplay::StageLayout WalledStage() {
    // The grid is indexed by row first and column second, so cell (12, 5) is written as
    // grid[5][12].
    testplay::StageLayout stage = testplay::OpenStage(20, 12, 1, 10, 11);
    stage.grid[5][12] = '#';
    return stage;
}

// Base of the tests that run a single command against a live scene. The character stands at cell
// (8, 5), in the same row as the wall and four columns to its left, and the warp distances depend
// on that gap.
class Commands : public ::testing::Test {
protected:
    Commands() : fixture(WalledStage()), chara(fixture.AddChara(testplay::CharaDef(), 8, 5)) {}

    // Runs a stored command as the character's flow runs it.
    void Exec(const cEdCommand& stored, cCharaBase* by = nullptr, cFlow* flow = nullptr) {
        // Without an explicit runner the command acts for chara. The flow is passed on as it is,
        // so it stays null unless a test needs the command to know which flow it runs in.
        testflow::Exec(Scene(), by ? *by : chara, stored, flow);
    }
    cPlayScene& Scene() { return fixture.Scene(); }

    // Must stay declared before chara: members are built in declaration order, and chara's
    // initialiser already calls fixture.AddChara.
    PlayFixture fixture;
    cChara& chara;
};

// ---- フローの操作 ----

struct FlowOpCase {
    // The first three numbers are the command's parameters. Target 0 is the flow that runs the
    // command, 1 the other flows of the same character, and 2 the flows with the given ID; id
    // matters just for target 2.
    std::int32_t operation, target, id;
    bool pausedFirst;
    const char* states;  // flows 0-2: R running, P paused, S stopped, D deleted, - idle
    bool restarted;      // flow 0 started again (its steps from 0)
    const char* anims;   // the flows whose animation entries remain
    bool breaks;
};

// Each table row runs as a test of its own with a freshly built fixture, so no row sees flows or
// animation entries left by another.
class FlowOperation : public Commands, public ::testing::WithParamInterface<FlowOpCase> {};

// Gives one letter per flow, in list order. The flags can be set together, so the strongest is
// tested first: a deleted flow shows D whatever else is set, and a paused one shows P even if its
// running flag is still on.
std::string States(const cCharaBase& c) {
    std::string out;
    for (const cFlow& f : c.m_Flows)
        out += f.m_bDeleted ? 'D' : f.m_bStopped ? 'S' : f.m_bPaused ? 'P' : f.m_bRunning ? 'R' : '-';
    return out;
}

// Gives a character three flows, all started and each with one animation entry, runs one flow
// operation from flow 0, and compares flow states, restart, surviving entries and the break flag
// with the table row.
TEST_P(FlowOperation, OnTheFlowsItNames) {
    const FlowOpCase& c = GetParam();
    cCharaData def = testplay::CharaDef();
    // The IDs are deliberately not the list positions: flow 0 has ID 1, flow 1 has ID 2 and flow 2
    // has ID 0. A lookup by ID 2 must therefore reach flow 1, and ID 0 must match nothing although
    // flow 2 carries it.
    for (const std::uint8_t id : {1, 2, 0}) {
        def.m_FlowList.push_back(testflow::Flow(0, {Command(1, {}, false, 50)}));
        def.m_FlowList.back().m_nId = id;
    }
    cChara& owner = fixture.AddChara(def, 3, 3);
    Scene().m_pCurChara = &owner;
    for (cFlow& flow : owner.m_Flows) {
        flow.Start();
        // A step count that is not 0 makes a restart visible, since starting again sets it back to
        // 0.
        flow.m_nSteps = 5;
        if (c.pausedFirst) flow.Pause();
        cAnimEntry& entry = owner.m_AnimEntries.emplace_back();
        // The key is what ties an animation entry to its flow; without it the operations could not
        // tell whose entries to remove.
        entry.m_nKey = flow.m_nKey;
        entry.m_nSecondSteps = -1;  // advanced: a pause keeps it
    }
    cFlow& current = owner.m_Flows[0];
    // Cleared first so that a 1 afterwards can come from nothing but the command.
    current.m_bBreak = 0;
    Exec(With(16, {c.operation, c.target, c.id}), &owner, &current);
    EXPECT_EQ(States(owner), c.states);
    EXPECT_EQ(current.m_nSteps == 0, c.restarted);
    std::string anims;
    // Turns the surviving entries back into flow positions by their keys. "12" means that the
    // entry of flow 0 is gone and those of flows 1 and 2 are left, in entry order.
    for (const cAnimEntry& entry : owner.m_AnimEntries)
        for (std::size_t i = 0; i < owner.m_Flows.size(); ++i)
            if (owner.m_Flows[i].m_nKey == entry.m_nKey) anims += static_cast<char>('0' + i);
    EXPECT_EQ(anims, c.anims);
    EXPECT_EQ(current.m_bBreak, c.breaks ? 1 : 0);
    // The owner's deletion mark is expected just when the running flow deletes itself; in the
    // other rows it has to stay 0.
    EXPECT_EQ(owner.m_bFlowDeleted, c.operation == 4 && c.target == 0 ? 1 : 0);
}

// Starting flow 0 again drops its old animation, hence "12", and ending the others leaves "0".
// Pausing and deleting keep all three entries. Operations that find no flow, or are not known,
// leave everything as it was and ask for no break.
INSTANTIATE_TEST_SUITE_P(
    TargetsAndOperations, FlowOperation,
    ::testing::Values(FlowOpCase{0, 0, 0, false, "RRR", true, "12", true},     // 開始 this flow
                      FlowOpCase{1, 1, 0, false, "R--", false, "0", true},     // 終了 the others
                      FlowOpCase{2, 2, 2, false, "RPR", false, "012", true},   // 一時停止 ID B
                      FlowOpCase{1, 2, 0, false, "RRR", false, "012", false},  // ID 0 names no flow
                      FlowOpCase{3, 1, 0, true, "PRR", false, "012", false},   // 再開 asks no break
                      FlowOpCase{4, 0, 0, false, "DRR", false, "012", true},   // 削除
                      FlowOpCase{5, 1, 0, false, "RSS", false, "0", true},     // 永久停止
                      FlowOpCase{1, 3, 0, false, "RRR", false, "012", false},  // no such target
                      FlowOpCase{9, 0, 0, false, "RRR", false, "012", false}));  // no such operation

// ---- ステージクリア ----

struct StageClearCase {
    // The first line holds the command's parameters in their order, the second the expected next
    // stage and map position. x and y count just when setMap is 1.
    std::int32_t kind, number, setMap, x, y;
    std::int32_t next, mapX, mapY;
};

// Kind 0 goes to the part after the current one, 3 + 1 = 4; kind 1 takes the given number 7; kind
// 2 gives 0; an unknown kind leaves the next stage alone. A map position is clamped to the 5 x 4
// map, so (9, 9) becomes (4, 3) and (-2, -1) becomes (0, 0).
TEST_F(Commands, StageClearKindsAndTheMapPosition) {
    g_WorldMapData.m_nWidth = 5;
    g_WorldMapData.m_nHeight = 4;
    g_PlayData.m_nPart = 3;
    for (const StageClearCase& c : {StageClearCase{0, 0, 0, 0, 0, 4, 1, 1}, StageClearCase{1, 7, 0, 0, 0, 7, 1, 1},
                                    StageClearCase{2, 7, 0, 0, 0, 0, 1, 1}, StageClearCase{5, 7, 0, 0, 0, 99, 1, 1},
                                    StageClearCase{0, 0, 1, 9, 9, 4, 4, 3}, StageClearCase{0, 0, 1, -2, -1, 4, 0, 0},
                                    StageClearCase{0, 0, 1, 2, 3, 4, 2, 3}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.x << "," << c.y);
        // 99 is a marker: kind 5 must leave it in place, though the stage still counts as cleared.
        Scene().m_nNextStage = 99;
        Scene().m_nStageResult = 0;
        g_PlayData.m_nMapX = g_PlayData.m_nMapY = 1;
        // Starts at 2 so that the reset of the direction to 0, which comes with setting the map
        // position, can be told from leaving it alone.
        g_PlayData.m_nMapDir = 2;
        const cEdCommand clear = With(17, {c.kind, c.number, c.setMap, c.x, c.y});
        Exec(clear);
        EXPECT_EQ(Scene().m_nStageResult, 1);
        EXPECT_EQ(Scene().m_nNextStage, c.next);
        EXPECT_EQ(g_PlayData.m_nMapX, c.mapX);
        EXPECT_EQ(g_PlayData.m_nMapY, c.mapY);
        EXPECT_EQ(g_PlayData.m_nMapDir, c.setMap ? 0 : 2);
    }
    // As an item command it ends the item's run with 1.
    cEdCommand item = testflow::ItemCommand(2);
    EXPECT_EQ(RunItemCommand(fixture.Hero(), item), 1);
    // The world map data is global and outlives the fixture, so its size is put back for the tests
    // that follow.
    g_WorldMapData = cWorldMapData{};
}

// ---- ワープ ----

struct WarpCase {
    // The first fields are copied into the command's move record. Mode 0 moves by direction and
    // distance, and mode 2 by cells plus dots. A distance counts in steps of 16 pixels, or in
    // single pixels when dots is 1.
    const char* name;
    std::uint8_t mode, direction, dots, coordKind;
    std::int16_t distance, cellX, cellY, dotX, dotY;
    std::int32_t faceRight;
    double dx, dy;  // expected displacement; NAN: the point given below
};

TEST_F(Commands, WarpByDirectionTargetAndCells) {
    // A diagonal warp does not move the full 32 pixels on both axes; each axis gets that length
    // scaled by g_InvSqrt2.
    const double d = 32 * g_InvSqrt2;
    // Into the wall: 8 steps of 16 pixels are 128 pixels, four cells of 32, which ends in column
    // 12. A blocked goal gives no movement at all, not a shorter one. Relative cells add up as 1 x
    // 32 + 4 = 36 across and 1 x 32 - 2 = 30 down, and facing right mirrors just the horizontal
    // part.
    const WarpCase cases[] = {
        {"right 2 hbl", 0, 3, 0, 0, 2, 0, 0, 0, 0, 0, 32, 0},
        {"forward facing left", 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, -32, 0},
        {"forward facing right", 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 32, 0},
        {"5 pixels", 0, 3, 1, 0, 5, 0, 0, 0, 0, 0, 5, 0},
        {"up-right", 0, 10, 0, 0, 2, 0, 0, 0, 0, 0, d, -d},
        {"down-left", 0, 9, 0, 0, 2, 0, 0, 0, 0, 0, -d, d},
        {"into the wall", 0, 3, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0},
        {"out of the stage", 0, 6, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0},
        {"cells relative", 2, 0, 0, 0, 0, 1, 1, 4, -2, 0, 36, 30},
        {"cells relative mirrored", 2, 0, 0, 0, 0, 1, 1, 4, -2, 1, -36, 30},
    };
    for (const WarpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier rows have moved the character, so each one starts again from the same cell; the
        // wall row would otherwise not end in the wall.
        chara.PlaceAtCell(8, 5);
        chara.m_bFaceRight = c.faceRight;
        // Some fall speed is needed to see whether the warp clears it.
        chara.m_dSpeedY = 3;
        const double x = chara.m_dX, y = chara.m_dY;
        cEdCommand warp = Command(20);
        // A warp reads its settings from the move record owned by the command, not from the
        // numbered parameters.
        warp.m_pMove.reset(new cEdMove);
        cEdMove& move = *warp.m_pMove;
        move.m_nMoveMode = c.mode;
        move.m_nDirection = c.direction;
        move.m_bDots = c.dots;
        move.m_nCoordKind = c.coordKind;
        move.m_nDistance = c.distance;
        move.m_nCellX = c.cellX, move.m_nCellY = c.cellY, move.m_nDotX = c.dotX, move.m_nDotY = c.dotY;
        Exec(warp);
        EXPECT_NEAR(chara.m_dX - x, c.dx, 1e-9);
        EXPECT_NEAR(chara.m_dY - y, c.dy, 1e-9);
        // No row expects a successful warp of zero length, so an expected displacement of 0 on
        // both axes stands for a warp that failed.
        EXPECT_EQ(chara.m_dSpeedY, c.dx == 0 && c.dy == 0 ? 3 : 0) << "a walker's fall is over, a failed warp keeps it";
    }
}

// One command is reused throughout, and each step changes just the fields it needs. Values set
// earlier stay in force, so the order of the steps matters.
TEST_F(Commands, WarpToPlacesAndTheTarget) {
    cEdCommand warp = Command(20);
    warp.m_pMove.reset(new cEdMove);
    cEdMove& move = *warp.m_pMove;
    // The copy index adds its increments: (1 + 2 × 1) hbl.
    chara.m_nCopyIndex = 1;
    move.m_nDirection = 3, move.m_nDistance = 1, move.m_nDistanceStep = 2;
    double x = chara.m_dX;
    Exec(warp);
    // Three steps of 16 pixels make 48.
    EXPECT_DOUBLE_EQ(chara.m_dX - x, 48);
    // Back to 0 because the distance step of 2 stays in the record; the warp by target further
    // down would otherwise travel 3 steps and not 1.
    chara.m_nCopyIndex = 0;
    // A stage cell: where the set-up would place it.
    cChara& twin = fixture.AddChara(testplay::CharaDef(), 3, 2);
    // Coordinate kind 1 counts cells from the stage's origin. The expected place is taken from a
    // twin set up in that cell, so any offset the set-up applies to a character is included.
    move.m_nMoveMode = 2, move.m_nCoordKind = 1, move.m_nCellX = 3, move.m_nCellY = 2, move.m_nDotX = 5;
    chara.m_bFaceRight = 1;  // absolute places do not mirror
    Exec(warp);
    EXPECT_DOUBLE_EQ(chara.m_dX, twin.m_dX + 5);
    EXPECT_DOUBLE_EQ(chara.m_dY, twin.m_dY);
    // A screen cell: from the screen's top-left.
    move.m_nCoordKind = 2, move.m_nCellX = 4, move.m_nCellY = 3, move.m_nDotX = 0;
    Exec(warp);
    // Four cells across are 4 x 32 = 128 pixels and three down are 96, added to the scroll
    // position because the character's own position is in stage coordinates.
    EXPECT_DOUBLE_EQ(chara.m_dX, Scene().m_ScrollX.m_dPos + 128);
    EXPECT_DOUBLE_EQ(chara.m_dY, Scene().m_ScrollY.m_dPos + 96);
    // By the target: its centre, then the distance; nothing without one.
    move.m_nMoveMode = 1, move.m_nDirection = 2, move.m_nDistance = 1;
    x = chara.m_dX;
    Exec(warp);
    // No target has been set yet, so the warp must leave the character where it was.
    EXPECT_DOUBLE_EQ(chara.m_dX, x);
    SetTarget(chara, &twin);
    // The centres are read from the draw rectangles, which have to be brought up to date before
    // the warp uses them and again before the results are compared.
    chara.UpdateDrawRect();
    twin.UpdateDrawRect();
    Exec(warp);
    chara.UpdateDrawRect();
    twin.UpdateDrawRect();
    // Direction 2 is left, and one step is 16 pixels.
    EXPECT_EQ(chara.CentreX(), twin.CentreX() - 16);
    EXPECT_EQ(chara.CentreY(), twin.CentreY());
    SetTarget(chara, nullptr);
}

// ---- ターゲットの設定 ----

struct TargetCase {
    // The fields from kind to id follow the order of the command's parameters. Kind 0 is the hero,
    // 1 the runner, 2 the nearest and 3 the first in the list. Range 0 prefers characters on the
    // screen, 1 takes them anywhere and 2 just on the screen.
    const char* name;
    std::int32_t kind, list, all, range, skipSelf, noInv1, byId, id;
    bool farDead;
    char want;  // H hero, A self, B, C, D, - none
};

// All cases share one arrangement, in which C is nearest to A but off the screen and invincible.
// Each filter that rules C out therefore shifts the result to B, the next nearest.
TEST_F(Commands, SetTargetKindsRangesAndFilters) {
    // A (the runner, layer 1 with the hero) at column 8 of row 5; in layer
    // 2 on row 4: C off the screen at 9, B at 10, D (ID 7) at 12.
    cCharaData def = testplay::CharaDef();
    def.m_nLayer = 2;
    cCharaData idDef = def;
    // Copied after the layer was set, so D is in layer 2 as well and differs from B and C in
    // nothing but its ID.
    idDef.m_nCharaId = 7;
    cChara& b = fixture.AddChara(def, 10, 4);
    cChara& cc = fixture.AddChara(def, 9, 4);
    cChara& dd = fixture.AddChara(idDef, 12, 4);
    cc.m_Def.m_nInvincible = 1;
    // The flags are set by hand since no frame runs here to work them out.
    for (cChara* c : {&chara, &b, &cc, &dd}) {
        c->m_bExists = 1;
        c->m_bOnScreen = c != &cc;
    }
    fixture.Hero().m_bExists = fixture.Hero().m_bOnScreen = 1;
    // Turns a pointer into the letter used in the table; '?' marks a target that is none of the
    // known objects, so that a failure shows it.
    const auto name = [&](const cCharaBase* t) {
        return t == nullptr ? '-' : t == &fixture.Hero() ? 'H' : t == &chara ? 'A' : t == &b ? 'B' : t == &cc ? 'C' : t == &dd ? 'D' : '?';
    };
    const TargetCase cases[] = {
        {"the hero", 0, 2, 0, 0, 0, 0, 0, 0, false, 'H'},
        {"itself", 1, 2, 0, 0, 0, 0, 0, 0, false, 'A'},
        {"nearest, on the screen first", 2, 2, 0, 0, 1, 0, 0, 0, false, 'B'},
        {"nearest of all", 2, 2, 0, 1, 1, 0, 0, 0, false, 'C'},
        {"nearest on the screen", 2, 2, 0, 2, 1, 0, 0, 0, false, 'B'},
        {"nearest is itself", 2, 1, 0, 1, 0, 0, 0, 0, false, 'A'},
        {"not invincible 1", 2, 2, 0, 1, 1, 1, 0, 0, false, 'B'},
        {"the dead never count", 2, 2, 0, 1, 1, 0, 0, 0, true, 'B'},
        {"by ID", 2, 2, 0, 1, 1, 0, 1, 7, false, 'D'},
        {"range outside", 2, 2, 0, 3, 1, 0, 0, 0, false, '-'},
        {"the hero's list", 2, 1, 0, 1, 1, 0, 0, 0, false, 'H'},
        {"every list", 2, 0, 1, 1, 1, 0, 0, 0, false, 'C'},
        {"an empty list", 2, 5, 0, 1, 1, 0, 0, 0, false, '-'},
        {"first of the list", 3, 2, 0, 0, 1, 0, 0, 0, false, 'B'},
        {"first by ID", 3, 2, 0, 0, 0, 0, 1, 7, false, 'D'},
        {"first by ID in every list", 3, 0, 1, 0, 0, 0, 1, 7, false, 'D'},
        {"no ID anywhere", 3, 0, 1, 0, 0, 0, 1, 8, false, '-'},
        {"kind outside", 4, 2, 0, 0, 0, 0, 0, 0, false, '-'},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for each case, so C is alive again after the one that kills it.
        cc.m_bDead = c.farDead ? 1 : 0;
        Exec(With(21, {c.kind, c.list, c.all, c.range, c.skipSelf, c.noInv1, 0, 0, c.byId, c.id}));
        // The target of the previous case is still set when the command runs. A case that wants
        // '-' therefore also shows that a search without a result clears the old target.
        EXPECT_EQ(name(chara.m_pTarget), c.want);
        if (chara.m_pTarget) {
            // A target keeps a list of those aiming at it. Both sides must agree, or a removed
            // character would leave a pointer behind.
            EXPECT_EQ(ContainsPtr(chara.m_pTarget->m_Targeters, static_cast<cGameObject*>(&chara)), 1);
        }
    }
    cc.m_bDead = 0;
}

// A retarget leaves the old target's list; both characters then leave play
// and nothing points to them (the sanitizer build reads freed memory
// otherwise).
TEST_F(Commands, ARetargetThenBothCharactersRemoved) {
    cChara& b = fixture.AddChara(testplay::CharaDef(), 10, 4);
    cChara& c = fixture.AddChara(testplay::CharaDef(), 12, 4);
    for (cChara* x : {&chara, &b, &c}) x->m_bExists = x->m_bOnScreen = 1;
    // The nearest in list 1, on the screen or off it, without the runner: b is two columns away
    // and c four, so c is next once b is dead.
    const cEdCommand nearest = With(21, {2, 1, 0, 1, 1, 0, 0, 0, 0, 0});
    Exec(nearest);
    ASSERT_EQ(chara.m_pTarget, &b);
    b.m_bDead = 1;
    Exec(nearest);
    ASSERT_EQ(chara.m_pTarget, &c);
    // Running it again with the same result must not enter the runner a second time in c's list.
    Exec(nearest);
    EXPECT_TRUE(b.m_Targeters.empty());
    EXPECT_EQ(c.m_Targeters.size(), 1u) << "named once";
    // The runner goes first, while it still targets c, so its removal has to take it out of c's
    // list. The references must not be used once their characters are removed.
    RemoveChara(g_CharaList, chara);
    EXPECT_TRUE(c.m_Targeters.empty());
    RemoveChara(g_CharaList, c);
    RemoveChara(g_CharaList, b);
    EXPECT_EQ(g_CharaList.size(), 0u);
}

// ---- ステータスの操作2 ----

TEST_F(Commands, StatusOperation2Flags) {
    // The parameters are object, item and value. Object 0 is the runner, 1 its target and 2 the
    // system.
    cChara& other = fixture.AddChara(testplay::CharaDef(), 10, 4);
    // Auto-scroll goes to the play scene's copy and switches the axis; the
    // stage record stays as read.
    Exec(With(23, {2, 0, 1}));
    EXPECT_EQ(Scene().m_bAutoScrollX, 1);
    EXPECT_EQ(Scene().m_ScrollX.m_bAuto, 1);
    EXPECT_EQ(g_StageData.m_bAutoScrollX, 0);
    Exec(With(23, {2, 1, 1}));
    EXPECT_EQ(Scene().m_bAutoScrollY, 1);
    EXPECT_EQ(g_StageData.m_bAutoScrollY, 0);
    // Flags of itself, or of its target (nothing without one).
    Exec(With(23, {1, 1, 1}));
    // Without a target the command does nothing; it must not fall back on the runner.
    EXPECT_EQ(chara.m_Def.m_bHidden, 0);
    Exec(With(23, {0, 1, 1}));
    Exec(With(23, {0, 2, 0}));
    Exec(With(23, {0, 4, 2}));
    Exec(With(23, {0, 6, 1}));
    // Item 1 hides, 2 sets the fixed facing, 4 the kind of invincibility and 6 the scroll link,
    // which is kept both in the definition and in the live flag.
    EXPECT_EQ(chara.m_Def.m_bHidden, 1);
    EXPECT_EQ(chara.m_Def.m_bFacingFixed, 0);
    EXPECT_EQ(chara.m_Def.m_nInvincible, 2);
    EXPECT_EQ(chara.m_Def.m_bScrollSync, 1);
    EXPECT_EQ(chara.m_bScrollWith, 1);
    // 飛行 only for the player.
    Exec(With(23, {0, 3, 1}));
    // An ordinary character ignores the flying item; the same command run by the hero takes
    // effect.
    EXPECT_EQ(chara.m_bFlying, 0);
    Exec(With(23, {0, 3, 1}), &fixture.Hero());
    EXPECT_EQ(fixture.Hero().m_bFlying, 1);
    // 消滅: the running character vanishes; another, or the player's HP,
    // asks the frame to look at the HP.
    Exec(With(23, {0, 0, 0}));
    EXPECT_EQ(chara.m_bVanish, 1);
    EXPECT_EQ(Scene().m_bCheckHP, 0);
    SetTarget(chara, &other);
    Exec(With(23, {1, 0, 0}));
    EXPECT_EQ(other.m_bVanish, 1);
    EXPECT_EQ(Scene().m_bCheckHP, 1);
    SetTarget(chara, &fixture.Hero());
    Exec(With(23, {1, 0, 0}));
    // The hero is not made to vanish like a character: its HP drops to 0 and the HP check deals
    // with the rest.
    EXPECT_EQ(fixture.Hero().m_nHP, 0);
    SetTarget(chara, nullptr);
}

TEST_F(Commands, StatusOperation2SizeWithinOneToTen) {
    // Read before the first change, because the width in use is this base multiplied by the size.
    const std::int32_t base = chara.m_nBaseWidth;
    for (const auto& [value, want] : {std::pair{3, 3}, {0, 1}, {-5, 1}, {11, 10}, {10, 10}}) {
        SCOPED_TRACE(value);
        Exec(With(23, {0, 5, value}));
        EXPECT_EQ(chara.m_Def.m_nSize, want);
        // The width follows at once, so a size of 3 gives three times the base.
        EXPECT_EQ(chara.m_nWidth, base * want);
    }
    // A value outside 1 to 10 is corrected and reported, while one inside leaves no line in the
    // report.
    const std::string log = testfiles::Read("Report_Game.txt");
    EXPECT_NE(log.find("a size of 0 is taken as 1"), std::string::npos) << log;
    EXPECT_NE(log.find("a size of 11 is taken as 10"), std::string::npos);
    EXPECT_EQ(log.find("a size of 3"), std::string::npos);
}

// ---- 背景の変更 ----

TEST_F(Commands, BackgroundLayersShowHideAndToggle) {
    // Two layers, both shown at first. The command counts layers from 1, so layer 2 is entry 1,
    // and 0, -1 and 3 name none. The second parameter shows with 0, hides with 1 and toggles with
    // 2; 7 changes nothing. The rows build on each other, so their order matters.
    g_StageData.m_Backgrounds.assign(2, cBackgroundData{});
    const auto shown = [] {
        return std::to_string(g_StageData.m_Backgrounds[0].m_bShow) + std::to_string(g_StageData.m_Backgrounds[1].m_bShow);
    };
    for (const auto& [layer, how, want] : {std::tuple{0, 1, "11"}, {3, 1, "11"}, {-1, 1, "11"}, {2, 1, "10"},
                                           {2, 7, "10"}, {1, 2, "00"}, {1, 2, "10"}, {2, 0, "11"}}) {
        Exec(With(33, {layer, how}));
        EXPECT_EQ(shown(), want) << layer << " " << how;
    }
    // The stage data is global, so the layers must not stay for later tests.
    g_StageData.m_Backgrounds.clear();
}

// ---- アイテムの取得 ----

class GetItem : public Commands {
protected:
    // Fills the common palette, palette 0 for the command, with three items: 0 clears the stage, 1
    // has no commands and 2 takes itself again without end.
    GetItem() {
        cItemData clear, nothing, again;
        clear.m_CommandList = {testflow::ItemCommand(2)};
        // Counts itself in S1, then takes itself again.
        cEdCommand count = testflow::ItemCommand(21);
        count.m_strText = "S1 = S1 + 1";
        cEdCommand self = testflow::ItemCommand(9);
        // Palette 0 and index 2, which is this item's own place in the list below.
        self.m_Params = {0, 2};
        again.m_CommandList = {count, self};
        g_CommonPalette.m_Items = {clear, nothing, again};
    }
    // The palette is global and would otherwise carry these items into other tests.
    ~GetItem() override { g_CommonPalette.m_Items.clear(); }
};

// Taking an item writes its result into the stage result just when it is not 0, so an item without
// commands cannot undo a clear.
TEST_F(GetItem, TheResultOnlyWhenNotZero) {
    Exec(With(24, {0, 1}));
    EXPECT_EQ(Scene().m_nStageResult, 0);
    Exec(With(24, {0, 0}));
    EXPECT_EQ(Scene().m_nStageResult, 1);
    Exec(With(24, {0, 1}));
    EXPECT_EQ(Scene().m_nStageResult, 1) << "an earlier clear stays";
    // Reset so that the clearing item, if one of these pairs reached it by mistake, would show as
    // 1.
    Scene().m_nStageResult = 0;
    for (const auto& [palette, index] : {std::pair{2, 0}, {-1, 0}, {0, 3}, {0, -1}, {1, 0}}) {
        Exec(With(24, {palette, index}));
        EXPECT_EQ(Scene().m_nStageResult, 0) << palette << " " << index << ": no item";
    }
}

TEST_F(GetItem, ItemsInsideItemsStopAtSixteen) {
    // Each level adds 1 to S1 before it takes itself again, so S1 ends up as the number of levels
    // that ran.
    Exec(With(24, {0, 2}));
    EXPECT_EQ(VecAt(Scene().m_StageVars, 1), kMaxItemDepth);
    const std::string log = testfiles::Read("Report_Game.txt");
    EXPECT_NE(log.find("more than 16 deep"), std::string::npos) << log;
    Exec(With(24, {0, 2}));
    EXPECT_EQ(VecAt(Scene().m_StageVars, 1), 2 * kMaxItemDepth) << "the depth is back at 0";
}

// ---- 効果音の再生, BGMの再生 ----

TEST_F(Commands, SoundUnderItsConditionAndMusicWithItsLoop) {
    cEdCommand sound = With(34, {5});
    chara.m_bOnScreen = 0;
    // Drops what the set-up has sent, so that the counts cover this test's commands alone.
    fixture.Window().Clear();
    Exec(sound);
    EXPECT_EQ(fixture.Window().Count(WM_PLAY_SOUND), 0) << "off the screen";
    // Condition 0 plays although the character is still off the screen, and condition 1 plays once
    // it is on it. That makes two messages, each carrying the sound number 5 plus 16.
    sound.m_nSoundCond = 0;
    Exec(sound);
    sound.m_nSoundCond = 1;
    chara.m_bOnScreen = 1;
    Exec(sound);
    EXPECT_EQ(fixture.Window().Count(WM_PLAY_SOUND, 5 + 16), 2);

    {
        // The inner block limits the trace to the two music commands, and the file is read after
        // the block has closed.
        const testfiles::Traced traced;
        fixture.Window().Clear();
        Exec(With(35, {6, 1}));
        // The loop flag is kept in the play data, since the message carries just the music number.
        EXPECT_EQ(g_PlayData.m_nStageBgmLoop, 1);
        Exec(With(35, {0, 0}));
        EXPECT_EQ(g_PlayData.m_nStageBgmLoop, 0);
    }
    const auto& sent = fixture.Window().Messages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].message, WM_PLAY_MUSIC);
    EXPECT_EQ(sent[0].wParam, 4u);
    EXPECT_EQ(sent[0].lParam, 6);
    EXPECT_EQ(sent[1].lParam, 0) << "0 stops";
    EXPECT_EQ(testfiles::Read("trace.txt"), "0 bgm 6 1\n0 bgm 0 0\n");

    // A retry brings the stage's own music back (the window keeps the
    // playing number, as it would on 0x406 4).
    g_PlayData.m_nStageBgm = 6;
    g_StageData.m_nBgm = 3;
    g_StageData.m_bBgmLoop = 1;
    fixture.Window().Clear();
    // The last command left the loop flag at 0, so the 1 expected below has to come from the
    // stage's own record. Music 3 differs from the 6 noted as playing, so a new message is needed.
    Scene().SetStage(0, 0);
    EXPECT_EQ(fixture.Window().Count(WM_PLAY_MUSIC, 4), 1);
    EXPECT_EQ(fixture.Window().Messages().back().lParam, 3);
    EXPECT_EQ(g_PlayData.m_nStageBgmLoop, 1);
    g_PlayData.m_nStageBgm = 0;
}

// ---- アニメの実行, グラフィックの変更 ----

TEST_F(Commands, AnAnimationTakesItsFlowsKeyOnlyFromItsOwnFlow) {
    cCharaData def = testplay::CharaDef();
    def.m_FlowList.push_back(testflow::Flow(0, {Command(1)}));
    def.m_FlowList.push_back(testflow::Flow(0, {Command(1)}));
    cChara& owner = fixture.AddChara(def, 3, 3);
    // The second flow is used, so a key taken from the first flow by mistake would not match.
    cFlow& flow = owner.m_Flows[1];
    Exec(With(27, {1}), &owner, &flow);
    ASSERT_EQ(owner.m_AnimEntries.size(), 1u);
    EXPECT_EQ(owner.m_AnimEntries.back().m_nKey, flow.m_nKey);
    EXPECT_EQ(owner.m_AnimEntries.back().m_bPaused, 0);
    // Taken by the hero from this character's flow: the hero's entry is no
    // flow's, so no flow operation of this character reaches it.
    Scene().m_pCurChara = &owner;
    // The scene's current flow belongs to owner while the hero takes the animation. The key must
    // be judged by who owns the flow, not by whether one is running.
    Scene().m_pCurFlow = &flow;
    DoPlayAnim(fixture.Hero(), With(27, {1}));
    Scene().m_pCurFlow = nullptr;
    DoPlayAnim(fixture.Hero(), With(27, {1}));
    // Cleared so that the scene does not keep pointing at a character whose flow is no longer
    // running.
    Scene().m_pCurChara = nullptr;
    for (const cAnimEntry& entry : fixture.Hero().m_AnimEntries) EXPECT_EQ(entry.m_nKey, kNoFlowKey);
    EXPECT_EQ(fixture.Hero().m_AnimEntries.size(), 2u);
}

TEST_F(Commands, ChangeGraphicStoresItsWidths) {
    // The source is kept in 8 bits, so 0x104 becomes 4, and the image in 16 bits, so 0x12345
    // becomes 0x2345. A sub-image of -1 passes unchanged, and the image in use changes along with
    // the definition.
    Exec(With(25, {0x104, 0x12345, -1}));
    EXPECT_EQ(chara.m_Def.m_nImageSrc, 4);
    EXPECT_EQ(chara.m_Def.m_nImage, 0x2345);
    EXPECT_EQ(chara.m_Def.m_nImageSub, -1);
    EXPECT_EQ(chara.m_nImage, 0x2345);
}

// ---- CalcEffectPos ----

TEST_F(Commands, EffectPlacements) {
    cPlayScene& scene = Scene();
    scene.m_ScrollX.m_dPos = 400;
    scene.m_ScrollY.m_dPos = 330;
    // The draw rectangles depend on the scroll position, so they are updated after it was changed.
    // Their centres are screen coordinates, and adding the scroll position turns them into stage
    // coordinates.
    chara.UpdateDrawRect();
    fixture.Hero().UpdateDrawRect();
    const double cx = chara.CentreX() + 400.0, cy = chara.CentreY() + 330.0;
    const double hx = fixture.Hero().CentreX() + 400.0, hy = fixture.Hero().CentreY() + 330.0;
    // Half of the effect's size is taken off in whole numbers, 31 / 2 = 15 and 20 / 2 = 10.
    // Placement 0 centres it on a 640 x 480 screen: x is 400 + 320 - 15 + 5 = 710. Placements 3
    // and 4 start from a cell's corner and take nothing off.
    struct Case {
        std::int32_t placement;
        double x, y;
    };
    // A 31 x 20 effect, cells (2, 3), offsets (5, -7).
    for (const Case& c : {Case{0, 400 + 320 - 15 + 5, 330 + 240 - 10 - 7}, Case{1, cx - 15 + 5, cy - 10 - 7},
                          Case{2, hx - 15 + 5, hy - 10 - 7}, Case{3, 400 + 64 + 5, 330 + 96 - 7},
                          Case{4, (2 + 10) * 32 + 5, (3 + 10) * 32 - 7}, Case{5, 400 + 320 - 15 + 5, 330 + 240 - 10 - 7},
                          Case{-1, 400 + 320 - 15 + 5, 330 + 240 - 10 - 7}}) {
        double x = 0, y = 0;
        CalcEffectPos(x, y, 31, 20, chara, c.placement, 2, 3, 5, -7);
        EXPECT_DOUBLE_EQ(x, c.x) << c.placement;
        EXPECT_DOUBLE_EQ(y, c.y) << c.placement;
    }
    // A placement outside 0 to 4 is handled like 0 and reported.
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("placement 5 is not one of 0 to 4"), std::string::npos);
}

}  // namespace
