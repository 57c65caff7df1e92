// Every test runs in a scratch folder of its own: the game works relative to
// its current folder and writes its logs there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

class ScratchFolders : public ::testing::EmptyTestEventListener {
public:
    explicit ScratchFolders(std::string root) : m_root(std::move(root)) {}

    void OnTestStart(const ::testing::TestInfo&) override {
        const std::string folder = m_root + "/" + std::to_string(++m_count);
        std::filesystem::create_directories(folder);
        if (chdir(folder.c_str()) != 0) std::abort();
    }

private:
    std::string m_root;
    int m_count = 0;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // No test may wait for a person: message boxes are logged and answered.
    setenv("QUORVEL_HEADLESS", "1", 0);
    char tmpl[] = "/tmp/quorvel-test-XXXXXX";
    const char* root = mkdtemp(tmpl);
    if (root == nullptr) return 2;
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScratchFolders(root));
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    if (chdir("/") == 0) std::filesystem::remove_all(root, ec);
    return rc;
}
