// The stage select (mode 3): the challenge's list of numbered stages, which
// are cleared and their best results, the rankings of the stage under the
// cursor, and the start of the chosen stage.
#pragma once

#include <cstdint>
#include <string>

#include "app/scene.h"

// "data\lvl7\c" followed by n in two digits, "-1." and the stage kind: the
// base name of challenge stage n, resolved to its newest numbered variant.
std::string ChallengeStageName(std::int32_t n);

class cStageSelect : public cScene {
public:
    cStageSelect();
    ~cStageSelect() override;

    void Init() override;
    std::int32_t FadeIn() override;

    // Stage n (from 1) becomes the play data's stage, and its rankings load.
    void SelectStage(std::int32_t n);
    // The list surface.
    void Draw() override;
    // The stages listed: all of the challenge's, or those opened so far.
    std::int32_t StageCount() const;

    std::int32_t m_nListTop = 0;
    std::int32_t m_nStages = 0;
    std::int32_t m_nListLines = 0;

private:
    std::int32_t Select();
    void Recount();
    void Start();
};
