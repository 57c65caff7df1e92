// The flows of the sample game's cast. Each character gets a few short flows
// that serve the stage it appears in: the hero walks, jumps and shoots on the
// keys; the slimes patrol their ledges, the bats sweep to and fro, the frogs
// hop, the turrets fire at the hero, the lift carries the hero across a gap,
// the fairy greets the hero once when he comes near, a slime shot dead leaves
// a coin, the castle's switch opens its door, and King Puni stomps about
// (faster once below half his HP), shakes the screen and calls a bat when
// hit and ends the stage when he falls after a held explosion. Two signs
// beside the hero's start in the castle speak when he reads them: one (Up)
// holds the game on two messages, the other (Down) shows the controls and
// plays with effects and music.
// A stage may greet the hero as it opens.
//
// Every command is built with exactly the parameters its command table
// gives, so writing the palette has nothing to repair.
#include "sample/flows.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/flow/command_info.h"
#include "sample/catalogue.h"
#include "sample/common_palette.h"
#include "sample/music.h"
#include "sample/project.h"
#include "sample/sounds.h"

namespace sample {

namespace {

// Key entries of a key condition: direction logs first, then the buttons.
constexpr std::size_t kKeyLeft = 1;
constexpr std::size_t kKeyRight = 2;
constexpr std::size_t kKeyUp = 3;
constexpr std::size_t kKeyDown = 4;
constexpr std::size_t kKeyButton1 = 11;  // Z: jump
constexpr std::size_t kKeyButton2 = 12;  // X: shoot
constexpr std::size_t kKeyButton3 = 13;  // C: swing the sword

// Command types the shared table leaves unnamed.
constexpr std::int32_t kCmdGroundTurnMove = 3;
constexpr std::int32_t kCmdJump = 10;

// Steering kinds of a shot.
constexpr std::int8_t kSteerAimHero = 1;

// Triggers.
constexpr std::int8_t kAlways = 0;
constexpr std::int8_t kOnDamage = 1;
constexpr std::int8_t kOnDeath = 3;
constexpr std::int8_t kBeforeStageStart = 18;

// The hero's run group of walks.
constexpr std::uint8_t kWalkGroup = 1;

// A character command of a type, its parameters all 0 but those given;
// length in tenths of a second.
cEdCommand Command(std::int32_t type, std::vector<std::int32_t> params = {}, std::int16_t tenths = 0) {
    cEdCommand command;
    command.Reset();
    command.m_nType = static_cast<std::int8_t>(type);
    const cCommandInfo* info = FindCommandInfo(false, type);
    params.resize(static_cast<std::size_t>(info != nullptr ? info->m_nParamCount : 0), 0);
    command.m_Params.assign(params.begin(), params.end());
    command.m_nTime = tenths;
    return command;
}

cEdCommand Wait(std::int16_t tenths) { return Command(kCmdWait, {}, tenths); }

// A straight move in a direction at a speed (tenths of a pixel a frame).
cEdCommand Straight(std::int32_t direction, std::int16_t speed, std::int16_t tenths) {
    cEdCommand command = Command(kCmdStraightMove, {}, tenths);
    NewMove(command.m_pMove);
    command.m_pMove->m_nDirection = static_cast<std::uint8_t>(direction);
    command.m_pMove->m_nSpeed = speed;
    return command;
}

// Walking forward and turning at walls and ledges.
cEdCommand Patrol(std::int16_t speed, std::int16_t tenths) {
    cEdCommand command = Command(kCmdGroundTurnMove, {}, tenths);
    NewMove(command.m_pMove);
    command.m_pMove->m_nSpeed = speed;
    return command;
}

// A jump of a height in half-blocks. Type 0 jumps whole; type 1 jumps higher
// while the flow's keys stay held. The height stands in both height slots,
// so that the run-speed type would give the same jump.
cEdCommand Jump(std::int32_t type, std::int32_t height) {
    cEdCommand command = Command(kCmdJump, {type, 0, height, 0, height});
    command.m_nSound = static_cast<std::int16_t>(DatabaseSoundNumber("ジャンプ"));
    return command;
}

struct Volley {
    std::int16_t graphic;
    std::uint8_t perVolley = 1;
    std::uint8_t pattern = 0;  // 0 straight, 2 spread
    std::int16_t fanAngle = 0;  // spread: degrees between the shots
    std::int8_t steering = 0;  // 0 straight; the kind's first parameter 0
    std::int16_t spread = 0;
    bool aim = false;  // at the target, else forward
    std::int16_t speed = 40;
    std::int16_t life = 15;  // tenths
    std::int32_t power = 1;
    const char* sound;
};

cEdCommand Shot(const Volley& volley, std::int16_t tenths) {
    cEdCommand command = Command(kCmdShot, {}, tenths);
    NewShot(command.m_pShot);
    cEdShot& shot = *command.m_pShot;
    shot.m_nPerVolley = volley.perVolley;
    shot.m_nPattern = volley.pattern;
    shot.m_PatternParams[0] = volley.fanAngle;
    shot.m_nSteering = volley.steering;
    shot.m_nSpread = volley.spread;
    shot.m_nDirection = kDirFront;
    shot.m_bAim = volley.aim ? 1 : 0;
    shot.m_nGraphic = volley.graphic;
    shot.m_nSpeed = volley.speed;
    shot.m_bLimitLife = 1;
    shot.m_nLife = volley.life;
    shot.m_nPower = volley.power;
    command.m_nSound = static_cast<std::int16_t>(DatabaseSoundNumber(volley.sound));
    return command;
}

// A summon of the common palette's entry, one placement in front of the
// character unless placed otherwise.
cEdCommand Summon(std::int32_t type, std::int16_t index, const char* sound) {
    cEdCommand command = Command(type);
    NewShot(command.m_pShot);
    cEdShot& shot = *command.m_pShot;
    shot.m_nPerVolley = 1;
    shot.m_nDirection = kDirFront;
    shot.m_nSummonIndex = index;
    command.m_nSound = static_cast<std::int16_t>(DatabaseSoundNumber(sound));
    command.m_bNoWait = 1;
    return command;
}

cEdFlow Flow(std::int8_t trigger, std::initializer_list<cEdCommand> commands) {
    cEdFlow flow;
    flow.m_nTrigger = trigger;
    flow.m_CommandList.assign(commands.begin(), commands.end());
    return flow;
}

// One key pressed, for any time or for minFrames to maxFrames; mirrored,
// the right key stands for the key in front of a character facing left.
cEdKeyCondition Pressed(std::size_t key, std::int16_t minFrames = 0, std::int16_t maxFrames = 0, bool mirrored = false) {
    cEdKeyCondition pressed;
    pressed.NormalizeKeys();
    pressed.m_Keys[key] = 1;
    pressed.m_bAnyTime = minFrames == 0 && maxFrames == 0 ? 1 : 0;
    pressed.m_nMinTime = minFrames;
    pressed.m_nMaxTime = maxFrames;
    pressed.m_bMirror = mirrored ? 1 : 0;
    return pressed;
}

// A flow that runs while (continuous) or when (edge) one key is pressed.
cEdFlow KeyFlow(std::size_t key, bool continuous, std::initializer_list<cEdCommand> commands) {
    cEdFlow flow = Flow(kAlways, commands);
    flow.m_KeyCondList.push_back(Pressed(key));
    flow.m_bKeyContinuous = continuous ? 1 : 0;
    return flow;
}

// The hero within a circle of a radius in half-blocks.
cEdCondition HeroWithin(std::int32_t hbl) {
    cEdCondition near;
    near.m_nKind = 7;
    near.m_nValue = hbl;
    near.m_nOp = 0;     // within
    near.m_nRange = 6;  // circle
    return near;
}

// A stage variable equal to a value.
cEdCondition StageVarIs(std::int16_t index, std::int32_t value) {
    cEdCondition is;
    is.m_nKind = 2;
    is.m_nVarIndex = index;
    is.m_nOp = 0;
    is.m_nValue = value;
    return is;
}

// The character's own HP below a percentage of its maximum.
cEdCondition HPBelowPercent(std::int32_t percent) {
    cEdCondition below;
    below.m_nKind = 4;
    below.m_nCompare = 0;  // a status
    below.m_nObject = 0;   // its own
    below.m_nStatus = 1;   // HP
    below.m_nSource = 0;   // a constant
    below.m_nValue = percent;
    below.m_bPercent = 1;
    below.m_nOp = 5;  // less
    return below;
}

// A line of the code language; with noWait it runs in the same step as the
// command after it.
cEdCommand Code(const char* text, bool noWait = false) {
    cEdCommand command = Command(kCmdCode);
    command.m_strText = text;
    command.m_bNoWait = noWait ? 1 : 0;
    return command;
}

// A message above the speaker, kept on the screen, shown for some tenths
// without holding the game.
cEdCommand Message(const char* text, std::int32_t tenths) {
    cEdCommand command = Command(kCmdMessage, {1, 0, 0, 0, 0, 1, 2, tenths, 0, 0});
    command.m_strText = text;
    command.m_nSound = static_cast<std::int16_t>(DatabaseSoundNumber("スイッチ"));
    return command;
}

// A message above the speaker that holds the game until the advance key;
// with expand, its variable references ("#C1") show their values.
cEdCommand HeldMessage(const char* text, bool expand) {
    cEdCommand command = Command(kCmdMessage, {1, 0, 0, 0, 0, 1, 0, 0, 1, expand ? 1 : 0});
    command.m_strText = text;
    return command;
}

// A sign read with a key (Up or Down) while the hero stands beside it.
cEdFlow Reading(std::size_t key, std::initializer_list<cEdCommand> commands) {
    cEdFlow flow = KeyFlow(key, false, commands);
    flow.m_CondList.push_back(HeroWithin(3));
    return flow;
}

cVector<cEdFlow> HeroFlows() {
    // One tenth a step, restarted while the key stays down: the walk stops
    // as soon as the key is let go. Both walks are one run group, so with
    // both arrows held he walks one way only.
    cEdFlow left = KeyFlow(kKeyLeft, true, {Straight(kDirLeft, 30, 1)});
    cEdFlow right = KeyFlow(kKeyRight, true, {Straight(kDirRight, 30, 1)});
    left.m_nRunGroup = right.m_nRunGroup = kWalkGroup;
    // A quick double tap toward his front: a tap of 2 to 12 frames, at most
    // 6 frames let go, and the key pressed again. He dashes on beside the walk.
    cEdFlow dash = Flow(kAlways, {Straight(kDirFront, 50, 3)});
    dash.m_KeyCondList.push_back(Pressed(kKeyRight, 2, 12, true));
    dash.m_KeyCondList.push_back(Pressed(kKeyRight, 0, 0, true));
    dash.m_nKeyTolerance = 6;
    cEdFlow jump = KeyFlow(kKeyButton1, false, {Jump(1, 7)});
    // One star a press (a shot command fires once a tenth while it runs),
    // then two tenths of wait, so holding X does not spray them.
    Volley star{.graphic = kStarShotImage, .speed = 70, .life = 8, .sound = "ショット"};
    cEdFlow shoot = KeyFlow(kKeyButton2, false, {Shot(star, 1), Wait(2)});
    return {left, right, dash, jump, shoot};
}

cVector<cEdFlow> BossFlows() {
    // Stomps to and fro, then roars and throws a fan of five fireballs.
    Volley fan{.graphic = kFireImage, .perVolley = 5, .pattern = 2, .fanAngle = 30, .speed = 30, .life = 30,
               .sound = "ボスの咆哮"};
    // His roar is the fan's animation, scheduled to end as the fan flies, so
    // he roars at the end of his stomp.
    cEdCommand fire = Shot(fan, 10);
    fire.m_nAnime = kAnimeRoar;
    cEdFlow stomp = Flow(kAlways, {Patrol(15, 30), fire, Wait(10)});
    // Below half his HP he is in a fury: he stomps twice as fast and throws
    // sooner. The two flows share a run group and the fury comes first, so
    // it is the one that starts while its condition holds.
    cEdCommand fastFire = Shot(fan, 6);
    fastFire.m_nAnime = kAnimeRoar;
    cEdFlow fury = Flow(kAlways, {Patrol(30, 15), fastFire, Wait(4)});
    fury.m_CondList.push_back(HPBelowPercent(50));
    fury.m_nRunGroup = stomp.m_nRunGroup = 1;
    // Every hit shakes the stage and calls a bat to his side.
    cEdCommand shake = Command(kCmdScrEffect, {kScrFxQuake, 0, 0});
    shake.m_bNoWait = 1;
    cEdFlow hurt = Flow(kOnDamage, {shake, Summon(kCmdSummonChara, static_cast<std::int16_t>(PaletteCharaIndex("bat")), "ボスの咆哮")});
    // Defeated: a flash, a bonus on top of his score, a big explosion that
    // holds the game while it lasts, and the stage is won.
    cEdFlow defeated = Flow(kOnDeath, {Command(kCmdScrEffect, {kScrFxFlash, 0, 0}),
                                       Code("sys.score = sys.score + 1000"),
                                       Command(kCmdEffect, {kEffectExplosion, 1, 0, 0, 0, 0, 200, 1}),
                                       Command(kCmdStageClear, {0, 0, 0, 0, 0})});
    return {fury, stomp, hurt, defeated};
}

}  // namespace

cEdFlow SwordFlow() {
    // Sword type 0 in front of him, on his layer, through blocks: one swing a
    // press, then a short rest.
    cEdCommand swing = Command(kCmdSword, {}, 3);
    NewShot(swing.m_pShot);
    cEdShot& sword = *swing.m_pShot;
    sword.m_nSteering = 0;
    sword.m_nSize = 1;
    sword.m_nPower = 1;
    sword.m_bOwnerLayer = 1;
    sword.m_nBlockMode = 1;
    return KeyFlow(kKeyButton3, false, {swing, Wait(2)});
}

cEdFlow StageStartFlow(const std::string& welcome) {
    // In the middle of the screen for three seconds, without holding the
    // game: the flow runs inside the stage's set-up, so every command goes
    // on at once.
    cEdCommand message = Command(kCmdMessage, {0, 0, 0, 0, 0, 1, 2, 30, 0, 0});
    message.m_strText = welcome;
    message.m_bNoWait = 1;
    cEdCommand chime = Command(kCmdSound, {DatabaseSoundNumber("宝石")});
    chime.m_bNoWait = 1;
    return Flow(kBeforeStageStart, {message, chime});
}

cVector<cEdFlow> CastFlows(std::string_view name) {
    if (name == "hero") return HeroFlows();
    if (name == "slime") {
        // Shot dead, a slime leaves a coin where it stood.
        cEdCommand coin = Summon(kCmdSummonItem, static_cast<std::int16_t>(PaletteItemIndex("coin")), "コイン");
        coin.m_pShot->m_nPattern = 4;  // on its own centre
        return {Flow(kAlways, {Patrol(8, 10)}), Flow(kOnDeath, {coin})};
    }
    if (name == "spike") return {Flow(kAlways, {Patrol(12, 10)})};
    if (name == "bat")
        return {Flow(kAlways, {Straight(kDirLeft, 15, 20), Wait(3), Straight(kDirRight, 15, 20), Wait(3)})};
    if (name == "frog") return {Flow(kAlways, {Wait(12), Jump(0, 5)})};
    if (name == "turret") {
        // The pellets steer at the hero as they leave the barrel, and pass
        // the ledge the turret stands on: a hero below is not safe.
        Volley pellet{.graphic = kPelletImage, .steering = kSteerAimHero, .speed = 30, .life = 30,
                      .sound = "敵のショット"};
        cEdCommand fire = Shot(pellet, 0);
        fire.m_pShot->m_nBlockMode = 1;
        return {Flow(kAlways, {Wait(20), fire})};
    }
    if (name == "lift") return {Flow(kAlways, {Straight(kDirRight, 10, 30), Wait(5), Straight(kDirLeft, 10, 30), Wait(5)})};
    if (name == "ghost") return {Flow(kAlways, {Straight(kDirLeft, 6, 40), Straight(kDirRight, 6, 40)})};
    if (name == "fairy") {
        // She greets once: the flow also needs S1 = 0, and sets S1 = 1 in its
        // first step.
        cEdFlow greet = Flow(kAlways, {Code("S1 = 1", true),
                                       Message("ルミ「この先にキング・プニがいるわ。Ｘのショットでやっつけて！」", 30),
                                       Wait(50)});
        greet.m_CondList.push_back(HeroWithin(4));
        greet.m_CondList.push_back(StageVarIs(1, 0));
        return {greet};
    }
    if (name == "boss") return BossFlows();
    if (name == "switch") {
        // Touched once, it opens the castle's door: the eleven cells of the
        // door's column, six cells right of it, rows 2 to 12 (the switch on
        // row 5), erased by one summon of a column of blocks.
        cEdCommand open = Summon(kCmdSummonBlock, 0, "扉");
        cEdShot& door = *open.m_pShot;
        door.m_nBlockSummon = 1;
        door.m_nDirection = kDirRight;
        door.m_nPerVolley = 11;
        door.m_nOffsetX = 6 * 32;
        door.m_nOffsetY = 2 * 32;
        door.m_bMirrorX = 0;
        cEdFlow touched = Flow(kAlways, {Code("S2 = 1", true), open});
        touched.m_CondList.push_back(HeroWithin(2));
        touched.m_CondList.push_back(StageVarIs(2, 0));
        return {touched};
    }
    if (name == "guide") {
        // Two messages in a row: the second follows the first at once.
        return {Reading(kKeyUp, {HeldMessage("コインを#C1まいあつめたね！", true),
                                 HeldMessage("おくにキング・プニがいるよ。きをつけて！", false)})};
    }
    if (name == "notice") {
        // The controls for two seconds, a second's pause, a sparkle over the
        // sign, the castle waving, the hero blinking (a charm taken by
        // command) and the boss's tune.
        return {Reading(kKeyDown, {Command(kCmdPicture, {kPictureControls, 0, 0, 0, 0, 0, 1, 100, 2, 20, 1}),
                         Command(kCmdGameWait, {10}),
                         Command(kCmdEffect, {kEffectSparkle, 1, 0, 0, 0, 0, 200, 1}),
                         Command(kCmdScrEffect, {kScrFxWave, 0, 0}),
                         Command(kCmdTakeItem, {0, PaletteItemIndex("charm")}),
                         Command(kCmdBgm, {TuneNumber("bgm\\Boss"), 1})})};
    }
    return {};
}

}  // namespace sample
