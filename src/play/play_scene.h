// The play scene: scene 4 of the scene manager, in which a stage is played.
// It owns the shots, the overlays, the scroll axes and the per-stage state
// that every object in play reads through g_pPlayScene.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/app_globals.h"
#include "app/save_data.h"
#include "app/scene.h"
#include "flow/effects.h"
#include "flow/flow_runner.h"
#include "flow/overlays.h"
#include "flow/wait_state.h"
#include "platform/base/checked.h"
#include "play/rect.h"
#include "platform/display/display.h"
#include "play/scroll.h"
#include "play/shot.h"

class cBlockInstance;
class cChara;
class cCharaBase;
class cCharaData;
class cEdCommand;
class cGameObject;
class cInput;
class cItem;
class cItemData;
class cBlockData;
class cPlayer;
struct SurfaceData;

// A block that a probe found and its solidity for the probing object, as
// the probe read it (a second reading could draw other random numbers).
struct BlockPick {
    cBlockInstance* block = nullptr;
    std::uint8_t solid = 0;
};

// The screen colour change of 画面の色を変更.
struct cColorFlash {
    std::uint8_t m_nRed = 0, m_nGreen = 0, m_nBlue = 0;
    std::int32_t m_nStrength = 0;  // percent
    std::int32_t m_bReturn = 0;
    std::int32_t m_nPeriod = 0;  // frames
    std::int32_t m_bPulse = 0;
    std::int32_t m_nPulses = 0;
    std::int32_t m_bRunning = 0;
    std::int32_t m_nStep = 0;
    std::int32_t m_nPulsesDone = 0;
    std::int32_t m_nLevel = 0;  // 0-255, 255 the plain palette
    std::uint8_t m_nPrevRed = 0, m_nPrevGreen = 0, m_nPrevBlue = 0;
    std::int32_t m_nPrevStrength = 0;
    std::int32_t m_nPrevLevel = 255;
};

inline constexpr std::int32_t kLayerCount = 8;
inline constexpr std::int32_t kActivationGroups = 60;
inline constexpr std::int32_t kStageVarCount = 256;  // variables 1 to 255 and an unused 0

class cPlayScene : public cScene {
public:
    std::int32_t m_nSavedState = 0, m_nSavedStep = 0;
    std::int32_t m_nStageResult = 0;  // 0 none, 1 stage cleared, 2 the player dies
    cScroll m_ScrollX, m_ScrollY;
    cList<cShot> m_Shots;
    cVector<cList<cCharaBase*>> m_LayerLists;  // the player and the characters by layer
    cVector<cList<cShot*>> m_ShotLayers;
    cList<cPopup> m_Popups;
    cList<cEffect> m_Effects;
    cList<cPicture> m_Pictures;
    cScrEffect m_ScrEffect;
    cColorFlash m_ColorFlash;
    cWaitState m_WaitState;
    std::atomic<std::int32_t> m_bCloseRequest{0};
    cCharaBase* m_pCurChara = nullptr;
    cFlow* m_pCurFlow = nullptr;
    cCommand* m_pCurCommand = nullptr;
    std::int32_t m_nPlayers = 0;
    std::int32_t m_nSubStep = 0;  // 1..n within the frame
    std::int32_t m_nSubStepTotal = 0;
    cVector<std::int32_t> m_AttackSteps;
    std::int32_t m_nTimer = 0;
    std::int32_t m_bTimerStopped = 0;
    std::int32_t m_nFrames = 0;
    std::int32_t m_nPlayTime = 0;  // hundredths of a second
    std::int32_t m_nCounter = 0;
    std::int32_t m_nSeed = 0;
    std::int32_t m_bWaitRelease = 0;
    std::int32_t m_bCheckHP = 0;
    cVector<std::int32_t> m_StageVars;
    cVector<std::uint8_t> m_ActivationGroups;
    std::int32_t m_nNextSerial = 0;
    std::int32_t m_nNextItemSerial = 0;
    std::int32_t m_nNextShotSerial = 0;
    std::int32_t m_bRemoveCharas = 0, m_bRemoveSolidCharas = 0, m_bRemoveItems = 0;
    cVector<std::int32_t> m_ChangedCells;
    std::int32_t m_nNextStage = 0;
    std::int32_t m_bNextPartRead = 0;
    std::int32_t m_bRankPlaced = 0;
    cVector<std::int32_t> m_RankPlaces;
    cVector<std::int32_t> m_RankValues;
    std::string m_strRankName;
    std::int32_t m_bRankEntered = 0;
    // The last item command was a message: the next one of the same run of
    // item commands is shown as its continuation.
    std::int32_t m_bItemMessageMark = 0;
    // The stage's auto-scroll settings (0 follows the hero, 1 scrolls by
    // itself) and speeds (tenths of a pixel a frame) as play has them now.
    // SetStage copies them from the stage record, which play never writes;
    // status operations and code change them, conditions read them.
    std::int32_t m_bAutoScrollX = 0, m_bAutoScrollY = 0;
    std::int32_t m_nAutoScrollX = 0, m_nAutoScrollY = 0;
    // The block characters in the order of g_CharaList, kept where objects
    // join and leave the layer lists (JoinLayerList, removal.h): the
    // block-character judgements walk them instead of every character.
    cList<cChara*> m_BlockCharas;
    // The walks of the object lists under way and whether an object left
    // play meanwhile (removal.h): its nodes go when the last walk ends.
    std::int32_t m_nListWalks = 0;
    std::int32_t m_bRemovalsDue = 0;
    // A take kind above 2 (read as 2) was logged.
    std::int32_t m_bTakeKindLogged = 0;
    // The darkness bitmap around the player and the circle of its light
    // (BuildDarkness; cPlayer::DrawDarkness shows a window of the first),
    // and how often it was built (a sight change builds it anew).
    SurfaceData m_sdDarkness, m_sdLight;
    std::int32_t m_nDarknessBuilds = 0;
    // Set by DrawPlayer when the dead player's drawing has ended: the frame
    // of play runs the miss once DrawFrame has returned, never inside it.
    std::int32_t m_bMissRequest = 0;
    // Set while a command or an award holds the game on the wait loop.
    std::atomic<std::int32_t> m_bHoldRunning{0};
    // The frames per second of the last second, set by the frame step.
    std::int32_t m_nFps = 0;
    // The stage could not be set up whole (its load, its block vector, the
    // surfaces or the set-up failed): nothing plays until the close.
    std::int32_t m_bBroken = 0;

