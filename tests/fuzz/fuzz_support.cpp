/*
 * Prepares a process for one harness and holds the table that harnesses register in. Initialize
 * resolves the paths from the environment, then makes a fresh scratch folder the current one, so
 * relative names used later by the target's set-up, its seed writer and WriteInput land there.
 * Seeds come last, either copied from the sample game or made by the target, and reach the corpus
 * under flat names. Missing seeds or unreadable sample data end the process.
 */
#include "fuzz_target.h"

#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "data/common_palette/common_palette.h"
#include "data/data_path.h"
#include "data/database/database.h"
#include "data/database/runtime_tables.h"
#include "data/project_read_context.h"
#include "data/system/system_data.h"
#include "host/log_sink.h"
#include "platform/base/record.h"

namespace fuzzing {
namespace {

namespace fs = std::filesystem;

// Absolute once mkdtemp has made it; RemoveScratch deletes this whole tree.
fs::path g_scratch;
// Stays empty when the variable is unset; read it through SampleGame, which reports that.
fs::path g_project;

// std::exit runs the exit handlers, so a failure after RemoveScratch is registered still deletes
// the scratch folder.
[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "fuzz harness: %s\n", why.c_str());
    std::exit(2);
}

void DropLine(std::string_view) {}

// Steps out of the folder before deleting it. The error codes matter: an exception leaving an exit
// handler would terminate the process.
void RemoveScratch() {
    std::error_code ec;
    fs::current_path("/", ec);
    fs::remove_all(g_scratch, ec);
}


// The sample game's files that a seed pattern names, sorted.
std::vector<fs::path> Matches(const std::string& pattern) {
    // Just the last component is a pattern: "bmp/hbt/hbt0[0-2].dat" lists bmp/hbt and matches
    // hbt00.dat to hbt02.dat. A folder that cannot be opened gives an empty list.
    const fs::path path = SampleGame() / pattern;
    const std::string leaf = path.filename().string();
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path.parent_path(), ec))
        if (entry.is_regular_file() && fnmatch(leaf.c_str(), entry.path().filename().c_str(), 0) == 0)
            files.push_back(entry.path());
    // Directory order is unspecified.
    std::sort(files.begin(), files.end());
    return files;
}

void CopySeed(const fs::path& from, const fs::path& corpus, const std::string& name) {
    std::error_code ec;
    // A corpus file of the same name is kept, and a failed copy merely leaves that seed out.
    fs::copy_file(from, corpus / name, fs::copy_options::skip_existing, ec);
}

void WriteSeeds(const Target& target, const fs::path& corpus) {
    fs::create_directories(corpus);
    for (const std::string& pattern : target.seeds) {
        const auto files = Matches(pattern);
        // A seed that no longer exists means the harness is out of date.
        if (files.empty()) Fail(std::string(target.name) + ": no file of the sample game matches " + pattern);
        for (const fs::path& file : files) {
            // The corpus is flat, so the folders go into the name: bmp/back/a.bmp becomes
            // seed-bmp_back_a.bmp and cannot collide with bmp/a.bmp.
            std::string name = "seed-" + fs::relative(file, SampleGame()).string();
            std::replace(name.begin(), name.end(), '/', '_');
            CopySeed(file, corpus, name);
        }
    }
    if (target.writeSeeds == nullptr) return;
    const fs::path made = g_scratch / "seeds";
    // Made beforehand because a writer may write nothing, and listing a missing folder would
    // throw.
    fs::create_directories(made);
    target.writeSeeds("seeds\\");
    for (const auto& entry : fs::directory_iterator(made))
        CopySeed(entry.path(), corpus, "seed-" + entry.path().filename().string());
}

}  // namespace

const fs::path& SampleGame() {
    // Checked on use, so a harness that never asks for the sample game runs without the variable.
    if (g_project.empty()) Fail("QUORVEL_FUZZ_PROJECT must name the sample game's folder");
    return g_project;
}

void Initialize(const Target& target) {
    // Made absolute before the current folder changes below; an empty value counts as unset.
    if (const char* project = std::getenv("QUORVEL_FUZZ_PROJECT"); project && *project)
        g_project = fs::absolute(project);
    fs::path corpus;
    if (const char* dir = std::getenv("QUORVEL_FUZZ_CORPUS"); dir && *dir) corpus = fs::absolute(dir);
    // Message boxes are logged and answered at once.
    setenv("QUORVEL_HEADLESS", "1", 1);
    // Memory rather than a disk: every input is written to a file and read
    // back, and a disk's file system may flush a file rewritten from nothing.
    std::string folder = fs::is_directory("/dev/shm") ? "/dev/shm/quorvel-fuzz-XXXXXX" : "/tmp/quorvel-fuzz-XXXXXX";
    // mkdtemp replaces the X's in the string's own buffer, so folder then holds the real name.
    if (mkdtemp(folder.data()) == nullptr) Fail("no scratch folder");
    g_scratch = folder;
    fs::current_path(g_scratch);
    std::atexit(&RemoveScratch);
    // Refusals are the point of the exercise; their lines go nowhere.
    host::SetLogSink(&DropLine);
    if (target.setUp != nullptr) target.setUp();
    // After setUp, since a seed writer may read the project that setUp loaded.
    if (!corpus.empty()) WriteSeeds(target, corpus);
}

void LoadSampleProject() {
    // Needs Initialize's current folder, and runs once per process: the copy does not overwrite,
    // so it throws on files already there.
    fs::copy(SampleGame() / "default", "data", fs::copy_options::recursive);
    g_nDataVersion = 217;
    g_bStripCR = 1;
    if (!g_Database.Load()) Fail("the sample project's databases cannot be read");
    BuildRuntimeTables();
    if (!g_SystemData.Load(VecAt(g_DataPath, 35))) Fail("the sample project's system data cannot be read");
    InstallProjectReadContext(false);
    if (!g_CommonPalette.Load(VecAt(g_DataPath, 7))) Fail("the sample project's common palette cannot be read");
}

void WriteInput(const std::string& path, std::span<const std::uint8_t> input) {
    std::string unixPath = path;
    // On POSIX a backslash is an ordinary character, so "bmp\hbt\hbt00.dat" would otherwise be one
    // file name.
    std::replace(unixPath.begin(), unixPath.end(), '\\', '/');
    const fs::path file(unixPath);
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    // Truncating keeps the tail of a longer earlier input out of this one. The stream closes on
    // return, before the caller's reader opens the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

namespace {
std::vector<Target>& Table() {
    // Built on first call, so registrations from other files' static initialisers work in whatever
    // order they run.
    static std::vector<Target> table;
    return table;
}
}  // namespace

// The result lets a namespace-scope constant make this call before main.
bool Register(const Target& target) {
    Table().push_back(target);
    return true;
}

const std::vector<Target>& Targets() { return Table(); }

}  // namespace fuzzing
