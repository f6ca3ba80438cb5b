// Formatted text in a rectangle: alignment, word wrapping, accelerator prefixes and end ellipsis,
// drawn with a canvas's font and colours or only measured.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Types.h"

// Formats of DrawText, or-ed. Left and top are 0.
enum : unsigned {
  DT_TOP = 0x00000,
  DT_LEFT = 0x00000,
  DT_CENTER = 0x00001,
  DT_RIGHT = 0x00002,
  DT_VCENTER = 0x00004,  // single lines only
  DT_BOTTOM = 0x00008,   // single lines only
  DT_WORDBREAK = 0x00010,
  DT_SINGLELINE = 0x00020,
  DT_NOCLIP = 0x00100,
  DT_CALCRECT = 0x00400,  // measures only: rect grows or shrinks to the text's box
  DT_NOPREFIX = 0x00800,  // "&" is shown as it is
  DT_END_ELLIPSIS = 0x08000,
};

// The lines of a text, split at each line break (CR LF, LF or CR), as views into it; a text without
// a break is one line, an empty one included.
std::vector<std::string_view> SplitLines(std::string_view text);

// Draws the text in the rectangle with the canvas's font; the background behind the text is filled
// as TextOut fills it (opaque mode). Lines break at line breaks (not with DT_SINGLELINE) and, with
// DT_WORDBREAK, between words that would pass the right edge. Unless DT_NOPREFIX, a "&" is left out
// and the character after it underlined ("&&" shows one "&"). With DT_END_ELLIPSIS a line wider than
// the rectangle loses characters at its end and gets "..." instead. Unless DT_NOCLIP nothing is drawn
// outside the rectangle. With DT_CALCRECT nothing is drawn and rect's right and bottom edges are set
// to the box the text takes. Returns the height of the text. When shown is given it receives the text
// as shown (after the ellipsis, prefixes removed, lines joined by "\n").
int DrawText(TCanvas& canvas, std::string_view text, TRect& rect, unsigned format,
             std::string* shown = nullptr);