    cPlayScene();
    ~cPlayScene() override;

    // The scene.
    std::int32_t Run() override;
    void Init() override;
    std::int32_t FadeOut() override;
    // The held drawing under the fade-in.
    void Draw() override;

    // The states.
    std::int32_t StateStart();
    std::int32_t PlayFrame();
    std::int32_t StatePause();
    std::int32_t StateStageEnd();
    std::int32_t StateMissMenu();
    std::int32_t StateGameOver();

    // The frame of play.
    void UpdateActive();
    std::int32_t CheckZeroHP();
    void PlayTimeStep();
    std::int32_t TimerStep(std::int32_t delta);
    std::int32_t CheckPauseKey();

    // Holds: the wait loop on thPause (started, 0x8000 posted when asked,
    // joined), with m_WaitState set by the caller; nothing while a close is
    // asked for. Then the ranking loop on thRanking.
    void RunWaitLoop(bool postStart);
    std::int32_t WaitLoop();
    // Frames drawn by the last hold.
    std::int32_t HoldFrames() const { return m_nHoldFrames; }
    std::int32_t RankingLoop();

    // Set-up and placing.
    void SetStage(std::int32_t load, std::int32_t entering);
    void PlaceCharas(cList<cChara>& list, std::int32_t column, std::int32_t row, std::int32_t& serial,
                     const cCharaData& def, const cItem* item);
    void PlaceItems(cList<cItem>& list, std::int32_t column, std::int32_t row, std::int32_t& serial,
                    const cItemData& def);
    // Returns the characters it appended, each copy in turn.
    cVector<cChara*> AddChara(cList<cChara>& list, double x, double y, std::int32_t facing, std::int32_t layer,
                              const cEdShot& params, const cCharaData& def, std::int32_t& serial);
    cItem* AddItem(cList<cItem>& list, double x, double y, std::int32_t facing, const cEdShot& params,
                   const cItemData& def, std::int32_t& serial);
    // def: a palette's or the stage's block, which outlives the stage.
    void ChangeBlock(double x, double y, const cEdShot& params, const cBlockData& def);
    bool MarkCrushed(cBlockInstance& cell, std::int32_t column, std::int32_t row, const cEdShot& params);
    void ChangeBGM(std::int32_t music, std::int32_t loop);

