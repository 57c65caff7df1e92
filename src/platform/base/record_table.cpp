/*
 * Builds the tables that describe a record's members and keeps them per class, variant and
 * version. While a capture stands for a record, its declarations are stored as offsets from the
 * record's start; the finished table goes to Keep, which returns an equal one already held or
 * takes this one and builds its runs. Looking a class up takes no lock once its entry is in the
 * probe table, while adding a class or a table does. The capture in force is thread-local, so
 * declarations on different threads do not mix.
 */
#include "platform/base/record_table.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/base/log.h"
#include "platform/base/record.h"

namespace {

// No record is this large; a member further from its record's start than
// this is storage elsewhere.
constexpr std::uintptr_t kMaxRecordBytes = std::uintptr_t{1} << 20;

thread_local cTableCapture* t_pCapture = nullptr;
// Only compared by address in AddRaw and AddString, so it may outlive the record it points to.
thread_local const cRecord* t_pDirectlyDeclared = nullptr;

// The classes: found by probing a fixed table of pointers that only ever
// gains entries, kept (and added to that table) under the lock.
constexpr std::size_t kClassSlots = 1024;

struct cClassRegistry {
    std::mutex m_Lock;
    std::array<std::atomic<cClassTables*>, kClassSlots> m_Slots{};
    std::vector<std::unique_ptr<cClassTables>> m_Classes;
};

// Never destroyed: records with static storage may be declared or read
// while other statics are torn down.
cClassRegistry& Registry() {
    static cClassRegistry* const registry = new cClassRegistry;
    return *registry;
}

// The shift by 54 leaves the top 10 bits, 0 to 1023, one value for each of the 1024 slots. The
// result only says where probing starts; Is decides the match.
std::size_t FirstSlot(const std::type_info& type, std::int32_t variant) {
    const std::uint64_t key = (reinterpret_cast<std::uintptr_t>(&type) >> 4) ^
                              (static_cast<std::uint64_t>(static_cast<std::uint32_t>(variant)) << 32);
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 54) % kClassSlots;
}

}  // namespace

// ---------------------------------------------------------------------------
// One table

const cFieldTable& cFieldTable::Empty() {
    static const cFieldTable* const empty = new cFieldTable;
    return *empty;
}

// Neighbours in declaration order join when one starts where the last ends. Fields of 4 bytes at
// offset 8, 4 at 12 and 2 at 20 give two runs, 8 bytes at 8 and 2 bytes at 20, and 10 field bytes
// in all.
void cFieldTable::MakeRuns() {
    m_Runs.clear();
    m_nFieldCount = static_cast<std::int32_t>(m_Fields.size());
    m_nStringCount = static_cast<std::int32_t>(m_Strings.size());
    m_nFieldBytes = 0;
    m_bAllStored = true;
    for (std::int32_t i = 0; i < FieldCount(); ++i) {
        const cFieldSlot& field = Field(i);
        m_nFieldBytes += field.Bytes();
        m_bAllStored = m_bAllStored && field.Stored();
        cFieldRun* last = m_Runs.empty() ? nullptr : &m_Runs.back();
        // A field without storage gets a run of its own, so its bytes can be skipped on reading
        // and written as zeros.
        if (last != nullptr && field.Stored() && last->m_nOffset != kNoStorage &&
            last->m_nOffset + last->m_nBytes == field.m_nOffset) {
            last->m_nBytes += field.Bytes();
            last->m_nEnd = i + 1;
            continue;
        }
        m_Runs.push_back(cFieldRun{field.m_nOffset, field.Bytes(), i, i + 1});
    }
}

// ---------------------------------------------------------------------------
// The tables of a class

cClassTables& cClassTables::Of(const std::type_info& type, std::int32_t variant) {
    cClassRegistry& registry = Registry();
    const std::size_t first = FirstSlot(type, variant);
    for (std::size_t i = 0; i < kClassSlots; ++i) {
        cClassTables* tables = registry.m_Slots[(first + i) % kClassSlots].load(std::memory_order_acquire);
        // Slots are filled but not emptied, so a gap ends the search. The acquire pairs with the
        // release store below, which makes the entry's contents visible here.
        if (tables == nullptr) break;
        if (tables->Is(type, variant)) return *tables;
    }
    const std::lock_guard lock(registry.m_Lock);
    // Kept by another thread meanwhile, or beyond a full probe table.
    for (const auto& tables : registry.m_Classes)
        if (tables->Is(type, variant)) return *tables;
    cClassTables& added = *registry.m_Classes.emplace_back(std::make_unique<cClassTables>(type, variant));
    for (std::size_t i = 0; i < kClassSlots; ++i) {
        std::atomic<cClassTables*>& slot = registry.m_Slots[(first + i) % kClassSlots];
        // Relaxed is enough, as slots are stored only under this lock. If no slot is free, the
        // class stays in m_Classes alone and is found by the scan above.
        if (slot.load(std::memory_order_relaxed) == nullptr) {
            slot.store(&added, std::memory_order_release);
            break;
        }
    }
    return added;
}

const cFieldTable* cClassTables::FindOther(std::int32_t version) const {
    const std::lock_guard lock(m_Lock);
    const auto found = m_OtherVersions.find(version);
    return found != m_OtherVersions.end() ? found->second : nullptr;
}

