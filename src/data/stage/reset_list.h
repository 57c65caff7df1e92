// Resetting a definition list of the stage to default entries.
#pragma once

#include <cstdint>

#include "platform/base/checked.h"

// Makes list count copies of prototype, keeping its storage when it has the
// room (a stage set up again reads the same stage into the same lists), and
// hands each entry to each as soon as it is in place, so that a list that is
// reset and read is gone over once. Once each returns false the rest of the
// entries are only made copies, and the result is false.
template <class T, class Each>
bool ResetListEach(cVector<T>& list, std::uint32_t count, const T& prototype, Each each) {
    if (count > list.capacity()) {
        list.clear();
        list.reserve(count);
    }
    if (list.size() > count) list.erase(list.begin() + count, list.end());
    bool goesOn = true;
    for (std::uint32_t i = 0; i < count; ++i) {
        T& entry = i < list.size() ? (list[i] = prototype) : list.emplace_back(prototype);
        if (goesOn) goesOn = each(entry);
    }
    return goesOn;
}
