#include "app/system_ini.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/paths.h"

cSystemIni g_SystemIni;

void SetSystemIniDefault(cSystemIni* ini, const cVector<cIniKeyData>& keys) {
    ini->nWindowMode = VecAt(keys, 0).m_nValue;
    ini->nBpp = VecAt(keys, 1).m_nValue;
    ini->nVSync = VecAt(keys, 2).m_nValue;
    ini->nShowFps = VecAt(keys, 3).m_nValue;
    ini->strFreeStage = VecAt(keys, 4).m_strValue;
}

namespace {

// Keys and values longer than this are cut; the rest of them is skipped.
constexpr std::size_t kMaxText = 2047;

void Apply(cSystemIni* ini, const cVector<cIniKeyData>& keys, const std::string& key, const std::string& value) {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(keys.size()) && i < 5; ++i) {
        if (VecAt(keys, i).m_strKey != key) continue;
        switch (i) {
            case 0: ini->nWindowMode = std::atoi(value.c_str()); break;
            case 1: ini->nBpp = std::atoi(value.c_str()); break;
            case 2: ini->nVSync = std::atoi(value.c_str()); break;
            case 3: ini->nShowFps = std::atoi(value.c_str()); break;
            case 4:
                if (value.size() > 1 && value.size() < 260) ini->strFreeStage = value;
                break;
        }
        return;
    }
}

}  // namespace

std::int32_t LoadSystemIni(std::string_view fileName, cSystemIni* ini, const cVector<cIniKeyData>& keys) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(host::OpenFile(fileName, "rb"), &std::fclose);
    if (!file) return 0;
    for (int line = 0; line < 10000; ++line) {
        std::string key;
        // The key, up to '=' or the end of the line.
        for (;;) {
            const int c = std::fgetc(file.get());
            if (c == EOF) return 0;
            if (c == '\r' || c == '\t' || c == ' ') continue;
            if (c == '\0') return 1;
            if (c == '\n') {
                if (key == "Exit") return 1;
                key.clear();
                break;
            }
            if (c == '=') break;
            if (key.size() < kMaxText) key += static_cast<char>(c);
        }
        if (key.empty()) continue;
        // The value, up to a space, TAB, '/', LF or NUL (consumed); a file
        // that ends inside a value ends the value.
        std::string value;
        for (;;) {
            const int c = std::fgetc(file.get());
            if (c == EOF || c == ' ' || c == '\t' || c == '/' || c == '\n' || c == '\0') break;
            if (value.size() < kMaxText) value += static_cast<char>(c);
        }
        Apply(ini, keys, key, value);
    }
    return 1;
}
