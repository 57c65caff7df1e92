// The base body of a record, through the shared table of its class: the
// declarations that choose the table, reading, writing, clearing and copying
// by its runs of members, and the strings.
#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>

#include "platform/base/checked.h"
#include "platform/base/record.h"
#include "platform/base/record_table.h"

namespace {

// Runs are mostly a member or a few: copied by their size with fixed-size
// moves (two that may overlap for the sizes between), a call only above 16
// bytes.
template <std::size_t N>
void CopyEnds(std::uint8_t* to, const std::uint8_t* from, std::size_t bytes) {
    std::uint8_t head[N];
    std::uint8_t tail[N];
    std::memcpy(head, from, N);
    std::memcpy(tail, from + bytes - N, N);
    std::memcpy(to, head, N);
    std::memcpy(to + bytes - N, tail, N);
}

void CopyRun(std::uint8_t* to, const std::uint8_t* from, std::size_t bytes) {
    switch (bytes) {
        case 0: break;
        case 1: *to = *from; break;
        case 2: std::memcpy(to, from, 2); break;
        case 3: CopyEnds<2>(to, from, 3); break;
        case 4: std::memcpy(to, from, 4); break;
        case 5:
        case 6:
        case 7: CopyEnds<4>(to, from, bytes); break;
        case 8: std::memcpy(to, from, 8); break;
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16: CopyEnds<8>(to, from, bytes); break;
        default: std::memcpy(to, from, bytes); break;
    }
}

void SkipBytes(cRecordReader& in, std::size_t bytes) {
    std::uint8_t sink[256];
    while (bytes > 0 && !in.AtEnd()) bytes -= in.ReadRaw(sink, std::min(bytes, sizeof sink));
}

// More fields than the version declares: the failed access reads every extra
// field into the first member. It is reported once; the rest of the extra
// fields go the same way until the file ends.
[[gnu::cold, gnu::noinline]] void ReadExtraFields(cRecordReader& in, cRecord& record, std::int32_t declared,
                                                  std::int32_t count) {
    const cFieldDesc first = record.FieldAt(declared);
    for (std::int32_t i = declared; first.Bytes() > 0 && i < count && !in.AtEnd(); ++i) {
        if (first.m_pMember != nullptr) {
            in.ReadRaw(first.m_pMember, first.Bytes());
        } else {
            SkipBytes(in, first.Bytes());
        }
    }
}

// Extra strings land on the first string; a record without strings reads
// and drops them. Once the file has ended every further string reads as
// empty, so one more is enough.
[[gnu::cold, gnu::noinline]] void ReadExtraStrings(cRecordReader& in, cRecord& record, std::int32_t declared,
                                                   std::int32_t count) {
    std::string dropped;
    const cStringDesc first = record.StringFieldAt(declared);
    std::string& target = first.m_pMember != nullptr ? *first.m_pMember : dropped;
    for (std::int32_t i = declared; i < count; ++i) {
        const bool ended = in.AtEnd();
        ReadString(in, target);
        if (ended) break;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Runs of members

// The usual case, the file holding every declared field: their bytes are
// taken at once and copied run by run.
inline void cFieldTable::ReadFields(cRecordReader& in, std::uint8_t* record, std::int32_t count) const {
    const std::uint8_t* from = count == m_nFieldCount && m_bAllStored ? in.Take(m_nFieldBytes) : nullptr;
    if (from == nullptr) [[unlikely]] {
        ReadFieldsInTurn(in, record, count);
        return;
    }
    for (const cFieldRun& run : m_Runs) {
        const std::size_t bytes = run.m_nBytes;
        CopyRun(record + run.m_nOffset, from, bytes);
        from += bytes;
    }
}

// Run by run, the bytes land exactly where reading field by field puts
// them: a field cut by the end of the file keeps the bytes not read, and a
// field after the end is left alone.
void cFieldTable::ReadFieldsInTurn(cRecordReader& in, std::uint8_t* record, std::int32_t count) const {
    for (const cFieldRun& run : m_Runs) {
        if (run.m_nFirst >= count || in.AtEnd()) return;
        std::size_t bytes = run.m_nBytes;
        if (run.m_nEnd > count) {
            const cFieldSlot& last = Field(count - 1);
            bytes = last.m_nOffset + last.Bytes() - run.m_nOffset;
        }
        if (run.m_nOffset == kNoStorage) {
            SkipBytes(in, bytes);
        } else {
            in.ReadRaw(record + run.m_nOffset, bytes);
        }
    }
}

void cFieldTable::WriteFields(cRecordWriter& out, const std::uint8_t* record) const {
    std::uint8_t* to = out.Extend(m_nFieldBytes);
    for (const cFieldRun& run : m_Runs) {
        if (run.m_nOffset == kNoStorage) {
            std::memset(to, 0, run.m_nBytes);
        } else {
            CopyRun(to, record + run.m_nOffset, run.m_nBytes);
        }
        to += run.m_nBytes;
    }
}

void cFieldTable::ZeroFields(std::uint8_t* record) const {
    for (const cFieldRun& run : m_Runs)
        if (run.m_nOffset != kNoStorage && run.m_nBytes > 0) std::memset(record + run.m_nOffset, 0, run.m_nBytes);
}

// ---------------------------------------------------------------------------
// Declarations

void cRecord::PrepareCopy(std::int32_t) const {}

// The table in hand names its class, so a record declared before finds the
// table of another version without looking its class up. Only this file
// declares, so the look-up is inlined where it is made.
inline const cFieldTable& cRecord::Declare(std::int32_t version) {
    const std::type_info& type = typeid(*this);
    const std::int32_t variant = DeclarationVariant();
    cClassTables* tables = m_pTable != nullptr ? m_pTable->Owner() : nullptr;
    if (tables == nullptr || !tables->Is(type, variant)) [[unlikely]]
        tables = &cClassTables::Of(type, variant);
    const cFieldTable* table = tables->Find(version);
    if (table == nullptr) [[unlikely]]
        table = &CaptureTable(*tables, version);
    m_pTable = table;
    return *table;
}

// The first declaration of this class at this version.
const cFieldTable& cRecord::CaptureTable(cClassTables& tables, std::int32_t version) {
    cTableCapture capture(*this);
    DeclareFields(version);
    return tables.Keep(version, capture.Finish());
}

// The base declares nothing. Called from a derived class's DeclareFields
// while its table is being built, it starts the table afresh; called
// directly, it chooses the table of the version, and the declarations after
// it are already in that table.
void cRecord::DeclareFields(std::int32_t version) {
    if (cTableCapture* capture = cTableCapture::Of(this)) {
        capture->Clear();
        return;
    }
    Declare(version);
    NoteDirectDeclaration(*this);
}

void cRecord::DeclareNoFields() {
    if (cTableCapture* capture = cTableCapture::Of(this)) {
        capture->Clear();
    } else {
        m_pTable = &cFieldTable::Empty();
    }
}

void cRecord::DeclareOneInt(std::int32_t* first) {
    if (cTableCapture* capture = cTableCapture::Of(this)) {
        capture->Clear();
        capture->AddField(first, 1, 4);
        return;
    }
    // Called directly, with no version: the class's table of that member.
    cTableCapture capture(*this);
    capture.AddField(first, 1, 4);
    m_pTable = &cClassTables::Of(typeid(*this), DeclarationVariant()).Keep(capture.Finish());
}

// ---------------------------------------------------------------------------
// The tables of the last declaration

std::int32_t cRecord::FieldCount() const { return m_pTable != nullptr ? m_pTable->FieldCount() : 0; }
std::int32_t cRecord::StringCount() const { return m_pTable != nullptr ? m_pTable->StringCount() : 0; }

cFieldDesc cRecord::Desc(const cFieldTable& table, std::int32_t index) {
    const cFieldSlot& slot = table.Field(index);
    return cFieldDesc{this, slot.Stored() ? RecordBytes() + slot.m_nOffset : nullptr, slot.m_nCount, slot.m_nSize};
}

// The failed access of a table held as a vector, with the same log line.
cFieldDesc cRecord::FieldAt(std::int32_t index) {
    const std::int32_t count = FieldCount();
    if (static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(count)) [[likely]]
        return Desc(*m_pTable, index);
    checked_detail::ReportBadIndex(false, index, static_cast<std::size_t>(count), sizeof(cFieldDesc));
    return count > 0 ? Desc(*m_pTable, 0) : cFieldDesc{};
}

cStringDesc cRecord::StringFieldAt(std::int32_t index) {
    const std::int32_t count = StringCount();
    if (static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(count)) [[likely]]
        return cStringDesc{this, m_pTable->StringOf(RecordBytes(), index)};
    checked_detail::ReportBadIndex(false, index, static_cast<std::size_t>(count), sizeof(cStringDesc));
    return count > 0 ? cStringDesc{this, m_pTable->StringOf(RecordBytes(), 0)} : cStringDesc{};
}

// ---------------------------------------------------------------------------
// Reading and writing the base body

void cRecord::Read(cRecordReader& in) {
    const cRecord* outer = in.m_pRecord;
    in.m_pRecord = this;
    const std::int32_t version = in.Version();
    const cFieldTable& table = Declare(version);

    // Counts are compared as signed values: a count with its top bit set
    // reads nothing.
    const std::int32_t declared = table.FieldCount();
    const auto fieldCount = static_cast<std::int32_t>(in.ReadWord());
    if (fieldCount > 0) table.ReadFields(in, RecordBytes(), std::min(fieldCount, declared));
    if (fieldCount > declared) [[unlikely]]
        ReadExtraFields(in, *this, declared, fieldCount);

    const std::int32_t declaredStrings = table.StringCount();
    const auto stringCount = static_cast<std::int32_t>(in.ReadWord());
    for (std::int32_t i = 0; i < stringCount && i < declaredStrings; ++i) {
        if (std::string* text = table.StringOf(RecordBytes(), i)) [[likely]] {
            ReadString(in, *text);
        } else {
            std::string dropped;
            ReadString(in, dropped);
        }
    }
    if (stringCount > declaredStrings) [[unlikely]]
        ReadExtraStrings(in, *this, declaredStrings, stringCount);

    if (g_bStripCR != 0) StripTableCR(table);
    if (g_nDataVersion != version) Declare(g_nDataVersion);
    in.m_pRecord = outer;
}

void cRecord::Write(cRecordWriter& out) {
    const cFieldTable& table = Declare(g_nDataVersion);
    out.WriteWord(static_cast<std::uint32_t>(table.FieldCount()));
    table.WriteFields(out, RecordBytes());
    out.WriteWord(static_cast<std::uint32_t>(table.StringCount()));
    for (std::int32_t i = 0; i < table.StringCount(); ++i) {
        const std::string* text = table.StringOf(RecordBytes(), i);
        WriteString(out, text != nullptr ? std::string_view(*text) : std::string_view());
    }
}

void cRecord::ReadHooked(cRecordReader& in) { cRecord::Read(in); }
void cRecord::WriteHooked(cRecordWriter& out) { cRecord::Write(out); }

// ---------------------------------------------------------------------------
// Clearing and copying

void cRecord::Clear() {
    const cFieldTable& table = Declare(g_nDataVersion);
    table.ZeroFields(RecordBytes());
    for (std::int32_t i = 0; i < table.StringCount(); ++i)
        if (std::string* text = table.StringOf(RecordBytes(), i)) text->clear();
}

void cRecord::Assign(const cRecord& source) {
    // Declaring changes only which table the source describes itself by,
    // never its values.
    auto& from = const_cast<cRecord&>(source);
    const cFieldTable& table = Declare(g_nDataVersion);
    from.Declare(g_nDataVersion);
    for (std::int32_t i = 0; i < table.FieldCount(); ++i) {
        const cFieldDesc to = Desc(table, i);
        const cFieldDesc given = from.FieldAt(i);
        if (to.m_pMember != nullptr && given.m_pMember != nullptr && to.Bytes() > 0)
            std::memmove(to.m_pMember, given.m_pMember, std::min(to.Bytes(), given.Bytes()));
    }
    for (std::int32_t i = 0; i < table.StringCount(); ++i) {
        const cStringDesc given = from.StringFieldAt(i);
        std::string* text = table.StringOf(RecordBytes(), i);
        if (given.m_pMember != nullptr && text != nullptr) *text = *given.m_pMember;
    }
}

// A table of the copy's class describes the copy's members as it describes
// the source's, so taking over the source's tables is taking its pointer.
void cRecord::CopyFieldTables(const cRecord& source) {
    const bool sameClass = typeid(source) == typeid(*this);
    if (!sameClass) Declare(g_nDataVersion);
    source.PrepareCopy(g_nDataVersion);
    if (sameClass) m_pTable = source.m_pTable;
}

void cRecord::StripCR() { StripTableCR(Declare(g_nDataVersion)); }

// A carriage return (13) is never the trail byte of a double-byte character.
void cRecord::StripTableCR(const cFieldTable& table) {
    for (std::int32_t i = 0; i < table.StringCount(); ++i)
        if (std::string* text = table.StringOf(RecordBytes(), i)) std::erase(*text, '\r');
}

// ---------------------------------------------------------------------------
// Strings

void ReadString(cRecordReader& in, std::string& text) {
    const std::size_t offset = in.m_nPos;
    std::uint32_t length = in.ReadWord();
    if (length <= 1) {
        text.clear();
        return;
    }
    if (length > in.Left()) [[unlikely]]
        length = in.CutLength(offset, length);
    const auto* begin = reinterpret_cast<const char*>(in.m_Bytes.data() + in.m_nPos);
    in.m_nPos += length;
    const void* nul = std::memchr(begin, 0, length);
    text.assign(begin, nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - begin) : length);
}

void WriteString(cRecordWriter& out, std::string_view text) {
    const std::size_t length = std::min(text.find('\0'), text.size());
    out.WriteWord(static_cast<std::uint32_t>(length + 1));
    if (length == 0) return;
    out.WriteRaw(text.data(), length);
    out.WriteValue(std::uint8_t{0});
}
