#include "platform/base/record.h"

#include <cxxabi.h>
#include <new>
#include <string>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <typeinfo>

#include "host/paths.h"
#include "platform/base/log.h"
#include "platform/base/safe_file.h"

std::int32_t g_nDataVersion = kCurrentDataVersion;
std::atomic<std::int32_t> g_nFileVersion{0};
std::int32_t g_bStripCR = 0;

namespace {

// The class of a record as a reader of the log knows it ("cEdFlow").
std::string RecordName(const cRecord* record) {
    if (record == nullptr) return "-";
    const char* mangled = typeid(*record).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

// The member of copy that lies where source's member lies in source. Declared
// members are parts of their record, never storage elsewhere.
void* MoveAddress(const void* member, const cRecord* source, const cRecord* copy) {
    const auto distance = reinterpret_cast<std::uintptr_t>(copy) - reinterpret_cast<std::uintptr_t>(source);
    return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(member) + distance);
}

// A file read whole; empty when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view name) {
    std::FILE* file = host::OpenFile(name, "rb");
    if (file == nullptr) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    // A folder opens on Linux but cannot be read: it is no record file.
    bool failed = std::ferror(file) != 0;
    if (!failed && got == sizeof chunk) {
        // A larger file: make room for all of it at once.
        const long here = std::ftell(file);
        if (here >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
            const long size = std::ftell(file);
            if (size > here) bytes.reserve(static_cast<std::size_t>(size));
            std::fseek(file, here, SEEK_SET);
        }
    }
    while (!failed && got > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        got = std::fread(chunk, 1, sizeof chunk, file);
        failed = std::ferror(file) != 0;
    }
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

}  // namespace

// ---------------------------------------------------------------------------
// Descriptors and declarations

void cFieldDesc::Rebase(const cFieldDesc& source, cRecord* owner) {
    m_pMember = MoveAddress(source.m_pMember, source.m_pOwner, owner);
    m_nCount = source.m_nCount;
    m_nSize = source.m_nSize;
    m_pOwner = owner;
}

void cRecord::PrepareCopy(std::int32_t) const {}

// The base declares nothing and empties both tables; an override may begin
// with its parent's DeclareFields.
void cRecord::DeclareFields(std::int32_t) { DeclareNoFields(); }

void cRecord::AddRaw(void* member, std::int32_t count, std::int8_t size) {
    m_Fields.push_back(cFieldDesc{this, member, count, size});
}

void cRecord::AddString(std::string* member, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) m_Strings.push_back(cStringDesc{this, member});
}

void cRecord::DeclareNoFields() {
    m_Fields.clear();
    m_Strings.clear();
}

void cRecord::DeclareOneInt(std::int32_t* first) {
    DeclareNoFields();
    AddInt(first, 1);
}

// ---------------------------------------------------------------------------
// Reading and writing the base body

void cRecord::Read(cRecordReader& in) {
    const cRecord* outer = in.m_pRecord;
    in.m_pRecord = this;
    const std::int32_t version = in.Version();
    Declare(version);

    // Counts are compared as signed values: a count with its top bit set
    // reads nothing.
    const std::int32_t declared = FieldCount();
    const auto fieldCount = static_cast<std::int32_t>(in.ReadWord());
    for (std::int32_t i = 0; i < fieldCount && i < declared && !in.AtEnd(); ++i) {
        cFieldDesc& field = m_Fields[static_cast<std::size_t>(i)];
        in.ReadRaw(field.m_pMember, field.Bytes());
    }
    if (fieldCount > declared) {
        // More fields than this version declares: the failed access reads
        // every extra field into the first member. It is reported once; the
        // rest of the extra fields go the same way until the file ends.
        FieldAt(declared);
        const std::size_t bytes = declared > 0 ? m_Fields[0].Bytes() : 0;
        for (std::int32_t i = declared; bytes > 0 && i < fieldCount && !in.AtEnd(); ++i)
            in.ReadRaw(m_Fields[0].m_pMember, bytes);
    }

    const std::int32_t declaredStrings = StringCount();
    const auto stringCount = static_cast<std::int32_t>(in.ReadWord());
    for (std::int32_t i = 0; i < stringCount && i < declaredStrings; ++i)
        ReadString(in, *m_Strings[static_cast<std::size_t>(i)].m_pMember);
    if (stringCount > declaredStrings) {
        // Extra strings land on the first string; a record without strings
        // reads and drops them. Once the file has ended every further string
        // reads as empty, so one more is enough.
        StringFieldAt(declaredStrings);
        std::string dropped;
        std::string& target = declaredStrings > 0 ? *m_Strings[0].m_pMember : dropped;
        for (std::int32_t i = declaredStrings; i < stringCount; ++i) {
            const bool ended = in.AtEnd();
            ReadString(in, target);
            if (ended) break;
        }
    }

    if (g_bStripCR != 0) StripTableCR();
    if (g_nDataVersion != version) Declare(g_nDataVersion);
    in.m_pRecord = outer;
}

