// Record files: the one container of every project and user data file.
//
// A record file is a 32-bit data version followed by the body of one record.
// A record does not serialise its members one by one: for a given data
// version it declares them (raw members and strings), and the base reads or
// writes whatever the declaration describes. A derived record
//   - overrides DeclareFields(version): it begins with its parent's
//     DeclareFields, then declares with AddDouble / AddInt / AddShort /
//     AddByte / AddString only the members that exist at that version, in
//     file order (fields always come before strings in the file):
//
//         void cEdThing::DeclareFields(std::int32_t version) {
//             cRecord::DeclareFields(version);
//             AddByte(&m_nKind);
//             AddShort(m_Params, 3);           // an array: one field
//             if (version >= 158) AddInt(&m_nAdded);
//             AddString(&m_strName);
//         }
//
//     Declared members are the record's own (old words that a version
//     stored and nobody keeps are members too). What is declared may depend
//     on the version alone: a class whose declaration also depends on one
//     of its members returns that member from DeclarationVariant;
//   - overrides Read and Write when it has content of its own after the base
//     body (lists, counts), calling cRecord::Read / cRecord::Write first and
//     then the list helpers below; older values are converted by comparing
//     in.Version() (the version word of the file being read; g_nFileVersion
//     mirrors it) with the versions at which members changed;
//   - calls CopyFieldTables(source) at the end of its own copy constructor
//     and copy assignment, when it writes them.
//
// The first declaration of a class at a version is captured into a table
// of member offsets that every instance of the class shares (record_table.h);
// an instance keeps only a pointer to the table of its last declaration, so
// records copy as plain members and a declaration costs a look-up.
//
// Files are read whole into memory and parsed from there, and every read is
// bounded by the bytes left: a file that ends early reads as far as it goes
// (counts and lengths that cannot be read are 0, a member cut partway keeps
// the bytes that were not read), and a list count or string length larger
// than the rest of the file could hold is cut down to what it can hold, with
// one line in the report log naming the file, the record and the offset.
// Writes go to memory and reach the disk in one step through a temporary file
// renamed over the target, so a failed save leaves the old file whole.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/checked.h"

static_assert(std::endian::native == std::endian::little, "record files are little-endian, as memory is");

// The data version written into every record file and used to declare fields.
extern std::int32_t g_nDataVersion;
// The version word of the record file opened last for reading; kept after the
// file is closed.
extern std::atomic<std::int32_t> g_nFileVersion;
// When non-zero, string members lose every carriage return when they are read.
extern std::int32_t g_bStripCR;

inline constexpr std::int32_t kCurrentDataVersion = 217;
// The smallest body of a record in a list: its field count and string count.
inline constexpr std::uint32_t kMinRecordBytes = 8;

class cRecord;
class cRecordReader;
class cRecordWriter;

class cFieldTable;
class cClassTables;

// One raw member of a record as FieldAt gives it: elements of 1, 2, 4 or 8
// bytes, stored as they lie in memory.
struct cFieldDesc {
    cRecord* m_pOwner = nullptr;
    void* m_pMember = nullptr;
    std::int32_t m_nCount = 0;
    std::int8_t m_nSize = 0;

    std::size_t Bytes() const {
        return m_nCount > 0 ? static_cast<std::size_t>(m_nCount) * static_cast<std::size_t>(m_nSize) : 0;
    }
};

// One string member of a record.
struct cStringDesc {
    cRecord* m_pOwner = nullptr;
    std::string* m_pMember = nullptr;
};

class cRecord {
public:
    cRecord() = default;
    // A copy describes its members by the table its source was declared
    // with last (tables hold offsets, so they fit every record of the
    // class); an assignment keeps the target's.
    cRecord(const cRecord& source) : m_pTable(source.m_pTable) {}
    cRecord& operator=(const cRecord&) { return *this; }
    virtual ~cRecord() = default;

