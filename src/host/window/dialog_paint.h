// How dialogs look: the dialog font, dialog units, and the painter that
// draws an open dialog with its controls over the game's frame.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "host/win_types.h"

namespace host {

// Base units of the dialog font: a dialog unit is a quarter of x
// horizontally and an eighth of y vertically.
struct BaseUnits {
    int x = 0, y = 0;
};
BaseUnits DialogBaseUnits();
// a * b / c rounded half away from zero, as dialog units are mapped.
int MulDiv(int a, int b, int c);

// Measures of the dialog font (CP932 text, one line).
int DialogTextWidth(std::string_view cp932);
int DialogLineHeight();

// Control layout that the controls and the painter share, in pixels.
inline constexpr int kEditEdge = 2;     // the sunken edge of fields and lists
inline constexpr int kEditMargin = 2;   // between a field's edge and its text
inline constexpr int kListRowHeight = 15;
inline constexpr int kCaretBlinkMs = 530;

// Draws the dialog, its frame, caption and controls onto a picture of 640 by
// 480 pixels (0x00RRGGBB), clipped to it. caretOn: the blinking caret's phase.
void PaintDialog(HWND dialog, std::span<std::uint32_t> pixels, bool caretOn);

}  // namespace host
