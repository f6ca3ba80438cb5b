// Colour combos and their control with the "..." button.
#include "bars/BarColorCombo.h"

#include <algorithm>
#include <memory>

#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/CustomBarControl.h"
#include "platform/CommonDialogs.h"
#include "platform/Restore.h"
#include "platform/WinApi.h"

namespace {

// The table is in entry order: entry i of the list (after the automatic entry, when shown) is
// named by string id sBarColorBlack + i and coloured kTable[i], so FillEntries, ColorOfIndex and
// IndexOfColor all lean on this count and order.
constexpr int kTableSize = 16;
constexpr TColor kTable[kTableSize] = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                                       clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                                       clBlue,  clFuchsia, clAqua,   clWhite};
// The swatch beside an entry's text.
constexpr int kSwatchWidth = 30;

// A colour the swatch of the "(custom)" entry can show: a plain colour or one of the first 25
// system colours.
bool SwatchColor(TColor color) {
  const auto value = static_cast<std::uint32_t>(color);
  // A zero high byte marks a plain red-green-blue value, which always gets a swatch.
  if ((value & 0xFF000000u) == 0) return true;
  // Otherwise the top bits must be exactly 0x80000000 and the low byte below 25: 0x80000005
  // passes, 0x80000019 (25) does not, and any other high byte draws the custom row without a
  // swatch.
  return (value & 0xFFFFFF00u) == 0x80000000u && (value & 0xFFu) < 25;
}

// The item's picture (16 x 16, our own): four colour squares; the bottom-left pixel is transparent.
void DrawColorComboGlyph(TBitmap& glyph) {
  // The fuchsia fill stays wherever no square is drawn, including the one-pixel border and so the
  // bottom-left pixel the comment above calls transparent.
  glyph.SetSize(16, 16);
  TCanvas& c = glyph.Canvas();
  c.Brush().SetColor(clFuchsia);
  c.FillRect(Rect(0, 0, 16, 16));
  const TColor colours[] = {clRed, clLime, clBlue, clYellow};
  for (int k = 0; k < 4; ++k) {
    // A 2 x 2 grid on a 7-pixel pitch: k = 0 at (1, 1), 1 at (8, 1), 2 at (1, 8), 3 at (8, 8);
    // each square is a 7 x 7 black frame around a 5 x 5 colour, ending at pixel 14.
    const int x = 1 + (k % 2) * 7, y = 1 + (k / 2) * 7;
    c.Brush().SetColor(clBlack);
    c.FillRect(Rect(x, y, x + 7, y + 7));
    c.Brush().SetColor(colours[k]);
    c.FillRect(Rect(x + 1, y + 1, x + 6, y + 6));
  }
  glyph.Changed();
}

}  // namespace

TColorDialog& BarColorDialog() {
  // Created on the first call with no owner and kept in a function-local static, so every combo
  // and control works with the one dialog object, which lives until static destruction.
  static std::unique_ptr<TColorDialog> dialog;
  if (!dialog) dialog = std::make_unique<TColorDialog>(nullptr);
  return *dialog;
}

// ---------------------------------------------------------------------------------------------
// TBarColorCombo

TBarColorCombo::TBarColorCombo(TComponent* owner)
    : TBarCombo(owner),
      FAutoColorText(LoadBarString(sBarAutoColor)),
      FCustomColorText(LoadBarString(sBarCustomColor)) {
  DrawColorComboGlyph(Glyph());
  SetDropDownCount(16);
  SetShowEditor(false);
  // With ShowAutoColor still false, entry 0 is black, which matches the initial FColor; FChanging
  // keeps DoChange from rewriting FColor while the first selection is made.
  FillEntries();
  FChanging = true;
  SetItemIndex(0);
  FChanging = false;
}

TColor TBarColorCombo::TableColor(int index) {
  // Out-of-range indexes give clBlack instead of reading past the table.
  return index >= 0 && index < kTableSize ? kTable[index] : clBlack;
}

void TBarColorCombo::FillEntries() {
  TStringList& items = Items();
  // BeginUpdate and EndUpdate bracket the rebuild so the list is not refreshed per added line.
  items.BeginUpdate();
  items.Clear();
  if (FShowAutoColor) items.Add(FAutoColorText);
  for (int i = 0; i < kTableSize; ++i) items.Add(LoadBarString(sBarColorBlack + i));
  items.EndUpdate();
}

// With ShowAutoColor, index 0 is FAutoColor and index 5 is kTable[4] (clNavy); without it, index 5
// is kTable[5] (clPurple).
TColor TBarColorCombo::ColorOfIndex(int index) const {
  if (FShowAutoColor && index == 0) return FAutoColor;
  const int entry = index - (FShowAutoColor ? 1 : 0);
  // Index -1 (no entry selected) and indexes past the table give the current FColor, which is how
  // the custom row in DrawItem gets its swatch colour.
  if (index < 0 || entry < 0 || entry >= kTableSize) return FColor;
  return kTable[entry];
}