void cRecord::Write(cRecordWriter& out) {
    Declare(g_nDataVersion);
    out.WriteWord(static_cast<std::uint32_t>(m_Fields.size()));
    for (const cFieldDesc& field : m_Fields) out.WriteRaw(field.m_pMember, field.Bytes());
    out.WriteWord(static_cast<std::uint32_t>(m_Strings.size()));
    for (const cStringDesc& string : m_Strings) WriteString(out, *string.m_pMember);
}

void cRecord::ReadHooked(cRecordReader& in) { cRecord::Read(in); }
void cRecord::WriteHooked(cRecordWriter& out) { cRecord::Write(out); }

bool cRecord::Load(std::string_view name) {
    std::unique_ptr<cRecordReader> file = OpenRecordFile(name);
    if (!file) return false;
    try {
        file->ReadRecord(*this);
    } catch (const std::bad_alloc&) {
        // Counts are bounded by the file, but a large file can still ask for
        // more memory than there is: the memory message and a close, and the
        // half-read record is not used.
        Log("Record file \"%s\": no memory to read it", std::string(name).c_str());
        OutOfMemory();
        return false;
    }
    CloseRecordFile(std::move(file));
    return true;
}

bool cRecord::Save(std::string_view name) {
    std::unique_ptr<cRecordWriter> file = CreateRecordFile(name);
    if (!file) return false;
    Write(*file);
    return CloseRecordFile(std::move(file));
}

// ---------------------------------------------------------------------------
// Clearing and copying

void cRecord::Clear() {
    Declare(g_nDataVersion);
    for (const cFieldDesc& field : m_Fields)
        if (field.Bytes() > 0) std::memset(field.m_pMember, 0, field.Bytes());
    for (const cStringDesc& string : m_Strings) string.m_pMember->clear();
}

void cRecord::Assign(const cRecord& source) {
    // Declaring changes only the tables, never the source's values.
    auto& from = const_cast<cRecord&>(source);
    Declare(g_nDataVersion);
    from.Declare(g_nDataVersion);
    for (std::int32_t i = 0; i < FieldCount(); ++i) {
        const cFieldDesc& to = m_Fields[static_cast<std::size_t>(i)];
        const cFieldDesc& given = from.FieldAt(i);
        if (given.m_pMember != nullptr && to.Bytes() > 0)
            std::memmove(to.m_pMember, given.m_pMember, std::min(to.Bytes(), given.Bytes()));
    }
    for (std::int32_t i = 0; i < StringCount(); ++i) {
        const cStringDesc& given = from.StringFieldAt(i);
        if (given.m_pMember != nullptr) *m_Strings[static_cast<std::size_t>(i)].m_pMember = *given.m_pMember;
    }
}

void cRecord::CopyFieldTables(const cRecord& source) {
    Declare(g_nDataVersion);
    source.PrepareCopy(g_nDataVersion);
    m_Fields.resize(source.m_Fields.size());
    m_Strings.resize(source.m_Strings.size());
    for (std::size_t i = 0; i < m_Fields.size(); ++i) m_Fields[i].Rebase(source.m_Fields[i], this);
    for (std::size_t i = 0; i < m_Strings.size(); ++i) {
        m_Strings[i].m_pOwner = this;
        m_Strings[i].m_pMember = static_cast<std::string*>(MoveAddress(source.m_Strings[i].m_pMember, &source, this));
    }
}

void cRecord::StripCR() {
    Declare(g_nDataVersion);
    StripTableCR();
}

// A carriage return (13) is never the trail byte of a double-byte character.
void cRecord::StripTableCR() {
    for (const cStringDesc& string : m_Strings) std::erase(*string.m_pMember, '\r');
}

// ---------------------------------------------------------------------------
// The reader

cRecordReader::cRecordReader(std::string_view name, std::vector<std::uint8_t> bytes)
    : m_strName(name), m_Storage(std::move(bytes)), m_Bytes(m_Storage) {
    // A file too short for its version word is of version 0, like every word
    // that cannot be read.
    m_nVersion = static_cast<std::int32_t>(ReadWord());
    g_nFileVersion.store(m_nVersion);
}

