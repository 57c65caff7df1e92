// The file side of records: the globals, loading and saving whole files, the
// reader over the bytes of a file and the writer that commits one.
#include "platform/base/record.h"

#include <new>
#include <string>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <typeinfo>

#include "host/paths.h"
#include "platform/base/log.h"
#include "platform/base/record_table.h"
#include "platform/base/safe_file.h"

std::int32_t g_nDataVersion = kCurrentDataVersion;
std::atomic<std::int32_t> g_nFileVersion{0};
std::int32_t g_bStripCR = 0;

namespace {

// A file's bytes, read straight into the buffer the reader keeps (never
// filled with anything first).
struct cFileBytes {
    std::unique_ptr<std::uint8_t[]> m_pData;
    std::size_t m_nSize = 0;
};

// Room for capacity bytes, the used ones kept.
void Regrow(std::unique_ptr<std::uint8_t[]>& data, std::size_t used, std::size_t capacity) {
    auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    std::memcpy(larger.get(), data.get(), used);
    data = std::move(larger);
}

// A file read whole; empty when it cannot be read.
std::optional<cFileBytes> ReadWholeFile(std::string_view name) {
    std::FILE* file = host::OpenFile(name, "rb");
    if (file == nullptr) return std::nullopt;
    std::size_t capacity = 65536;
    auto data = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    std::size_t used = std::fread(data.get(), 1, capacity, file);
    // A folder opens on Linux but cannot be read: it is no record file.
    bool failed = std::ferror(file) != 0;
    if (!failed && used == capacity) {
        // A larger file: room for all of it at once, and one byte more for
        // the read that meets its end. A file that grows meanwhile is read
        // to its end all the same.
        std::size_t wanted = capacity * 2;
        const long here = std::ftell(file);
        if (here >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
            const long size = std::ftell(file);
            if (size > here) wanted = static_cast<std::size_t>(size) + 1;
            std::fseek(file, here, SEEK_SET);
        }
        for (;;) {
            if (used == capacity) {
                capacity = std::max(wanted, capacity * 2);
                Regrow(data, used, capacity);
            }
            const std::size_t got = std::fread(data.get() + used, 1, capacity - used, file);
            used += got;
            failed = std::ferror(file) != 0;
            if (failed || got == 0) break;
        }
    }
    std::fclose(file);
    if (failed) return std::nullopt;
    return cFileBytes{std::move(data), used};
}

}  // namespace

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
// The reader

cRecordReader::cRecordReader(std::string_view name, std::vector<std::uint8_t> bytes)
    : m_strName(name),
      m_pStorage(std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size())),
      m_Bytes(m_pStorage.get(), bytes.size()) {
    if (!bytes.empty()) std::memcpy(m_pStorage.get(), bytes.data(), bytes.size());
    ReadVersionWord();
}

cRecordReader::cRecordReader(std::string_view name, std::unique_ptr<std::uint8_t[]> bytes, std::size_t size)
    : m_strName(name), m_pStorage(std::move(bytes)), m_Bytes(m_pStorage.get(), size) {
    ReadVersionWord();
}

// A file too short for its version word is of version 0, like every word
// that cannot be read.
void cRecordReader::ReadVersionWord() {
    m_nVersion = static_cast<std::int32_t>(ReadWord());
    g_nFileVersion.store(m_nVersion);
}

cRecordReader::cRecordReader(std::string_view name, std::span<const std::uint8_t> body, std::int32_t version)
    : m_strName(name), m_Bytes(body), m_nVersion(version) {}

std::uint32_t cRecordReader::CutCount(std::size_t offset, std::uint32_t count, std::uint64_t elementBytes) {
    const auto kept = static_cast<std::uint32_t>(Left() / elementBytes);
    LogCut("list count", offset, count, kept);
    return kept;
}

std::uint32_t cRecordReader::CutLength(std::size_t offset, std::uint32_t length) {
    const auto kept = static_cast<std::uint32_t>(Left());
    LogCut("string length", offset, length, kept);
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
        RecordClassName(m_pRecord).c_str(), offset, what, stored, kept);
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
    std::optional<cFileBytes> bytes = ReadWholeFile(path);
    if (!bytes) return nullptr;
    return std::make_unique<cRecordReader>(path, std::move(bytes->m_pData), bytes->m_nSize);
}

std::unique_ptr<cRecordWriter> CreateRecordFile(std::string_view name) {
    if (name.empty()) return nullptr;
    return std::make_unique<cRecordWriter>(name);
}

bool CloseRecordFile(std::unique_ptr<cRecordWriter> file) { return file && file->Commit(); }

void CloseRecordFile(std::unique_ptr<cRecordReader>) {}

// ---------------------------------------------------------------------------
// String lists

void ReadStringList(cRecordReader& in, cVector<std::string>& list) {
    const std::uint32_t count = in.ReadCount(4);
    list.assign(count, std::string());
    for (std::string& text : list) ReadString(in, text);
}

void WriteStringList(cRecordWriter& out, const cVector<std::string>& list) {
    out.WriteWord(static_cast<std::uint32_t>(list.size()));
    for (const std::string& text : list) WriteString(out, text);
}