int TBarColorCombo::IndexOfColor(TColor color) const {
  // The automatic colour is compared by value before the table, so when it equals a table colour,
  // entry 0 wins.
  if (FShowAutoColor && color == FAutoColor) return 0;
  // Table matching goes through ColorToRGB, so a system colour whose current value equals a table
  // colour selects that entry; anything else gives -1, the custom row.
  const TColor rgb = ColorToRGB(color);
  for (int i = 0; i < kTableSize; ++i)
    if (kTable[i] == rgb) return i + (FShowAutoColor ? 1 : 0);
  return -1;
}

void TBarColorCombo::FollowColor() {
  const int index = IndexOfColor(FColor);
  // FChanging stops DoChange, raised by SetItemIndex, from reading FColor back from the index; the
  // scope guard clears it on every exit, exceptions included.
  FChanging = true;
  const TScopeExit changingEnds([this]() noexcept { FChanging = false; });
  // When the entry does not move, for example one custom colour replaced by another with both at
  // -1, the code repaints and raises the inherited change itself rather than set the same index
  // again, so the new colour is drawn and reported.
  if (index == ItemIndex()) {
    RepaintControls();
    TBarCombo::DoChange();
  } else {
    SetItemIndex(index);
  }
}

void TBarColorCombo::SetColor(TColor value) {
  // An equal colour returns before FollowColor, so it raises no change.
  if (value == FColor) return;
  FColor = value;
  FollowColor();
}

void TBarColorCombo::DoChange() {
  // FSilent drops even the inherited notification; only SetShowAutoColor sets it, around its
  // passing -1.
  if (FSilent) return;
  // A pick by the user arrives with FChanging false, so FColor takes the picked entry's colour
  // before listeners see the change; changes made by this class keep FColor as set.
  if (!FChanging) FColor = ColorOfIndex(ItemIndex());
  TBarCombo::DoChange();
}

void TBarColorCombo::SetAutoColor(TColor value) {
  if (value == FAutoColor) return;
  FAutoColor = value;
  // Without the automatic entry nothing shown depends on this colour; the stored value is used
  // once the entry appears.
  if (!FShowAutoColor) return;
  FChanging = true;
  // The selection is computed afresh: if FColor equals the new automatic colour it moves to entry
  // 0, and if it equalled the old one it moves to a table entry or -1.
  SetItemIndex(IndexOfColor(FColor));
  FChanging = false;
  RepaintControls();
}

void TBarColorCombo::SetAutoColorText(const std::string& value) {
  if (value == FAutoColorText) return;
  FAutoColorText = value;
  if (!FShowAutoColor) return;
  // The automatic text lives in entry 0 only while the entry is shown; otherwise FillEntries adds
  // it later.
  Items().SetStrings(0, value);
  RepaintControls();
}

void TBarColorCombo::SetCustomColorText(const std::string& value) {
  if (value == FCustomColorText) return;
  FCustomColorText = value;
  // The custom text is not in Items, only drawn by DrawItem, so a repaint is all it needs.
  RepaintControls();
}

void TBarColorCombo::SetShowAutoColor(bool value) {
  if (value == FShowAutoColor) return;
  // Read before the flag changes, since DefaultDropDownCount depends on it: a count still at 16
  // becomes 17 when the automatic entry appears, while a count set to anything else stays.
  const bool followCount = DropDownCount() == DefaultDropDownCount();
  FShowAutoColor = value;
  if (followCount) SetDropDownCount(DefaultDropDownCount());
  FChanging = true;
  // The index is set afresh after the entries change under it; the passing empty selection is no
  // change of the user's.
  FSilent = true;
  SetItemIndex(-1);
  FSilent = false;
  // Every index shifts by one as the automatic entry comes or goes, so the selection is found from
  // FColor afresh, under FChanging so FColor itself stays.
  FillEntries();
  SetItemIndex(IndexOfColor(FColor));
  FChanging = false;
  RepaintControls();
}

void TBarColorCombo::SetShowCustomColorButton(bool value) {
  if (value == FShowCustomColorButton) return;
  FShowCustomColorButton = value;
  RepaintControls();
}

void TBarColorCombo::RequestCustomColor(TColor offered) {
  // A one-shot offer: the next DoClick reads and clears it.
  FDialogRequested = true;
  FRequestedColor = offered;
}