cRecordReader::cRecordReader(std::string_view name, std::span<const std::uint8_t> body, std::int32_t version)
    : m_strName(name), m_Bytes(body), m_nVersion(version) {}

std::uint32_t cRecordReader::ReadWord() {
    std::uint32_t value = 0;
    if (Left() < 4) {
        m_nPos = m_Bytes.size();
        m_bShortRead = true;
        return 0;
    }
    std::memcpy(&value, m_Bytes.data() + m_nPos, 4);
    m_nPos += 4;
    return value;
}

std::size_t cRecordReader::ReadRaw(void* destination, std::size_t size) {
    const std::size_t got = std::min(size, Left());
    if (got < size) m_bShortRead = true;
    if (got > 0) std::memcpy(destination, m_Bytes.data() + m_nPos, got);
    m_nPos += got;
    return got;
}

std::uint32_t cRecordReader::ReadCount(std::uint32_t minElementBytes) {
    const std::size_t offset = m_nPos;
    const std::uint32_t count = ReadWord();
    const std::size_t room = Left() / std::max<std::uint32_t>(minElementBytes, 1);
    if (count <= room) return count;
    const auto kept = static_cast<std::uint32_t>(room);
    LogCut("list count", offset, count, kept);
    return kept;
}

void cRecordReader::ReadRecord(cRecord& record) {
    const cRecord* outer = m_pRecord;
    m_pRecord = &record;
    record.Read(*this);
    m_pRecord = outer;
}

void cRecordReader::LogCut(const char* what, std::size_t offset, std::uint32_t stored, std::uint32_t kept) {
    m_bShortRead = true;
    Log("Record file \"%s\", %s, offset %zu: %s %u is more than the file holds; read as %u", m_strName.c_str(),
        RecordName(m_pRecord).c_str(), offset, what, stored, kept);
}

// ---------------------------------------------------------------------------
// The writer and the file functions

cRecordWriter::cRecordWriter(std::string_view name) : m_strName(name) {
    m_Bytes.reserve(4096);
    WriteWord(static_cast<std::uint32_t>(g_nDataVersion));
}

bool cRecordWriter::Commit() const { return WriteFileAtomic(m_strName, m_Bytes); }

std::unique_ptr<cRecordReader> OpenRecordFile(std::string_view name) {
    const std::string_view path = name.empty() ? std::string_view("err") : name;
    std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes) return nullptr;
    return std::make_unique<cRecordReader>(path, std::move(*bytes));
}

std::unique_ptr<cRecordWriter> CreateRecordFile(std::string_view name) {
    if (name.empty()) return nullptr;
    return std::make_unique<cRecordWriter>(name);
}

bool CloseRecordFile(std::unique_ptr<cRecordWriter> file) { return file && file->Commit(); }

void CloseRecordFile(std::unique_ptr<cRecordReader>) {}

// ---------------------------------------------------------------------------
// Strings and string lists

void ReadString(cRecordReader& in, std::string& text) {
    const std::size_t offset = in.m_nPos;
    std::uint32_t length = in.ReadWord();
    if (length <= 1) {
        text.clear();
        return;
    }
    if (length > in.Left()) {
        const auto kept = static_cast<std::uint32_t>(in.Left());
        in.LogCut("string length", offset, length, kept);
        length = kept;
    }
    const auto* begin = reinterpret_cast<const char*>(in.m_Bytes.data() + in.m_nPos);
    in.m_nPos += length;
    const void* nul = std::memchr(begin, 0, length);
    text.assign(begin, nul ? static_cast<const char*>(nul) - begin : length);
}

void WriteString(cRecordWriter& out, std::string_view text) {
    const std::size_t length = std::min(text.find('\0'), text.size());
    out.WriteWord(static_cast<std::uint32_t>(length + 1));
    if (length == 0) return;
    out.WriteRaw(text.data(), length);
    out.WriteValue(std::uint8_t{0});
}

void ReadStringList(cRecordReader& in, cVector<std::string>& list) {
    const std::uint32_t count = in.ReadCount(4);
    list.assign(count, std::string());
    for (std::string& text : list) ReadString(in, text);
}

void WriteStringList(cRecordWriter& out, const cVector<std::string>& list) {
    out.WriteWord(static_cast<std::uint32_t>(list.size()));
    for (const std::string& text : list) WriteString(out, text);
}
