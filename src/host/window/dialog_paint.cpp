/*
 * Draws dialogs in software and measures text and dialog units for the code that lays them out.
 * PaintDialog renders a dialog and its children onto a surface of its own, in coordinates relative
 * to the dialog, and copies the part that lies on the screen into the caller's pixels. The
 * painters read the control records and draw through Canvas, which clips to that surface. Widths
 * and line heights come from one shared font, so layout, hit testing and painting agree on where a
 * character stands.
 */
#include "host/window/dialog_paint.h"

#include <algorithm>
#include <memory>
#include <string>

#include "host/cp932.h"
#include "host/text/text_renderer.h"
#include "host/video/surface.h"
#include "host/window/controls.h"
#include "host/window/keyboard_hook.h"
#include "host/window/window.h"

namespace host {
namespace {

using dialog_detail::Record;

// The classic three-dimensional look of dialog boxes.
constexpr std::uint32_t kFace = 0xD4D0C8, kLight = 0xFFFFFF, kShadow = 0x808080, kDark = 0x404040,
                        kBlack = 0x000000, kWindow = 0xFFFFFF, kGrey = 0x808080, kHighlight = 0x0A246A,
                        kHighlightText = 0xFFFFFF, kKey = 0xFF00FF;

// 9 points on a screen of 96 dots per inch: a cell of 12 pixels.
TextFont& Font() {
    // Opened on first use and kept for the life of the program, since measuring happens for every
    // caret move and paint.
    static const std::unique_ptr<TextFont> font = SystemTextRenderer().Open(FontRequest{"ＭＳ Ｐゴシック", 12, 0});
    return *font;
}

// Records hold screen coordinates while the surface starts at the dialog's corner, so rectangles
// pass through here before drawing.
Rect Local(const Rect& r, const Rect& origin) {
    return Rect{r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top};
}

Rect Inset(Rect r, int by) { return Rect{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

class Canvas {
public:
    explicit Canvas(Surface& surface) : m_surface(surface) {}

    void Fill(Rect r, std::uint32_t colour) {
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, m_surface.Width());
        r.bottom = std::min(r.bottom, m_surface.Height());
        // A rectangle that clipping has emptied or inverted is dropped, so callers may pass bands
        // that lie wholly outside.
        if (r.left < r.right && r.top < r.bottom) m_surface.Fill(SurfaceRect{r.left, r.top, r.right, r.bottom}, colour);
    }
    // Top and left edges in one colour, bottom and right in another.
    void Bevel(const Rect& r, std::uint32_t topLeft, std::uint32_t bottomRight) {
        Fill(Rect{r.left, r.top, r.right, r.top + 1}, topLeft);
        Fill(Rect{r.left, r.top, r.left + 1, r.bottom}, topLeft);
        // Drawn after the light edges, so the bottom left and top right corners take the second
        // colour. The right and bottom bounds are exclusive, hence the minus one.
        Fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
        Fill(Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    }
    void Outline(const Rect& r, std::uint32_t colour) { Bevel(r, colour, colour); }
    void DottedOutline(const Rect& r) {
        for (int x = r.left; x < r.right; x += 2) {
            Fill(Rect{x, r.top, x + 1, r.top + 1}, kBlack);
            Fill(Rect{x, r.bottom - 1, x + 1, r.bottom}, kBlack);
        }
        for (int y = r.top; y < r.bottom; y += 2) {
            Fill(Rect{r.left, y, r.left + 1, y + 1}, kBlack);
            Fill(Rect{r.right - 1, y, r.right, y + 1}, kBlack);
        }
    }
    // One line of text from (x, y), drawn only inside clip.
    void Text(int x, int y, std::string_view cp932, std::uint32_t colour, const Rect& clip) {
        if (cp932.empty() || clip.Width() <= 0 || clip.Height() <= 0) return;
        // The text is drawn on a piece exactly as large as the clip, so the piece's own bounds cut
        // off whatever runs over.
        const std::shared_ptr<Surface> piece = Surface::Create(clip.Width(), clip.Height(), 32);
        if (!piece) return;
        const SurfaceRect all{0, 0, clip.Width(), clip.Height()};
        // Pixels left in the key colour are skipped by the copy and the background shows through;
        // a text colour equal to kKey would vanish.
        piece->Fill(all, kKey);
        // The start may be negative, as in a scrolled field whose line begins left of the visible
        // part.
        Font().Draw(*piece, x - clip.left, y - clip.top, cp932, colour);
        piece->SetColorKey(kKey);
        // The clip may reach beyond the target, and the source rectangle shifts by the same
        // amount: a clip starting at -5 is copied from column 5 of the piece to column 0.
        const Rect inside{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, m_surface.Width()),
                          std::min(clip.bottom, m_surface.Height())};
        if (inside.Width() <= 0 || inside.Height() <= 0) return;
        m_surface.Blt(inside.left, inside.top, *piece,
                      SurfaceRect{inside.left - clip.left, inside.top - clip.top, inside.right - clip.left,
                                  inside.bottom - clip.top},
                      true);
    }

private:
    Surface& m_surface;
};

// Two rings one pixel wide, dark at the top left and light at the bottom right, make the area look
// pressed in.
void SunkenEdge(Canvas& c, const Rect& r) {
    c.Bevel(r, kShadow, kLight);
    c.Bevel(Inset(r, 1), kDark, kFace);
}

void PaintEdit(Canvas& c, const Record& r, const Rect& box, bool focused, bool caretOn) {
    SunkenEdge(c, box);
    const Rect inner = Inset(box, kEditEdge);
    c.Fill(inner, r.enabled ? kWindow : kFace);
    const std::string_view text(r.edit.text);
    const auto line = dialog_detail::CaretLine(r.edit);
    // Scrolling moves the start of the line to the left, possibly out of the field. HitCaret
    // applies the same offsets in reverse, so the two must change together.
    const int x0 = inner.left + kEditMargin - r.edit.scroll;
    const int y = inner.top + (inner.Height() - DialogLineHeight()) / 2;
    // Takes a byte offset into the whole text that must lie within the shown line; the clamps
    // below see to that.
    const auto widthTo = [&](std::size_t at) { return DialogTextWidth(text.substr(line.begin, at - line.begin)); };
    const std::size_t caret = std::clamp(r.edit.caret, line.begin, line.end);
    // A selection may reach into lines that are not shown. In "ab\r\ncd" with anchor 0 and caret 5
    // the shown line is 4 to 6, so only bytes 4 to 5 are highlighted.
    const std::size_t selStart = std::clamp(dialog_detail::SelectionStart(r.edit), line.begin, line.end);
    const std::size_t selEnd = std::clamp(dialog_detail::SelectionEnd(r.edit), line.begin, line.end);
    const std::string composition = focused ? Utf8ToCp932Lossy(CompositionUtf8()) : std::string();
    const std::uint32_t ink = r.enabled ? kBlack : kGrey;

    if (!composition.empty()) {
        // The composition stands at the caret, underlined; it is no part of the text.
        const int at = x0 + widthTo(caret);
        const int width = DialogTextWidth(composition);
        c.Text(x0, y, text.substr(line.begin, caret - line.begin), ink, inner);
        c.Text(at, y, composition, ink, inner);
        // Clipped by hand to the field, because Fill knows only the surface's bounds and would
        // draw across the edge.
        c.Fill(Rect{std::max(at, inner.left), y + DialogLineHeight() - 1, std::min(at + width, inner.right),
                    y + DialogLineHeight()},
               ink);
        // The rest of the line moves right by the composition's width and is hidden where it no
        // longer fits.
        c.Text(at + width, y, text.substr(caret, line.end - caret), ink, inner);
        if (caretOn) c.Fill(Rect{at + width, y, at + width + 1, y + DialogLineHeight()}, kBlack);
        return;
    }
    // The whole line is drawn first; the band then covers the selected part, which is drawn once
    // more in the highlight colour and clipped to the band. A field without the focus shows no
    // selection.
    c.Text(x0, y, text.substr(line.begin, line.end - line.begin), ink, inner);
    if (focused && selStart < selEnd) {
        const Rect band{std::max(x0 + widthTo(selStart), inner.left), y, std::min(x0 + widthTo(selEnd), inner.right),
                        y + DialogLineHeight()};
        c.Fill(band, kHighlight);
        c.Text(x0 + widthTo(selStart), y, text.substr(selStart, selEnd - selStart), kHighlightText, band);
    } else if (focused && caretOn) {
        const int at = x0 + widthTo(caret);
        // The caret replaces the highlight, so it appears only when nothing is selected.
        if (at >= inner.left && at < inner.right) c.Fill(Rect{at, y, at + 1, y + DialogLineHeight()}, kBlack);
    }
}

void PaintButton(Canvas& c, const Record& r, const Rect& box, bool focused) {
    Rect face = box;
    if ((r.style & BS_DEFPUSHBUTTON) || focused) {
        c.Outline(face, kBlack);
        // The black frame takes one pixel from each side, so the face of a default or focused
        // button is two pixels narrower and lower.
        face = Inset(face, 1);
    }
    c.Fill(face, kFace);
    if (r.pressed) {
        c.Outline(face, kShadow);
    } else {
        c.Bevel(face, kLight, kDark);
        c.Bevel(Rect{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1}, kFace, kShadow);
    }
    // A pressed button moves its label one pixel right and down, along with the flat outline
    // above.
    const int shift = r.pressed ? 1 : 0;
    // A label wider than the face starts left of it and is cut at both sides by the clip.
    const int x = face.left + (face.Width() - DialogTextWidth(r.text)) / 2 + shift;
    const int y = face.top + (face.Height() - DialogLineHeight()) / 2 + shift;
    c.Text(x, y, r.text, r.enabled ? kBlack : kGrey, face);
    if (focused) c.DottedOutline(Inset(face, 3));
}

void PaintStatic(Canvas& c, const Record& r, const Rect& box, const Rect& clip) {
    // The low five bits of a static control's style hold its type, so they are compared as one
    // value and not as flags.
    if ((r.style & 0x1F) == SS_BITMAP) return;  // a picture without an image shows nothing
    // Lines are drawn whole, never wrapped, as wide as the dialog lets them.
    std::string_view text(r.text);
    int y = box.top;
    // When no line feed is left, feed is npos and substr yields the remainder as the last line.
    // "a\r\n\r\nb" draws "a", skips a line's height and draws "b".
    while (true) {
        const std::size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        c.Text(box.left, y, line, r.enabled ? kBlack : kGrey, clip);
        if (feed == std::string_view::npos) break;
        text.remove_prefix(feed + 1);
        y += DialogLineHeight();
    }
}

void PaintList(Canvas& c, const Record& r, const Rect& box, bool focused) {
    SunkenEdge(c, box);
    Rect inner = Inset(box, kEditEdge);
    c.Fill(inner, kWindow);
    const int count = static_cast<int>(r.list.items.size());
    const int rows = dialog_detail::VisibleRows(r);
    if (count > rows) {
        // A thumb shows where the rows shown lie in the whole list.
        const Rect track{inner.right - 8, inner.top, inner.right, inner.bottom};
        c.Fill(track, kFace);
        // With a track of 80 pixels, 4 rows shown and 16 items, the thumb is 80 * 4 / 16 = 20
        // high. At top row 6 it begins 60 * 6 / 12 = 30 pixels down, and at row 12, the last
        // possible, it touches the bottom. Very long lists keep a thumb of 8 pixels.
        const int height = std::max(8, track.Height() * rows / count);
        const int top = track.top + (track.Height() - height) * r.list.top / std::max(1, count - rows);
        c.Fill(Rect{track.left + 1, top, track.right - 1, top + height}, kShadow);
        // The rows end where the track begins; a selected row would otherwise paint over the
        // thumb.
        inner.right = track.left;
    }
    for (int i = 0; i < rows && r.list.top + i < count; ++i) {
        const int index = r.list.top + i;
        const Rect row{inner.left, inner.top + i * kListRowHeight, inner.right, inner.top + (i + 1) * kListRowHeight};
        const bool selected = index == r.list.selected;
        // Without the focus the selection stays visible as a grey row with black text.
        if (selected) c.Fill(row, focused ? kHighlight : kFace);
        const int y = row.top + (kListRowHeight - DialogLineHeight()) / 2;
        // The clip ends at the list's inner edge, so a last row that fits only in part does not
        // write on the border.
        c.Text(row.left + 3, y, r.list.items[static_cast<std::size_t>(index)],
               selected && focused ? kHighlightText : kBlack, Rect{row.left, row.top, row.right, std::min(row.bottom, inner.bottom)});
    }
}

void PaintFrame(Canvas& c, const Record& dialog, const Rect& all) {
    c.Fill(all, kFace);
    if (dialog.style & (WS_DLGFRAME | DS_MODALFRAME | WS_THICKFRAME)) {
        c.Bevel(all, kFace, kDark);
        c.Bevel(Inset(all, 1), kLight, kShadow);
    }
    // WS_CAPTION is made of two bits, one of them shared with WS_DLGFRAME, so both must be set
    // before a title bar is drawn.
    if ((dialog.style & WS_CAPTION) == WS_CAPTION) {
        const Rect client = Local(dialog_detail::ClientRect(dialog), dialog.rect);
        const Rect bar{client.left, client.top - dialog_detail::MetricsOf(dialog).caption, client.right, client.top};
        // The lowest pixel row of the bar keeps the face colour and separates it from the client
        // area; the title's centring leaves it out too.
        c.Fill(Rect{bar.left, bar.top, bar.right, bar.bottom - 1}, kHighlight);
        c.Text(bar.left + 4, bar.top + (bar.Height() - 1 - DialogLineHeight()) / 2, dialog.text, kHighlightText, bar);
    }
}

}  // namespace

// Rounds to the nearest value, halves away from zero: 7 * 6 / 4 is (42 + 2) / 4 = 11, and -7 gives
// -11. The product is formed in 64 bits so that it cannot overflow, and a zero divisor gives -1.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long half = (c < 0 ? -c : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

BaseUnits DialogBaseUnits() {
    static const BaseUnits units = [] {
        const TextExtent alphabet = Font().Measure("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // The average width of the 52 letters, rounded: a width of 312 gives (12 + 1) / 2 = 6, and
        // 338 gives (13 + 1) / 2 = 7. The height doubles as the line height of all dialog text.
        return BaseUnits{(alphabet.width / 26 + 1) / 2, alphabet.height};
    }();
    return units;
}

int DialogTextWidth(std::string_view cp932) { return cp932.empty() ? 0 : Font().Measure(cp932).width; }

int DialogLineHeight() { return DialogBaseUnits().y; }

// The pixels must hold a full screen of kScreenWidth by kScreenHeight values, row after row. A
// dialog without a record or with an empty rectangle draws nothing.
void PaintDialog(HWND dialog, std::span<std::uint32_t> pixels, bool caretOn) {
    const Record* record = dialog_detail::Find(dialog);
    if (!record || record->rect.Width() <= 0 || record->rect.Height() <= 0) return;
    const std::shared_ptr<Surface> surface = Surface::Create(record->rect.Width(), record->rect.Height(), 32);
    if (!surface) return;
    Canvas canvas(*surface);
    const Rect all{0, 0, record->rect.Width(), record->rect.Height()};
    PaintFrame(canvas, *record, all);
    const Rect client = Local(dialog_detail::ClientRect(*record), record->rect);
    const HWND focus = GetFocus();
    // Later children are drawn over earlier ones, the order that the pointer search in ControlAt
    // relies on.
    for (HWND child : record->children) {
        const Record* control = dialog_detail::Find(child);
        if (!control) continue;
        const Rect box = Local(control->rect, record->rect);
        const bool focused = child == focus;
        switch (control->kind) {
            case WindowKind::Edit: PaintEdit(canvas, *control, box, focused, caretOn); break;
            case WindowKind::Button: PaintButton(canvas, *control, box, focused); break;
            // Texts are clipped to the dialog's client area and not to their own box, so a line
            // longer than its control is still shown.
            case WindowKind::Static: PaintStatic(canvas, *control, box, client); break;
            case WindowKind::List: PaintList(canvas, *control, box, focused); break;
            case WindowKind::Dialog: break;
        }
    }
    // Onto the picture, clipped to it.
    const SurfaceLock lock(surface.get());
    // Without access to the surface's memory the picture stays as it was.
    if (!lock.IsLocked()) return;
    for (int y = 0; y < all.bottom; ++y) {
        const int py = record->rect.top + y;
        if (py < 0 || py >= kScreenHeight) continue;
        // Rows are stepped by the pitch in bytes before the cast, since a surface row may be
        // longer than its visible pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(lock.Bits() + static_cast<std::ptrdiff_t>(y) * lock.Pitch());
        // For a dialog whose left edge is at -10 the copy starts at its column 10, and on the
        // right it stops at the screen's edge. A dialog wholly off the screen leaves an empty
        // range.
        const int from = std::max(0, -record->rect.left), to = std::min(all.right, kScreenWidth - record->rect.left);
        for (int x = from; x < to; ++x)
            pixels[static_cast<std::size_t>(py) * kScreenWidth + static_cast<std::size_t>(record->rect.left + x)] = row[x];
    }
}

}  // namespace host
