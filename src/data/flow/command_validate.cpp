// Bringing a command's references back into range: the databases when it is
// read or written, the palettes once they are complete.
#include <algorithm>

#include "data/flow/command_info.h"
#include "data/flow/flow.h"
#include "data/read_context.h"
#include "platform/base/log.h"

namespace {

bool UsesMove(bool item, std::int32_t type) {
    if (item) return type == kCmdWarp - kItemCommandShift;
    return (type >= kCmdStraightMove && type <= kCmdDisableMove) || type == kCmdWarp;
}

bool UsesShot(bool item, std::int32_t type) { return !item && type >= kCmdShot && type <= kCmdSummonItem; }

// The database a command's parameter 0 names, for the commands whose
// out-of-range reference becomes the first entry; Picture for 31, and so on.
bool FirstParamDatabase(std::int32_t charaType, DbList& list) {
    switch (charaType) {
        case kCmdAnime: list = DbList::Anime; return true;
        case kCmdEffect: list = DbList::Effect; return true;
        case kCmdCharaEffect: list = DbList::CharaEffect; return true;
        case kCmdScrEffect: list = DbList::ScrEffect; return true;
        case kCmdPicture: list = DbList::Picture; return true;
        case kCmdSound: list = DbList::Sound; return true;
        case kCmdBgm: list = DbList::Bgm; return true;
        default: return false;
    }
}

// The length of a swing: the sum of its frame times, limited to 9999 after
// every addition (summed wide, so damaged times cannot overflow it).
std::int16_t SwordTime(const cReadContext& context, std::uint32_t swordType) {
    std::int64_t sum = 0;
    const std::uint32_t frames = context.SwordFrameCount(swordType);
    for (std::uint32_t i = 0; i < frames; ++i) sum = std::min<std::int64_t>(sum + context.SwordFrameTime(swordType, i), 9999);
    return static_cast<std::int16_t>(std::max<std::int64_t>(sum, INT16_MIN));
}

PaletteKind PaletteOf(std::int32_t stagePalette) { return stagePalette == 0 ? PaletteKind::Common : PaletteKind::Stage; }

}  // namespace

void cEdCommand::Validate() {
    const cReadContext& context = ReadContext();
    if (StoredIndex(m_nAnime) >= context.DatabaseCount(DbList::Anime)) m_nAnime = 0;
    if (StoredIndex(m_nSound) >= context.DatabaseCount(DbList::Sound)) m_nSound = 0;

    const bool item = IsItem();
    const cCommandInfo* info = FindCommandInfo(item, m_nType);
    if (info == nullptr) {
        // Nothing may index the tables with it: it becomes the empty command.
        Log("Flow command of type %d lies outside the %s command table; it becomes no command", m_nType,
            item ? "item" : "character");
        m_nType = 0;
        info = FindCommandInfo(item, 0);
    }
    m_Params.resize(static_cast<std::size_t>(info->m_nParamCount), 0);

    // The editor always writes the parameters these commands run on; a
    // damaged file gets the defaults, so that no runner meets a missing one.
    if (!m_pMove && UsesMove(item, m_nType)) {
        Log("Flow command of type %d has no movement parameters; it gets the defaults", m_nType);
        NewMove(m_pMove);
    }
    if (!m_pShot && UsesShot(item, m_nType)) {
        Log("Flow command of type %d has no shot parameters; it gets the defaults", m_nType);
        NewShot(m_pShot);
    }

    // The rules by type, character type numbers for both tables.
    const std::int32_t charaType = item ? (m_nType >= 2 ? m_nType + kItemCommandShift : -1) : m_nType;
    DbList list{};
    if (charaType == kCmdSword) {
        if (StoredIndex(m_pShot->m_nSteering) >= context.DatabaseCount(DbList::SwordType)) m_pShot->m_nSteering = 0;
        m_nTime = StoredIndex(m_pShot->m_nSteering) < context.DatabaseCount(DbList::SwordType)
                      ? SwordTime(context, StoredIndex(m_pShot->m_nSteering))
                      : 0;
    } else if (charaType == kCmdAnimeSet) {
        if (StoredIndex(m_Params[0]) >= context.DatabaseCount(DbList::AnimeSet)) m_Params[0] = 0;
    } else if (FirstParamDatabase(charaType, list)) {
        // Entry 1 is the first one the author made; a list of one entry has
        // none, and 1 would still be out of range.
        const std::uint32_t count = context.DatabaseCount(list);
        if (StoredIndex(m_Params[0]) >= count) m_Params[0] = count >= 2 ? 1 : 0;
    }

    for (cEdFlow& flow : m_SubFlows) flow.Validate();
}

void cEdCommand::CheckPaletteRefs() {
    const cReadContext& context = ReadContext();
    const bool item = IsItem();
    const std::int32_t type = m_nType;

    if (!item && (type == kCmdShot || type == kCmdSword) && m_pShot) {
        // The item a shot gives: source 1 common palette, 2 stage palette.
        cEdShot& shot = *m_pShot;
        if (shot.m_nItemSrc == 1 || shot.m_nItemSrc == 2) {
            const PaletteKind palette = shot.m_nItemSrc == 1 ? PaletteKind::Common : PaletteKind::Stage;
            if (StoredIndex(shot.m_nItemIndex) >= context.PaletteCount(palette, PaletteList::Items)) {
                shot.m_nItemSrc = 0;
                shot.m_nItemIndex = 0;
            }
        }
    }
    if (!item && type >= kCmdSummonBlock && type <= kCmdSummonItem && m_pShot) {
        cEdShot& shot = *m_pShot;
        if (shot.m_bStagePalette == 0 || shot.m_bStagePalette == 1) {
            const PaletteList list = type == kCmdSummonBlock   ? PaletteList::Blocks
                                     : type == kCmdSummonChara ? PaletteList::Charas
                                                               : PaletteList::Items;
            // Entry 0 of a palette list is its fixed blank entry.
            if (StoredIndex(shot.m_nSummonIndex) >= context.PaletteCount(PaletteOf(shot.m_bStagePalette), list))
                shot.m_nSummonIndex = 1;
        }
    }
    if ((item ? type == kCmdTakeItem - kItemCommandShift : type == kCmdTakeItem) && m_Params.size() >= 2) {
        // Parameter 0 chooses the palette (0 common, 1 stage), parameter 1
        // is the item.
        if (m_Params[0] == 0 || m_Params[0] == 1) {
            if (StoredIndex(m_Params[1]) >= context.PaletteCount(PaletteOf(m_Params[0]), PaletteList::Items))
                m_Params[1] = 1;
        }
    }

    for (cEdFlow& flow : m_SubFlows) flow.ValidateCommands();
}
