// The copy of the tree that clang builds the fuzz harnesses from: its narrow
// literals are the very bytes GCC makes with -fexec-charset=CP932, and
// nothing else in a source changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/files.h"

namespace {

const std::string kScript = std::string(QUORVEL_SOURCE_ROOT) + "/tests/fuzz/cp932_tree.py";

std::string Output(const std::string& command) {
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
    return out;
}

// "\203\134..." back to bytes.
std::string FromOctal(const std::string& escapes) {
    std::string bytes;
    for (std::size_t i = 0; i + 3 < escapes.size() && escapes[i] == '\\'; i += 4)
        bytes += static_cast<char>(std::stoi(escapes.substr(i + 1, 3), nullptr, 8));
    return bytes;
}

TEST(Cp932Tree, LiteralsAreTheBytesGccMakes) {
    // Trail bytes 0x5C and ASCII letters, and the signs the two Japanese code
    // pages map differently.
    const std::string gcc = "ソ表〜−¢£¬‖アイウ";
    const std::string escapes = Output("python3 " + kScript + " --literal '" + testfiles::U8(u8"ソ表〜−¢£¬‖アイウ") + "'");
    EXPECT_EQ(FromOctal(escapes), gcc) << escapes;
}

TEST(Cp932Tree, OnlyNarrowLiteralsChange) {
    const std::string source = testfiles::U8(
        u8"// a comment: \"ア\" stays\n"
        u8"/* 'イ' */ const char* a = \"ア\\n\";\n"
        u8"auto b = u8\"ア\"; auto c = L\"ア\"; auto d = U'ア';\n"
        u8"auto e = R\"(plain)\"; int f = 1'000'000; char g = 'x';\n");
    const std::string expected =
        "// a comment: \"\xE3\x82\xA2\" stays\n"
        "/* '\xE3\x82\xA4' */ const char* a = \"\\203\\101\\n\";\n"
        "auto b = u8\"\xE3\x82\xA2\"; auto c = L\"\xE3\x82\xA2\"; auto d = U'\xE3\x82\xA2';\n"
        "auto e = R\"(plain)\"; int f = 1'000'000; char g = 'x';\n";
    testfiles::Write("in/snippet.cpp", source);
    ASSERT_EQ(std::system(("python3 " + kScript + " in out snippet.cpp").c_str()), 0);
    EXPECT_EQ(testfiles::Read("out/snippet.cpp"), expected);
    EXPECT_TRUE(testfiles::Exists("out/.cp932-literals"));
}

// Every literal form the program's sources use can be written so.
TEST(Cp932Tree, TheProgramsSourcesConvert) {
    const std::string command = "python3 " + kScript + " '" + QUORVEL_SOURCE_ROOT + "' tree CMakeLists.txt src tests/fuzz";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(testfiles::Exists("tree/src/app/win_main.cpp"));
    EXPECT_TRUE(testfiles::Exists("tree/tests/fuzz/fuzz_target.h"));
}

}  // namespace
