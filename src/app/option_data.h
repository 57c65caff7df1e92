// The player's options and what applies them: the colour scheme and the
// title music.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/checked.h"
#include "platform/base/record.h"

class cOptionData : public cRecord {
public:
    cOptionData() { DeclareFields(g_nDataVersion); }
    cOptionData(const cOptionData& other) : cRecord(other) { CopyFrom(other); }
    cOptionData& operator=(const cOptionData& other) {
        CopyFrom(other);
        return *this;
    }

    void DeclareFields(std::int32_t version) override;
    // Values a file may hold outside their ranges are reset to their
    // defaults, with a log line, so that no table is indexed with them.
    void Validate();

    std::int32_t m_nColorScheme = 0;  // 0 to 23
    std::int32_t m_bMusic = 1;
    std::int32_t m_nVolume = 7;       // 0 to 10
    std::int32_t m_nRankingMode = 0;  // 0 to 3
    std::string m_strName = "aaa";

private:
    void CopyFrom(const cOptionData& other);
};

extern cOptionData g_OptionData;

// The music slot names the music manager is started with.
extern cVector<std::string> g_BgmOggFiles;
extern cVector<std::string> g_BgmMidiFiles;

// Option volume 0 to 10 in hundredths of a decibel.
std::int32_t OptionVolumeToDecibels(std::int32_t volume);

std::int32_t LoadColourScheme(std::int32_t scheme);
void RestartTitleBGM();