    // Virtual operations, in the order of their slots.
    virtual void PrepareCopy(std::int32_t version) const;
    virtual void DeclareFields(std::int32_t version);
    virtual void Read(cRecordReader& in);
    virtual void Write(cRecordWriter& out);

    // False only when the file cannot be opened, or written and renamed into
    // place; nothing in a file's content makes Load fail.
    bool Load(std::string_view name);
    bool Save(std::string_view name);

    void Clear();
    void Assign(const cRecord& source);
    void CopyFieldTables(const cRecord& source);
    void StripCR();

    // cRecord::Read followed by an empty step, an empty step followed by
    // cRecord::Write: the records that use them behave as the base.
    void ReadHooked(cRecordReader& in);
    void WriteHooked(cRecordWriter& out);

    // The members of the last declaration, by position; a position outside
    // the table is a failed access (logged, the game asked to close) that
    // gives the first member, or no member when there is none.
    cFieldDesc FieldAt(std::int32_t index);
    cStringDesc StringFieldAt(std::int32_t index);
    std::int32_t FieldCount() const;
    std::int32_t StringCount() const;

protected:
    // Element sizes come from the member types, which are the widths the
    // file stores. Members are integers and doubles (an enum or a bool would
    // take values from the file that it cannot hold).
    void AddDouble(double* member, std::int32_t count = 1) { AddRaw(member, count, 8); }
    template <class T>
        requires(std::integral<T> && sizeof(T) == 4)
    void AddInt(T* member, std::int32_t count = 1) {
        AddRaw(member, count, 4);
    }
    template <class T>
        requires(std::integral<T> && sizeof(T) == 2)
    void AddShort(T* member, std::int32_t count = 1) {
        AddRaw(member, count, 2);
    }
    template <class T>
        requires(std::integral<T> && sizeof(T) == 1 && !std::same_as<T, bool>)
    void AddByte(T* member, std::int32_t count = 1) {
        AddRaw(member, count, 1);
    }
    void AddString(std::string* member, std::int32_t count = 1);

    // Declares nothing: records whose files are read and written by their
    // own code.
    void DeclareNoFields();
    // Declares the record's first member alone.
    void DeclareOneInt(std::int32_t* first);

    // For a class whose declaration depends on one of its members besides
    // the version: that member's value, so that each value has tables of
    // its own.
    virtual std::int32_t DeclarationVariant() const { return 0; }

private:
    // Every operation declares through here: the shared table of this
    // record's class at that version, captured from DeclareFields the first
    // time. An override that does not begin with its parent's DeclareFields
    // still starts from an empty table.
    const cFieldTable& Declare(std::int32_t version);
    const cFieldTable& CaptureTable(cClassTables& tables, std::int32_t version);
    void AddRaw(const void* member, std::int32_t count, std::int8_t size);
    void StripTableCR(const cFieldTable& table);
    cFieldDesc Desc(const cFieldTable& table, std::int32_t index);
    std::uint8_t* RecordBytes() { return reinterpret_cast<std::uint8_t*>(this); }

    const cFieldTable* m_pTable = nullptr;
};

// A record file (or a record body) being read, held whole in memory.
class cRecordReader {
public:
    // Bytes that begin with the version word; a file shorter than that word
    // is of version 0. Sets g_nFileVersion.
    cRecordReader(std::string_view name, std::vector<std::uint8_t> bytes);
    // The same, over size bytes read from a file, taken over.
    cRecordReader(std::string_view name, std::unique_ptr<std::uint8_t[]> bytes, std::size_t size);
    // A body without a version word, of the given version (g_nFileVersion is
    // left as it is).
    cRecordReader(std::string_view name, std::span<const std::uint8_t> body, std::int32_t version);
    cRecordReader(const cRecordReader&) = delete;
    cRecordReader& operator=(const cRecordReader&) = delete;

