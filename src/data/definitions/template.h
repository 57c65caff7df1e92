// Template inheritance, shared by the block, item and character definitions.
//
// A definition may name another definition of its own class as its template:
// a source (0 none, 1 the common palette, 2 the stage palette) and an index
// into that palette's list of the class. Its properties fall into numbered
// groups, and every group whose inherit flag is set is copied from the
// template each time the definition is read. Each class gives its groups as
// a table of copy functions, in group order; this file holds the one
// mechanism that walks such a table.
//
// Templates are looked up through the reading context, so a palette list
// that is being read offers only the entries read before the current one
// (see data/common_palette/palette_lists.h): a template later in the list,
// or the definition itself, is out of range.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/read_context.h"

class cBlockData;
class cCharaData;
class cItemData;

// Inheritance copies a template's lists into every entry that inherits them,
// so a small file can ask for a great many records. The read of a palette or
// of a stage holds what inheritance creates there (conditions, flows and
// commands, sub-flows included) to kMaxInheritedRecords, far above any real
// project: past it nothing more is copied, and the reader refuses the file as
// damaged.
inline constexpr std::size_t kMaxInheritedRecords = 300000;

// The budget of the reads on this thread while it exists. A budget made
// inside another charges both, and is spent when either is.
class cInheritanceBudget {
public:
    explicit cInheritanceBudget(std::size_t limit = kMaxInheritedRecords);
    ~cInheritanceBudget();
    cInheritanceBudget(const cInheritanceBudget&) = delete;
    cInheritanceBudget& operator=(const cInheritanceBudget&) = delete;

    bool Exceeded() const;
    void Charge(std::size_t records);

private:
    cInheritanceBudget* m_pOuter;
    std::size_t m_nLimit;
    std::size_t m_nUsed = 0;
};

// The budget of the read on this thread; null outside one (no limit).
cInheritanceBudget* InheritanceBudget();

// The records a definition's lists hold.
std::size_t InheritedRecords(const cBlockData& definition);
std::size_t InheritedRecords(const cCharaData& definition);
std::size_t InheritedRecords(const cItemData& definition);

// Copies one group of members from a template to a definition.
template <class T>
using cGroupCopy = void (*)(T& to, const T& from);

// The list of a palette that holds definitions of class T, and its entries.
template <class T>
struct cDefinitionList;
template <>
struct cDefinitionList<cBlockData> {
    static constexpr PaletteList kList = PaletteList::Blocks;
    static const cBlockData* Entry(const cReadContext& c, PaletteKind p, std::uint32_t i) {
        return c.PaletteBlock(p, i);
    }
};
template <>
struct cDefinitionList<cCharaData> {
    static constexpr PaletteList kList = PaletteList::Charas;
    static const cCharaData* Entry(const cReadContext& c, PaletteKind p, std::uint32_t i) {
        return c.PaletteChara(p, i);
    }
};
template <>
struct cDefinitionList<cItemData> {
    static constexpr PaletteList kList = PaletteList::Items;
    static const cItemData* Entry(const cReadContext& c, PaletteKind p, std::uint32_t i) {
        return c.PaletteItem(p, i);
    }
};

// The palette a stored source names: 1 common, 2 stage; false for any other.
inline bool PaletteOfSource(std::uint8_t source, PaletteKind& palette) {
    if (source != 1 && source != 2) return false;
    palette = source == 1 ? PaletteKind::Common : PaletteKind::Stage;
    return true;
}

// A reference of the form (source 1 or 2, index) whose index is not below the
// count of that palette's list becomes (0, 0). Other sources stay as they are.
void ClampPaletteRef(std::uint8_t& source, std::int16_t& index, PaletteList list);

// Applies the template of definition: nothing without a source or with index
// 0; an index outside its list clears the source (the index stays); a source
// other than 1 or 2 copies nothing (the definition is its own template);
// otherwise every group whose flag exists and is not 0 is copied, in order.
// Flags beyond the table select nothing, and a short flag list copies only
// the groups it has flags for.
template <class T>
void ApplyTemplateGroups(T& definition, std::span<const cGroupCopy<T>> groups) {
    if (definition.m_nTplIndex == 0 || definition.m_nTplSrc == 0) return;
    PaletteKind palette{};
    if (!PaletteOfSource(definition.m_nTplSrc, palette)) return;
    const cReadContext& context = ReadContext();
    const std::uint32_t index = StoredIndex(definition.m_nTplIndex);
    if (index >= context.PaletteCount(palette, cDefinitionList<T>::kList)) {
        definition.m_nTplSrc = 0;
        return;
    }
    // A context of counts alone has no definitions to copy from; a definition
    // that is its own template changes nothing.
    const T* from = cDefinitionList<T>::Entry(context, palette, index);
    if (from == nullptr || from == &definition) return;
    cInheritanceBudget* budget = InheritanceBudget();
    if (budget != nullptr && budget->Exceeded()) return;
    const std::size_t count = std::min(groups.size(), definition.m_Inherit.size());
    bool copied = false;
    for (std::size_t group = 0; group < count; ++group)
        if (definition.m_Inherit[group] != 0) {
            groups[group](definition, *from);
            copied = true;
        }
    if (copied && budget != nullptr) budget->Charge(InheritedRecords(definition));
}
