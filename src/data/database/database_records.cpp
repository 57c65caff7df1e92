/*
 * Describes how the database records are stored and reads and writes their nested lists.
 * DeclareFields registers the fields that a given file version holds. Read takes those fields
 * first, then any nested list, then corrects values by version, and Write puts out the same parts
 * in the same order. The list readers at the end serve both the database loader and the records
 * themselves: a set reads its animations, and each animation its frames.
 */
#include "data/database/database_records.h"

namespace {

// The database lists keep what they hold: a field that an old file lacks
// keeps the value of the entry already at that index.
template <class T>
void ResizeList(cVector<T>& list, cRecordReader& in, const T& prototype = T()) {
    ResizeRecordList(in, list, prototype);
}

// The frame lists start again from nothing, every frame a new one.
template <class T>
void ReadFrames(cVector<T>& list, cRecordReader& in, const T& prototype) {
    // Without the clear, a frame already in the list could lend its values to the one read at its
    // index, instead of the prototype's.
    list.clear();
    ResizeRecordList(in, list, prototype);
}

// Sword frames stored before version 138 have no mirror flags, so they keep the 1 set here.
cSwordFrameData NewSwordFrame() {
    cSwordFrameData frame;
    frame.m_bMirrorStepX = 1;
    return frame;
}

}  // namespace

void ReadFileRecord(cRecord& record, std::int32_t& editorTag, cRecordReader& in) {
    // The qualified name is needed: the Read overrides call this function, and a virtual call
    // would come straight back here without end.
    record.cRecord::Read(in);
    // Tags count only from version 153. A file of version 152 still holds one, so it is declared
    // and read, then dropped here; a file of version 150 holds none, and the 0 replaces whatever
    // the entry had before.
    if (in.Version() < 153) editorTag = 0;
}

// ---------------------------------------------------------------------------
// Animations

void cAnimeFrameData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nPattern);
    AddInt(&m_nTime);
    AddInt(&m_bNoInterrupt);
}

void cAnimeData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    // A file older than version 55 holds only the name, and these three fields keep what the entry
    // had.
    if (version >= 55) {
        AddShort(&m_nAnimeValue1);
        AddByte(&m_bAnimeFlag);
        AddShort(&m_nAnimeValue2);
    }
    AddString(&m_strName);
}

void cAnimeData::Read(cRecordReader& in) {
    cRecord::Read(in);
    ReadAnimeFrameList(m_Frames, in);
}

// The order must match Read: the animation's own fields, then its frames.
void cAnimeData::Write(cRecordWriter& out) {
    cRecord::Write(out);
    WriteRecordList(out, m_Frames);
}

void cAnimeSetData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nPatternOffset1);
    AddInt(&m_nPatternOffset2);
    if (version >= 119) AddInt(&m_nPatternOffset3);
    AddString(&m_strName);
}

void cAnimeSetData::Read(cRecordReader& in) {
    cRecord::Read(in);
    ReadAnimeList(m_Animes, in);
    // Older sets had only the standing and walking animations; the flying
    // pair came later, under names of its own.
    if (in.Version() < 119) m_Animes.resize(4);
    // Below version 128 a set always ends up with four animations, and the resize makes sure that
    // 2 and 3 exist before the checked access. A version 120 set with four keeps their frames and
    // only has the last two renamed; a version 100 set with two gains two blank ones, which are
    // then named.
    if (in.Version() < 128) {
        m_Animes.resize(4);
        VecAt(m_Animes, 2).m_strName = "飛行";
        VecAt(m_Animes, 3).m_strName = "飛行移動";
    }
}

void cAnimeSetData::Write(cRecordWriter& out) {
    cRecord::Write(out);
    WriteRecordList(out, m_Animes);
}

// ---------------------------------------------------------------------------
// Bitmaps and swords

void cBmpCharaExcData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    // The tag begins at version 152 here but at 151 in the sword, effect, file and sound records.
    // With one number for all, a version 151 file would be misread.
    if (version >= 152) AddInt(&m_nEditorTag);
    // Files before version 172 leave both cell fields at the values the entry already had.
    if (version >= 172) {
        AddInt(&m_bCustomCell);
        AddInt(&m_nCellBlocks);
    }
    AddString(&m_strName);
    AddString(&m_strFile);
}

void cBmpCharaExcData::Read(cRecordReader& in) { ReadFileRecord(*this, m_nEditorTag, in); }

void cSwordFrameData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nStepX);
    AddInt(&m_nStepY);
    if (version >= 138) {
        AddInt(&m_bMirrorStepX);
        AddInt(&m_bMirrorStepY);
    }
    AddInt(&m_nPlace);
    AddInt(&m_nSrcX);
    AddInt(&m_nSrcY);
    AddInt(&m_nWidth);
    AddInt(&m_nHeight);
    AddInt(&m_nTime);
}

