// A text renderer that draws nothing and writes down what it was asked to
// draw, so that text positions can be checked without any face: a
// single-byte character measures 10 pixels, a double-byte one 20 (or the
// widths set), and the cell is the height the font asked for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/text/text_renderer.h"
#include "platform/display/font.h"

namespace text_test {

struct DrawCall {
    std::string text;
    int x, y;
    std::uint32_t pixel;
    const host::Surface* surface;
    friend bool operator==(const DrawCall&, const DrawCall&) = default;
};

struct OpenCall {
    std::string face;
    int height, width;
};

class RecordingRenderer final : public host::TextRenderer {
public:
    std::unique_ptr<host::TextFont> Open(const host::FontRequest& request) override {
        opened.push_back({std::string(request.face), request.height, request.width});
        return std::make_unique<Font>(*this, request.height);
    }

    int singleWidth = 10, doubleWidth = 20;
    std::vector<OpenCall> opened;
    std::vector<DrawCall> calls;

private:
    class Font final : public host::TextFont {
    public:
        Font(RecordingRenderer& owner, int height) : m_owner(owner), m_height(height) {}
        void Draw(host::Surface& surface, int x, int y, std::string_view text, std::uint32_t pixel) override {
            m_owner.calls.push_back({std::string(text), x, y, pixel, &surface});
        }
        host::TextExtent Measure(std::string_view text) override {
            int width = 0;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const auto c = static_cast<unsigned char>(text[i]);
                if (((c >= 0x81 && c <= 0x9F) || c >= 0xE0) && i + 1 < text.size()) {
                    width += m_owner.doubleWidth;
                    ++i;
                } else {
                    width += m_owner.singleWidth;
                }
            }
            return {width, m_height};
        }

    private:
        RecordingRenderer& m_owner;
        int m_height;
    };
};

// Puts the recording renderer in place for the fonts made while it lives.
class RecordingScope {
public:
    RecordingScope() { SetFontRenderer(&renderer); }
    ~RecordingScope() {
        for (cFont& font : g_FontTable) font.Release();
        SetFontRenderer(nullptr);
    }
    RecordingRenderer renderer;
};

}  // namespace text_test
