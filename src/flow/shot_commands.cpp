// The commands that make objects: ショット and the three summons fire once
// a tenth while they run, ソード makes one sword a run.
#include <bitset>
#include <cstdint>

#include "app/main_window.h"
#include "data/database/database.h"
#include "data/flow/command_info.h"
#include "data/stage/stage_data.h"
#include "flow/chara_commands.h"
#include "flow/flow_runner.h"
#include "platform/base/log.h"
#include "play/chara_base.h"
#include "play/play_scene.h"
#include "play/shot.h"
#include "play/shot_launch.h"
#include "play/targets.h"

namespace {

// A command of these kinds without its shot parameters does nothing, with
// one log line per kind in the process.
const cEdShot* ShotOf(const cCommand& command) {
    const cEdCommand* stored = command.m_pEdCommand;
    if (stored && stored->m_pShot) return stored->m_pShot.get();
    static std::bitset<16> logged;
    const std::int32_t kind = stored ? stored->m_nType : 0;
    if (kind >= 0 && kind < 16 && !logged.test(static_cast<std::size_t>(kind))) {
        logged.set(static_cast<std::size_t>(kind));
        Log("A command of type %d has no shot parameters; it does nothing", kind);
    }
    return nullptr;
}

// Fires when the counter is 0, then counts; one firing a tenth.
template <void (*Fire)(cCharaBase&, const cEdShot&)>
std::int32_t Repeating(cCharaBase& chara, cCommand& command) {
    const cEdShot* params = ShotOf(command);
    if (!params) return 0;
    if (command.m_nRepeat == 0) {
        PlayCommandSound(chara, *command.m_pEdCommand);
        Fire(chara, *params);
    }
    AdvanceRepeat(command.m_nRepeat, true);
    return 0;
}

}  // namespace

void PlayCommandSound(const cCharaBase& chara, const cEdCommand& command) {
    if (command.m_nSoundCond == 0 || chara.m_bOnScreen) PlayDataSE(command.m_nSound);
}

std::int32_t CmdShot(cCharaBase& chara, cCommand& command) { return Repeating<FireShots>(chara, command); }
std::int32_t CmdSummonBlock(cCharaBase& chara, cCommand& command) { return Repeating<SummonBlock>(chara, command); }
std::int32_t CmdSummonChara(cCharaBase& chara, cCommand& command) { return Repeating<SummonChara>(chara, command); }
std::int32_t CmdSummonItem(cCharaBase& chara, cCommand& command) { return Repeating<SummonItem>(chara, command); }

std::int32_t CmdSword(cCharaBase& chara, cCommand& command) {
    const cEdShot* params = ShotOf(command);
    if (!params) return 0;
    if (command.m_nRepeat == 0) {
        PlayCommandSound(chara, *command.m_pEdCommand);
        // The sword type and its first frame by checked access.
        const cSwordTypeData& type = VecAt(g_Database.m_SwordTypes, params->m_nSteering);
        const cSwordFrameData& frame = VecAt(type.m_Frames, 0);
        cPlayScene& scene = PlayScene();
        if (scene.m_Shots.size() < kMaxShotsInPlay) {
            ShotLaunch launch;
            launch.width = frame.m_nWidth;
            launch.height = frame.m_nHeight;
            cShot& sword = scene.m_Shots.emplace_back();
            sword.Init(scene.m_nNextShotSerial, chara, kCmdSword, *params, launch);
            AddShotToList(sword);
            ++scene.m_nNextShotSerial;
            sword.m_pTarget = nullptr;
        }
    }
    AdvanceRepeat(command.m_nRepeat, false);
    return 0;
}
