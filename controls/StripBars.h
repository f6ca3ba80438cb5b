// Glyph tool buttons (a glyph and a caption, up, hot, pressed and exclusive in a group, with a
// drop-down menu) and a small toolbar family: docks along a form's edges that hold toolbars in rows,
// toolbars that dock there or float in their own small caption window, and separators.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/ButtonGlyph.h"
#include "controls/EnumSet.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Menus.h"

class TDockStrip;
class TStripToolbar;
class TCustomForm;

// ---------------------------------------------------------------------------------------------
// Glyph tool buttons

// A windowless push button with a glyph and a caption. A button of a group (GroupIndex not 0) stays
// down until another button of its group goes down (or, with AllowAllUp, until it is clicked again);
// a button with a DropdownMenu drops it down below itself (with DropdownCombo only from its arrow
// part). While the mouse is over it the button is hot; a 125 ms timer ends that when the mouse has
// gone to a control it did not tell about.
class TStripButton : public TGraphicControl {
 public:
  explicit TStripButton(TComponent* owner);
  ~TStripButton() override;
  void BeforeDestruction() override;

  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value);
  TButtonDisplayMode DisplayMode() const { return FDisplayMode; }
  void SetDisplayMode(TButtonDisplayMode value);
  bool Down() const { return FDown; }
  void SetDown(bool value);
  bool DropdownArrow() const { return FDropdownArrow; }
  void SetDropdownArrow(bool value);
  bool DropdownCombo() const { return FDropdownCombo; }
  void SetDropdownCombo(bool value);
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool value);
  TBitmap& Glyph() { return FGlyph->Glyph(); }
  void SetGlyph(TBitmap* value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout value);
  int Margin() const { return FMargin; }
  void SetMargin(int value);
  TStripNumGlyphs NumGlyphs() const { return FGlyph->NumGlyphs(); }
  void SetNumGlyphs(TStripNumGlyphs value);
  bool OldDisabledStyle() const { return FGlyph->OldDisabledStyle(); }
  void SetOldDisabledStyle(bool value);
  bool Opaque() const { return FOpaque; }
  void SetOpaque(bool value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);

  TStripButtonState State() const { return FState; }
  // The button is hot (the mouse is over it).
  bool MouseInControl() const { return FMouseInControl; }
  bool MouseIsDown() const { return FMouseIsDown; }
  bool InClick() const { return FInClick; }
  TButtonGlyph& ButtonGlyph() { return *FGlyph; }

  // Repaints; when the button is flat, not opaque and erase is set, what lies below is painted too.
  void Redraw(bool erase);
  // Makes the button hot when it is the control under the cursor, else ends its hot state.
  void UpdateTracking();
  // The button that owns the hot-tracking timer now, or nullptr.
  static TStripButton* TimerOwner();

  void Click() override;
  void Dispatch(TMessage& message) override;

  // Fired when hot tracking starts and ends.
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseExit;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend struct TStripButtonUnit;
  void UpdateExclusive();
  void ButtonPressed(int groupIndex, TStripButton* sender);
  void MouseEntered();
  void MouseLeft();
  bool InsidePressArea(int x, int y) const;
  void ApplyOpaqueStyle();
  TPoint DropdownPoint() const;

  std::unique_ptr<TButtonGlyph> FGlyph;
  bool FAllowAllUp = false;
  int FGroupIndex = 0;
  TButtonDisplayMode FDisplayMode = dmBoth;
  bool FDown = false;
  bool FDropdownArrow = true;
  bool FDropdownCombo = false;
  TPopupMenu* FDropdownMenu = nullptr;
  bool FFlat = true;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  bool FOpaque = true;
  int FSpacing = 4;
  bool FWordWrap = false;
  TStripButtonState FState = bsUp;
  bool FMouseInControl = false;
  bool FMouseIsDown = false;
  bool FMenuIsDown = false;
  bool FInClick = false;
};

// ---------------------------------------------------------------------------------------------
// Rows of a dock (the arrangement rules, apart from any window)

// A toolbar in a dock: its row and position, and its size along and across the dock.
struct TDockRowItem {
  int Row = 0;
  int Pos = -1;  // -1: after the last toolbar of its row
  int Length = 0;
  int Thickness = 0;
};

// Arranges the toolbars of a dock whose length (along its edge) is dockLength: sorted by row and
// position, all in row 0 with limitToOneRow, empty rows closed up, positions made non-overlapping,
// a row reaching past the end moved back as a whole, positions kept from 0 on. The items take their
// final rows and positions; returns each row's thickness (its thickest toolbar, at least 8).
std::vector<int> ArrangeDockRows(std::vector<TDockRowItem*> items, int dockLength, bool limitToOneRow);