    std::int32_t Version() const { return m_nVersion; }
    const std::string& Name() const { return m_strName; }
    std::size_t Offset() const { return m_nPos; }
    std::size_t Left() const { return m_Bytes.size() - m_nPos; }
    bool AtEnd() const { return m_nPos == m_Bytes.size(); }
    // Set once any read wanted more than the file had left: a word, raw
    // bytes or a string past the end, or a count cut to what the file holds.
    // Readers that take a file only when it is whole look at it.
    bool ShortRead() const { return m_bShortRead; }
    // The whole file, version word included, for formats that look at its end.
    std::span<const std::uint8_t> Bytes() const { return m_Bytes; }

    // A 32-bit word; 0 when fewer than 4 bytes are left (those are used up).
    std::uint32_t ReadWord() {
        std::uint32_t value = 0;
        if (const std::uint8_t* bytes = Take(4)) {
            std::memcpy(&value, bytes, 4);
        } else {
            m_nPos = m_Bytes.size();
            m_bShortRead = true;
        }
        return value;
    }
    // Up to size bytes into destination; the bytes past the end of the file
    // stay as they were. Returns the number of bytes read.
    std::size_t ReadRaw(void* destination, std::size_t size) {
        const std::size_t got = std::min(size, Left());
        if (got < size) m_bShortRead = true;
        if (got > 0) std::memcpy(destination, m_Bytes.data() + m_nPos, got);
        m_nPos += got;
        return got;
    }
    // The next size bytes of the file, passed over; null, and nothing passed
    // over (nor counted as a short read), when fewer are left.
    const std::uint8_t* Take(std::size_t size) {
        if (size > Left()) return nullptr;
        const std::uint8_t* bytes = m_Bytes.data() + m_nPos;
        m_nPos += size;
        return bytes;
    }
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void ReadValue(T& value) {
        ReadRaw(&value, sizeof(T));
    }
    // An element count: at most what the rest of the file can hold when each
    // element takes at least minElementBytes; a larger count is cut there and
    // logged.
    std::uint32_t ReadCount(std::uint32_t minElementBytes = kMinRecordBytes) {
        const std::size_t offset = m_nPos;
        const std::uint32_t count = ReadWord();
        const std::uint64_t elementBytes = std::max<std::uint32_t>(minElementBytes, 1);
        // Multiplied, not divided: most counts fit, and are read by the
        // thousand.
        if (count * elementBytes <= Left()) [[likely]]
            return count;
        return CutCount(offset, count, elementBytes);
    }

    // Reads a record's body with that record as the one named by log lines.
    void ReadRecord(cRecord& record);

private:
    friend class cRecord;
    friend void ReadString(cRecordReader& in, std::string& text);
    void LogCut(const char* what, std::size_t offset, std::uint32_t stored, std::uint32_t kept);
    // A list count or a string length cut to what the file holds, logged.
    std::uint32_t CutCount(std::size_t offset, std::uint32_t count, std::uint64_t elementBytes);
    std::uint32_t CutLength(std::size_t offset, std::uint32_t length);
    void ReadVersionWord();

    std::string m_strName;
    std::unique_ptr<std::uint8_t[]> m_pStorage;
    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_nPos = 0;
    std::int32_t m_nVersion = 0;
    const cRecord* m_pRecord = nullptr;
    bool m_bShortRead = false;
};

// A record file being written, in memory until it is committed.
class cRecordWriter {
public:
    // Starts with the version word g_nDataVersion.
    explicit cRecordWriter(std::string_view name);
    cRecordWriter(const cRecordWriter&) = delete;
    cRecordWriter& operator=(const cRecordWriter&) = delete;

    const std::string& Name() const { return m_strName; }
    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }

    void WriteWord(std::uint32_t value) { WriteRaw(&value, 4); }
    void WriteRaw(const void* source, std::size_t size) {
        if (size > 0) std::memcpy(Extend(size), source, size);
    }
    // Room for size more bytes at the end of the file, to be filled in.
    std::uint8_t* Extend(std::size_t size) {
        const std::size_t at = m_Bytes.size();
        m_Bytes.resize(at + size);
        return m_Bytes.data() + at;
    }
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void WriteValue(const T& value) {
        WriteRaw(&value, sizeof(T));
    }

    // The bytes, through a temporary file renamed over the target; false
    // when any step fails, and the old file stays.
    bool Commit() const;