    // The frame's picture on the back surface. play: the frame of play;
    // freeze: animations and effects hold; timer: the timer may warn;
    // footer: the bottom line of text may show.
    void DrawFrame(std::int32_t play, std::int32_t freeze, std::int32_t timer, std::int32_t footer);
    void ScrollBackgrounds();
    // depth 0 the layers behind the map, 1 those in front of it.
    void DrawBackgrounds(SurfaceData& surface, std::int32_t depth);
    // layer 0 the blocks behind the objects, 1 those in front of them.
    void DrawBlockLayer(SurfaceData& surface, std::int32_t layer);
    void DrawPictures(SurfaceData& surface, std::int32_t layer, std::int32_t freeze);
    // A pop-up leaving play before its time, found by its serial, with its
    // text surface released; nothing when it has gone already.
    void RemovePopup(std::uint64_t serial);
    // A picture leaving play by its place in m_Pictures: its surface goes,
    // and the later ones move down a place with their definitions, as the
    // later pictures do in the list. The picture after it is returned.
    cList<cPicture>::iterator ErasePicture(std::size_t index);
    // Every picture with every picture surface.
    void ClearPictures();
    void DrawPlayer(std::int32_t freeze);
    void DrawStatusBar();
    void DrawTimer(SurfaceData& surface, std::int32_t warn);
    void RunScreenEffect(std::int32_t freeze);
    // 画面の色を変更 (parameters red, green, blue, strength, return, period in
    // tenths, pulse, pulse count) and its step once a frame.
    void SetColorFlash(const cEdCommand& command);
    void StepColorFlash(std::int32_t freeze);
    // In a held frame the characters nobody sees (hidden or off the screen)
    // still step their animations and effects, except where a key decides
    // how many held frames there are, and in the fade-in, which a retry
    // skips: the count of such steps must not depend on anything but play.
    bool StepsUnseen(std::int32_t freeze) const;

    // The surfaces drawing needs, made when the scene is set up: the shot
    // sheets, four surfaces per special bitmap, four per sword type, two per
    // effect animation; and with each stage the darkness of its hero.
    void BuildShotSheets();
    void LoadSpecialBitmaps();
    void LoadSwordBitmaps();
    void LoadEffectBitmaps();
    void BuildDarkness(SurfaceData& darkness, SurfaceData& light);

    // Screen effects (flow/screen_effects.cpp). The runner back to none.
    void ResetScreenEffect();
    // One handler per screen-effect kind, in kind order. Each distorts the
    // frame drawn into the back buffer and, unless freeze, advances the
    // runner; 1 when the effect has ended.
    std::int32_t ScrEffectNone(std::int32_t freeze);
    std::int32_t ScrEffectMove(std::int32_t freeze);
    std::int32_t ScrEffectShakeX(std::int32_t freeze);
    std::int32_t ScrEffectShakeY(std::int32_t freeze);
    std::int32_t ScrEffectSplitX(std::int32_t freeze);
    std::int32_t ScrEffectSplitY(std::int32_t freeze);
    std::int32_t ScrEffectWaveX(std::int32_t freeze);
    std::int32_t ScrEffectWaveY(std::int32_t freeze);
    std::int32_t ScrEffectBlink(std::int32_t freeze);
    std::int32_t ScrEffectRotate(std::int32_t freeze);
    std::int32_t ScrEffectCircle(std::int32_t freeze);
    std::int32_t ScrEffectZoom(std::int32_t freeze);
    std::int32_t ScrEffectLens(std::int32_t freeze);
    std::int32_t ScrEffectMosaic(std::int32_t freeze);
    // The handler of the running effect's kind (its record's), once per
    // drawn frame; a kind outside 0..13, or a runner without record, draws
    // nothing and ends at once (1).
    std::int32_t CallScrEffectHandler(std::int32_t freeze);

    // Activity and start conditions: 1 when the owner may be active (a block
    // or an item judged against the player, a character against itself) or
    // the flow may start.
    std::int32_t CheckBlockConditions(cBlockInstance& block);
    std::int32_t CheckCharaConditions(cChara& chara);
    std::int32_t CheckItemConditions(cItem& item);
    std::int32_t CheckFlowConditions(cFlow& flow, cCharaBase& chara);
    // A list in its combination mode (0 all hold, 1 at least one), and one
    // condition, judged against object.
    std::int32_t CheckConditions(const cVector<cEdCondition>& list, std::int32_t mode, cCharaBase& object);
    std::int32_t CheckCondition(const cEdCondition& condition, cCharaBase& object);
    // The player or a character enters its layer list (and a block character
    // the block characters' list), after every object before it.
    void JoinLayerList(cCharaBase& object);

