#include "data/flow/labels.h"

// The tables in the order of the records they label.
// blocks
// on/off choice; also the choices of 向き固定 and オートスクロールとシンクロ in the status-flag table
const std::string g_LblOnOff[] = {"OFF", "ON", ""};
// palette choice
const std::string g_LblPalette[] = {"ステージパレット", "コモンパレット", ""};
// m_nTplSrc of definitions (0, 1, 2)
const std::string g_LblTplSrc[] = {"継承しない", "コモンパレット", "ステージパレット", ""};
// m_nTplSrc offered in the common palette
const std::string g_LblTplSrcCommon[] = {"継承しない", "コモンパレット", ""};
// m_nTplSrc choices without the common palette
const std::string g_LblTplSrcStage[] = {"継承しない", "ステージパレット", ""};
// m_nTplSrc with no template possible
const std::string g_LblTplSrcNone[] = {"継承しない", ""};
// m_nImageSrc of definitions (0 to 4)
const std::string g_LblImageSrc[] = {"ブロック", "キャラ", "アイテム", "ショット", "専用bmp", ""};
// the same list a second time
const std::string g_LblImageSrc2[] = {"ブロック", "キャラ", "アイテム", "ショット", "専用bmp", ""};
// on/off choice; also the choices of 透明 in the status-flag table
const std::string g_LblOnOff2[] = {"OFF", "ON", ""};
// display choice (0 to 2)
const std::string g_LblDisplay[] = {"表示しない", "表示する", "エディターでのみ表示", ""};
// m_nSolid of blocks
const std::string g_LblSolid[] = {"当たらない", "当たる", "主人公が当たると即死", ""};
// m_nPassLayer of blocks (first entry: none, stored as 255)
const std::string g_LblPassLayer[] = {"なし", "0", "1", "2", "3", "4", "5", "6", "7", ""};
// m_nSpecial of blocks
const std::string g_LblSpecial[] = {"なし", "ジャンプ X=高さ(hbl)", "ジャンプ禁止", "移動速度変更 X=％", "左移動 X=移動速度", "右移動 X=移動速度", ""};
// m_nItemSrc of blocks
const std::string g_LblBlockItemSrc[] = {"なし", "コモンパレット", "ステージパレット", ""};
// palette choice with none
const std::string g_LblPaletteOrNone[] = {"なし", "コモンパレット", ""};

// conditions
// m_nKind of cEdCondition (0 to 7)
const std::string g_LblCondKind[] = {"", "コモン変数条件", "ステージ変数条件", "キャラ変数条件", "ステータス条件", "ステータス条件2", "ステータス条件3", "距離条件", ""};
// m_nCondMode (0, 1)
const std::string g_LblCondMode[] = {"全ての条件が真なら成立", "1つ以上の条件が真なら成立", ""};
// m_nRange of 距離条件 (0 to 6)
const std::string g_LblDistanceRange[] = {"横", "前", "後", "縦", "前Y", "後Y", "円", ""};
// m_nOp of 距離条件 (0, 1)
const std::string g_LblDistanceOp[] = {"以内", "外", ""};

// characters
// choice of player or computer
const std::string g_LblPlayerOrComputer[] = {"プレイヤー", "コンピューター", ""};
// single entry
const std::string g_LblOne[] = {"1", ""};
// m_nMove of characters (0 to 3)
const std::string g_LblCharaMove[] = {"OFF", "ON (ブロックをすり抜ける)", "ON (ブロックに当たる)", "ON (ブロックに当たると即死)", ""};
// m_nInvincible of characters (0 to 2)
const std::string g_LblInvincible[] = {"OFF", "ON (ショットが当たる)", "ON (ショットがすり抜ける)", ""};
// on/off choice
const std::string g_LblCharaOnOff[] = {"OFF", "ON", ""};
// m_nSize of characters (value 1 to 10 = entry 0 to 9)
const std::string g_LblCharaSize[] = {"しない", "×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100", ""};
// size choices without "しない"
const std::string g_LblCharaSizeNoOff[] = {"×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100", ""};
// m_nLight of characters (0 to 4)
const std::string g_LblLight[] = {"画面内全て", "キャラを中心とした円形", "キャラの前方に円形", "キャラを中心とした正方形", "キャラの前方に正方形", ""};
// m_nBoxKind of characters (0 to 3)
const std::string g_LblBoxKind[] = {"キャラ対キャラの当たり判定範囲（推奨）", "キャラ対ショットの当たり判定範囲", "ショット対キャラの当たり判定範囲", "32×32", ""};
// m_nActRange of characters (0 to 3)
const std::string g_LblActRange[] = {"画面内", "X座標のみ画面内", "Y座標のみ画面内", "全範囲", ""};
// m_nActOption of characters (0 to 2)
const std::string g_LblActOption[] = {"範囲かグループが真なら成立", "一度範囲かグループが真になると、以後無条件で成立", "範囲とグループが偽なら成立", ""};