private:
    std::string m_strName;
    std::vector<std::uint8_t> m_Bytes;
};

// Opens a record file for reading: the whole file, its version word read into
// g_nFileVersion. An empty name is "err", a file normally not present. Null
// when the file cannot be opened.
std::unique_ptr<cRecordReader> OpenRecordFile(std::string_view name);
// A record file to be written, its version word g_nDataVersion; the disk is
// written by CloseRecordFile. Null for an empty name.
std::unique_ptr<cRecordWriter> CreateRecordFile(std::string_view name);
// Commits the file; false when it cannot be written (the old file stays).
bool CloseRecordFile(std::unique_ptr<cRecordWriter> file);
void CloseRecordFile(std::unique_ptr<cRecordReader> file);

// A string: u32 length including the terminating NUL, then that many bytes
// unless the length is 1. Reading keeps the text up to the first NUL.
void ReadString(cRecordReader& in, std::string& text);
void WriteString(cRecordWriter& out, std::string_view text);

// Lists: a u32 count, then each element. Record lists are sized to the count
// (cut to what the file can hold) and each element read in order.

// Replaces the list by count copies of prototype (declared at the current
// version, its values as given), each read as soon as it is made: the
// storage is taken once for the count, and an element is read while it is
// still in the cache.
template <class T>
    requires std::derived_from<T, cRecord>
void ReadRecordList(cRecordReader& in, cVector<T>& list, const T& prototype = T()) {
    const std::uint32_t count = in.ReadCount(kMinRecordBytes);
    list.clear();
    // Most lists of a large file are empty: no prototype copy for them.
    if (count == 0) return;
    T element(prototype);
    element.DeclareFields(g_nDataVersion);
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) in.ReadRecord(list.emplace_back(element));
}

// Keeps the entries already present up to the count, adds copies of
// prototype, drops the rest; then reads each.
template <class T>
    requires std::derived_from<T, cRecord>
void ResizeRecordList(cRecordReader& in, cVector<T>& list, const T& prototype = T()) {
    const std::uint32_t count = in.ReadCount(kMinRecordBytes);
    if (count == 0) {
        list.clear();
        return;
    }
    T element(prototype);
    element.DeclareFields(g_nDataVersion);
    list.resize(count, element);
    for (T& entry : list) in.ReadRecord(entry);
}

template <class T>
    requires std::derived_from<T, cRecord>
void WriteRecordList(cRecordWriter& out, cVector<T>& list) {
    out.WriteWord(static_cast<std::uint32_t>(list.size()));
    for (T& element : list) element.Write(out);
}

// Plain values (i32, u16, u8, ...): sized to the count (new entries 0, extra
// entries dropped), then read. They lie in the file as in memory, so the
// list is one copy (the count is bounded by the bytes left, so the file
// holds them all).
template <class T>
    requires std::is_trivially_copyable_v<T>
void ReadValueList(cRecordReader& in, cVector<T>& list) {
    const std::uint32_t count = in.ReadCount(sizeof(T));
    list.resize(count, T{});
    in.ReadRaw(list.data(), list.size() * sizeof(T));
}

template <class T>
    requires std::is_trivially_copyable_v<T>
void WriteValueList(cRecordWriter& out, const cVector<T>& list) {
    out.WriteWord(static_cast<std::uint32_t>(list.size()));
    out.WriteRaw(list.data(), list.size() * sizeof(T));
}

// Strings: replaced by count texts, each read by ReadString.
void ReadStringList(cRecordReader& in, cVector<std::string>& list);
void WriteStringList(cRecordWriter& out, const cVector<std::string>& list);
