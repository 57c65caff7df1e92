// Reading a list of 100,000 small records (a dozen fields and a string each)
// from a file in the page cache, and parsing it from memory, beside a plain
// memcpy of the same bytes: the parse should stay within ten times the
// memcpy.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/record.h"

namespace {

// Times three treatments of one file: a full load from disk, a parse of its bytes already in
// memory, and a bare copy. BenchFile builds that file on its first call, and each benchmark calls
// it ahead of its timed loop, so the writing is never measured. PerRecord then reports all three
// as time per record, which makes them directly comparable.
constexpr std::int64_t kRecords = 100000;

class cBenchItem : public cRecord {
public:
    std::int32_t m_nA = 0, m_nB = 0, m_nC = 0, m_nD = 0, m_nE = 0, m_nF = 0;
    std::int16_t m_nG = 0, m_nH = 0, m_nI = 0;
    std::uint8_t m_nJ = 0, m_nK = 0;
    double m_dL = 0;
    std::string m_strName;

    // The numbers take 24 + 6 + 2 + 8 = 40 bytes in their declared types, and the string comes on
    // top. The base class declares its fields first.
    void DeclareFields(std::int32_t version) override {
        cRecord::DeclareFields(version);
        AddInt(&m_nA);
        AddInt(&m_nB);
        AddInt(&m_nC);
        AddInt(&m_nD);
        AddInt(&m_nE);
        AddInt(&m_nF);
        AddShort(&m_nG);
        AddShort(&m_nH);
        AddShort(&m_nI);
        AddByte(&m_nJ);
        AddByte(&m_nK);
        AddDouble(&m_dL);
        AddString(&m_strName);
    }
};

class cBenchList : public cRecord {
public:
    cVector<cBenchItem> m_Items;
    void Read(cRecordReader& in) override {
        cRecord::Read(in);
        ReadRecordList(in, m_Items);
    }
    // Mirrors Read: the base part, then the items. Changing the order in one of the two means
    // changing it in the other.
    void Write(cRecordWriter& out) override {
        cRecord::Write(out);
        WriteRecordList(out, m_Items);
    }
};

// The file, written once per run into the temporary folder.
const std::string& BenchFile() {
    // A function-local static, so the lambda runs once however many benchmarks ask for the path.
    // The process id in the name keeps runs at the same time apart.
    static const std::string path = [] {
        const std::string name =
            (std::filesystem::temp_directory_path() / ("quorvel-record-bench-" + std::to_string(getpid()) + ".dat"))
                .string();
        cBenchList list;
        list.m_Items.resize(kRecords);
        for (std::int64_t i = 0; i < kRecords; ++i) {
            cBenchItem& item = list.m_Items[static_cast<std::size_t>(i)];
            item.m_nA = static_cast<std::int32_t>(i);
            // The largest value is 99,999 * 7 = 699,993, well inside 32 bits.
            item.m_nF = static_cast<std::int32_t>(i * 7);
            item.m_dL = static_cast<double>(i) * 0.5;
            item.m_strName = "item " + std::to_string(i);
        }
        list.Save(name);
        std::atexit([] { std::filesystem::remove(BenchFile()); });
        return name;
    }();
    return path;
}

void PerRecord(benchmark::State& state) {
    // The invariant rate multiplies by the iterations and divides by the time, and the inversion
    // gives seconds per record: 10 ms an iteration reads as 100 ns. Call this after the loop, when
    // state.iterations() has its final count.
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(kRecords),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_LoadRecordList(benchmark::State& state) {
    const std::string& path = BenchFile();
    for (auto _ : state) {
        // A fresh list each time, so growing and freeing its storage is part of the measurement.
        cBenchList list;
        list.Load(path);
        if (list.m_Items.size() != kRecords) state.SkipWithError("the list did not read back");
        benchmark::DoNotOptimize(list.m_Items.data());
    }
    PerRecord(state);
}
BENCHMARK(BM_LoadRecordList)->Unit(benchmark::kMillisecond);

void BM_ParseRecordListFromMemory(benchmark::State& state) {
    std::ifstream file(BenchFile(), std::ios::binary);
    // The extra parentheses stop this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        // The reader starts past the first four bytes and is handed the version directly. It is
        // rebuilt every iteration so that each parse begins at the front.
        cRecordReader in("bench", std::span<const std::uint8_t>(bytes).subspan(4), kCurrentDataVersion);
        cBenchList list;
        in.ReadRecord(list);
        benchmark::DoNotOptimize(list.m_Items.data());
    }
    PerRecord(state);
}
BENCHMARK(BM_ParseRecordListFromMemory)->Unit(benchmark::kMillisecond);

void BM_MemcpySameBytes(benchmark::State& state) {
    std::ifstream file(BenchFile(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Allocated before the loop, so only the copying is timed.
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    PerRecord(state);
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
