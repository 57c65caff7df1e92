// "default\CommonPalette.ghue7", the definitions every stage can place: one
// block a cell of the block sheet, the cast and the items of the catalogue,
// each in the entry common_palette.h gives it.
//
// The definitions say how each thing looks and how it is hit, and the items
// what taking them does (score, a life, HP, the stage clear). What the cast
// does comes from its flows (flows.cpp).
#include "sample/common_palette.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "data/common_palette/common_palette.h"
#include "data/data_path.h"
#include "data/flow/command_info.h"
#include "data/project_read_context.h"
#include "sample/catalogue.h"
#include "sample/flows.h"
#include "sample/output.h"
#include "sample/project.h"
#include "sample/sounds.h"

namespace sample {

namespace {

template <class Names>
int IndexOf(const Names& names, std::string_view name) {
    const auto found =
        std::find_if(std::begin(names), std::end(names), [&](const auto& entry) { return name == entry; });
    return found == std::end(names) ? 0 : static_cast<int>(found - std::begin(names)) + 1;
}

// Scenery the hero walks through: drawn, never hit. Water is among them, so
// that the hero sinks in.
bool IsPassable(std::string_view name) {
    for (const char* passable : {"flagpole", "bush", "flowers", "fence", "trunk", "leaves", "pillar", "window", "torch",
                                 "banner", "chain", "water_top", "water"})
        if (name == passable) return true;
    return false;
}

bool IsDeadly(std::string_view name) { return name == "spikes" || name == "lava_top" || name == "lava"; }

cBlockData Block(const BlockArt& art) {
    cBlockData block = DefaultBlock();
    block.m_strName = art.name;
    block.m_nImage = static_cast<std::int16_t>(art.image);
    block.m_nImageSrc = 0;
    block.m_nSolid = IsPassable(art.name) ? 0 : IsDeadly(art.name) ? 2 : 1;
    if (std::string_view(art.name) == "spring") {
        // Standing on it throws the hero eight half-blocks up.
        block.m_nSpecial = 1;
        block.m_nSpecialParam = 8;
    }
    return block;
}

struct CastMember {
    const char* name;   // the catalogue's
    const char* title;  // the definition's own name
    int image;
    int animeSet;
    int hp;
    int power;
    int score;
    std::uint8_t move;        // 0 walks, 1 flies through blocks, 2 flies and is stopped by them
    std::uint8_t invincible;  // 0 no, 2 shots pass through
};

// In the order of kCastNames.
constexpr CastMember kCast[] = {
    {"hero", "主人公", kHeroImage, kSetHero, 3, 1, 0, 0, 0},
    {"slime", "プニ", kSlimeImage, kSetPlain, 1, 1, 100, 0, 0},
    {"bat", "コウモリ", kBatImage, kSetFlap, 1, 1, 150, 2, 0},
    {"turret", "砲台", kTurretImage, kSetPlain, 3, 1, 200, 0, 0},
    {"lift", "リフト", kLiftImage, kSetPlain, 1, 0, 0, 2, 2},
    {"boss", "キング・プニ", kBossImage, kSetBoss, 30, 2, 5000, 0, 0},
    {"sign", "立て札", kSignImage, kSetPlain, 1, 0, 0, 0, 2},
    {"switch", "スイッチ", kSwitchImage, kSetSwitchOff, 1, 0, 0, 0, 2},
    {"frog", "カエル", kFrogImage, kSetPlain, 2, 1, 150, 0, 0},
    {"spike", "トゲトゲ", kSpikeImage, kSetPlain, 2, 1, 150, 0, 0},
    {"ghost", "オバケ", kGhostImage, kSetSway, 3, 1, 300, 1, 0},
    {"fairy", "ルミ", kFairyImage, kSetSway, 1, 0, 0, 1, 2},
    {"guide", "案内の立て札", kSignImage, kSetPlain, 1, 0, 0, 0, 2},
    {"notice", "お知らせの立て札", kSignImage, kSetPlain, 1, 0, 0, 0, 2},
};
static_assert(std::size(kCast) == std::size(kCastNames));

cCharaData Chara(const CastMember& member) {
    cCharaData chara = DefaultChara();
    chara.m_strName = member.title;
    chara.m_nImage = static_cast<std::int16_t>(member.image);
    chara.m_nImageSrc = 1;
    chara.m_nAnimeSet = static_cast<std::int16_t>(member.animeSet);
    chara.m_nMaxHP = member.hp;
    chara.m_nPower = member.power;
    chara.m_nScore = member.score;
    chara.m_nMove = member.move;
    chara.m_nInvincible = member.invincible;
    const bool harmless = member.power == 0;
    if (!harmless) {
        chara.m_nHitEffect = kEffectHit;
        chara.m_nDeathEffect = kCharaFxBurst;
    }
    const std::string_view name = member.name;
    chara.m_FlowList = CastFlows(name);
    if (name == "hero") {
        chara.m_nKind = 0;
        chara.m_nFacing = 1;
        chara.m_bFacingFixed = 0;
        chara.m_nLayer = 2;
        chara.m_nAppearEffect = kCharaFxAppear;
        chara.m_bAppearLoop = 0;  // he appears once; the definition's default loops
        chara.m_nDeathEffect = kCharaFxSpin;
    } else if (name == "lift") {
        // Stood on and ridden: the whole cell is its body.
        chara.m_bBlockChara = 1;
        chara.m_nActRange = 3;
    } else if (name == "boss") {
        chara.m_nSize = 2;
        chara.m_nDefence = 1;
        chara.m_nActRange = 3;
    }
    return chara;
}

struct ItemKind {
    const char* title;
    int image;
    const char* sound;  // database sound
    const char* code;   // what taking it does, as a code command run on the player; null: nothing
    bool goal;          // taking it clears the stage
    int charaEffect = 0;  // a character effect it starts on the player
    std::int8_t size = 1;
    std::uint8_t takeKind = 0;  // 0 once, 1 once a touch
    std::int16_t mark = 0;      // a mark over it, 0 none
    bool givesSword = false;    // adds the hero's sword flow
};

// In the order of kItemNames.
constexpr ItemKind kItemKinds[] = {
    {"コイン", kCoinImage, "コイン", "sys.score = sys.score + 10", false},  // and counted in C1
    {"宝石", kGemImage, "宝石", "sys.score = sys.score + 100", false},
    {"ハート", kHeartImage, "回復", "pl.hp = pl.hp + 1", false},
    {"1UP", kOneUpImage, "1UP", "sys.life = sys.life + 1", false},
    {"ゴールの星", kStarImage, "ゴール", nullptr, true},
    {"鍵", kKeyImage, "スイッチ", nullptr, false},
    // Never placed: a sign gives it to the hero by command.
    {"お守り", kGemImage, "スイッチ", nullptr, false, kCharaFxBlink},
    {"ソードの巻物", kScrollImage, "1UP", nullptr, false, 0, 1, 0, 0, true},
    {"大きな宝石", kGemImage, "宝石", "sys.score = sys.score + 500", false, 0, 2},
    // Rings each time the hero steps onto it.
    {"鈴", kBellImage, "スイッチ", "sys.score = sys.score + 1", false, 0, 1, 1, 2},
};

// An item command of a character command type, its parameters all 0 but
// those given.
cEdCommand ItemCommand(std::int32_t charaType, std::vector<std::int32_t> params = {}) {
    cEdCommand command;
    command.m_bItem = 1;
    command.m_nType = static_cast<std::int8_t>(charaType - kItemCommandShift);
    const cCommandInfo* info = FindCommandInfo(true, command.m_nType);
    params.resize(static_cast<std::size_t>(info != nullptr ? info->m_nParamCount : 0), 0);
    command.m_Params.assign(params.begin(), params.end());
    return command;
}
static_assert(std::size(kItemKinds) == std::size(kItemNames));

cItemData Item(const ItemKind& kind) {
    cItemData item = DefaultItem();
    item.m_strName = kind.title;
    item.m_nImage = static_cast<std::int16_t>(kind.image);
    item.m_nImageSrc = 2;
    item.m_nTakeSound = static_cast<std::int16_t>(DatabaseSoundNumber(kind.sound));
    if (kind.code != nullptr) {
        cEdCommand code = ItemCommand(kCmdCode);
        code.m_strText = kind.code;
        item.m_CommandList.push_back(code);
    }
    if (std::string_view(kind.title) == "コイン") {
        cEdCommand count = ItemCommand(kCmdCode);
        count.m_strText = "C1 = C1 + 1";
        item.m_CommandList.push_back(count);
    }
    item.m_nSize = kind.size;
    item.m_nTakeKind = kind.takeKind;
    item.m_nMarkOn = kind.mark != 0 ? 1 : 0;
    item.m_nMark = kind.mark;
    if (kind.givesSword) {
        // フローの変更, 追加: the sword flow joins his flows.
        cEdCommand change;
        change.m_bItem = 1;
        change.m_nType = kItemCmdChangeFlows;
        change.m_Params = {0, 0};
        change.m_SubFlows.push_back(SwordFlow());
        item.m_CommandList.push_back(change);
    }
    if (kind.charaEffect != 0) item.m_CommandList.push_back(ItemCommand(kCmdCharaEffect, {kind.charaEffect, 0, 0}));
    // Kind 0 of the stage clear goes on to the next stage of the world map.
    if (kind.goal) item.m_CommandList.push_back(ItemCommand(kCmdStageClear, {0}));
    return item;
}

}  // namespace

int PaletteBlockIndex(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kBlockArt); ++i)
        if (name == kBlockArt[i].name) return static_cast<int>(i) + 1;
    return 0;
}
int PaletteCharaIndex(std::string_view name) { return IndexOf(kCastNames, name); }
int PaletteItemIndex(std::string_view name) { return IndexOf(kItemNames, name); }

