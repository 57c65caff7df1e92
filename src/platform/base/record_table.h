// The field tables of the record classes, one per class and data version.
//
// A record class declares its members for a version by calling AddInt and
// the others on one of its instances. What those calls describe is the same
// for every instance of the class, so the first declaration of a class at a
// version is captured into a table of member offsets, and every later
// declaration at that version, by any instance on any thread, takes the
// table that is already there. An instance holds only a pointer to the table
// of its last declaration: records copy as plain members, and reading and
// writing go from the file's bytes to the members in runs of members that
// lie back to back in memory as they do in the file.
//
// Tables are never freed, so a pointer to one stays good for the life of the
// process. Finding a table takes no lock; building one takes the lock of its
// class only to keep it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

class cRecord;
class cRecordReader;
class cRecordWriter;

// Where a member lies in its record: the distance from the record's start.
// A member declared outside its record (a mistake, logged when the table is
// built) has none: its place in the file is kept, its bytes are skipped when
// read and written as zeros.
inline constexpr std::uint32_t kNoStorage = 0xFFFFFFFFu;

// One raw member of every instance of a class.
struct cFieldSlot {
    std::uint32_t m_nOffset = kNoStorage;
    std::int32_t m_nCount = 0;
    std::int8_t m_nSize = 0;

    std::size_t Bytes() const {
        return m_nCount > 0 ? static_cast<std::size_t>(m_nCount) * static_cast<std::size_t>(m_nSize) : 0;
    }
    bool Stored() const { return m_nOffset != kNoStorage; }
    bool operator==(const cFieldSlot&) const = default;
};

// Fields that follow one another in memory as in the file: one copy moves
// them all.
struct cFieldRun {
    std::uint32_t m_nOffset = kNoStorage;
    std::size_t m_nBytes = 0;
    std::int32_t m_nFirst = 0;  // its first field
    std::int32_t m_nEnd = 0;    // one past its last field
};

class cClassTables;

// The raw members and the string members that one class declares at one
// data version, in declaration order.
class cFieldTable {
public:
    // The table of a record that declares nothing, of no class.
    static const cFieldTable& Empty();

    cClassTables* Owner() const { return m_pOwner; }
    std::int32_t FieldCount() const { return m_nFieldCount; }
    std::int32_t StringCount() const { return m_nStringCount; }
    const cFieldSlot& Field(std::int32_t index) const { return m_Fields[static_cast<std::size_t>(index)]; }
    std::uint32_t StringOffset(std::int32_t index) const { return m_Strings[static_cast<std::size_t>(index)]; }
    // String member index of record, or null when it has no storage.
    std::string* StringOf(std::uint8_t* record, std::int32_t index) const {
        const std::uint32_t offset = StringOffset(index);
        return offset != kNoStorage ? reinterpret_cast<std::string*>(record + offset) : nullptr;
    }

    // The first count fields of record from the file, as far as it goes.
    void ReadFields(cRecordReader& in, std::uint8_t* record, std::int32_t count) const;
    void ReadFieldsInTurn(cRecordReader& in, std::uint8_t* record, std::int32_t count) const;
    void WriteFields(cRecordWriter& out, const std::uint8_t* record) const;
    void ZeroFields(std::uint8_t* record) const;

    bool SameLayout(const cFieldTable& other) const {
        return m_Fields == other.m_Fields && m_Strings == other.m_Strings;
    }

private:
    friend class cTableCapture;
    friend class cClassTables;
    void MakeRuns();

    cClassTables* m_pOwner = nullptr;
    std::vector<cFieldSlot> m_Fields;
    std::vector<std::uint32_t> m_Strings;  // offsets, kNoStorage for none
    std::vector<cFieldRun> m_Runs;
    // Kept by MakeRuns, which every table kept goes through.
    std::int32_t m_nFieldCount = 0;
    std::int32_t m_nStringCount = 0;
    std::size_t m_nFieldBytes = 0;  // of every field, as the file holds them
    bool m_bAllStored = true;
};

// Every table of one record class (and one variant of its declaration, for
// the classes whose declaration depends on a member's value).
class cClassTables {
public:
    // The tables of a class, made empty the first time it is asked for.
    static cClassTables& Of(const std::type_info& type, std::int32_t variant);

    cClassTables(const std::type_info& type, std::int32_t variant) : m_pType(&type), m_nVariant(variant) {}
    cClassTables(const cClassTables&) = delete;
    cClassTables& operator=(const cClassTables&) = delete;

    // Type identity is the identity of its type_info: a class seen through
    // two of them (never in one program) only gets two sets of tables.
    bool Is(const std::type_info& type, std::int32_t variant) const {
        return m_pType == &type && m_nVariant == variant;
    }
    // The table of a version, or null when none is built yet.
    const cFieldTable* Find(std::int32_t version) const {
        if (version >= 0 && version < kFastVersions) [[likely]]
            return m_ByVersion[static_cast<std::size_t>(version)].load(std::memory_order_acquire);
        return FindOther(version);
    }
    // Keeps a table built for version and returns the one kept: an equal
    // table kept before (for another version, or by another thread) is
    // shared instead.
    const cFieldTable& Keep(std::int32_t version, std::unique_ptr<cFieldTable> table);
    // The same, for a table declared without a version.
    const cFieldTable& Keep(std::unique_ptr<cFieldTable> table);

private:
    // Versions 0 to 255 are found without a lock; others (damaged or
    // foreign files) under it.
    static constexpr std::int32_t kFastVersions = 256;

    const cFieldTable* FindOther(std::int32_t version) const;
    const cFieldTable& KeepLocked(std::unique_ptr<cFieldTable> table);

    const std::type_info* m_pType;
    std::int32_t m_nVariant;
    std::array<std::atomic<const cFieldTable*>, kFastVersions> m_ByVersion{};
    mutable std::mutex m_Lock;
    std::map<std::int32_t, const cFieldTable*> m_OtherVersions;
    std::vector<std::unique_ptr<cFieldTable>> m_Tables;
};

// While one lives, the declarations of its record on this thread go into a
// new table instead of choosing one. Captures nest (a declaration that makes
// a record of another class captures that one in turn).
class cTableCapture {
public:
    explicit cTableCapture(const cRecord& record);
    ~cTableCapture();
    cTableCapture(const cTableCapture&) = delete;
    cTableCapture& operator=(const cTableCapture&) = delete;

    // The capture of record on this thread, or null.
    static cTableCapture* Of(const cRecord* record);

    void Clear();
    void AddField(const void* member, std::int32_t count, std::int8_t size);
    void AddString(const std::string* member);
    std::unique_ptr<cFieldTable> Finish();

private:
    std::uint32_t OffsetOf(const void* member);

    const cRecord& m_Record;
    cTableCapture* m_pOuter;
    std::unique_ptr<cFieldTable> m_pTable;
};

// A declaration of record outside a capture, made after its parent's
// DeclareFields chose the table, adds nothing. Made before it (an override
// that does not begin with its parent's DeclareFields, called directly), it
// would go unseen, so that is logged once.
void NoteDirectDeclaration(const cRecord& record);

// The class of a record as a reader of the log knows it ("cEdFlow").
std::string RecordClassName(const cRecord* record);
