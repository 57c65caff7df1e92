// The one place that names the code of every command kind.
#include "flow/command_table.h"

#include <bitset>

#include "flow/chara_commands.h"
#include "flow/code_language.h"
#include "flow/commands.h"
#include "flow/flow_runner.h"
#include "flow/status_ops.h"
#include "play/chara_base.h"
#include "play/item.h"
#include "play/play_scene.h"
#include "platform/base/log.h"

namespace {

// The handler of a kind that has a worker: the stored command to its worker.
template <std::int32_t Kind>
std::int32_t WorkerHook(cCharaBase& chara, cCommand& command) {
    return g_CommandWorkers[Kind - kFirstWorkerKind](chara, *command.m_pEdCommand);
}

// ステージクリア: its worker's result asks the frame to end the stage.
std::int32_t CmdStageClear(cCharaBase& chara, cCommand& command) {
    PlayScene().m_nStageResult = WorkerHook<kCmdStageClear>(chara, command);
    return 0;
}

// Item slots 2 to 21 reach the same workers.
template <std::int32_t Slot>
std::int32_t SharedWorker(cCharaBase& chara, const cEdCommand& command) {
    return g_CommandWorkers[Slot + kItemCommandShift - kFirstWorkerKind](chara, command);
}

// A message of a flow continues a key-wait message that ended just before
// it in the same flow.
std::int32_t FlowMessage(cCharaBase& chara, const cEdCommand& command) {
    const cFlow* flow = PlayScene().m_pCurFlow;
    return DoMessage(chara, command, flow ? flow->m_bMessageMark : 0);
}

// Messages of one item's commands continue one another.
std::int32_t ItemMessage(cCharaBase& chara, const cEdCommand& command) {
    cPlayScene& scene = PlayScene();
    DoMessage(chara, command, scene.m_bItemMessageMark);
    scene.m_bItemMessageMark = 1;
    return 0;
}

std::int32_t ItemNothing(cCharaBase&, const cEdCommand&) { return 0; }

std::int32_t ItemFlowChange(cCharaBase& chara, const cEdCommand& command) {
    DoFlowChange(chara, command, false);
    return 0;
}

}  // namespace

std::int32_t EmptyHook(cCharaBase&, cCommand&) { return 0; }

CommandHandler g_CharaCommandTable[kCharaCommandCount] = {
    EmptyHook,           // 0
    EmptyHook,           // 1 ウエイト
    CmdStraightMove,     // 2 直線移動
    CmdGroundTurnMove,   // 3 地上折り返し移動
    CmdCircleMove,       // 4 円移動
    CmdChargeMove,       // 5 突撃移動
    CmdHomingMove,       // 6 誘導移動
    CmdAvoidOffscreenMove, // 7 画面外回避移動
    CmdStopMove,         // 8 移動の無効化
    CmdChangeFacing,     // 9 向き変更
    CmdJump,             // 10 ジャンプ
    CmdShot,             // 11 ショット
    CmdSword,            // 12 ソード
    CmdSummonBlock,      // 13 ブロック召喚
    CmdSummonChara,      // 14 キャラ召喚
    CmdSummonItem,       // 15 アイテム召喚
    CmdFlowOperation,    // 16 フローの操作
    CmdStageClear,       // 17 ステージクリア
    WorkerHook<18>,      // 18 ゲームウエイト
    WorkerHook<19>,      // 19 メッセージ
    WorkerHook<20>,      // 20 ワープ
    WorkerHook<21>,      // 21 ターゲットの設定
    WorkerHook<22>,      // 22 ステータスの操作
    WorkerHook<23>,      // 23 ステータスの操作2
    WorkerHook<24>,      // 24 アイテムの取得
    WorkerHook<25>,      // 25 グラフィックの変更
    WorkerHook<26>,      // 26 基本アニメセットの変更
    WorkerHook<27>,      // 27 アニメの実行
    WorkerHook<28>,      // 28 エフェクトの実行
    WorkerHook<29>,      // 29 キャラエフェクトの実行
    WorkerHook<30>,      // 30 画面エフェクトの実行
    WorkerHook<31>,      // 31 ピクチャーの表示
    WorkerHook<32>,      // 32 画面の色を変更
    WorkerHook<33>,      // 33 背景の変更
    WorkerHook<34>,      // 34 効果音の再生
    WorkerHook<35>,      // 35 BGMの再生
    WorkerHook<36>,      // 36 コードの実行
};

CommandWorker g_CommandWorkers[kWorkerCount] = {
    DoStageClear,         // ステージクリア
    DoGameWait,           // ゲームウエイト
    FlowMessage,          // メッセージ
    DoWarp,               // ワープ
    DoSetTarget,          // ターゲットの設定
    DoStatusOperation,    // ステータスの操作
    DoStatusOperation2,   // ステータスの操作2
    DoGetItem,            // アイテムの取得
    DoChangeGraphic,      // グラフィックの変更
    DoChangeAnimSet,      // 基本アニメセットの変更
    DoPlayAnim,           // アニメの実行
    DoPlayEffect,         // エフェクトの実行
    DoCharaEffect,        // キャラエフェクトの実行
    DoScreenEffect,       // 画面エフェクトの実行
    DoShowPicture,        // ピクチャーの表示
    DoChangeScreenColor,  // 画面の色を変更
    DoChangeBackground,   // 背景の変更
    DoPlaySE,             // 効果音の再生
    DoPlayBGM,            // BGMの再生
    DoExecCode,           // コードの実行
};

CommandWorker g_ItemCommandTable[kItemCommandCount] = {
    ItemNothing,       ItemFlowChange,    SharedWorker<2>,   SharedWorker<3>,   ItemMessage,
    SharedWorker<5>,   SharedWorker<6>,   SharedWorker<7>,   SharedWorker<8>,   SharedWorker<9>,
    SharedWorker<10>,  SharedWorker<11>,  SharedWorker<12>,  SharedWorker<13>,  SharedWorker<14>,
    SharedWorker<15>,  SharedWorker<16>,  SharedWorker<17>,  SharedWorker<18>,  SharedWorker<19>,
    SharedWorker<20>,  SharedWorker<21>,
};

bool IsCharaCommand(const cEdCommand& command) {
    return !command.IsItem() && command.m_nType >= 0 && command.m_nType < kCharaCommandCount;
}

CommandHandler CharaCommandHandler(const cEdCommand& command) {
    return IsCharaCommand(command) ? g_CharaCommandTable[command.m_nType] : EmptyHook;
}

std::int32_t cCharaBase::ExecCommand(cCommand& command) {
    const cEdCommand* stored = command.m_pEdCommand;
    return stored ? CharaCommandHandler(*stored)(*this, command) : EmptyHook(*this, command);
}

std::int32_t RunItemCommand(cCharaBase& chara, const cEdCommand& command) {
    const std::int32_t slot = command.m_nType;
    if (!command.IsItem() || slot < 0 || slot >= kItemCommandCount) {
        // Signed 8-bit types: 256 marks cover every value and its vocabulary.
        static std::bitset<512> logged;
        const std::size_t mark = static_cast<std::size_t>(slot + 128) + (command.IsItem() ? 256u : 0u);
        if (!logged.test(mark)) {
            logged.set(mark);
            Log("Item command of type %d is %s; it does nothing", slot,
                command.IsItem() ? "outside the item command table" : "a character command");
        }
        return 0;
    }
    return g_ItemCommandTable[slot](chara, command);
}