// flows
// letter codes of a flow's m_nId and m_nRunGroup (0 = "-", 1 to 26 letters)
const std::string g_LblFlowLetter[] = {"-", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", ""};
// the same codes in small letters
const std::string g_LblFlowLetterSmall[] = {"-", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", ""};
// m_nTrigger of flows (0 to 19)
const std::string g_LblTrigger[] = {"常時", "ダメージを受けた時", "衝撃を受けた時", "死亡した時", "キャラに当たった時", "ブロックキャラに当たった時", "ブロックキャラに乗っている時", "ショットに当たった時", "アイテムに当たった時", "ブロックに当たった時", "自分の左右にブロックが当たった時", "自分の左にブロックが当たった時", "自分の右にブロックが当たった時", "自分の上下にブロックが当たった時", "自分の上にブロックが当たった時", "自分の下にブロックが当たった時", "主人公に乗られている時", "キャラに乗られている時", "ステージ開始前", "なし（フローの操作コマンドで実行）", ""};
// フローの操作 parameter 0 (operation 0 to 5)
const std::string g_LblFlowOperation[] = {"開始", "終了", "一時停止", "再開", "削除", "永久停止", ""};
// フローの操作 parameter 1 (target 0 to 2)
const std::string g_LblFlowTarget[] = {"このフロー", "このフロー以外全て", "IDで指定", ""};
// object choice
const std::string g_LblObject[] = {"自分", "ターゲット", ""};
// object choice with the system (m_nObject, m_nSrcObject, ステータスの操作 parameters 3 and 12)
const std::string g_LblObjectSystem[] = {"自分", "ターゲット", "システム", ""};
// character choice
const std::string g_LblChara[] = {"主人公", "ターゲット", ""};
// character choice with the system
const std::string g_LblCharaSystem[] = {"主人公", "ターゲット", "システム", ""};
// m_nCompare; ステータスの操作 parameter 0
const std::string g_LblCompare[] = {"ステータス", "変数", ""};
// m_nSource; ステータスの操作 parameter 6
const std::string g_LblSource[] = {"定数", "乱数", "ステータス", "変数", ""};
// variable scope (m_nScope, m_nSrcScope, ステータスの操作 parameters 1 and 10)
const std::string g_LblVarScope[] = {"コモン変数", "ステージ変数", ""};
// ステータスの操作 parameter 15 (calculation mode 0 to 2)
const std::string g_LblCalcMode[] = {"通常の計算", "最大値に対する％で指定", "現在値に対する％で指定", ""};
// single choice; 消滅 in the status-flag table
const std::string g_LblSingleOn[] = {"ON", ""};
// m_nStatus of ステータス条件3 (0 to 3)
const std::string g_LblState3[] = {"左向き", "右向き", "ブロックに乗っている(ブロックキャラも含む)", "画面内にいる", ""};
// m_nMode of key conditions (0 to 2)
const std::string g_LblKeyMode[] = {"全てのキーが真なら成立", "1つ以上のキーが真なら成立", "1つだけキーが真なら成立", ""};
// entries of m_Keys (0 to 2)
const std::string g_LblKeyEntry[] = {"--", "押", "離", ""};
// ステージクリア parameter 0 (0 to 2)
const std::string g_LblStageClear[] = {"次のステージへ", "番号で指定", "ワールドクリア", ""};
// メッセージ placement (0 to 8)
const std::string g_LblMessagePlace[] = {"画面中央に表示", "自分の上に表示", "自分の下に表示", "自分の中心に表示", "主人公の上に表示", "主人公の下に表示", "主人公の中心に表示", "画面座標で指定", "ステージ座標で指定", ""};
// メッセージ duration (0 to 2)
const std::string g_LblMessageTime[] = {"進行キーが押されるまで表示", "ステージ終了まで表示", "時間で指定", ""};
// ターゲットの設定 parameter 0 (0 to 3)
const std::string g_LblTargetKind[] = {"主人公", "自分", "最も近いキャラ", "キャラ(キャラIDで指定)", ""};
// search range of ターゲットの設定
const std::string g_LblTargetRange[] = {"全範囲（画面内のキャラ優先）", "全範囲", "画面内のみ", ""};
// palette of アイテムの取得 (0, 1)
const std::string g_LblTakeItemPalette[] = {"コモンパレット", "ステージパレット", ""};
// palette with the common palette alone
const std::string g_LblCommonPaletteOnly[] = {"コモンパレット", ""};
// placement of effects and pictures (0 to 4)
const std::string g_LblEffectPlace[] = {"画面中央に表示", "キャラの中心に表示", "主人公の中心に表示", "画面座標で指定", "ステージ座標で指定", ""};
// duration of pictures (0 to 2)
const std::string g_LblPictureTime[] = {"進行キーが押されるまで表示", "ステージ終了まで表示", "時間で指定", ""};
// play mode of character and screen effects (0 to 2); also m_nAppearMode, m_nDeathMode
const std::string g_LblEffectPlayMode[] = {"通常実行", "反転実行", "往復実行", ""};
// 背景の変更 choice (0 to 2)
const std::string g_LblBackgroundShow[] = {"表示", "非表示", "反転(表示⇔非表示)", ""};

// movement
// m_nMoveMode of 直線移動
const std::string g_LblMoveMode[] = {"方向で指定", "目標座標で指定", ""};
// m_nMoveMode of ワープ
const std::string g_LblWarpMode[] = {"方向と距離で指定", "ターゲットからの方向と距離で指定", "目標座標で指定", ""};
// direction codes 0 to 12 (m_nDirection)
const std::string g_LblDirection[] = {"前", "後", "左", "右", "前Y", "後Y", "上", "下", "左上", "左下", "右上", "右下", "入力方向", ""};
// m_nCoordKind of target-point moves (0 to 3)
const std::string g_LblCoordKind[] = {"配置位置からの相対座標", "相対座標", "絶対座標", "画面座標", ""};
// m_nCoordKind of ワープ (0 to 2)
const std::string g_LblWarpCoordKind[] = {"相対座標", "絶対座標", "画面座標", ""};
// rotation of 円移動 (0 to 3)
const std::string g_LblCircleTurn[] = {"右回り", "左回り", "左向きなら右回り、右向きなら左回り", "左向きなら左回り、右向きなら右回り", ""};
// 向き変更 parameter 0 (0 to 5)
const std::string g_LblFacing[] = {"左を向く", "右を向く", "ターゲットがいる方を向く", "ターゲットがいる方の逆を向く", "最後にブロックが当たった方を向く", "最後にブロックが当たった方の逆を向く", ""};
// m_nSpeedMode (0 to 2)
const std::string g_LblSpeedMode[] = {"時間と速度を指定", "時間と距離を指定", "速度と距離を指定", ""};
// m_nSpeedMode of 円移動 (0, 1)
const std::string g_LblCircleSpeedMode[] = {"時間を指定", "速度を指定", ""};
// jump height choice (0 to 2)
const std::string g_LblJumpHeight[] = {"高さがキーで調節できない", "高さがキーで調節できる(主人公のみ有効)", "慣性移動速度に応じて高さを決定(主人公のみ有効)", ""};
// m_bDots (0, 1)
const std::string g_LblDots[] = {"(hbl)で指定", "(dot)で指定", ""};

// shots
// m_nPattern (0 to 5)
const std::string g_LblPattern[] = {"直進A", "直進B", "拡散", "落雷", "爆発", "包囲", ""};
// m_nSteering (0 to 9)
const std::string g_LblSteering[] = {"直進", "主人公を狙う", "近いキャラを狙う", "ターゲットを狙う", "主人公へ誘導", "近いキャラへ誘導（対象死亡時、誘導を無効化）", "ターゲットへ誘導", "近いキャラへ誘導（対象死亡時、対象を変更）", "ウェーブ", "落下", ""};
// m_nBlockSummon (0 to 2)
const std::string g_LblBlockSummon[] = {"ブロックを召喚", "ブロックを消す", "ブロックがなければ召喚、ブロックがあれば消す", ""};
// m_bStagePalette (0, 1)
const std::string g_LblSummonPalette[] = {"コモンパレット", "ステージパレット", ""};
// palette with the common palette alone
const std::string g_LblSummonCommonOnly[] = {"コモンパレット", ""};
// m_nSummonLayer (0 to 2)
const std::string g_LblSummonLayer[] = {"パレットの設定に準ずる", "使用者と同じ", "番号で指定", ""};

// item commands
// kind of フローの変更 (0 to 2)
const std::string g_LblFlowChangeKind[] = {"追加", "変更", "削除", ""};
// the flows フローの変更 removes: 0 every flow, 1 to 26 the flow IDs A to Z
const std::string g_LblFlowChangeGroup[] = {"全て削除", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", ""};

// variables
// names of the eight character variables
const std::string g_LblCharaVar[] = {"1 キャラ変数-1", "2 キャラ変数-2", "3 キャラ変数-3", "4 キャラ変数-4", "5 キャラ変数-5", "6 キャラ変数-6", "7 キャラ変数-7", "8 キャラ変数-8", ""};
// operators of ステータスの操作 (0 assign, 1 add, 2 subtract, 3 multiply, 4 divide, 5 remainder, 6 percent)
const std::string g_LblOperator[] = {"＝", "＋", "－", "×", "÷", "÷ X の余り", "X ％", ""};
// comparison codes 0 to 5
const std::string g_LblCompareOp[] = {"である", "でない", "以上", "以下", "より上", "より下", ""};
// m_nOp of ステータス条件3 (0, 1)
const std::string g_LblState3Op[] = {"なら", "でないなら", ""};

// ---------------------------------------------------------------------------
// Tables with numbers. Only the value ranges that the statuses share are
// known here; the editor's other numbers are left 0.

const cStatusLabel g_StatusLabels[kStatusLabelCount] = {
    {"キャラ変数", -999999, 999999},
    {"HP", 0, 999999},
    {"SP", 0, 999999},
    {"最大HP", 0, 999999},
    {"最大SP", 0, 999999},
    {"キャラID", 0, 99},
    {"Z座標", 0, 7},
    {"マーク番号", 0, 119},
    {"視界範囲(hbl)", 0, 40},
    {"体当たりの威力", -999999, 999999},
    {"体当たりの衝撃", -20, 20},
    {"防御力", 0, 999999},
    {"衝撃耐性", 0, 20},
    {"止まりやすさ", 0, 200},
    {"獲得スコア", -999999, 999999},
};

const cStatusLabel g_SystemLabels[kSystemLabelCount] = {
    {"時間", 0, 999},
    {"横スクロール速度", -480, 480},
    {"縦スクロール速度", -480, 480},
    {"スコア", 0, 999999},
    {"残り人数", 0, 99},
};

namespace {

cVector<std::string> Choices(const std::string* table) {
    cVector<std::string> choices;
    for (; !table->empty(); ++table) choices.push_back(*table);
    return choices;
}

}  // namespace

const cStatusFlagLabel g_StatusFlagLabels[kStatusFlagLabelCount] = {
    {"消滅", 0, 0, 0, Choices(g_LblSingleOn)},
    {"透明", 0, 1, 0, Choices(g_LblOnOff2)},
    {"向き固定", 0, 1, 0, Choices(g_LblOnOff)},
    {"飛行", 0, 3, 0, Choices(g_LblCharaMove)},
    {"無敵", 0, 2, 0, Choices(g_LblInvincible)},
    {"巨大化", 1, 10, 1, Choices(g_LblCharaSize)},
    {"オートスクロールとシンクロ", 0, 1, 0, Choices(g_LblOnOff)},
};

const cStatusFlagLabel g_EmptyFlagLabels[2] = {};

const cParamLabel g_PatternParamLabels[6][3] = {
    {{"間隔(hbl)", 0, 40, 0}, {}, {}},
    {{"間隔(hbl)", 0, 40, 0}, {}, {}},
    {{"角度", 0, 180, 30}, {}, {}},
    {{"間隔(hbl)", 0, 40, 0}, {"列の数", 1, 50, 1}, {"列の間隔(hbl)", 0, 40, 0}},
    {{}, {}, {}},
    {{"距離(hbl)", 0, 40, 6}, {}, {}},
};

const cParamLabel g_SteerParamLabels[10][3] = {
    {{}, {}, {}},
    {{"軌道変更(hbl)", 0, 40, 0}, {}, {}},
    {{"軌道変更(hbl)", 0, 40, 0}, {"対象勢力", 0, 7, 0}, {}},
    {{"軌道変更(hbl)", 0, 40, 0}, {}, {}},
    {{"誘導開始(hbl)", 0, 40, 0}, {"誘導終了(hbl)", 0, 999, 999}, {}},
    {{"誘導開始(hbl)", 0, 40, 0}, {"誘導終了(hbl)", 0, 999, 999}, {"対象勢力", 0, 7, 0}},
    {{"誘導開始(hbl)", 0, 40, 0}, {"誘導終了(hbl)", 0, 999, 999}, {}},
    {{"誘導開始(hbl)", 0, 40, 0}, {"誘導終了(hbl)", 0, 999, 999}, {"対象勢力", 0, 7, 0}},
    {{"波の最大(hbl)", 0, 100, 4}, {"波の速度", 0, 100, 4}, {"開始角度", 0, 359, 0}},
    {{"軌道変更(hbl)", 0, 40, 0}, {}, {}},
};