// The row under a point that lies offset pixels across the dock: within 5 pixels of a row's start
// edge a new row inserted before that row; inside a row that row; beyond the last row a new last row.
struct TDockRowHit {
  int Row = 0;
  bool NewRow = false;
};
TDockRowHit DockRowAt(const std::vector<int>& rowThicknesses, int offset);

// ---------------------------------------------------------------------------------------------
// Toolbar docks

enum TDockPosition : std::uint8_t { dpTop, dpBottom, dpLeft, dpRight };
enum TDockBoundLine : std::uint8_t { blTop, blBottom, blLeft, blRight };
using TDockBoundLines = TEnumSet<TDockBoundLine>;
using TInsertRemoveEvent = std::function<void(TObject* sender, bool inserting, TStripToolbar* bar)>;

// A strip along one edge of a form that holds toolbars in rows.
class TDockStrip : public TCustomControl {
 public:
  // EInvalidOperation unless the owner is a form.
  explicit TDockStrip(TComponent* owner);
  ~TDockStrip() override;
  void BeforeDestruction() override;

  bool AllowDrag() const { return FAllowDrag; }
  void SetAllowDrag(bool value);
  TBitmap& Background() { return FBackground; }
  void SetBackground(TBitmap* value);
  bool BackgroundTransparent() const { return FBackgroundTransparent; }
  void SetBackgroundTransparent(bool value);
  TDockBoundLines BoundLines() const { return FBoundLines; }
  void SetBoundLines(TDockBoundLines value);
  bool FixAlign() const { return FFixAlign; }
  void SetFixAlign(bool value);
  bool LimitToOneRow() const { return FLimitToOneRow; }
  void SetLimitToOneRow(bool value);
  TDockPosition Position() const { return FPosition; }
  void SetPosition(TDockPosition value);

  // The docked toolbars, in the order they joined.
  int ToolbarCount() const { return static_cast<int>(FToolbars.size()); }
  TStripToolbar* Toolbars(int index) const { return FToolbars[static_cast<std::size_t>(index)]; }
  // The thickness of each row, as the last arrangement made them.
  const std::vector<int>& RowSizes() const { return FRowSizes; }
  bool Vertical() const { return FPosition == dpLeft || FPosition == dpRight; }

  // Places the toolbars in their rows and gives the dock the thickness they need.
  void ArrangeToolbars();
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

  void SetParent(TWinControl* parent) override;
  void SetVisible(bool value) override;
  void Dispatch(TMessage& message) override;

  TInsertRemoveEvent OnInsertRemoveBar;

 protected:
  void Paint() override;
  void Resize() override;
  void Loaded() override;

 private:
  friend class TStripToolbar;
  void InsertToolbar(TStripToolbar* toolbar);
  void RemoveToolbar(TStripToolbar* toolbar);
  // Tiles the background over rect of canvas, lined up with the tiles of the other docks of the form.
  void PaintBackground(TCanvas& canvas, const TRect& rect, TPoint origin);
  TBitmap* BackgroundImage();
  void BackgroundChanged();

  bool FAllowDrag = true;
  TBitmap FBackground;
  std::unique_ptr<TBitmap> FTransparentBackground;
  bool FBackgroundTransparent = false;
  TDockBoundLines FBoundLines;
  bool FFixAlign = false;
  bool FLimitToOneRow = false;
  TDockPosition FPosition = dpTop;
  std::vector<TStripToolbar*> FToolbars;
  std::vector<int> FRowSizes;
  int FUpdateCount = 0;
  bool FArranging = false;
};

// ---------------------------------------------------------------------------------------------
// Toolbars

// A toolbar that lies in a dock's row or floats in its own small caption window.
class TStripToolbar : public TCustomControl {
 public:
  // EInvalidOperation unless the owner is a form.
  explicit TStripToolbar(TComponent* owner);
  ~TStripToolbar() override;
  void BeforeDestruction() override;

  bool CanDockLeftRight() const { return FCanDockLeftRight; }
  void SetCanDockLeftRight(bool value);
  bool CloseButton() const { return FCloseButton; }
  void SetCloseButton(bool value);
  TDockStrip* DefaultDock() const { return FDefaultDock; }
  void SetDefaultDock(TDockStrip* value);
  // The dock the toolbar lies in; nullptr: it floats.
  TDockStrip* DockedTo() const { return FDockedTo; }
  void SetDockedTo(TDockStrip* value);
  int DockRow() const { return FDockRow; }
  void SetDockRow(int value);
  int DockPos() const { return FDockPos; }
  void SetDockPos(int value);

