// Blits side by side on the same pixels: our surfaces, SDL_BlitSurface doing
// the same, and memcpy of the same bytes. The argument is the depth.
//   Keyed/...     a colour-keyed 32 x 32 sprite onto a 640 x 480 screen
//   Opaque/...    a full-screen 640 x 480 copy
//   Translucent   the translucency effect over the whole screen at 32 bits
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include <SDL.h>

#include "host/video/surface.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"

namespace {

// Times the same copy done by different routes. MakePair writes identical pixels into a host
// surface and an SDL surface, and each keyed or opaque benchmark builds its source and screen
// before the loop, so that only the copying is timed. The translucent benchmark works on
// SurfaceData and the display globals instead of a Pair.
constexpr int kWidth = 640, kHeight = 480, kSprite = 32;

std::uint32_t FormatOf(int bits) {
    return bits == 8 ? SDL_PIXELFORMAT_INDEX8 : bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
}

// A sprite with a quarter of its pixels transparent, in blobs as drawn art has.
std::uint32_t SpritePixel(int x, int y, int bits, std::uint32_t key) {
    // Blobs are 4 x 4 pixels in diagonal bands: at (4, 12) the sum is 1 + 3 = 4, so the key is
    // returned.
    if ((x / 4 + y / 4) % 4 == 0) return key;
    const std::uint32_t v = static_cast<std::uint32_t>(x * 37 + y * 91 + 5);
    // No drawn pixel may equal the key, or it would vanish. At 8 bits the values are 1 to 250,
    // which leaves out key 0; the masks at 16 and 32 bits clear the lowest bit, which is set in
    // both of those keys.
    return bits == 8 ? 1 + v % 250 : bits == 16 ? (v * 977) & 0xFFFE : (v * 40503) & 0xFFFFFE;
}

struct SdlFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlFree>;

// Both kinds of surface with the same pixels.
struct Pair {
    std::shared_ptr<host::Surface> ours;
    SdlSurface sdl;
};

Pair MakePair(int w, int h, int bits, bool sprite, std::uint32_t key) {
    Pair p{host::Surface::Create(w, h, bits), SdlSurface(SDL_CreateRGBSurfaceWithFormat(0, w, h, bits, FormatOf(bits)))};
    if (bits == 8) {
        // Equal palettes on source and screen let SDL copy 8-bit indices unchanged instead of
        // matching colours.
        SDL_Color grey[256];
        for (int i = 0; i < 256; ++i) grey[i] = {static_cast<Uint8>(i), static_cast<Uint8>(i), static_cast<Uint8>(i), 255};
        SDL_SetPaletteColors(p.sdl->format->palette, grey, 0, 256);
    }
    auto locked = p.ours->Lock();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = sprite ? SpritePixel(x, y, bits, key) : static_cast<std::uint32_t>(x + y);
            // Only the first bits / 8 bytes of v are stored, which are its low bytes on a
            // little-endian machine. The screen pattern x + y wraps at 8 bits: 639 + 479 = 1118 is
            // stored as 94.
            std::memcpy(locked->bits + y * locked->pitch + x * bits / 8, &v, bits / 8);
            std::memcpy(static_cast<std::uint8_t*>(p.sdl->pixels) + y * p.sdl->pitch + x * bits / 8, &v, bits / 8);
        }
    p.ours->Unlock();
    if (sprite) {
        p.ours->SetColorKey(key);
        SDL_SetColorKey(p.sdl.get(), SDL_TRUE, key);
    }
    // With blending off a blit copies source pixels as they are; the colour key is a separate
    // setting and still applies.
    SDL_SetSurfaceBlendMode(p.sdl.get(), SDL_BLENDMODE_NONE);
    return p;
}

constexpr std::uint32_t KeyOf(int bits) { return bits == 8 ? 0 : bits == 16 ? 0xF81F : 0xFF00FF; }

void Keyed_Ours(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    Pair sprite = MakePair(kSprite, kSprite, bits, true, KeyOf(bits));
    Pair screen = MakePair(kWidth, kHeight, bits, false, 0);
    for (auto _ : state) {
        screen.ours->Blt(300, 200, *sprite.ours, {0, 0, kSprite, kSprite}, true);
        benchmark::ClobberMemory();
    }
}

