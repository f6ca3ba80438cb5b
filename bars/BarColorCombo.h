// Colour combos: one of sixteen standard colours (or an automatic colour) picked from a list with a
// swatch beside each name, or any colour through the shared colour dialog, which a "..." button
// beside the box opens.
#pragma once

#include <string>

#include "bars/BarItem.h"
#include "bars/BarWinControl.h"

class TColorDialog;

class TBarColorCombo : public TBarCombo {
 public:
  explicit TBarColorCombo(TComponent* owner);

  TColor Color() const { return FColor; }
  // Selects the entry of the colour (none when no entry has it).
  void SetColor(TColor value);
  TColor AutoColor() const { return FAutoColor; }
  void SetAutoColor(TColor value);
  const std::string& AutoColorText() const { return FAutoColorText; }
  void SetAutoColorText(const std::string& value);
  const std::string& CustomColorText() const { return FCustomColorText; }
  void SetCustomColorText(const std::string& value);
  // An automatic entry stands first.
  bool ShowAutoColor() const { return FShowAutoColor; }
  void SetShowAutoColor(bool value);
  // The control shows a "..." button that opens the colour dialog.
  bool ShowCustomColorButton() const { return FShowCustomColorButton; }
  void SetShowCustomColorButton(bool value);

  // The colour of an entry: the automatic colour, a table colour, or Color outside the entries.
  TColor ColorOfIndex(int index) const;
  // The entry of a colour (compared as red, green and blue): -1 when none has it.
  int IndexOfColor(TColor color) const;
  // The count of entries DropDownCount defaults to.
  int DefaultDropDownCount() const { return 16 + (FShowAutoColor ? 1 : 0); }

  // The "..." button asked for the dialog, offering the colour.
  void RequestCustomColor(TColor offered);

  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
  void MeasureItem(int index, int& height) override;
  void MeasureItemWidth(int index, int& width) override;
  void DoChange() override;
  // The inherited click; without a handler of its own the colour dialog picks the colour.
  void DoClick() override;

  // The sixteen colours of the table, in entry order.
  static TColor TableColor(int index);

 private:
  void FillEntries();
  void FollowColor();

  TColor FColor = clBlack;
  TColor FAutoColor = clWindowText;
  std::string FAutoColorText;
  std::string FCustomColorText;
  bool FShowAutoColor = false;
  bool FShowCustomColorButton = false;
  bool FChanging = false;
  bool FSilent = false;
  bool FDialogRequested = false;
  TColor FRequestedColor = clBlack;
};

class TBarColorComboControl : public TBarComboControl {
 public:
  explicit TBarColorComboControl(TBarItemLink* link) : TBarComboControl(link) {}

  bool IsSelected() const override;
  void Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) override;
  // The "..." button in the bar window (empty when it is not shown).
  const TRect& CustomButtonRect() const { return FCustomRect; }
  // The width of the "..." button for a control of the height (shown when less than half its width).
  static int CustomButtonWidth(int height) { return 7 * ((height - 4) / 7) + 4; }

 protected:
  void WndProc(TMessage& message) override;

 private:
  void RequestDialog();

  TRect FCustomRect;
  bool FCustomPressed = false;
};

// The colour dialog the colour combos share.
TColorDialog& BarColorDialog();
