// The header family: the header bar (gradient or plain background, borders, an image, a bold caption
// on the left and a second caption on the right), its caption buttons with an optional drop-down
// arrow, the small hot buttons (close, pin or custom glyphs) and the header panels with a title row
// that fold into a header's caption and drop down below it.
#pragma once

#include <memory>
#include <string>

#include "controls/HdOutCommon.h"
#include "platform/Controls.h"
#include "platform/ExtCtrls.h"
#include "platform/Graphics.h"
#include "platform/ImgList.h"
#include "platform/Menus.h"

class THdCustomOutHeader;
class THdCustomHeaderPanel;

// ---------------------------------------------------------------------------------------------
// Header buttons

// A caption with an image and, when ButtonInCaption, a drop-down button around the caption with an
// arrow (a separate part of it with SeparateArrow). A button that is down with TrackMouse comes up
// when the mouse is pressed elsewhere in the program or the program loses the activation.
class THdCustomHeaderButton : public TGraphicControl {
 public:
  explicit THdCustomHeaderButton(TComponent* owner);
  ~THdCustomHeaderButton() override;
  void BeforeDestruction() override;

  TArrowAlignment ArrowAlignment() const { return FArrowAlignment; }
  void SetArrowAlignment(TArrowAlignment value);
  bool ArrowButtonDown() const { return FArrowButtonDown; }
  void SetArrowButtonDown(bool value);
  int ArrowFontSize() const { return FArrowFontSize; }
  void SetArrowFontSize(int value);
  TBitmap& Bitmap() { return *FBitmap; }
  void SetBitmap(TBitmap* value);
  bool ButtonDown() const { return FButtonDown; }
  void SetButtonDown(bool value);
  bool ButtonInCaption() const { return FButtonInCaption; }
  void SetButtonInCaption(bool value);
  TImageAlignment ImageAlignment() const { return FImageAlignment; }
  void SetImageAlignment(TImageAlignment value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  TCustomImageList* ImageList() const { return FImageList; }
  void SetImageList(TCustomImageList* value);
  bool SeparateArrow() const { return FSeparateArrow; }
  void SetSeparateArrow(bool value);
  bool TrackMouse() const { return FTrackMouse; }
  void SetTrackMouse(bool value);

  // The menu the drop-down button shows.
  TPopupMenu* ButtonMenu() const { return FButtonMenu; }
  void SetButtonMenu(TPopupMenu* value);
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor value);
  bool ImageInset() const { return FImageInset; }
  void SetImageInset(bool value);
  bool Hot() const { return FHot; }
  bool MenuShowing() const { return FMenuShowing; }
  // The drop-down button and its arrow part, as the last painting placed them.
  TRect ButtonRect() const { return FButtonRect; }
  TRect ArrowRect() const { return FArrowRect; }

  // The width the caption, the image and the arrow need.
  int PreferredWidth();
  // Draws the button with its top-left corner at the canvas's origin.
  void PaintButton(TCanvas& canvas);

  void SetBounds(int left, int top, int width, int height) override;
  void Dispatch(TMessage& message) override;

  TNotifyEvent OnButtonClick;
  THdTrackMouseEvent OnTrackMouse;
  // Told of font, caption, bitmap and image-list changes (the header lays out its buttons again).
  TNotifyEvent OnChange;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;

 private:
  void Changed();
  void MeasureArrow();
  void DropDownStep();
  void CloseFromMouseManager(bool askTrackMouse);
  void UpdateHot();
  void SetHot(bool value);
  TPoint CursorPoint() const;

  TArrowAlignment FArrowAlignment = aaCenter;
  bool FArrowButtonDown = false;
  int FArrowFontSize = 6;
  std::unique_ptr<TBitmap> FBitmap;
  bool FButtonDown = false;
  bool FButtonInCaption = false;
  TImageAlignment FImageAlignment = iaRight;
  int FImageIndex = 0;
  TCustomImageList* FImageList = nullptr;
  bool FSeparateArrow = false;
  bool FTrackMouse = false;
  TPopupMenu* FButtonMenu = nullptr;
  TColor FFrameColor = clBtnShadow;
  bool FImageInset = false;
  bool FHot = false;
  bool FMenuShowing = false;
  TRect FButtonRect;
  TRect FArrowRect;
  int FArrowWidth = 0;
  int FArrowHeight = 0;
  std::unique_ptr<TChangeLink> FImageChangeLink;
};

class THdHeaderButton : public THdCustomHeaderButton {
 public:
  using THdCustomHeaderButton::THdCustomHeaderButton;
};

// ---------------------------------------------------------------------------------------------
// Header bar