cVector<cBlockData> CommonBlocks() {
    cVector<cBlockData> blocks{DefaultBlock()};
    for (const BlockArt& art : kBlockArt) blocks.push_back(Block(art));
    return blocks;
}

cVector<cCharaData> CommonCharas() {
    cVector<cCharaData> charas{DefaultChara()};
    for (const CastMember& member : kCast) charas.push_back(Chara(member));
    return charas;
}

cVector<cItemData> CommonItems() {
    cVector<cItemData> items{DefaultItem()};
    for (const ItemKind& kind : kItemKinds) items.push_back(Item(kind));
    return items;
}

bool WriteCommonPalette() {
    // The palette's writer validates every reference against the project
    // being written: its databases and system data are in place by now.
    InstallProjectReadContext(false);
    for (std::size_t i = 0; i < std::size(kCast); ++i)
        if (std::string_view(kCast[i].name) != kCastNames[i])
            Problem("the cast is not in the catalogue's order at %s", kCast[i].name);
    cCommonPalette& palette = g_CommonPalette;
    palette.m_Blocks = CommonBlocks();
    palette.m_Charas = CommonCharas();
    palette.m_Items = CommonItems();
    const std::string& path = VecAt(g_DataPath, 8);
    if (MakeParentFolders(path) && palette.Save(path)) return true;
    Problem("cannot write %s", path.c_str());
    return false;
}

}  // namespace sample