  bool Floating() const { return FDockedTo == nullptr; }
  // Where the toolbar floats (screen coordinates of its window).
  TRect FloatingRect() const { return FFloatingRect; }
  void SetFloatingRect(const TRect& value);
  // The size the toolbar takes in a dock.
  TSize DockedSize() const { return FDockedSize; }
  // The outer sizes a floating toolbar can take, from its widest arrangement down.
  std::vector<TSize> FloatingSizes();
  // Whether a drag or an edge sizing runs.
  bool Dragging() const { return FDragMode != TDragMode::None; }
  // The number of lines the controls took in the last arrangement.
  int LineCount() const { return static_cast<int>(FLines.size()); }

  // Places the controls in lines and computes the docked and floating sizes.
  void ArrangeControls();

  void SetParent(TWinControl* parent) override;
  void SetVisible(bool value) override;
  void Dispatch(TMessage& message) override;

  TNotifyEvent OnClose;
  TNotifyEvent OnDockChanged;
  TNotifyEvent OnDockChanging;
  TNotifyEvent OnRecreated;
  TNotifyEvent OnRecreating;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;

 private:
  friend class TDockStrip;
  friend struct TFloatingToolbars;
  enum class TDragMode : std::uint8_t { None, Move, Size, CloseButton };
  struct TLine {
    std::vector<TControl*> Controls;
    int Thickness = 0;
  };

  // The kind of place the toolbar is in: floating, a top or bottom dock, a left or right dock.
  enum class TPlace : std::uint8_t { Floating, Horizontal, Vertical };
  TPlace Place() const;
  bool HasDragHandle() const;
  std::vector<TControl*> OrderedControls() const;
  void ControlInserted(TControl* control);
  // Lines of the controls for a floating client width (no wrap when width < 0); returns the
  // content size and fills lines.
  TSize LayOut(TPlace place, int wrapWidth, std::vector<TLine>& lines, bool apply);
  TRect FloatingFrameInsets() const;
  void MakeFloating(const TRect& screenRect);
  void EndDrag(bool apply);
  void DrawDragOutline();
  void UpdateDragTarget(TPoint screen);
  void CloseToolbar();

  // The owning form, as a component (still valid to ask while the form is being freed).
  const TComponent* FOwnerForm = nullptr;
  bool FCanDockLeftRight = true;
  bool FCloseButton = true;
  TDockStrip* FDefaultDock = nullptr;
  TDockStrip* FDockedTo = nullptr;
  int FDockRow = 0;
  int FDockPos = -1;
  TRect FFloatingRect;
  bool FFloatingRectSet = false;
  int FFloatingWidth = -1;  // the client width floating lines wrap at; -1: the widest arrangement
  TSize FDockedSize{8, 8};
  std::vector<TLine> FLines;
  // The controls in their order along the toolbar.
  std::vector<TControl*> FOrder;
  bool FArranging = false;

  TDragMode FDragMode = TDragMode::None;
  TPoint FGrab;  // the press's offset from the toolbar's window corner
  TPoint FDragStart;
  TRect FOutline;
  int FOutlineThickness = 0;
  bool FOutlineShown = false;
  TDockStrip* FDragDock = nullptr;
  TDockRowHit FDragRow;
  int FDragPos = 0;
  int FSizeEdge = 0;  // the hit-test code of the edge being dragged
  TRect FSizeStart;
  bool FClosePressed = false;
};

// ---------------------------------------------------------------------------------------------
// Separators and the floating parent

using TToolbarSepSize = int;

// A gap between a toolbar's controls, with an etched line through its middle unless Blank.
class TStripSeparator : public TGraphicControl {
 public:
  explicit TStripSeparator(TComponent* owner);

  bool Blank() const { return FBlank; }
  void SetBlank(bool value);
  TToolbarSepSize SizeHorz() const { return FSizeHorz; }
  void SetSizeHorz(TToolbarSepSize value);
  TToolbarSepSize SizeVert() const { return FSizeVert; }
  void SetSizeVert(TToolbarSepSize value);

  // EInvalidOperation for any parent but a toolbar.
  void SetParent(TWinControl* parent) override;

 protected:
  void Paint() override;

 private:
  void Changed();
  bool FBlank = false;
  TToolbarSepSize FSizeHorz = 6;
  TToolbarSepSize FSizeVert = 6;
};

// The hidden window of a form that owns its floating toolbars.
class TFloatParent : public TWinControl {
 public:
  explicit TFloatParent(TComponent* owner);

 protected:
  void CreateParams(TCreateParams& params) override;
};