const cFieldTable& cClassTables::Keep(std::int32_t version, std::unique_ptr<cFieldTable> table) {
    const std::lock_guard lock(m_Lock);
    // A version in this range has its own slot; negative and larger ones go to the map. The first
    // table kept for a version wins, so a second thread's capture is dropped.
    if (version >= 0 && version < kFastVersions) {
        std::atomic<const cFieldTable*>& slot = m_ByVersion[static_cast<std::size_t>(version)];
        if (const cFieldTable* kept = slot.load(std::memory_order_relaxed)) return *kept;
        const cFieldTable& kept = KeepLocked(std::move(table));
        // Stored after KeepLocked has built the runs, so a reader that acquires the pointer sees a
        // complete table.
        slot.store(&kept, std::memory_order_release);
        return kept;
    }
    const auto [entry, added] = m_OtherVersions.try_emplace(version, nullptr);
    if (added) entry->second = &KeepLocked(std::move(table));
    return *entry->second;
}

// With no version to file it under, a repeated declaration captures again and gets the same table
// back through the layout comparison.
const cFieldTable& cClassTables::Keep(std::unique_ptr<cFieldTable> table) {
    const std::lock_guard lock(m_Lock);
    return KeepLocked(std::move(table));
}

// The caller must hold m_Lock. Versions with the same layout share one table.
const cFieldTable& cClassTables::KeepLocked(std::unique_ptr<cFieldTable> table) {
    for (const auto& kept : m_Tables)
        if (kept->SameLayout(*table)) return *kept;
    table->m_pOwner = this;
    table->MakeRuns();
    return *m_Tables.emplace_back(std::move(table));
}

// ---------------------------------------------------------------------------
// Capturing a declaration

cTableCapture::cTableCapture(const cRecord& record)
    : m_Record(record), m_pOuter(t_pCapture), m_pTable(std::make_unique<cFieldTable>()) {
    // Captures nest: each must end before the one it replaced, which the destructor puts back.
    t_pCapture = this;
}

cTableCapture::~cTableCapture() { t_pCapture = m_pOuter; }

// Matches the innermost capture only, so another record declared meanwhile does not add its
// members to this table.
cTableCapture* cTableCapture::Of(const cRecord* record) {
    cTableCapture* capture = t_pCapture;
    return capture != nullptr && &capture->m_Record == record ? capture : nullptr;
}


// Drops whatever was declared before the parent's DeclareFields was reached.
void cTableCapture::Clear() {
    m_pTable->m_Fields.clear();
    m_pTable->m_Strings.clear();
}

std::uint32_t cTableCapture::OffsetOf(const void* member) {
    // The subtraction is unsigned: a member 16 bytes past the start gives 16, while one before the
    // start wraps to a huge value and fails the same limit.
    const auto distance = reinterpret_cast<std::uintptr_t>(member) - reinterpret_cast<std::uintptr_t>(&m_Record);
    if (member != nullptr && distance < kMaxRecordBytes) return static_cast<std::uint32_t>(distance);
    Log("Record class %s declares a member that lies outside the record; its bytes are not kept",
        RecordClassName(&m_Record).c_str());
    return kNoStorage;
}

void cTableCapture::AddField(const void* member, std::int32_t count, std::int8_t size) {
    // A member without storage is still listed, so its bytes keep their place in the file.
    m_pTable->m_Fields.push_back(cFieldSlot{OffsetOf(member), count, size});
}

void cTableCapture::AddString(const std::string* member) { m_pTable->m_Strings.push_back(OffsetOf(member)); }

// Leaves the capture without a table, so nothing may be added or cleared afterwards.
std::unique_ptr<cFieldTable> cTableCapture::Finish() { return std::move(m_pTable); }

void NoteDirectDeclaration(const cRecord& record) { t_pDirectlyDeclared = &record; }

namespace {

[[gnu::noinline, gnu::cold]] void ReportIgnoredDeclaration(const cRecord& record) {
    static std::atomic<bool> logged{false};
    // The exchange lets one caller through, so the line is logged once per process, not per class.
    if (logged.exchange(true)) return;
    Log("Record class %s declares a member before its parent's DeclareFields; a direct call does not see it",
        RecordClassName(&record).c_str());
}

}  // namespace

// The declarations themselves live beside the capture: outside one they
// cost two loads.
void cRecord::AddRaw(const void* member, std::int32_t count, std::int8_t size) {
    if (cTableCapture* capture = cTableCapture::Of(this)) [[unlikely]] {
        capture->AddField(member, count, size);
    } else if (t_pDirectlyDeclared != this) [[unlikely]] {
        ReportIgnoredDeclaration(*this);
    }
}

void cRecord::AddString(std::string* member, std::int32_t count) {
    if (cTableCapture* capture = cTableCapture::Of(this)) [[unlikely]] {
        for (std::int32_t i = 0; i < count; ++i) capture->AddString(member);
    } else if (t_pDirectlyDeclared != this) [[unlikely]] {
        ReportIgnoredDeclaration(*this);
    }
}

std::string RecordClassName(const cRecord* record) {
    if (record == nullptr) return "-";
    const char* mangled = typeid(*record).name();
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free. If demangling fails, the
    // mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}