void Keyed_SDL(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    Pair sprite = MakePair(kSprite, kSprite, bits, true, KeyOf(bits));
    Pair screen = MakePair(kWidth, kHeight, bits, false, 0);
    SDL_Rect from{0, 0, kSprite, kSprite};
    for (auto _ : state) {
        // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so each
        // pass starts from a fresh one.
        SDL_Rect to{300, 200, kSprite, kSprite};
        SDL_BlitSurface(sprite.sdl.get(), &from, screen.sdl.get(), &to);
        benchmark::ClobberMemory();
    }
}

// The sprite's rows copied whole into the screen's buffer.
void Keyed_Memcpy(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0)), bytes = bits / 8;
    Pair sprite = MakePair(kSprite, kSprite, bits, true, KeyOf(bits));
    Pair screen = MakePair(kWidth, kHeight, bits, false, 0);
    const auto from = sprite.ours->Lock(), to = screen.ours->Lock();
    for (auto _ : state) {
        // Key pixels are copied too, with no test per pixel. Each buffer steps by its own pitch,
        // as sprite and screen rows differ in length.
        for (int r = 0; r < kSprite; ++r)
            std::memcpy(to->bits + (200 + r) * to->pitch + 300 * bytes, from->bits + r * from->pitch, kSprite * bytes);
        benchmark::ClobberMemory();
    }
}

void Opaque_Ours(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    Pair from = MakePair(kWidth, kHeight, bits, false, 0), to = MakePair(kWidth, kHeight, bits, false, 0);
    for (auto _ : state) {
        to.ours->Blt(0, 0, *from.ours, {0, 0, kWidth, kHeight}, false);
        benchmark::ClobberMemory();
    }
    // The iteration count is 64-bit and comes first, so the whole product is computed in 64 bits;
    // one pass at 32 bits counts 1,228,800 bytes.
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * bits / 8);
}

void Opaque_SDL(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    Pair from = MakePair(kWidth, kHeight, bits, false, 0), to = MakePair(kWidth, kHeight, bits, false, 0);
    for (auto _ : state) {
        SDL_BlitSurface(from.sdl.get(), nullptr, to.sdl.get(), nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * bits / 8);
}

// One memcpy between the same two screen buffers (rows are contiguous).
void Opaque_Memcpy(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    Pair from = MakePair(kWidth, kHeight, bits, false, 0), to = MakePair(kWidth, kHeight, bits, false, 0);
    // One flat copy matches the blits only while the pitch equals width times pixel size, 2560
    // bytes at 32 bits.
    const std::size_t bytes = static_cast<std::size_t>(kWidth) * kHeight * bits / 8;
    const auto source = from.ours->Lock(), dest = to.ours->Lock();
    for (auto _ : state) {
        std::memcpy(dest->bits, source->bits, bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void Translucent32(benchmark::State& state) {
    g_nBitCount = 32;
    // Set ahead of the fills, since the 50 x 50 patch below is painted with this value: 2,500 of
    // the 307,200 source pixels carry the key.
    g_dwColorKey = 0xFF00FF;
    SurfaceData from, to;
    DDCreateSurface(from, kWidth, kHeight, 1, DD_MEMORY_SYSTEM);
    DDCreateSurface(to, kWidth, kHeight, 0, DD_MEMORY_SYSTEM);
    DDFillRectRaw(from, 0, 0, kWidth, kHeight, 0x406080);
    DDFillRectRaw(from, 100, 100, 50, 50, g_dwColorKey);
    DDFillRectRaw(to, 0, 0, kWidth, kHeight, 0x204060);
    for (auto _ : state) {
        FxTranslucent(to, 0, 0, kWidth, kHeight, from, 0, 0, true, g_BlendTable);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(Keyed_Ours)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(Keyed_SDL)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(Keyed_Memcpy)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(Opaque_Ours)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(Opaque_SDL)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(Opaque_Memcpy)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(Translucent32)->Unit(benchmark::kMicrosecond);

}  // namespace
