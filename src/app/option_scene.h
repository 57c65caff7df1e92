// The options scene (mode 5): the player's options edited in a list. The
// colour scheme and the volume apply at once; the music switch and the
// options file take effect when the scene is left.
#pragma once

#include <array>
#include <cstdint>

#include "app/scene.h"

class cOption : public cScene {
public:
    cOption();
    ~cOption() override;

    void Init() override;
    std::int32_t FadeIn() override;
    std::int32_t FadeOut() override;

    // The list surface made anew and drawn; the list drawn on it.
    void Layout();
    void Draw() override;

    // The kinds of the enabled items: 0 colour scheme, 1 music, 2 volume,
    // 3 ranking registration mode, 4 player name, 5 back.
    std::int32_t m_nEntries = 0;
    std::array<std::int32_t, 6> m_Kinds{};
    // The item being changed: its kind, its value before, the value the
    // cursor shows, the option it changes and its range.
    std::int32_t m_nEditKind = -1;
    std::int32_t m_nOldValue = 0;
    std::int32_t m_nEditValue = 0;
    std::int32_t* m_pEditField = nullptr;
    std::int32_t m_nEditMin = 0, m_nEditMax = 0;

private:
    std::int32_t Select();
    std::int32_t ChooseItem();
    std::int32_t ChangeValue();
    void StartEditing(std::int32_t kind);
    // Applies a value of the item being changed; false when it could not be
    // applied (a colour scheme whose files do not load at 8 bits).
    bool Apply(std::int32_t value);
};
