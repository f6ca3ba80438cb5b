// More controls: panel, bevel, image, radio group, splitter, and the timer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/StdCtrls.h"

// ---------------------------------------------------------------------------------------------
// Panel

enum TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
using TPanelBevel = TBevelCut;

// A windowed container with a centred (or aligned) caption. Its frame is, from its edge inwards, the
// outer bevel, the border (BorderWidth pixels in the panel's colour) and the inner bevel. The border
// width is outside the client area, as for every window control; the bevels are inside it, and the
// children are aligned within them. BorderStyle bsSingle adds a sunken edge outside it all.
class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* owner);

  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  // Whether the caption is drawn.
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void AdjustClientRect(TRect& rect) override;
  // Bevels, border, background and the caption.
  void Paint() override;
  // Draws the frame with the corner inside the sunken edge (the window's corner without one) at
  // origin; returns what lies inside it.
  TRect PaintFrame(TCanvas& canvas, TPoint origin);
  // With AutoSize the panel takes the size its children need.
  bool CanAutoSize(int& newWidth, int& newHeight) override;

 private:
  void BordersChanged();
  int EdgeWidth() const { return FBorderStyle == bsSingle ? 2 : 0; }

  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  TBorderStyle FBorderStyle = bsNone;
  TAlignment FAlignment = taCenter;
  bool FShowCaption = true;
};

class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};

// ---------------------------------------------------------------------------------------------
// Bevel

enum TBevelShape : std::uint8_t {
  bsBox,
  bsFrame,
  bsTopLine,
  bsBottomLine,
  bsLeftLine,
  bsRightLine,
  bsSpacer
};
enum TBevelStyle : std::uint8_t { bsLowered, bsRaised };

// A box, frame or line drawn in the 3-D colours.
class TBevel : public TGraphicControl {
 public:
  explicit TBevel(TComponent* owner);

  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape value);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle value);

 protected:
  void Paint() override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

// ---------------------------------------------------------------------------------------------
// Image

// The system's icons of messages.
constexpr int IDI_HAND = 32513;
constexpr int IDI_QUESTION = 32514;
constexpr int IDI_EXCLAMATION = 32515;
constexpr int IDI_ASTERISK = 32516;
constexpr int IDI_ERROR = IDI_HAND;
constexpr int IDI_WARNING = IDI_EXCLAMATION;
constexpr int IDI_INFORMATION = IDI_ASTERISK;

// Makes the bitmap the system icon (32 x 32) drawn over the background colour; false for an
// unknown icon.
bool LoadSystemIcon(TBitmap& bitmap, int icon, TColor background = clBtnFace);

// A picture: a bitmap, empty at first; OnChange tells of changes.
class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;

  TBitmap& Bitmap();
  int Width() const;
  int Height() const;
  bool Empty() const;
  // Reads a bitmap file; EInvalidGraphic when it is not one the reader knows.
  void LoadFromFile(const std::string& fileName);
  void Assign(const TPersistent* source) override;

  TNotifyEvent OnChange;

 private:
  std::unique_ptr<TBitmap> FBitmap;
};

class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// Shows a picture: at its top-left corner, centred, or stretched to the control.
class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  TPicture& Picture() { return FPicture; }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  bool Center() const { return FCenter; }
  void SetCenter(bool value);
  // Pixels of the colour of the picture's bottom-left pixel are not drawn.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);

 protected:
  void Paint() override;
  bool CanAutoSize(int& newWidth, int& newHeight) override;

 private:
  TPicture FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FTransparent = false;
};

// ---------------------------------------------------------------------------------------------
// Radio group

// A group box of radio buttons, one per item, in Columns columns; ItemIndex is the checked one.
class TCustomRadioGroup : public TCustomGroupBox {
 public:
  explicit TCustomRadioGroup(TComponent* owner);
  ~TCustomRadioGroup() override;

  TStrings& Items() { return *FItems; }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value);
  int Columns() const { return FColumns; }
  void SetColumns(int value);
  // The radio button of an item.
  TRadioButton* Buttons(int index) const;

 protected:
  void Loaded() override;
  void Dispatch(TMessage& message) override;

 private:
  void UpdateButtons();
  void ArrangeButtons();
  void ButtonClicked(TRadioButton* button);

  std::unique_ptr<TStringList> FItems;
  std::vector<TRadioButton*> FButtons;
  int FItemIndex = -1;
  int FColumns = 1;
  bool FUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup {
 public:
  explicit TRadioGroup(TComponent* owner) : TCustomRadioGroup(owner) {}
};

// ---------------------------------------------------------------------------------------------
// Splitter

enum TResizeStyle : std::uint8_t { rsNone, rsLine, rsUpdate, rsPattern };

using TCanResizeEvent = std::function<void(TObject* sender, int& newSize, bool& accept)>;

// A bar between an aligned control and the rest of its parent: dragging it resizes that control.
// It is aligned like the control it resizes and placed right after it; while it is dragged with
// rsLine or rsPattern an inverted line shows where it will end.
class TSplitter : public TGraphicControl {
 public:
  explicit TSplitter(TComponent* owner);

  // The least size of the control and of what remains beside it.
  int MinSize() const { return FMinSize; }
  void SetMinSize(int value) { FMinSize = std::max(value, 1); }
  TResizeStyle ResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle value) { FResizeStyle = value; }
  // The control the splitter resizes (found again at each drag).
  TControl* ResizeControl() const;

  TNotifyEvent OnMoved;
  TCanResizeEvent OnCanResize;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Dispatch(TMessage& message) override;

 private:
  bool Horizontal() const { return Align() == alLeft || Align() == alRight; }
  void DrawLine();
  void UpdateSize(int x, int y);
  void StopSizing();

  int FMinSize = 30;
  TResizeStyle FResizeStyle = rsPattern;
  TGuardedPtr<TControl> FControl;
  bool FSizing = false;
  bool FLineDrawn = false;
  TPoint FDown;
  int FOldSize = 0;
  int FNewSize = 0;
  int FMaxSize = 0;
  int FStart = 0;  // the splitter's place when the drag began
  int FLinePos = 0;
};

// ---------------------------------------------------------------------------------------------
// Timer

// Raises OnTimer every Interval milliseconds while it is enabled; setting Enabled or Interval starts
// the period again. It runs on the layer's timers (the test clock in tests).
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned value);

  TNotifyEvent OnTimer;

 protected:
  void Loaded() override;
  virtual void Timer();

 private:
  void Update();

  bool FEnabled = true;
  unsigned FInterval = 1000;
  std::uintptr_t FTimer = 0;
};
