// Checked element access. An index out of range is never undefined behaviour
// and never stops the frame: it is written to both logs, the game is asked to
// close, and the caller gets a usable element (element 0 of a vector that has
// one, else a default element shared by every failed access of that type), so
// the frame finishes and the program closes by its normal path.
#pragma once

#include <algorithm>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

template <class T>
using cVector = std::vector<T>;
template <class T>
using cList = std::list<T>;

namespace checked_detail {
// Writes "err V[...]" or "err L[...]" to both logs and posts WM_CLOSE.
void ReportBadIndex(bool isList, std::int32_t index, std::size_t count, std::size_t elementSize);

template <class T>
T& SharedDefault() {
    static T element{};
    return element;
}
}  // namespace checked_detail

template <class T, class A>
T& VecAt(std::vector<T, A>& v, std::int32_t index) {
    if (static_cast<std::uint32_t>(index) < v.size()) [[likely]]
        return v[static_cast<std::uint32_t>(index)];
    checked_detail::ReportBadIndex(false, index, v.size(), sizeof(T));
    return v.empty() ? checked_detail::SharedDefault<T>() : v[0];
}

template <class T, class A>
const T& VecAt(const std::vector<T, A>& v, std::int32_t index) {
    return VecAt(const_cast<std::vector<T, A>&>(v), index);
}

// std::vector<bool> packs its bits; byte flags are vectors of std::uint8_t.
template <class A>
void VecAt(std::vector<bool, A>&, std::int32_t) = delete;

template <class T, class A>
T& ListAt(std::list<T, A>& l, std::int32_t index) {
    if (index >= 0 && static_cast<std::size_t>(index) < l.size()) {
        auto it = l.begin();
        for (std::int32_t i = 0; i < index; ++i) ++it;
        return *it;
    }
    checked_detail::ReportBadIndex(true, index, l.size(), sizeof(T));
    return checked_detail::SharedDefault<T>();
}

template <class T, class A>
std::uint32_t VecSize(const std::vector<T, A>& v) {
    return static_cast<std::uint32_t>(v.size());
}

template <class T, class A>
void VecFill(std::vector<T, A>& v, const T& value) {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(v.size()); ++i) VecAt(v, i) = value;
}
inline void VecFill4(std::vector<std::int32_t>& v, std::int32_t value) { VecFill(v, value); }
inline void VecFill1(std::vector<std::uint8_t>& v, std::uint8_t value) { VecFill(v, value); }

// Empties the vector and keeps its storage.
template <class T, class A>
void VecClear(std::vector<T, A>& v) {
    v.clear();
}

inline void VecAssign1(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& from) { to = from; }
inline void VecResize1(std::vector<std::uint8_t>& v, std::uint32_t count, std::uint8_t fill) {
    v.resize(count, fill);
}
// Moves the entries k .. n - 2 one place up, the last entry lost and the
// count kept; the caller then sets entry k. An index outside the list moves
// nothing.
inline void ShiftBytesRight(std::vector<std::uint8_t>& v, std::int32_t k) {
    if (k < 0 || static_cast<std::size_t>(k) >= v.size()) return;
    for (std::size_t i = v.size() - 1; i > static_cast<std::size_t>(k); --i) v[i] = v[i - 1];
}

// 1 when p is in the vector.
template <class T, class A>
std::int32_t ContainsPtr(const std::vector<T*, A>& v, const T* p) {
    return std::find(v.begin(), v.end(), p) != v.end() ? 1 : 0;
}

// Removes every element equal to p, keeping the order of the others.
template <class T, class A>
bool VecErasePtr(std::vector<T*, A>& v, const T* p) {
    const auto before = v.size();
    std::erase(v, p);
    return v.size() != before;
}
