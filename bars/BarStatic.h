// Static texts in bars: the panels of the status bar, with their border, indents and alignment.
#pragma once

#include "bars/BarItem.h"
#include "bars/BarItemControl.h"

enum TBarStaticBorderStyle : std::uint8_t { sbsNone, sbsLowered, sbsRaised, sbsEtched, sbsBump };

// A text (and image) shown in a bar: a panel of the status bar.
class TBarStatic : public TBarItem {
 public:
  explicit TBarStatic(TComponent* owner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  bool AllowClick() const { return FAllowClick; }
  void SetAllowClick(bool value) { FAllowClick = value; }
  TBarStaticBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBarStaticBorderStyle value);
  // Sizes, each kept within 0..600; 0 width or height is automatic.
  int Height() const { return FHeight; }
  void SetHeight(int value) { SetSizeValue(4, value); }
  int LeftIndent() const { return FLeftIndent; }
  void SetLeftIndent(int value) { SetSizeValue(1, value); }
  int RightIndent() const { return FRightIndent; }
  void SetRightIndent(int value) { SetSizeValue(2, value); }
  int Width() const { return FWidth; }
  void SetWidth(int value) { SetSizeValue(3, value); }
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);

  bool CanClick() const override { return FAllowClick; }
  int BorderWidth() const;

 private:
  void SetSizeValue(int index, int value);
  TAlignment FAlignment = taCenter;
  bool FAllowClick = false;
  TBarStaticBorderStyle FBorderStyle = sbsNone;
  int FHeight = 0;
  int FLeftIndent = 0;
  int FRightIndent = 0;
  int FWidth = 0;
  bool FShowCaption = true;
};

class TBarStaticControl : public TBarItemControl {
 public:
  explicit TBarStaticControl(TBarItemLink* link);

  bool CanClickItem() const override;
  bool ClosesMenuOnClick() const override;
  bool WantsFocusOrDropDown() const override;
  void CaptionChanged() override;
  void GlyphChanged() override { ParentRebuild(); }
  virtual int ExtraExtent() const { return 0; }
  // How the caption is aligned (the item's alignment here).
  virtual TAlignment GetAlignment() const;
  virtual int GetHeight() const;
  virtual int GetWidth() const;
  int Height() const override;
  int Width() const override;
  void Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) override;

 protected:
  virtual void DrawContent(TCanvas& canvas, const TRect& rect, TBarDrawKind kind);
};
