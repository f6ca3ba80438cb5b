// Font-name combos and the marks of their list.
#include "bars/BarFontNameCombo.h"

#include <memory>

#include "bars/BarItemLinks.h"
#include "platform/CommonDialogs.h"
#include "platform/Graphics.h"

namespace {

// The object slot of an entry that scales to every size points here; other entries have none.
TObject& ScalableMark() {
  static TObject mark;
  return mark;
}

constexpr int kMarkSize = 12;

// Two letters T, the second lower and to the right (a scalable font), or one small page (another
// font), on the transparent colour.
std::unique_ptr<TBitmap> MakeMark(bool scalable) {
  auto mark = std::make_unique<TBitmap>();
  mark->SetSize(kMarkSize, kMarkSize);
  TCanvas& c = mark->Canvas();
  c.Brush().SetColor(clFuchsia);
  c.FillRect(Rect(0, 0, kMarkSize, kMarkSize));
  auto letterT = [&](int x, int y, TColor colour) {
    c.Brush().SetColor(colour);
    c.FillRect(Rect(x, y, x + 7, y + 2));
    c.FillRect(Rect(x + 2, y + 2, x + 5, y + 8));
  };
  if (scalable) {
    letterT(0, 0, clGray);
    letterT(4, 3, clNavy);
  } else {
    c.Pen().SetColor(clGray);
    c.Brush().SetColor(clWhite);
    c.Rectangle(2, 1, 10, 11);
    c.Brush().SetColor(clGray);
    for (int y = 3; y < 10; y += 2) c.FillRect(Rect(4, y, 8, y + 1));
  }
  mark->Changed();
  return mark;
}

// The mark's pixels other than the transparent colour (its bottom-left pixel).
void DrawMark(TCanvas& canvas, int x, int y, const TBitmap& mark) {
  const TCanvas& source = const_cast<TBitmap&>(mark).Canvas();
  const TColor transparent = source.Pixels(0, mark.Height() - 1);
  for (int row = 0; row < mark.Height(); ++row)
    for (int col = 0; col < mark.Width(); ++col)
      if (const TColor pixel = source.Pixels(col, row); pixel != transparent)
        canvas.SetPixels(x + col, y + row, pixel);
}

// The item's picture (16 x 16, our own): a large and a small letter A.
void DrawFontNameComboGlyph(TBitmap& glyph) {
  glyph.SetSize(16, 16);
  TCanvas& c = glyph.Canvas();
  c.Brush().SetColor(clFuchsia);
  c.FillRect(Rect(0, 0, 16, 16));
  c.Pen().SetColor(clNavy);
  c.MoveTo(1, 14);
  c.LineTo(5, 2);
  c.LineTo(10, 15);
  c.MoveTo(3, 10);
  c.LineTo(8, 10);
  c.Pen().SetColor(clMaroon);
  c.MoveTo(10, 14);
  c.LineTo(12, 8);
  c.LineTo(15, 15);
  glyph.Changed();
}

}  // namespace

TFontDialog& BarFontDialog() {
  static std::unique_ptr<TFontDialog> dialog;
  if (!dialog) dialog = std::make_unique<TFontDialog>(nullptr);
  return *dialog;
}

const TBitmap& BarScalableFontMark() {
  static const std::unique_ptr<TBitmap> mark = MakeMark(true);
  return *mark;
}

const TBitmap& BarOtherFontMark() {
  static const std::unique_ptr<TBitmap> mark = MakeMark(false);
  return *mark;
}

TBarFontNameCombo::TBarFontNameCombo(TComponent* owner) : TBarCombo(owner) {
  DrawFontNameComboGlyph(Glyph());
  SetDropDownCount(12);
  SetShowEditor(false);
  SetSorted(true);
  TStringList& items = Items();
  items.BeginUpdate();
  for (const TFontFamily& family : EnumFontFamilies())
    if (items.IndexOf(family.Name) < 0)
      items.AddObject(family.Name, family.Scalable ? &ScalableMark() : nullptr);
  items.Sort();
  items.EndUpdate();
  SetWidth(160);
}

bool TBarFontNameCombo::IsScalable(int index) const {
  auto& items = const_cast<TBarFontNameCombo*>(this)->Items();
  return index >= 0 && index < items.Count() && items.Objects(index) == &ScalableMark();
}

void TBarFontNameCombo::SetText(const std::string& value) {
  if (!EditingLink()) {
    TBarCombo::SetText(value);
    return;
  }
  const int index = FindComboItem(Items(), value);
  if (index < 0) {
    // A text that starts no family is refused; an empty text is taken.
    if (value.empty()) TBarCombo::SetText(value);
    return;
  }
  TBarCombo::SetText(Items().Strings(index));
}

void TBarFontNameCombo::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem || index < 0 || index >= EntryCount()) {
    TBarCombo::DrawItem(index, rect, state);
    return;
  }
  TCanvas& canvas = *GetCanvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect(rect);
  const TBitmap& mark = IsScalable(index) ? BarScalableFontMark() : BarOtherFontMark();
  DrawMark(canvas, rect.Left, (rect.Top + rect.Bottom - mark.Height()) / 2, mark);
  const std::string text = EntryText(index);
  canvas.SetBkMode(bkTransparent);
  canvas.TextOut(rect.Left + mark.Width() + 2, (rect.Top + rect.Bottom - canvas.TextHeight("0")) / 2, text);
  canvas.SetBkMode(bkOpaque);
  if (state & odFocused) DrawFocusRect(canvas, rect);
}

void TBarFontNameCombo::MeasureItemWidth(int index, int& width) {
  TBarCombo::MeasureItemWidth(index, width);
  width += BarScalableFontMark().Width() + 1;
}

void TBarFontNameCombo::DoClick() {
  TBarCombo::DoClick();
  if (OnClick() || ReadOnly()) return;
  TFontDialog& dialog = BarFontDialog();
  dialog.Font().SetName(Text());
  if (dialog.Execute()) SetText(dialog.Font().Name());
}
