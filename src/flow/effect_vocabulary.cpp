/*
 * Fills four constant tables during static initialisation: a name list and a parameter table for
 * character effects, and the same pair for screen effects. Within a pair the position is the kind
 * number, so a name and its five parameter rows belong together only while both lists keep the
 * same order. Adding or moving a kind means changing both functions of the pair and the kind count
 * in the header.
 */
#include "flow/effect_vocabulary.h"

namespace {

// Label, lowest value, highest value, default. The default of 10 tenths is one second.
const cParamLabel kRunTime{"実行時間(1/10s)", 1, 9999, 10};

// Holds 18 strings for 17 kinds, because the closing empty string comes on top of the empty name
// of kind 0.
cVector<std::string> InitCharaEffectNames() {
    return {"",
            "破裂",
            "分割（横）",
            "分割（縦）",
            "波（横）",
            "波（縦）",
            "点滅",
            "回転A（キャラ巨大化時は実行速度重視）",
            "回転B（キャラ巨大化時は描画精度重視）",
            "回転（奥）",
            "円",
            "拡大",
            "レンズ",
            "色変化 ※画面が16bit色以上だと遅い",
            "半透明 ※画面が16bit色以上だと遅い",
            "モザイク ※画面が16bit色以上だと遅い",
            "ぼかし ※画面が16bit色以上でのみ有効",
            ""};
}

// Has one entry per kind and no closing entry, so it is one shorter than the name list; a loop
// over the names must stop before the last one.
cVector<cVector<cParamLabel>> InitCharaEffectParams() {
    const cParamLabel from{"開始位置(dot)", 0, 999, 0}, to{"終了位置(dot)", 0, 999, 32};
    const cParamLabel angleFrom{"開始角度", 0, 9999, 0}, angleTo{"終了角度", 0, 9999, 1440};
    return {
        {{}, {}, {}, {}, {}},
        {kRunTime, from, to, {}, {}},
        {kRunTime, from, to, {"分割数", 2, 16, 4}, {}},
        {kRunTime, from, to, {"分割数", 2, 16, 4}, {}},
        {kRunTime, from, to, {"波の数", 2, 16, 4}, {}},
        {kRunTime, from, to, {"波の数", 2, 16, 4}, {}},
        {kRunTime, {"点滅間隔(1/60s)", 1, 9999, 2}, {}, {}, {}},
        {kRunTime, angleFrom, angleTo, {}, {}},
        {kRunTime, angleFrom, angleTo, {}, {}},
        {kRunTime, {"開始位置(dot)", 0, 9999, 0}, {"終了位置(dot)", 0, 9999, 256}, {}, {}},
        {kRunTime, {"開始位置(dot)", 0, 32, 32}, {"終了位置(dot)", 0, 32, 0}, {}, {}},
        {kRunTime, {"開始位置(dot)", 0, 320, 32}, {"終了位置(dot)", 0, 320, 64}, {}, {}},
        {kRunTime, {"開始", 0, 100, 100}, {"終了", 0, 100, 5}, {"ズレX(dot)", -16, 16, 0}, {"ズレY(dot)", -16, 16, 0}},
        {kRunTime, {"開始", 1, 4, 1}, {"終了", 1, 4, 1}, {"色", 16, 207, 16}, {}},
        {kRunTime, {"点滅間隔(1/60s)", 1, 9999, 9999}, {}, {}, {}},
        {kRunTime, {"開始", 1, 16, 1}, {"終了", 1, 16, 8}, {}, {}},
        {kRunTime, {"開始", 1, 1, 1}, {"終了", 1, 4, 4}, {}, {}},
    };
}

// Numbered apart from the character kinds: 点滅 is 8 here but 6 there, so a kind number means
// nothing without its table.
cVector<std::string> InitScrEffectNames() {
    return {"",     "移動",     "振動（横）", "振動（縦）", "分割（横）", "分割（縦）", "波（横）", "波（縦）",
            "点滅", "回転",     "円",         "拡大",       "レンズ",     "モザイク ※画面が16bit色以上だと遅い",
            ""};
}

// Horizontal kinds are bounded by 640 and vertical ones by 480. 移動 uses all four values as two
// points, by default from (0, 0) to (640, 0).
cVector<cVector<cParamLabel>> InitScrEffectParams() {
    return {
        {{}, {}, {}, {}, {}},
        {kRunTime, {"開始座標X(dot)", -640, 640, 0}, {"開始座標Y(dot)", -480, 480, 0},
         {"終了座標X(dot)", -640, 640, 640}, {"終了座標Y(dot)", -480, 480, 0}},
        {kRunTime, {"振動幅", 1, 640, 4}, {"振動回数", 1, 9999, 4}, {}, {}},
        {kRunTime, {"振動幅", 1, 480, 4}, {"振動回数", 1, 9999, 4}, {}, {}},
        {kRunTime, {"開始位置(dot)", 0, 640, 0}, {"終了位置(dot)", 0, 640, 640}, {"分割数", 2, 240, 15}, {}},
        {kRunTime, {"開始位置(dot)", 0, 480, 0}, {"終了位置(dot)", 0, 480, 480}, {"分割数", 2, 320, 20}, {}},
        {kRunTime, {"開始位置(dot)", 0, 640, 0}, {"終了位置(dot)", 0, 640, 640}, {"波の数", 2, 240, 15}, {}},
        {kRunTime, {"開始位置(dot)", 0, 480, 0}, {"終了位置(dot)", 0, 480, 480}, {"波の数", 2, 320, 20}, {}},
        {kRunTime, {"点滅間隔(1/60s)", 1, 9999, 10}, {}, {}, {}},
        {kRunTime, {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, {}, {}},
        {kRunTime, {"開始位置(dot)", 0, 640, 640}, {"終了位置(dot)", 0, 640, 0}, {}, {}},
        {kRunTime, {"開始位置(dot)", 0, 6400, 640}, {"終了位置(dot)", 0, 6400, 1280}, {}, {}},
        {kRunTime, {"開始", 0, 1500, 1500}, {"終了", 0, 1500, 5}, {"ズレX(dot)", -320, 320, 0},
         {"ズレY(dot)", -240, 240, 0}},
        {kRunTime, {"開始", 1, 240, 1}, {"終了", 1, 240, 60}, {}, {}},
    };
}

}  // namespace

// These initialisers run in the order written, after kRunTime above, which the parameter functions
// copy.
const cVector<std::string> g_CharaEffectNames = InitCharaEffectNames();
const cVector<std::string> g_ScrEffectNames = InitScrEffectNames();
const cVector<cVector<cParamLabel>> g_CharaEffectParams = InitCharaEffectParams();
const cVector<cVector<cParamLabel>> g_ScrEffectParams = InitScrEffectParams();