    // Block and screen-edge judgement (block_judge.cpp, player_blocks.cpp).
    // The probes read every point's solidity in order, never stopping early.
    BlockPick PickBlockOnLine(cCharaBase& object, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                              std::int32_t y2);
    BlockPick PickBlockUnderFeet(cCharaBase& object);
    BlockPick PickBlockAtCorners(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                 std::int32_t layer);
    // 2: the object dies or is crushed; else 0.
    std::int32_t BlockJudgeX(cCharaBase& object);
    std::int32_t BlockJudgeY(cCharaBase& object);
    std::int32_t BlockLeft(cCharaBase& object);
    std::int32_t BlockRight(cCharaBase& object);
    // countAir: the downward test of BlockJudgeY, which clears the block
    // under the feet and counts the sub-steps in the air when it finds none.
    std::int32_t BlockDown(cCharaBase& object, bool countAir);
    std::int32_t BlockUp(cCharaBase& object);
    std::int32_t BlockJudgeLR(cCharaBase& object);
    std::int32_t BlockJudgeUD(cCharaBase& object);
    // The player held inside the screen while an axis scrolls by itself or
    // the player flies; ScreenEdgeY is 2 when the bottom pushes a walker.
    std::int32_t ScreenEdgeX(cPlayer& player);
    std::int32_t ScreenEdgeY(cPlayer& player);
    // The special block under the player (before its X movement); 0.
    std::int32_t BlockEffects(cPlayer& player);
    // The item of an event block under the player; 0, 1 or 2.
    std::int32_t BlockEvents(cPlayer& player);
    // 1 when a character set down here stands in a solid block or in
    // another block character.
    std::int32_t IsPlaceBlocked(cCharaBase& chara);

    // Block characters (block_chara_judge.cpp).
    std::int32_t CarryPlayer(cCharaBase& object);
    // 2: crushed, or a flyer of block mode 2 touched one; else 0.
    std::int32_t SolidCharaJudge(cCharaBase& object);
    bool HitsBlockChara(const cGameObject& object, std::int32_t excludedSerial);
    bool OverlapsBlockChara(const cGameObject& object);
    // The block character under the feet (5 pixels below them), or null.
    cChara* IsOnRiddenChara(const cCharaBase& object);
    cChara* IsOnAnyBlockChara(const cCharaBase& object);
    bool IsCrushedByBlockCharas(const cCharaBase& object, const RectD& rect);
    // axis 0 X, 1 Y.
    void ResolveBlockCharaAxis(cCharaBase& object, std::int32_t axis);

    // Attack, defeat and item judgement (attack_judge.cpp, item_judge.cpp):
    // 0 go on, 1 the stage has ended, 2 the player died.
    std::int32_t AttackJudge();
    std::int32_t Defeat(cCharaBase& object);
    // The item taken by the player: its sound, picture and item commands.
    std::int32_t TakeItem(cItem* item, cPlayer& player);
    std::int32_t ItemJudge(cPlayer& player);

    // The counters of a new play, when the scene is entered from another
    // mode; and the life that goes into play (false when none is left).
    void ResetPlay();
    bool LoseLife(cSaveData& play);
    // The player's death drawing has ended: a retry, the miss menu or game
    // over.
    void RunMiss();
    // The end of the stage: the totals with their extra lives, then the
    // ranking places reached; the caller enters state 4.
    void StageEnd();
    void AddTotals();
    // The mode that follows the stage-clear wait (the next part loaded, the
    // results and the play data stored as the title entry asks).
    std::int32_t NextScene();
    // The newest file of part n of a stage of numbered parts, or false (out
    // empty); the last part is the one after which none is found.
    bool MakePartFileName(std::string& out, std::int32_t part) const;
    bool IsLastPart(std::int32_t part) const;
    // The places reached go into the rankings under a name, once a stage
    // end; the ranking loop then shows them.
    void EnterRanking();
    // The ranking loop on thRanking, started and joined.
    void RunRankingLoop();

