/*
 * Holds the names and parameter counts of the command types and looks them up by stored type. A
 * position in a table is the type number found in files, so entries must keep their places.
 * cEdCommand::Validate resizes parameter lists to these counts, so lowering one cuts stored
 * parameters.
 */
#include "data/flow/command_info.h"

cCommandInfo::cCommandInfo(const char* name, std::int32_t paramCount)
    : m_strName(name != nullptr ? name : ""), m_nParamCount(paramCount) {}

// Slot 0 is the empty command that Validate falls back to. A count of 0 does not mean a command
// has no settings: types 2 to 8 use m_pMove and 11 to 15 use m_pShot. A forgotten entry does not
// compile, as cCommandInfo has no default constructor.
const cCommandInfo g_CharaCommandInfo[kCharaCommandCount] = {
    {nullptr, 0},
    {"ウエイト", 0},
    {"直線移動", 0},
    {"地上折り返し移動", 0},
    {"円移動", 0},
    {"突撃移動", 0},
    {"誘導移動", 0},
    {"画面外回避移動", 0},
    {"移動の無効化", 0},
    {"向き変更", 1},
    {"ジャンプ", 5},
    {"ショット", 0},
    {"ソード", 0},
    {"ブロック召喚", 0},
    {"キャラ召喚", 0},
    {"アイテム召喚", 0},
    {"フローの操作", 3},
    {"ステージクリア", 5},
    {"ゲームウエイト", 1},
    {"メッセージ", 10},
    {"ワープ", 0},
    {"ターゲットの設定", 10},
    {"ステータスの操作", 18},
    {"ステータスの操作2", 3},
    {"アイテムの取得", 2},
    {"グラフィックの変更", 3},
    {"基本アニメセットの変更", 1},
    {"アニメの実行", 1},
    {"エフェクトの実行", 8},
    {"キャラエフェクトの実行", 3},
    {"画面エフェクトの実行", 3},
    {"ピクチャーの表示", 11},
    {"画面の色を変更", 8},
    {"背景の変更", 2},
    {"効果音の再生", 1},
    {"BGMの再生", 2},
    {"コードの実行", 0},
};

// Item command types 2 to 21 are the character command types 17 to 36; the
// character table above is made first, being defined first in this file.
const cCommandInfo g_ItemCommandInfo[kItemCommandCount] = {
    {nullptr, 0},
    {"フローの変更", 2},
    g_CharaCommandInfo[17],
    g_CharaCommandInfo[18],
    g_CharaCommandInfo[19],
    g_CharaCommandInfo[20],
    g_CharaCommandInfo[21],
    g_CharaCommandInfo[22],
    g_CharaCommandInfo[23],
    g_CharaCommandInfo[24],
    g_CharaCommandInfo[25],
    g_CharaCommandInfo[26],
    g_CharaCommandInfo[27],
    g_CharaCommandInfo[28],
    g_CharaCommandInfo[29],
    g_CharaCommandInfo[30],
    g_CharaCommandInfo[31],
    g_CharaCommandInfo[32],
    g_CharaCommandInfo[33],
    g_CharaCommandInfo[34],
    g_CharaCommandInfo[35],
    g_CharaCommandInfo[36],
};

// Item type 21 gives the entry of character type 36 and item type 22 gives null, while character
// type 22 is valid.
const cCommandInfo* FindCommandInfo(bool item, std::int32_t type) {
    if (type < 0) return nullptr;
    if (item) return type < kItemCommandCount ? &g_ItemCommandInfo[type] : nullptr;
    return type < kCharaCommandCount ? &g_CharaCommandInfo[type] : nullptr;
}
