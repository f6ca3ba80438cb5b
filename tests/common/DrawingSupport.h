// Helpers of the drawing tests: pixel pictures of small images and a surface that records calls.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"

namespace curvella::test {

// The pixels of an area as text: '.' white, '#' black, 'o' any other colour.
inline std::vector<std::string> Art(TCanvas& canvas, const TRect& area) {
  std::vector<std::string> rows;
  for (int y = area.Top; y < area.Bottom; ++y) {
    std::string row;
    for (int x = area.Left; x < area.Right; ++x) {
      const TColor color = canvas.Pixels(x, y);
      row += color == clWhite ? '.' : color == clBlack ? '#' : 'o';
    }
    rows.push_back(row);
  }
  return rows;
}

// Pixels of the area whose colour differs from what expected(x, y) says ('#' black, '.' white),
// as "x,y" texts; empty when all agree.
inline std::vector<std::string> Mismatches(TCanvas& canvas, const TRect& area,
                                           const std::function<bool(int, int)>& black) {
  std::vector<std::string> wrong;
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      if (canvas.Pixels(x, y) != (black(x, y) ? clBlack : clWhite)) {
        wrong.push_back(std::to_string(x) + "," + std::to_string(y));
      }
    }
  }
  return wrong;
}

// The smallest rectangle holding every pixel of the area that is not white.
inline TRect InkBounds(TCanvas& canvas, const TRect& area) {
  TRect ink{area.Right, area.Bottom, area.Left, area.Top};
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      if (canvas.Pixels(x, y) == clWhite) continue;
      ink.Left = std::min(ink.Left, x);
      ink.Top = std::min(ink.Top, y);
      ink.Right = std::max(ink.Right, x + 1);
      ink.Bottom = std::max(ink.Bottom, y + 1);
    }
  }
  return ink;
}

// A surface without pixels, as a printer or a recorder is, that keeps what it was asked to draw.
class TRecordingTarget : public TCanvasTarget {
 public:
  struct TCall {
    std::string Kind;
    std::vector<TPoint> Points;
    TDrawState State;
    std::string Text;
  };
  std::vector<TCall> Calls;
  TSize Size{400, 400};
  // The size of a text: 6 pixels a character and 13 high unless a test says otherwise.
  std::function<TSize(std::string_view)> Extent = [](std::string_view text) {
    return TSize{static_cast<int>(text.size()) * 6, 13};
  };

  TSize SurfaceSize() const override { return Size; }
  void SetPixel(const TDrawState& state, int x, int y, TColor) override { Add("pixel", {{x, y}}, state); }
  void Polyline(const TDrawState& state, std::span<const TPoint> points) override {
    Add("polyline", {points.begin(), points.end()}, state);
  }
  void Polygon(const TDrawState& state, std::span<const TPoint> points) override {
    Add("polygon", {points.begin(), points.end()}, state);
  }
  void Rectangle(const TDrawState& state, const TRect& r) override {
    Add("rectangle", {{r.Left, r.Top}, {r.Right, r.Bottom}}, state);
  }
  void Ellipse(const TDrawState& state, const TRect& r) override {
    Add("ellipse", {{r.Left, r.Top}, {r.Right, r.Bottom}}, state);
  }
  void FillRect(const TDrawState& state, const TRect& r) override {
    Add("fill", {{r.Left, r.Top}, {r.Right, r.Bottom}}, state);
  }
  void TextOut(const TDrawState& state, int x, int y, std::string_view text) override {
    Add("text", {{x, y}}, state);
    Calls.back().Text = text;
  }
  TSize TextExtent(const TFontData&, std::string_view text) const override { return Extent(text); }

  int Count(const std::string& kind) const {
    int count = 0;
    for (const TCall& call : Calls) count += call.Kind == kind;
    return count;
  }

 private:
  void Add(const char* kind, std::vector<TPoint> points, const TDrawState& state) {
    Calls.push_back(TCall{kind, std::move(points), state, {}});
  }
};

// The bounding box of a recorded figure's points (right and bottom as given).
inline TRect PointsBounds(const std::vector<TPoint>& points) {
  TRect box{points.front().X, points.front().Y, points.front().X, points.front().Y};
  for (const TPoint& p : points) {
    box.Left = std::min(box.Left, p.X);
    box.Top = std::min(box.Top, p.Y);
    box.Right = std::max(box.Right, p.X);
    box.Bottom = std::max(box.Bottom, p.Y);
  }
  return box;
}

}  // namespace curvella::test