class THdCustomOutHeader : public TCustomControl {
 public:
  explicit THdCustomOutHeader(TComponent* owner);
  ~THdCustomOutHeader() override;
  void BeforeDestruction() override;

  TBackgroundPanelMode BackgroundMode() const { return FBackgroundMode; }
  void SetBackgroundMode(TBackgroundPanelMode value);
  TBitmap& Bitmap() { return FImageButton->Bitmap(); }
  void SetBitmap(TBitmap* value) { FImageButton->SetBitmap(value); }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor value);
  TBorderSides BorderSides() const { return FBorderSides; }
  void SetBorderSides(TBorderSides value);
  int BorderSideSize() const { return FBorderSideSize; }
  void SetBorderSideSize(int value);
  bool ButtonDown() const { return FCaptionButton->ButtonDown(); }
  void SetButtonDown(bool value) { FCaptionButton->SetButtonDown(value); }
  bool ButtonInCaption() const { return FCaptionButton->ButtonInCaption(); }
  void SetButtonInCaption(bool value) { FCaptionButton->SetButtonInCaption(value); }
  bool TrackMouse() const { return FCaptionButton->TrackMouse(); }
  void SetTrackMouse(bool value) { FCaptionButton->SetTrackMouse(value); }
  TColor GradientBeginColor() const { return FGradientBeginColor; }
  void SetGradientBeginColor(TColor value);
  TColor GradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor value);
  THdCustomHeaderPanel* HeaderPanel() const { return FHeaderPanel; }
  void SetHeaderPanel(THdCustomHeaderPanel* value);
  TImageAlignment ImageAlignment() const { return FImageAlignment; }
  void SetImageAlignment(TImageAlignment value);
  int ImageIndex() const { return FImageButton->ImageIndex(); }
  void SetImageIndex(int value) { FImageButton->SetImageIndex(value); }
  TCustomImageList* ImageList() const { return FImageButton->ImageList(); }
  void SetImageList(TCustomImageList* value) { FImageButton->SetImageList(value); }
  bool ParentRightFont() const { return FParentRightFont; }
  void SetParentRightFont(bool value);
  std::string RightCaption() const { return FRightButton->Caption(); }
  void SetRightCaption(const std::string& value) { FRightButton->SetCaption(value); }
  TFont& RightCaptionFont() { return FRightButton->Font(); }
  void SetRightCaptionFont(const TFont& value);

  THdHeaderButton* CaptionButton() const { return FCaptionButton; }
  THdHeaderButton* RightCaptionButton() const { return FRightButton; }
  // Lays the two buttons out in the area inside the borders.
  void Realign();

  void Dispatch(TMessage& message) override;

  TNotifyEvent OnButtonClick;
  TDropHeaderPanelEvent OnDropHeaderPanel;
  THdTrackMouseEvent OnTrackMouse;

 protected:
  // The caption button's click: drops the header panel down or takes it back, then OnButtonClick.
  virtual void ButtonClick(TObject* sender);
  // Asked while the caption button is down and the mouse is pressed: with a header panel the button
  // closes when the press is outside the panel; then OnTrackMouse.
  virtual void DoTrackMouse(TObject* sender, bool& isClose);

  void PaintHandler(TMessage& message) override;
  void Resize() override;
  void FontChanged() override;
  void ColorChanged() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(std::uint16_t& key, TShiftState shift) override;
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;

 private:
  friend class THdCustomHeaderPanel;
  // Background, buttons and border on the canvas, in client coordinates.
  void PaintAll(TCanvas& canvas);
  TRect InnerRect() const;

  THdHeaderButton* FCaptionButton = nullptr;
  THdHeaderButton* FRightButton = nullptr;
  THdHeaderButton* FImageButton = nullptr;
  TBackgroundPanelMode FBackgroundMode = bkmNone;
  TColor FBorderColor = clBtnFace;
  TBorderSides FBorderSides{bdLeft, bdTop, bdRight, bdBottom};
  int FBorderSideSize = 0;
  TColor FGradientBeginColor = clBlue;
  TColor FGradientEndColor = clBlack;
  THdCustomHeaderPanel* FHeaderPanel = nullptr;
  THdCustomHeaderPanel* FPendingHeaderPanel = nullptr;
  TImageAlignment FImageAlignment = iaRight;
  bool FParentRightFont = false;
  bool FUpdating = false;
};

class THdOutHeader : public THdCustomOutHeader {
 public:
  using THdCustomOutHeader::THdCustomOutHeader;
};

// ---------------------------------------------------------------------------------------------
// Hot buttons

enum TButtonType : std::uint8_t { btStandard, btPin, btCustom };

// The size of a header panel's hot button, and the rectangle its glyphs are centred in.
constexpr int kHotButtonWidth = 16;
constexpr int kHotButtonHeight = 15;

