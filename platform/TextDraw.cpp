// Formatted text in a rectangle: alignment, word wrapping, accelerator prefixes and end ellipsis.
#include "platform/TextDraw.h"

#include <algorithm>
#include <vector>

namespace {

// One line to show, with the byte offsets of its underlined characters.
struct TLine {
  std::string Text;
  std::vector<std::size_t> Underlined;
};

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length in bytes of the UTF-8 character that starts at offset.
std::size_t CharLength(std::string_view text, std::size_t offset) {
  std::size_t end = offset + 1;
  while (end < text.size() && IsContinuationByte(text[end])) ++end;
  return end - offset;
}

// The text without its prefix characters, and the offsets of the characters they underline.
TLine RemovePrefixes(std::string_view text) {
  TLine line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&') line.Underlined.push_back(line.Text.size());
    }
    line.Text += text[i];
  }
  return line;
}

// Splits at line breaks; offsets of underlined characters follow their line.
std::vector<TLine> SplitUnderlinedLines(const TLine& whole) {
  std::vector<TLine> lines;
  std::size_t mark = 0;
  for (const std::string_view text : SplitLines(whole.Text)) {
    const auto offset = static_cast<std::size_t>(text.data() - whole.Text.data());
    TLine& line = lines.emplace_back();
    line.Text = std::string(text);
    while (mark < whole.Underlined.size() && whole.Underlined[mark] < offset) ++mark;
    for (; mark < whole.Underlined.size() && whole.Underlined[mark] < offset + text.size(); ++mark)
      line.Underlined.push_back(whole.Underlined[mark] - offset);
  }
  return lines;
}

// Breaks a line between words so that each piece fits the width where it can; a word wider than
// the width stays whole on its own line.
std::vector<TLine> WrapLine(const TCanvas& canvas, const TLine& line, int width) {
  std::vector<TLine> result;
  const std::string& text = line.Text;
  std::size_t start = 0;
  while (true) {
    if (canvas.TextWidth(std::string_view(text).substr(start)) <= width) break;
    // The last break (a blank) after which the piece still fits; else the first one.
    std::size_t breakAt = std::string::npos;
    for (std::size_t i = start; i < text.size(); ++i) {
      if (text[i] != ' ') continue;
      if (canvas.TextWidth(std::string_view(text).substr(start, i - start)) <= width ||
          breakAt == std::string::npos)
        breakAt = i;
      else
        break;
    }
    if (breakAt == std::string::npos) break;
    TLine piece;
    piece.Text = text.substr(start, breakAt - start);
    for (std::size_t u : line.Underlined)
      if (u >= start && u < breakAt) piece.Underlined.push_back(u - start);
    result.push_back(std::move(piece));
    start = breakAt;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  TLine rest;
  rest.Text = text.substr(start);
  for (std::size_t u : line.Underlined)
    if (u >= start) rest.Underlined.push_back(u - start);
  result.push_back(std::move(rest));
  return result;
}

// Shortens a line wider than the width to its longest beginning that fits with "...".
void AddEllipsis(const TCanvas& canvas, TLine& line, int width) {
  if (canvas.TextWidth(line.Text) <= width) return;
  std::size_t end = line.Text.size();
  while (end > 0) {
    do {
      --end;
    } while (end > 0 && IsContinuationByte(line.Text[end]));
    if (canvas.TextWidth(line.Text.substr(0, end) + "...") <= width) break;
  }
  line.Text = line.Text.substr(0, end) + "...";
  std::erase_if(line.Underlined, [end](std::size_t u) { return u >= end; });
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

int DrawText(TCanvas& canvas, std::string_view text, TRect& rect, unsigned format, std::string* shown) {
  TLine whole;
  if (format & DT_NOPREFIX)
    whole.Text = std::string(text);
  else
    whole = RemovePrefixes(text);

  std::vector<TLine> lines;
  if (format & DT_SINGLELINE) {
    std::erase(whole.Text, '\r');
    std::replace(whole.Text.begin(), whole.Text.end(), '\n', ' ');
    lines.push_back(whole);
  } else {
    lines = SplitUnderlinedLines(whole);
  }
  const int width = rect.Width();
  if (format & DT_WORDBREAK) {
    std::vector<TLine> wrapped;
    for (const TLine& line : lines)
      for (TLine& piece : WrapLine(canvas, line, width)) wrapped.push_back(std::move(piece));
    lines = std::move(wrapped);
  }
  if (format & DT_END_ELLIPSIS)
    for (TLine& line : lines) AddEllipsis(canvas, line, width);

  const int lineHeight = canvas.TextHeight("Ag");
  const int height = lineHeight * static_cast<int>(lines.size());
  if (shown) {
    shown->clear();
    for (std::size_t i = 0; i < lines.size(); ++i) *shown += (i ? "\n" : "") + lines[i].Text;
  }

  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const TLine& line : lines) widest = std::max(widest, canvas.TextWidth(line.Text));
    rect.Right = rect.Left + widest;
    rect.Bottom = rect.Top + height;
    return height;
  }

  const TClipRegion savedClip = canvas.ClipRegion();
  const unsigned savedAlign = canvas.TextAlign();
  if (!(format & DT_NOCLIP)) canvas.IntersectClipRect(rect);
  canvas.SetTextAlign(taLeft | taTop);
  int y = rect.Top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = (rect.Top + rect.Bottom - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      y = rect.Bottom - lineHeight;
  }
  for (const TLine& line : lines) {
    const int lineWidth = canvas.TextWidth(line.Text);
    int x = rect.Left;
    if (format & DT_CENTER)
      x = (rect.Left + rect.Right - lineWidth) / 2;
    else if (format & DT_RIGHT)
      x = rect.Right - lineWidth;
    canvas.TextOut(x, y, line.Text);
    for (std::size_t u : line.Underlined) {
      if (u >= line.Text.size()) continue;
      const int left = x + canvas.TextWidth(std::string_view(line.Text).substr(0, u));
      const int charWidth = canvas.TextWidth(std::string_view(line.Text).substr(u, CharLength(line.Text, u)));
      // The underline lies on the last row of the character cell but one; drawn with the pen, which
      // leaves the background mode the caller chose as it is.
      const TPenData savedPen = canvas.Pen().Data();
      const TPoint savedPos = canvas.PenPos();
      canvas.Pen().SetData(TPenData{canvas.Font().Color(), 1, psSolid, pmCopy, pcRound});
      canvas.MoveTo(left, y + lineHeight - 2);
      canvas.LineTo(left + charWidth, y + lineHeight - 2);
      canvas.Pen().SetData(savedPen);
      canvas.SetPenPos(savedPos);
    }
    y += lineHeight;
  }
  canvas.SetTextAlign(savedAlign);
  canvas.SetClipRegion(savedClip);
  return height;
}
