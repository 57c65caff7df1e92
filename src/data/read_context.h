// The reading context: what the project record readers need to know of the
// rest of the program while they read, upgrade and repair a record.
//
// Flows, commands and definitions hold indices into the ten databases and
// into the common and stage palettes, and whether a test flow survives a read
// depends on the editor link and on the system data. The readers ask this
// one interface instead of the globals that own those things, so that
//   - the records are tested with a fixed context before the databases,
//     palettes and system data exist (cFixedReadContext below);
//   - the palettes, which are read with the same readers, do not depend on
//     them in a cycle;
//   - the game installs one context over its own globals at start-up
//     (SetReadContext), and every later reader sees the loaded project.
//
// What does not pass through here: the version of the file being read is
// cRecordReader::Version() (g_nFileVersion mirrors it for the Parts that read
// it after a load), and the carriage-return switch g_bStripCR is applied by
// cRecord::Read to every string; both travel with the reader.
//
// Counts are the number of entries of a list, entry 0 included (entry 0 of
// every database and palette list stands for none, or is the fixed blank
// entry). A stored index is compared with them as an unsigned number, so a
// negative index is always out of range.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/base/checked.h"

class cBlockData;
class cCharaData;
class cItemData;

// The ten lists of the project database, in the order the database holds them.
enum class DbList : std::int32_t {
    AnimeSet,
    Anime,
    BmpCharaExc,
    SwordType,
    Effect,
    CharaEffect,
    ScrEffect,
    Picture,
    Sound,
    Bgm,
};
inline constexpr std::int32_t kDbListCount = 10;

// The two palettes that definitions and commands refer into.
enum class PaletteKind : std::int32_t { Common, Stage };
// The three definition lists of a palette.
enum class PaletteList : std::int32_t { Blocks, Charas, Items };

class cReadContext {
public:
    virtual ~cReadContext() = default;

    // --- Databases (cEdCommand::Validate, cEdShot::Validate, the definitions'
    // Validate): references at or above the count are repaired.
    virtual std::uint32_t DatabaseCount(DbList list) const = 0;
    // The frames of sword type t (t below the SwordType count) and the time of
    // each frame in tenths of a second: a ソード command lasts their sum.
    virtual std::uint32_t SwordFrameCount(std::uint32_t swordType) const = 0;
    virtual std::int32_t SwordFrameTime(std::uint32_t swordType, std::uint32_t frame) const = 0;

    // --- Palettes (cEdCommand::CheckPaletteRefs and the palette normalisers,
    // after the palettes are complete; template inheritance while a palette
    // is read, when the count is that of the entries read so far).
    virtual std::uint32_t PaletteCount(PaletteKind palette, PaletteList list) const = 0;
    // The definitions themselves, for template inheritance: entry index of
    // that palette's list (index below PaletteCount), or null when this
    // context holds counts alone.
    virtual const cBlockData* PaletteBlock(PaletteKind, std::uint32_t) const { return nullptr; }
    virtual const cCharaData* PaletteChara(PaletteKind, std::uint32_t) const { return nullptr; }
    virtual const cItemData* PaletteItem(PaletteKind, std::uint32_t) const { return nullptr; }

    // --- Test flows: flows with the test flag are dropped while definitions
    // and command sub-flows are read, unless the editor started the game (the
    // show-window value 5 of the program entry) or the system data keeps them.
    virtual bool EditorLink() const = 0;
    virtual bool SystemKeepsTestFlows() const = 0;
    bool DropTestFlows() const { return !EditorLink() && !SystemKeepsTestFlows(); }
};

// A context of plain values: the tests' fake, and the context of a program
// that has loaded nothing yet. Counts not set are 0; a sword type without
// frames lasts 0.
class cFixedReadContext : public cReadContext {
public:
    std::array<std::uint32_t, kDbListCount> m_DbCounts{};
    // Frame times of each sword type, by type.
    cVector<cVector<std::int32_t>> m_SwordFrameTimes;
    // [palette][list]
    std::array<std::array<std::uint32_t, 3>, 2> m_PaletteCounts{};
    bool m_bEditorLink = false;
    bool m_bKeepTestFlows = false;

    void SetCount(DbList list, std::uint32_t count) { m_DbCounts[static_cast<std::size_t>(list)] = count; }
    void SetPaletteCount(PaletteKind palette, PaletteList list, std::uint32_t count) {
        m_PaletteCounts[static_cast<std::size_t>(palette)][static_cast<std::size_t>(list)] = count;
    }

    std::uint32_t DatabaseCount(DbList list) const override;
    std::uint32_t SwordFrameCount(std::uint32_t swordType) const override;
    std::int32_t SwordFrameTime(std::uint32_t swordType, std::uint32_t frame) const override;
    std::uint32_t PaletteCount(PaletteKind palette, PaletteList list) const override;
    bool EditorLink() const override { return m_bEditorLink; }
    bool SystemKeepsTestFlows() const override { return m_bKeepTestFlows; }
};

// The context every reader uses now. Until one is installed it is an empty
// project: every count 0, no editor link, test flows dropped.
const cReadContext& ReadContext();
// Installs the context the readers use (null: the empty project again) and
// returns the one it replaces. The context must outlive its installation.
// Reads never overlap (one record file is read at a time), and a context is
// installed before the reads that use it begin.
const cReadContext* SetReadContext(const cReadContext* context);

// Installs a context for the life of the scope and puts the previous one back.
class cReadContextScope {
public:
    explicit cReadContextScope(const cReadContext& context) : m_pPrevious(SetReadContext(&context)) {}
    ~cReadContextScope() { SetReadContext(m_pPrevious); }
    cReadContextScope(const cReadContextScope&) = delete;
    cReadContextScope& operator=(const cReadContextScope&) = delete;

private:
    const cReadContext* m_pPrevious;
};

// An index stored in a file, taken as the unsigned number the range tests
// compare: sign-extended to 32 bits, so -1 is the largest value.
template <class T>
constexpr std::uint32_t StoredIndex(T value) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}