// A small button with a close cross, a pin (up, or pushed in while pressed) or glyphs of its own,
// framed while the mouse is over it.
class THdCustomHotButton : public TGraphicControl {
 public:
  explicit THdCustomHotButton(TComponent* owner);
  ~THdCustomHotButton() override;
  void BeforeDestruction() override;

  TButtonType ButtonType() const { return FButtonType; }
  void SetButtonType(TButtonType value);
  TBitmap& ButtonUpGlyph() { return FButtonUpGlyph; }
  void SetButtonUpGlyph(TBitmap* value);
  TBitmap& ButtonDownGlyph() { return FButtonDownGlyph; }
  void SetButtonDownGlyph(TBitmap* value);

  bool Pressed() const { return FPressed; }
  bool MouseIsDown() const { return FMouseDown; }
  bool Hot() const { return FHot; }

  void Dispatch(TMessage& message) override;

  TNotifyEvent OnButtonClick;

 protected:
  // OnButtonClick, then the owning header's close notification.
  virtual void ButtonClick();
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  friend class THdCustomHeaderPanel;
  void SetPressed(bool value);
  void SetHotState(bool value);

  TButtonType FButtonType = btStandard;
  TBitmap FButtonUpGlyph;
  TBitmap FButtonDownGlyph;
  TBitmap FCloseGlyph;
  TBitmap FPinUpGlyph;
  TBitmap FPinDownGlyph;
  bool FPressed = false;
  bool FMouseDown = false;
  bool FHot = false;
  TNotifyEvent FOnClose;
};

class THdHotButton : public THdCustomHotButton {
 public:
  using THdCustomHotButton::THdCustomHotButton;
};

// ---------------------------------------------------------------------------------------------
// Header panels

// A panel with a title row: a caption on the left and a hot button on the right. Attached to a
// header bar it folds into the header's caption when hidden, drops down below the header from there,
// and docks back in its old place when pinned or shown again.
class THdCustomHeaderPanel : public TCustomPanel {
 public:
  explicit THdCustomHeaderPanel(TComponent* owner);
  ~THdCustomHeaderPanel() override;
  void BeforeDestruction() override;

  TButtonType ButtonType() const { return FHotButton->ButtonType(); }
  void SetButtonType(TButtonType value);
  const std::string& PinnedCaption() const { return FPinnedCaption; }
  void SetPinnedCaption(const std::string& value);
  int TitleHeightOverride() const { return FTitleHeightOverride; }
  void SetTitleHeightOverride(int value);
  bool ShowHeader() const { return FShowHeader; }
  void SetShowHeader(bool value);
  TFont& TitleFont() { return FCaptionButton->Font(); }
  // Recomputes the title height after a change of the title font.
  void TitleFontChanged();

  // The title row's height: the title font's text height + 3, or the hot button's height + 5 when
  // that is more.
  int TitleHeight() const { return FTitleHeight; }
  // The title row in the window's coordinates (the client area starts inside the border width).
  TRect TitleRect() const;
  THdHotButton* HotButton() const { return FHotButton; }
  THdHeaderButton* TitleButton() const { return FCaptionButton; }
  THdCustomOutHeader* Header() const { return FHeader; }
  // Folded into its header's caption (hidden while attached).
  bool Folded() const { return FFolded; }

  void SetVisible(bool value) override;
  void SetText(const std::string& value) override;
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  void AdjustClientRect(TRect& rect) override;
  void Paint() override;
  void Resize() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class THdCustomOutHeader;
  void CalcTitleHeight();
  void PlaceTitleControls();
  void UpdateTitleCaption();
  void AttachTo(THdCustomOutHeader* header);
  void Detach();
  void Fold();
  void Unfold();
  // Drops the folded panel down below its header, or hides it again.
  void DropDown(bool down);
  void HotButtonClose(TObject* sender);

  THdHeaderButton* FCaptionButton = nullptr;
  THdHotButton* FHotButton = nullptr;
  std::string FPinnedCaption;
  int FTitleHeightOverride = 0;
  bool FShowHeader = true;
  int FTitleHeight = 0;
  THdCustomOutHeader* FHeader = nullptr;
  bool FChangingVisibility = false;
  bool FFolded = false;
  // What folding saved.
  struct TSaved {
    TAlign Align = alNone;
    TRect Bounds;
    TWinControl* Parent = nullptr;
    TBevelCut BevelInner = bvNone;
    TBevelCut BevelOuter = bvNone;
    int BorderWidth = 0;
    TButtonType ButtonType = btStandard;
  } FSaved;
};

class THdHeaderPanel : public THdCustomHeaderPanel {
 public:
  using THdCustomHeaderPanel::THdCustomHeaderPanel;
};
