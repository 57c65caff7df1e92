// Record files: the one container of every project and user data file.
//
// A record file is a 32-bit data version followed by the body of one record.
// A record does not serialise its members one by one: for a given data
// version it declares them in two tables (raw members and strings), and the
// base reads or writes whatever the tables describe. A derived record
//   - overrides DeclareFields(version), declaring with AddDouble / AddInt /
//     AddShort / AddByte / AddString only the members that exist at that
//     version, in member order (fields always come before strings in the file);
//   - overrides Read and Write when it has content of its own after the base
//     body (lists, counts), calling cRecord::Read / cRecord::Write first and
//     then the list helpers below; older values are converted by comparing
//     in.Version() (the version word of the file being read; g_nFileVersion
//     mirrors it) with the versions at which members changed;
//   - calls CopyFieldTables(source) at the end of its own copy constructor
//     and copy assignment, when it writes them.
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

// One raw member of a record: elements of 1, 2, 4 or 8 bytes, stored as they
// lie in memory.
struct cFieldDesc {
    cRecord* m_pOwner = nullptr;
    void* m_pMember = nullptr;
    std::int32_t m_nCount = 0;
    std::int8_t m_nSize = 0;

    std::size_t Bytes() const {
        return m_nCount > 0 ? static_cast<std::size_t>(m_nCount) * static_cast<std::size_t>(m_nSize) : 0;
    }
    // This descriptor for the same member of owner, a copy of source's owner.
    void Rebase(const cFieldDesc& source, cRecord* owner);
};

// One string member of a record.
struct cStringDesc {
    cRecord* m_pOwner = nullptr;
    std::string* m_pMember = nullptr;
};

class cRecord {
public:
    cRecord() = default;
    // A copy never takes over the source's tables: they would describe the
    // source's members. The tables start empty (or stay the copy's own) until
    // the next declaration or CopyFieldTables; a copy only makes room for
    // them, so that declaring a list's elements costs no regrowth.
    cRecord(const cRecord& source) {
        m_Fields.reserve(source.m_Fields.size());
        m_Strings.reserve(source.m_Strings.size());
    }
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

    cFieldDesc& FieldAt(std::int32_t index) { return VecAt(m_Fields, index); }
    cStringDesc& StringFieldAt(std::int32_t index) { return VecAt(m_Strings, index); }
    std::int32_t FieldCount() const { return static_cast<std::int32_t>(m_Fields.size()); }
    std::int32_t StringCount() const { return static_cast<std::int32_t>(m_Strings.size()); }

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

    // Empties both tables: records whose files are read and written by their
    // own code.
    void DeclareNoFields();
    // Empties both tables and declares the record's first member alone.
    void DeclareOneInt(std::int32_t* first);

private:
    // Every operation declares through here, so an override that does not
    // begin with its parent's DeclareFields still starts from empty tables.
    void Declare(std::int32_t version) {
        DeclareNoFields();
        DeclareFields(version);
    }
    void AddRaw(void* member, std::int32_t count, std::int8_t size);
    void StripTableCR();

    cVector<cFieldDesc> m_Fields;
    cVector<cStringDesc> m_Strings;
};

// A record file (or a record body) being read, held whole in memory.
class cRecordReader {
public:
    // Bytes that begin with the version word; a file shorter than that word
    // is of version 0. Sets g_nFileVersion.
    cRecordReader(std::string_view name, std::vector<std::uint8_t> bytes);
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
    std::uint32_t ReadWord();
    // Up to size bytes into destination; the bytes past the end of the file
    // stay as they were. Returns the number of bytes read.
    std::size_t ReadRaw(void* destination, std::size_t size);
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void ReadValue(T& value) {
        ReadRaw(&value, sizeof(T));
    }
    // An element count: at most what the rest of the file can hold when each
    // element takes at least minElementBytes; a larger count is cut there and
    // logged.
    std::uint32_t ReadCount(std::uint32_t minElementBytes = kMinRecordBytes);

    // Reads a record's body with that record as the one named by log lines.
    void ReadRecord(cRecord& record);

private:
    friend class cRecord;
    friend void ReadString(cRecordReader& in, std::string& text);
    void LogCut(const char* what, std::size_t offset, std::uint32_t stored, std::uint32_t kept);

    std::string m_strName;
    std::vector<std::uint8_t> m_Storage;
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
        const auto* bytes = static_cast<const std::uint8_t*>(source);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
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
// version, its values as given), then reads each.
template <class T>
    requires std::derived_from<T, cRecord>
void ReadRecordList(cRecordReader& in, cVector<T>& list, const T& prototype = T()) {
    const std::uint32_t count = in.ReadCount(kMinRecordBytes);
    // Most lists of a large file are empty: no prototype copy for them.
    if (count == 0) {
        list.clear();
        return;
    }
    T element(prototype);
    element.DeclareFields(g_nDataVersion);
    list.assign(count, element);
    for (T& entry : list) in.ReadRecord(entry);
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
// entries dropped), then read one by one.
template <class T>
    requires std::is_trivially_copyable_v<T>
void ReadValueList(cRecordReader& in, cVector<T>& list) {
    const std::uint32_t count = in.ReadCount(sizeof(T));
    list.resize(count, T{});
    for (T& value : list) in.ReadValue(value);
}

template <class T>
    requires std::is_trivially_copyable_v<T>
void WriteValueList(cRecordWriter& out, const cVector<T>& list) {
    out.WriteWord(static_cast<std::uint32_t>(list.size()));
    for (const T& value : list) out.WriteValue(value);
}

// Strings: replaced by count texts, each read by ReadString.
void ReadStringList(cRecordReader& in, cVector<std::string>& list);
void WriteStringList(cRecordWriter& out, const cVector<std::string>& list);
