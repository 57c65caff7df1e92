// Row loops of the blitter, shared by the surface operations. The keyed copy
// works on 16 bytes at a time: a keyed sprite blit is the most frequent
// operation of a frame.
#pragma once

#include <cstdint>
#include <cstring>

namespace host::pixel_rows {

template <class T>
struct Vector;
template <>
struct Vector<std::uint8_t> {
    typedef std::uint8_t Type __attribute__((vector_size(16)));
};
template <>
struct Vector<std::uint16_t> {
    typedef std::uint16_t Type __attribute__((vector_size(16)));
};
template <>
struct Vector<std::uint32_t> {
    typedef std::uint32_t Type __attribute__((vector_size(16)));
};

// Copies the source pixels that differ from the key; the rows must not overlap.
template <class T>
inline void CopyKeyed(T* __restrict dest, const T* __restrict source, int count, T key) {
    using V = typename Vector<T>::Type;
    constexpr int lanes = 16 / sizeof(T);
    const V keys = V{} + key;
    int i = 0;
    for (; i + lanes <= count; i += lanes) {
        V s, d;
        std::memcpy(&s, source + i, sizeof s);
        std::memcpy(&d, dest + i, sizeof d);
        d = (s == keys) ? d : s;
        std::memcpy(dest + i, &d, sizeof d);
    }
    for (; i < count; ++i)
        if (source[i] != key) dest[i] = source[i];
}

}  // namespace host::pixel_rows