void cSwordTypeData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    if (version >= 151) AddInt(&m_nEditorTag);
    AddString(&m_strName);
    AddString(&m_strFile1);
    AddString(&m_strFile2);
}

void cSwordTypeData::Read(cRecordReader& in) {
    cRecord::Read(in);
    ReadSwordFrameList(m_Frames, in);
    // Has to come after cRecord::Read, which would otherwise bring back a tag stored by version
    // 151 or 152. The effect and sound records follow the same rule.
    if (in.Version() < 153) m_nEditorTag = 0;
}

void cSwordTypeData::Write(cRecordWriter& out) {
    cRecord::Write(out);
    WriteRecordList(out, m_Frames);
}

// ---------------------------------------------------------------------------
// Effect animations and effects

void cEffectFrameData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nPattern);
    AddInt(&m_nTime);
}

void cEffectData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    if (version >= 151) AddInt(&m_nEditorTag);
    AddInt(&m_nWidth);
    AddInt(&m_nHeight);
    AddInt(&m_bScaleWithTarget);
    AddString(&m_strName);
    AddString(&m_strFile);
}

void cEffectData::Read(cRecordReader& in) {
    cRecord::Read(in);
    ReadEffectFrameList(m_Frames, in);
    if (in.Version() < 153) m_nEditorTag = 0;
}

// Frames go last, as Read expects them after the effect's own fields.
void cEffectData::Write(cRecordWriter& out) {
    cRecord::Write(out);
    WriteRecordList(out, m_Frames);
}

void cEffectKindData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nType);
    // Registers five consecutive integers starting at m_Params, so the array must not become
    // shorter than that. No version test applies to this record's fields.
    AddInt(m_Params, 5);
    AddString(&m_strName);
}

// ---------------------------------------------------------------------------
// Files

void cFileEntryData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    if (version >= 151) AddInt(&m_nEditorTag);
    AddString(&m_strName);
    AddString(&m_strFile);
}

void cFileEntryData::Read(cRecordReader& in) { ReadFileRecord(*this, m_nEditorTag, in); }

void cSoundData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    if (version >= 151) AddInt(&m_nEditorTag);
    AddString(&m_strName);
    AddString(&m_strFile);
}

void cSoundData::Read(cRecordReader& in) {
    cRecord::Read(in);
    if (in.Version() < 153) m_nEditorTag = 0;
}

// ---------------------------------------------------------------------------
// List readers

void ReadAnimeSetList(cVector<cAnimeSetData>& list, cRecordReader& in) { ResizeList(list, in); }
// Used for the database's own animation file and also for the animations inside a set, so a change
// here affects both formats.
void ReadAnimeList(cVector<cAnimeData>& list, cRecordReader& in) { ResizeList(list, in); }
// The three frame readers go through ReadFrames and replace the old frames, while the lists of
// named resources use ResizeList and are read over their present entries.
void ReadAnimeFrameList(cVector<cAnimeFrameData>& list, cRecordReader& in) {
    ReadFrames(list, in, cAnimeFrameData(0, 1, 0));
}
void ReadBmpCharaExcList(cVector<cBmpCharaExcData>& list, cRecordReader& in) { ResizeList(list, in); }
void ReadSwordTypeList(cVector<cSwordTypeData>& list, cRecordReader& in) { ResizeList(list, in); }
void ReadSwordFrameList(cVector<cSwordFrameData>& list, cRecordReader& in) { ReadFrames(list, in, NewSwordFrame()); }
void ReadEffectList(cVector<cEffectData>& list, cRecordReader& in) { ResizeList(list, in); }
void ReadEffectFrameList(cVector<cEffectFrameData>& list, cRecordReader& in) {
    ReadFrames(list, in, cEffectFrameData(0, 1));
}
// No prototype is passed, here or for the lists below, so an entry beyond the old size starts as a
// default-constructed record.
void ReadCharaEffectList(cVector<cCharaEffectData>& list, cRecordReader& in) { ResizeList(list, in); }
void ReadScrEffectList(cVector<cScrEffectData>& list, cRecordReader& in) { ResizeList(list, in); }
void ReadPictureList(cVector<cPictureData>& list, cRecordReader& in) { ResizeList(list, in); }
void ReadSoundList(cVector<cSoundData>& list, cRecordReader& in) { ResizeList(list, in); }
void ReadBgmList(cVector<cBgmData>& list, cRecordReader& in) { ResizeList(list, in); }
