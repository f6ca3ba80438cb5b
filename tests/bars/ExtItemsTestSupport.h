// A shown form with a bar manager and the test driver, for the tests of the extra item kinds.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bars/BarControl.h"
#include "bars/BarDateNavigator.h"
#include "bars/BarExtItems.h"
#include "bars/BarItemControl.h"
#include "bars/CustomBarControl.h"
#include "platform/TestDriver.h"
#include "tests/bars/BarsTestSupport.h"

namespace curvella::test {

class ExtItemsFixture : public BarsFixture {
 protected:
  void SetUp() override {
    InitBarExtItems();
    SetBarFirstDayOfWeek(ReadLocaleFirstDayOfWeek());
    BarsFixture::SetUp();
    Form->SetBounds(0, 0, 640, 400);
    Form->Show();
    Driver.ProcessMessages();
  }
  void TearDown() override {
    if (TCustomBarControl* active = GetActiveBarControl()) active->HideAll();
    BarsFixture::TearDown();
  }

  // A click at the middle of a link's item (or dx pixels left of its right edge).
  void ClickItem(TBar* bar, int index, int dx = -1) {
    const TRect r = ItemRect(bar, index);
    const int x = dx < 0 ? (r.Left + r.Right) / 2 : r.Right - dx;
    Driver.Click(bar->Control(), x, (r.Top + r.Bottom) / 2);
    Driver.ProcessMessages();
  }

  // A toolbar docked at the edge showing the items, one link each.
  TBar* Toolbar(const std::string& caption, std::initializer_list<TBarItem*> items,
                TBarDockingStyle style = dsTop) {
    TBar* bar = AddBar(caption);
    bar->SetDockingStyle(style);
    for (TBarItem* item : items) bar->ItemLinks().AddItem(item);
    bar->SetVisible(true);
    Driver.ProcessMessages();
    return bar;
  }

  template <class T>
  T* Item(const std::string& name, const std::string& caption = std::string()) {
    auto* item = new T(Form);
    item->SetName(name);
    item->SetCaption(caption.empty() ? name : caption);
    return item;
  }

  static TBarItemLink* Link(TBar* bar, int index) { return bar->ItemLinks().Items(index); }
  static TRect ItemRect(TBar* bar, int index) { return Link(bar, index)->ItemRect(); }

  // The pixel of the bar window at a client point, after painting.
  TColor Pixel(TBar* bar, int x, int y) { return Driver.Pixel(bar->Control(), x, y); }

  // Whether a colour shows anywhere inside a rectangle of the bar window.
  bool Shows(TBar* bar, const TRect& rect, TColor colour) {
    for (int y = rect.Top; y < rect.Bottom; ++y)
      for (int x = rect.Left; x < rect.Right; ++x)
        if (Pixel(bar, x, y) == ColorToRGB(colour)) return true;
    return false;
  }

  // The smallest rectangle holding every pixel of the colour inside rect (empty when none).
  TRect Extent(TBar* bar, const TRect& rect, TColor colour) {
    const TColor rgb = ColorToRGB(colour);
    return Extent(bar, rect, [rgb](TColor pixel) { return pixel == rgb; });
  }
  // The same for the dark grey pixels of text in the button-text colour on a light face.
  TRect TextExtent(TBar* bar, const TRect& rect) {
    return Extent(bar, rect, [](TColor pixel) {
      const int r = pixel & 0xFF, g = (pixel >> 8) & 0xFF, b = (pixel >> 16) & 0xFF;
      return r == g && g == b && r < 0x60;
    });
  }
  template <class Match>
  TRect Extent(TBar* bar, const TRect& rect, Match match) {
    TRect result{rect.Right, rect.Bottom, rect.Left, rect.Top};
    for (int y = rect.Top; y < rect.Bottom; ++y)
      for (int x = rect.Left; x < rect.Right; ++x)
        if (match(Pixel(bar, x, y))) {
          result.Left = std::min(result.Left, x);
          result.Top = std::min(result.Top, y);
          result.Right = std::max(result.Right, x + 1);
          result.Bottom = std::max(result.Bottom, y + 1);
        }
    return result.IsEmpty() ? TRect{} : result;
  }

  TTestDriver Driver;
};

// A square picture of one colour on the transparent colour (the bottom-left pixel, fuchsia), with a
// transparent margin of two pixels.
inline void SquareGlyph(TBitmap& glyph, int size, TColor colour) {
  glyph.SetSize(size, size);
  glyph.Canvas().Brush().SetColor(clFuchsia);
  glyph.Canvas().FillRect(Rect(0, 0, size, size));
  glyph.Canvas().Brush().SetColor(colour);
  glyph.Canvas().FillRect(Rect(2, 2, size - 2, size - 2));
  glyph.Changed();
}

// The height and width of a text in the manager's bar font, measured on a canvas of its own.
inline TSize BarTextSize(TBarManager* manager, const std::string& text) {
  TBitmap scratch(1, 1);
  scratch.Canvas().Font().Assign(&manager->MenuFont());
  return scratch.Canvas().TextExtent(text);
}

}  // namespace curvella::test
