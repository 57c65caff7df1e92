/*
 * Checks that a requested font name picks the right one of four IPA faces, and that each face
 * leads to a font file present on this machine. The name test works on a table alone; the file
 * test also asks fontconfig through a child process and compares the two paths as strings.
 */
#include "host/text/face_match.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

TEST(FaceMatch, NamesChooseStyleAndPitch) {
    struct Case {
        std::u32string_view name;
        host::IpaFace face;
    };
    // A later word can outweigh an earlier one: Century alone gives PMincho, Century Gothic gives
    // PGothic. After HG, a P or S makes the face proportional. An empty name ends at PGothic.
    const Case cases[] = {
        {U"ＭＳ ゴシック", host::IpaFace::Gothic},      {U"ＭＳ Ｐゴシック", host::IpaFace::PGothic},
        {U"ＭＳ 明朝", host::IpaFace::Mincho},          {U"ＭＳ Ｐ明朝", host::IpaFace::PMincho},
        {U"MS UI Gothic", host::IpaFace::PGothic},      {U"メイリオ", host::IpaFace::PGothic},
        {U"HGｺﾞｼｯｸE", host::IpaFace::Gothic},           {U"HGPｺﾞｼｯｸE", host::IpaFace::PGothic},
        {U"HG明朝B", host::IpaFace::Mincho},            {U"HGS明朝E", host::IpaFace::PMincho},
        {U"HGP教科書体", host::IpaFace::PMincho},       {U"Times New Roman", host::IpaFace::PMincho},
        {U"Century", host::IpaFace::PMincho},           {U"Century Gothic", host::IpaFace::PGothic},
        {U"Courier New", host::IpaFace::Gothic},        {U"GulimChe", host::IpaFace::Gothic},
        {U"Arial", host::IpaFace::PGothic},             {U"MS Sans Serif", host::IpaFace::PGothic},
        {U"MS Serif", host::IpaFace::PMincho},          {U"", host::IpaFace::PGothic},
        {U"System", host::IpaFace::PGothic},            {U"FixedSys", host::IpaFace::Gothic},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(host::IpaFaceForName(cases[i].name), cases[i].face) << "case " << i;
}

// fontconfig's own command line tool is the independent account of where
// each family lives.
std::string FcMatchFile(const char* family) {
    // The family sits between single quotes for the shell, so it must not contain one. The format
    // has no newline, so the output can be compared with a path as it is.
    const std::string command = std::string("fc-match -f '%{file}' '") + family + ":lang=ja' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    return out;
}

TEST(FaceMatch, EachIpaFamilyIsFoundWhereFontconfigPutsIt) {
    for (host::IpaFace face : {host::IpaFace::Gothic, host::IpaFace::PGothic, host::IpaFace::Mincho,
                               host::IpaFace::PMincho}) {
        const auto file = host::FindFaceFile(face);
        ASSERT_TRUE(file.has_value()) << host::IpaFamilyName(face);
        EXPECT_TRUE(std::filesystem::exists(file->path));
        const std::string expected = FcMatchFile(host::IpaFamilyName(face));
        // No output, as when fc-match is not installed, leaves just the existence check above.
        if (!expected.empty()) {
            EXPECT_EQ(file->path, expected);
        }
    }
}

}  // namespace
