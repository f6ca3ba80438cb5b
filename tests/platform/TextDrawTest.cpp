// Formatted text: line breaking, prefixes, end ellipsis, measuring, alignment and clipping.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"
#include "platform/TextDraw.h"
#include "tests/common/DrawingSupport.h"

namespace {

using curvella::test::TRecordingTarget;

// A canvas whose texts are 6 pixels a character and 13 high.
struct TFixture {
  TRecordingTarget target;
  TCanvas canvas{&target};
};

struct TShownCase {
  const char* text;
  int width;
  unsigned format;
  const char* shown;
};

TEST(SplitLines, BreaksAtEachKindOfLineBreak) {
  struct Case {
    const char* text;
    std::vector<std::string_view> lines;
  };
  const Case cases[] = {
      {"", {""}},
      {"one", {"one"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
      {"a\r\n", {"a", ""}},
      {"\r\r\n", {"", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(DrawText, ShowsTheTextAsFormatted) {
  const TShownCase cases[] = {
      // Ellipsis: 60 pixels hold ten characters, so seven and "..."; text that fits is left alone.
      {"Document Properties", 60, DT_SINGLELINE | DT_END_ELLIPSIS, "Documen..."},
      {"Document Properties", 114, DT_SINGLELINE | DT_END_ELLIPSIS, "Document Properties"},
      {"Document Properties", 113, DT_SINGLELINE | DT_END_ELLIPSIS, "Document Proper..."},
      // Not even "..." fits: the dots alone remain (clipped when drawn).
      {"Axes", 12, DT_SINGLELINE | DT_END_ELLIPSIS, "..."},
      // Prefixes: left out, doubled ones kept once, shown as they are with DT_NOPREFIX.
      {"&Grid", 200, DT_SINGLELINE, "Grid"},
      {"Tom && Jerry", 200, DT_SINGLELINE, "Tom & Jerry"},
      {"&Grid", 200, DT_SINGLELINE | DT_NOPREFIX, "&Grid"},
      // Line breaks: kept as lines, or blanks on a single line.
      {"one\r\ntwo", 200, 0, "one\ntwo"},
      {"one\r\ntwo", 200, DT_SINGLELINE, "one two"},
      // Word breaking at 42 pixels (7 characters); a longer word stays whole.
      {"Cartesian grid lines", 42, DT_WORDBREAK, "Cartesian\ngrid\nlines"},
      {"one two three four", 60, DT_WORDBREAK, "one two\nthree four"},
      // A UTF-8 text loses whole characters (each Cyrillic letter is two bytes, 12 pixels here): 36
      // pixels would hold half a letter and "...".
      {"\xD0\x9E\xD1\x81\xD0\xB8 X", 36, DT_SINGLELINE | DT_END_ELLIPSIS, "\xD0\x9E..."},
  };
  for (const TShownCase& c : cases) {
    TFixture f;
    TRect rect{10, 10, 10 + c.width, 40};
    std::string shown;
    DrawText(f.canvas, c.text, rect, c.format, &shown);
    EXPECT_EQ(shown, c.shown) << c.text << " in " << c.width;
  }
}

TEST(DrawText, MeasuresWithoutDrawing) {
  TFixture f;
  TRect rect{5, 7, 500, 500};
  EXPECT_EQ(DrawText(f.canvas, "Legend", rect, DT_CALCRECT | DT_SINGLELINE), 13);
  EXPECT_EQ(rect, (TRect{5, 7, 5 + 36, 7 + 13}));
  TRect wrapped{0, 0, 42, 0};
  EXPECT_EQ(DrawText(f.canvas, "Cartesian grid lines", wrapped, DT_CALCRECT | DT_WORDBREAK), 39);
  EXPECT_EQ(wrapped, (TRect{0, 0, 54, 39}));  // the widest line, "Cartesian", passes the width
  TRect shortened{0, 0, 60, 0};
  DrawText(f.canvas, "Document Properties", shortened, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_EQ(shortened.Right, 60);
  EXPECT_TRUE(f.target.Calls.empty());
}

TEST(DrawText, AlignsAndClipsEachLine) {
  struct TPlaceCase {
    unsigned format;
    TPoint first;
  };
  // "Axes" is 24 x 13 in a 100 x 41 rectangle at (10, 20).
  const TPlaceCase cases[] = {
      {DT_SINGLELINE, {10, 20}},
      {DT_SINGLELINE | DT_CENTER | DT_VCENTER, {48, 34}},
      {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, {86, 48}},
      {DT_CENTER | DT_VCENTER, {48, 20}},  // vertical centring serves single lines only
  };
  for (const TPlaceCase& c : cases) {
    TFixture f;
    TRect rect{10, 20, 110, 61};
    DrawText(f.canvas, "Axes", rect, c.format);
    ASSERT_EQ(f.target.Count("text"), 1);
    const auto& call = f.target.Calls.front();
    EXPECT_EQ(call.Points.front(), c.first) << c.format;
    EXPECT_EQ(call.Text, "Axes");
    ASSERT_TRUE(call.State.Clip.has_value());
    EXPECT_EQ(*call.State.Clip, rect);
  }
  TFixture f;
  f.canvas.SetClipRegion(TRect{0, 0, 50, 50});
  TRect rect{10, 20, 110, 61};
  DrawText(f.canvas, "Axes", rect, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_EQ(*f.target.Calls.front().State.Clip, (TRect{0, 0, 50, 50}));
  EXPECT_EQ(*f.canvas.ClipRegion(), (TRect{0, 0, 50, 50}));  // the caller's clip is given back
}

TEST(DrawText, UnderlinesThePrefixedCharacterOnImages) {
  TBitmap bitmap(80, 30);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetColor(clBlack);
  canvas.SetBkMode(bkTransparent);
  TRect rect{0, 0, 80, 30};
  DrawText(canvas, "a&b", rect, DT_SINGLELINE);
  const int height = canvas.TextHeight("Ag");
  const int left = canvas.TextWidth("a");
  const int right = left + canvas.TextWidth("b");
  // The row of the underline is black under "b" only.
  for (int x = 0; x < 80; ++x)
    EXPECT_EQ(canvas.Pixels(x, height - 2) == clBlack, x >= left && x < right) << x;
}

}  // namespace