    // The shot pass of a sub-step; every shot out of play, each leaving its
    // target's list (a stage's set-up, the scene's end).
    void StepShots();
    void ClearShots();

private:
    // The objects of each drawing priority in list order, gathered in one
    // walk of each list per frame.
    std::array<std::vector<cItem*>, kLayerCount> m_ItemPasses;
    std::array<std::vector<cChara*>, kLayerCount> m_CharaPasses;
    std::array<std::vector<cShot*>, kLayerCount> m_ShotPasses;

    void DrawObjects(std::int32_t freeze);
    void DrawOverlays(std::int32_t freeze);
    void DrawFooter();
    std::int32_t FlyingBlockCharaJudge(cCharaBase& object);
    std::int32_t WalkingBlockCharaJudge(cCharaBase& object);
    std::int32_t ShotsAgainstCharas();
    std::int32_t CharaContacts();
    void ShotsAgainstShots();

    void RefreshObjects(bool subStep);
    bool SubStep(std::int32_t i);
    bool SubStepPasses(std::int32_t i);
    bool SolidPass();
    bool PlayerPass();
    bool OtherPass();
    void OffScreenRemoval();
    // A pass result: 1 the stage has ended, 2 the player dies; false ends
    // the frame.
    bool PassResult(std::int32_t result, const char* cause);
    // The start of a character's turn in its pass: its flows of trigger 0
    // and its step (ended by itself it is defeated, or with vanishes only
    // removed when it vanishes), then the zero-HP check when asked for.
    enum class Turn { kMove, kNext, kEndFrame };
    Turn BeginTurn(cChara& c, bool vanishes);
    // The end of a character's move in its pass: crushed or fallen out it is
    // defeated (false when that ends the frame; a result 1 also removes it),
    // leaving the stage it is removed, else its knock-backs decay.
    bool EndMove(cChara& c, bool crushed, bool leaves);
    // The pause key (its menu opens at step 0), then the replay-save keys:
    // true when either acted, and the frame does nothing more.
    bool PauseOrSaveKeys();
    void PlayerDies(const char* cause);
    bool PlayerAlive() const;
    void TraceDigest() const;
    // FNV-1a over what play decides: the random state, the hero's and every
    // character's serial, place, speeds and HP, the stage score, the timer.
    std::uint64_t Digest() const;
    // A system text in the second font, centred at the bottom line.
    void DrawBottomText(std::int32_t text);
    // m_nPart := the next part; true when its file was found and read into
    // g_NextPartStage, which the fade-out's end makes the stage.
    bool LoadNextPart();
    void ReadInput();
    // The first player's input as a held state's menu reads it: a button
    // counts on its press, directions repeat.
    cInput& MenuKeys();
    void DrawHeld() { DrawFrame(0, 1, 0, 1); }
    void DrawPlaying() { DrawFrame(1, 0, 1, 1); }

    // The characters that act in this sub-step, in list order.
    cVector<cChara*> m_Acting;
    cVector<std::size_t> m_GroupedActing;  // places in m_Acting of grouped characters
    std::int32_t m_nTracedState = -1;
    std::int32_t m_nHoldFrames = 0;
};

// The sub-steps of a frame in which the attack judgement runs: v of the n
// spread over the frame (0: all). More judgements than sub-steps mark them
// all, fewer than none mark the first.
cVector<std::int32_t> MakeAttackSteps(std::int32_t n, std::int32_t v);

// One character in the frame drawing: a dead one through its death drawing,
// one on the screen drawn with its gauges and held item, one that acts off
// the screen only stepping. 1 when the dead character's end has come.
std::int32_t DrawChara(cChara& chara, std::int32_t freeze);

// The defeat of a judged object: 2 for the hero, else the death of a living
// character (1 the stage ended, 2 the item it held emptied the player's HP).
std::int32_t DefeatChara(cCharaBase& object);

// The three current pointers as a pass found them: a trigger pass, an inline
// run or a character's step puts back what it found (null at the top level),
// so a nested one leaves the outer one's intact.
struct CurrentPointers {
    cCharaBase* chara;
    cFlow* flow;
    cCommand* command;

    static CurrentPointers Save(const cPlayScene& scene) {
        return {scene.m_pCurChara, scene.m_pCurFlow, scene.m_pCurCommand};
    }
    void Restore(cPlayScene& scene) const {
        scene.m_pCurChara = chara;
        scene.m_pCurFlow = flow;
        scene.m_pCurCommand = command;
    }
};

// The play scene while a stage is played. Objects in play exist only while
// it does, so they read it without a test.
inline cPlayScene& PlayScene() { return *g_pPlayScene.load(std::memory_order_relaxed); }
