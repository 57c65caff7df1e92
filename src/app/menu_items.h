// The entries a menu scene shows: the enabled items of one of the system
// data's menus, by their index (their kind), in the menu's order.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "data/system/system_records.h"

// Fills kinds with the indices of the enabled items among the first N and
// returns how many there are; a menu with none shows one item of kind 0.
template <std::size_t N>
std::int32_t TakeEnabledItems(const cVector<cMenuItemData>& menu, std::array<std::int32_t, N>& kinds) {
    std::int32_t count = 0;
    const std::int32_t listed = std::min<std::int32_t>(static_cast<std::int32_t>(menu.size()), static_cast<std::int32_t>(N));
    for (std::int32_t kind = 0; kind < listed; ++kind)
        if (menu[static_cast<std::size_t>(kind)].m_bEnabled) kinds[static_cast<std::size_t>(count++)] = kind;
    if (count == 0) {
        kinds[0] = 0;
        count = 1;
    }
    return count;
}
