/*
 * Maps a requested font name to one of four IPA faces and finds a font file for it through
 * fontconfig. IpaFaceForName settles two questions by looking for known parts in the folded name:
 * serif or not, fixed pitch or proportional. FindFaceFile then tries the face's own family and
 * falls back step by step until a match yields a file and a face index.
 */
#include "host/text/face_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <mutex>

#include "host/log_sink.h"

namespace host {
namespace {

// ASCII letters folded to lower case; the rest as it is.
std::u32string Folded(std::u32string_view name) {
    std::u32string out(name);
    for (char32_t& c : out)
        if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    return out;
}

bool Has(const std::u32string& name, std::u32string_view part) { return name.find(part) != std::u32string::npos; }
bool StartsWith(const std::u32string& name, std::u32string_view part) { return name.starts_with(part); }

bool IsSerifName(const std::u32string& n) {
    static constexpr std::array<std::u32string_view, 20> kSerif{
        U"明朝", U"mincho",   U"times",  U"roman",   U"georgia", U"garamond", U"palatino",
        U"antiqua", U"bookman", U"batang", U"gungsuh", U"mingliu", U"simsun",  U"sylfaen",
        U"教科書", U"楷書",     U"行書",   U"ms serif", U"century", U"estrangelo"};
    // Tested ahead of the list, because "century gothic" would otherwise count as serif through
    // "century".
    if (Has(n, U"gothic") || Has(n, U"ゴシック") || Has(n, U"ｺﾞｼｯｸ")) return false;
    return std::any_of(kSerif.begin(), kSerif.end(), [&](std::u32string_view s) { return Has(n, s); });
}

// Japanese faces say "P" (or "S", nearly so) for proportional and are fixed
// otherwise; the western ones are proportional unless they are one of the
// few fixed-pitch faces.
bool IsFixedName(const std::u32string& n) {
    // Has to come before the prefix test: "ＭＳ Ｐゴシック" also starts with "ＭＳ " but is proportional.
    // The full-width letter is matched as it stands, since folding touches ASCII only.
    if (Has(n, U"Ｐ")) return false;
    if (StartsWith(n, U"ＭＳ ") || StartsWith(n, U"ＭＳ　")) return true;
    // "HGゴシックE" is fixed, while names starting with "HGP" or "HGS" are not.
    if (StartsWith(n, U"hg")) return !StartsWith(n, U"hgp") && !StartsWith(n, U"hgs");
    static constexpr std::array<std::u32string_view, 6> kFixed{U"courier", U"console", U"fixedsys",
                                                               U"terminal", U"nsimsun", U"ocrb"};
    if (std::any_of(kFixed.begin(), kFixed.end(), [&](std::u32string_view s) { return Has(n, s); })) return true;
    // The suffix catches names like "batangche". The other two are compared whole, so that
    // "pmingliu" stays proportional.
    return n.ends_with(U"che") || n == U"mingliu" || n == U"simsun";
}

bool HasFamily(FcPattern* pattern, const char* family) {
    FcChar8* value = nullptr;
    // A pattern can carry several family names, so each index is tried until fontconfig has no
    // more.
    for (int n = 0; FcPatternGetString(pattern, FC_FAMILY, n, &value) == FcResultMatch; ++n)
        if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    return false;
}

// The best match for a family; with exact, only a face of that very family.
std::optional<FaceFile> Match(const char* family, bool exact) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Fontconfig returns its nearest font even when the family is not installed, which is why an
    // exact request still has to check the result with HasFamily.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FaceFile> file;
    FcChar8* path = nullptr;
    if ((!exact || HasFamily(match, family)) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The index picks a face inside a collection file; it stays 0 when the pattern names none.
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        file = FaceFile{reinterpret_cast<const char*>(path), index};
    }
    FcPatternDestroy(match);
    return file;
}

}  // namespace

IpaFace IpaFaceForName(std::u32string_view name) {
    const std::u32string n = Folded(name);
    const bool fixed = IsFixedName(n);
    // "ＭＳ Ｐ明朝" is serif and not fixed, so it gives PMincho; a name that no rule knows ends as
    // PGothic.
    if (IsSerifName(n)) return fixed ? IpaFace::Mincho : IpaFace::PMincho;
    return fixed ? IpaFace::Gothic : IpaFace::PGothic;
}

const char* IpaFamilyName(IpaFace face) {
    switch (face) {
        case IpaFace::Gothic: return "IPAGothic";
        case IpaFace::PGothic: return "IPAPGothic";
        case IpaFace::Mincho: return "IPAMincho";
        case IpaFace::PMincho: return "IPAPMincho";
    }
    return "IPAGothic";
}

std::optional<FaceFile> FindFaceFile(IpaFace face) {
    static std::mutex mutex;
    // Held until return, so that calls from several threads go through fontconfig one at a time.
    const std::lock_guard lock(mutex);
    if (!FcInit()) {
        LogLine("Text: fontconfig cannot be initialised");
        return std::nullopt;
    }
    const char* family = IpaFamilyName(face);
    if (auto file = Match(family, true)) return file;
    LogLineF("Text: %s is not installed", family);
    // An installed IPAGothic is preferred to a substitute, even when a serif or proportional face
    // was asked for. The last attempt takes whatever fontconfig ranks best for the family and
    // Japanese.
    if (auto file = Match("IPAGothic", true)) return file;
    if (auto file = Match(family, false)) return file;
    LogLine("Text: no Japanese face installed; text is not drawn");
    return std::nullopt;
}

}  // namespace host
