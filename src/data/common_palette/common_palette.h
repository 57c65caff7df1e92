// The common palette: the block, character and item definitions that every
// stage of the project can place, loaded once at start-up from
// "data\CommonPalette.ghue7" straight into g_CommonPalette (its templates are
// looked up in g_CommonPalette's own lists while they are read), then only
// read by the stage set-up.
//
// After every read and write each list has at least two entries, entry 0 of
// each is the reset definition of its class with empty lists, and no entry
// inherits anything: the common palette has no templates to inherit from
// once it is read.
#pragma once

#include "data/common_palette/palette_lists.h"
#include "platform/base/record.h"

class cCommonPalette : public cRecord {
public:
    cVector<cBlockData> m_Blocks;  // index 0 the empty block
    cVector<cCharaData> m_Charas;  // index 0 none
    cVector<cItemData> m_Items;    // index 0 none

    // One default definition per list; the first read makes it two.
    cCommonPalette();

    // False also for a file whose templates make more records than the
    // limit of template.h.
    bool Load(std::string_view name);

    // The palette stores no fields of its own.
    void DeclareFields(std::int32_t) override { DeclareNoFields(); }
    void Read(cRecordReader& in) override;
    // Normalizes first.
    void Write(cRecordWriter& out) override;

    // Two entries per list at least, then every definition validated, once
    // every list is complete (references into later lists see whole lists).
    void Normalize();

    cPaletteLists Lists() const { return {&m_Blocks, &m_Charas, &m_Items}; }

private:
    bool m_bDamaged = false;
};

extern cCommonPalette g_CommonPalette;