void TBarColorCombo::DoClick() {
  TBarCombo::DoClick();
  // The flag is taken and cleared before any early return, so an offer never carries over to a
  // later click.
  const bool requested = FDialogRequested;
  FDialogRequested = false;
  // An OnClick handler of its own, or a read-only combo, stops the dialog.
  if (OnClick() || ReadOnly()) return;
  TColorDialog& dialog = BarColorDialog();
  // The dialog opens on the colour offered by the "..." button, or else on the current colour;
  // only when Execute returns true does SetColor take the result, selecting its entry or none.
  dialog.SetColor(requested ? FRequestedColor : FColor);
  if (dialog.Execute()) SetColor(dialog.Color());
}

void TBarColorCombo::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  // An OnDrawItem handler takes over the whole drawing.
  if (OnDrawItem) {
    TBarCombo::DrawItem(index, rect, state);
    return;
  }
  TCanvas& canvas = *GetCanvas();
  // Indexes outside the entries, the -1 of a colour not in the list, draw FCustomColorText with
  // FColor as the swatch.
  const bool inList = index >= 0 && index < EntryCount();
  const std::string text = inList ? EntryText(index) : FCustomColorText;
  const TColor colour = ColorOfIndex(index);
  // Entries always have a swatch; the custom row has one only when SwatchColor accepts FColor, and
  // otherwise its text starts at the left edge.
  const bool swatch = inList || SwatchColor(FColor);
  TRect textRect = rect;
  // Only the text part is filled with the brush here; the swatch part is covered by the two frames
  // and the colour fill below.
  if (swatch) textRect.Left += kSwatchWidth;
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect(textRect);
  canvas.SetBkMode(bkTransparent);
  // The text is centred vertically by the height of "0", the same measure MeasureItem uses for the
  // row height.
  canvas.TextOut(textRect.Left + 1, (textRect.Top + textRect.Bottom - canvas.TextHeight("0")) / 2, text);
  canvas.SetBkMode(bkOpaque);
  if (swatch) {
    // The swatch box is 30 wide: a frame in the row background, a shadow frame inside it, then the
    // colour; on a 20-high row the colour block is 26 x 16.
    TRect box{rect.Left, rect.Top, rect.Left + kSwatchWidth, rect.Bottom};
    const TColor background = canvas.Brush().Color();
    BarFrameRect(canvas, box, background);
    box = TRect{box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
    BarFrameRect(canvas, box, clBtnShadow);
    box = TRect{box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
    BarFillRect(canvas, box, colour);
    // The brush colour is put back to the row background so drawing after the swatch starts from
    // it.
    canvas.Brush().SetColor(background);
  }
  // The focus rectangle covers the whole row, swatch included.
  if (state & odFocused) DrawFocusRect(canvas, rect);
}

void TBarColorCombo::MeasureItem(int index, int& height) {
  // Each row is the height of "0" plus 4 pixels; an OnMeasureItem handler may still change it.
  height = GetCanvas()->TextHeight("0") + 4;
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TBarColorCombo::MeasureItemWidth(int index, int& width) {
  TBarCombo::MeasureItemWidth(index, width);
  // The 30-pixel swatch is added to the inherited text width so the drop-down is wide enough for
  // both.
  width += kSwatchWidth;
}

// ---------------------------------------------------------------------------------------------
// TBarColorComboControl

bool TBarColorComboControl::IsSelected() const {
  // While the "..." button is held down for the dialog the control also counts as selected, which
  // the flat drawing of the button uses.
  return TBarComboControl::IsSelected() || FCustomPressed;
}

void TBarColorComboControl::Draw(TCanvas& canvas, const TRect& rectIn, TBarDrawKind kind) {
  // Cleared first so that a control drawn without the button leaves no stale rectangle for WndProc
  // to hit.
  FCustomRect = TRect{};
  auto* item = dynamic_cast<TBarColorCombo*>(Item());
  // With height 22 the button is 7 * 2 + 4 = 18 wide; it shows only when this is below half the
  // width, so that control needs at least 38 pixels.
  const int width = CustomButtonWidth(rectIn.Height());
  if (rectIn.IsEmpty() || !item || !item->ShowCustomColorButton() || width >= rectIn.Width() / 2) {
    TBarComboControl::Draw(canvas, rectIn, kind);
    return;
  }
  TRect combo = rectIn;
  // The combo part is drawn narrowed by the button width; the button takes the rest on the right
  // at full height.
  combo.Right -= width;
  TBarComboControl::Draw(canvas, combo, kind);
  TRect button{combo.Right, rectIn.Top, rectIn.Right, rectIn.Bottom};
  const TColor bk = FParent->RowColor(this);
  // Two frames in the row colour blank the button's outer ring; the part inside it, stored in
  // FCustomRect, is the clickable area in the parent bar's coordinates.
  BarFrameRect(canvas, button, bk);
  BarFrameRect(canvas, TRect{button.Left, button.Top + 1, button.Right, button.Bottom - 1}, bk);
  button = TRect{button.Left + 1, button.Top + 1, button.Right - 1, button.Bottom - 1};
  FCustomRect = button;
  const bool flat = IsFlat();
  const bool enabled = GetEnabled();
  const bool pressed = FCustomPressed;
  if (flat) {
    // Flat style: pressed fills with the manager's dark flat colour; pressed or selected gets the
    // highlight frame; otherwise a shadow frame, or one in the row colour when disabled, which
    // hides it.
    BarFillRect(canvas, button, pressed ? BarManager()->FlatDarkColor() : bk);
    if (pressed || IsSelected())
      BarFrameHighlightRect(canvas, button);
    else
      BarFrameRect(canvas, button, enabled ? clBtnShadow : bk);
  } else {
    // The 3D style draws a face with a sunken edge while pressed and a raised one otherwise.
    BarFillRect(canvas, button, clBtnFace);
    if (pressed)
      BarSunkenEdge(canvas, button);
    else
      BarRaisedEdge(canvas, button);
  }
  // Three square dots along the bottom of the inner part.
  const TRect inner{button.Left + 1, button.Top + 1, button.Right - 1, button.Bottom - 1};
  // Dot size is a seventh of the inner width, at least 1: an 18-wide button has a 14-wide inner
  // part, so d = 2 and the dots sit 2, 6 and 10 pixels in, each 2 x 2, their tops 4 pixels above
  // the inner bottom.
  const int d = std::max(inner.Width() / 7, 1);
  // In the 3D style a pressed button moves its dots one pixel right and down with its sunken face.
  const int shift = pressed && !flat ? 1 : 0;
  auto dots = [&](int dx, int dy, TColor colour) {
    for (int k = 0; k < 3; ++k) {
      const int x = inner.Left + d + 2 * d * k + shift + dx;
      const int y = inner.Bottom - 2 * d + shift + dy;
      BarFillRect(canvas, TRect{x, y, x + d, y + d}, colour);
    }
  };
  if (enabled) {
    dots(0, 0, clBtnText);
  } else {
    // Disabled 3D buttons draw highlight dots one pixel down and right under the shadow dots, for
    // an embossed look; flat ones draw only the shadow dots.
    if (!flat) dots(1, 1, clBtnHighlight);
    dots(0, 0, clBtnShadow);
  }
}

void TBarColorComboControl::RequestDialog() {
  auto* item = dynamic_cast<TBarColorCombo*>(Item());
  // Read-only combos never open the dialog from the button.
  if (!item || item->ReadOnly()) return;
  // The offer is the colour of the entry this control shows; for -1, ColorOfIndex gives the item's
  // Color.
  item->RequestCustomColor(item->ColorOfIndex(LocalItemIndex()));
  try {
    FItemLink->CountUse(true);
  } catch (...) {
    // Usage counting never stops a command.
  }
  TCustomBarControl* parent = FParent;
  // In a popup menu the menus are hidden before the click runs, and no pressed state is drawn.
  const bool inMenu = parent->IsPopup();
  if (inMenu) {
    parent->HideAll();
    item->ExecuteClick();
    return;
  }
  // The control shows pressed while the dialog is open.
  FCustomPressed = true;
  Repaint();
  // The link is kept in a local: while the click runs the bar may be rebuilt or freed, so the
  // pressed state is cleared only when the parent bar is still live and the link still has this
  // control.
  TBarItemLink* link = FItemLink;
  item->ExecuteClick();
  if (IsLiveBarControl(parent) && link->Control() == this) {
    FCustomPressed = false;
    Repaint();
  }
}

void TBarColorComboControl::WndProc(TMessage& message) {
  // A left press on the in-place edit comes in the edit's coordinates; it is mapped to the parent
  // bar's window, the coordinates of FCustomRect.
  if (message.Msg == WM_LBUTTONDOWN && !FCustomRect.IsEmpty() && FEdit && FEdit->HandleAllocated()) {
    TPoint point = LParamToPoint(message.LParam);
    MapWindowPoints(FEdit->Handle(), FParent->Handle(), &point, 1);
    // A press on the "..." button opens the dialog and is not passed on, so the edit does not see
    // it.
    if (FCustomRect.Contains(point.X, point.Y)) {
      RequestDialog();
      return;
    }
  }
  // Ctrl+Enter opens the dialog from the keyboard; the high bit 0x8000 of GetKeyState means Ctrl
  // is down.
  if (message.Msg == WM_KEYDOWN && message.WParam == VK_RETURN && (GetKeyState(VK_CONTROL) & 0x8000)) {
    RequestDialog();
    return;
  }
  TBarComboControl::WndProc(message);
}
