// Controls: the visual components, windowless (TGraphicControl) and windowed (TWinControl,
// TCustomControl), with bounds, alignment, visibility, text, colour, font, cursor, hints, mouse and
// keyboard events, painting and the window messages behind all of it.
//
// How a control lives:
// - It is created with an owner (which frees it) and placed with SetParent; a windowed control's
//   window (Handle) is made on demand: when it is shown, when Handle() or HandleNeeded() is called,
//   or when a canvas draws on it. CreateParams and CreateWnd decide what the window is; RecreateWnd
//   makes it again. A control is freed by its owner, by Free(), or by delete (see TComponent).
// - Every message to a control goes through WindowProc, which is the virtual WndProc unless someone
//   replaced it (subclassing: keep the old one and call it). WndProc does the control's own
//   preprocessing and calls Dispatch, the table of message handlers: derived classes override
//   Dispatch, switch on the number and call the base Dispatch for what they leave. What nobody
//   handles reaches DefaultHandler, the window's default processing.
// - Perform calls WindowProc at once. SendMessage and PostMessage (WinApi.h) address windows by handle.
// - Painting happens in WM_PAINT: Paint draws on Canvas, which is clipped to the part to repaint.
//   A canvas used outside painting draws at once into the window's picture (every window keeps one),
//   so feedback drawn with the inverting pen modes (pmNot, pmXor) can be drawn twice to remove it.
// - Coordinates of a control are relative to its parent's client area; a top-level window's are
//   screen coordinates.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/KeyCodes.h"
#include "platform/Messages.h"
#include "platform/Types.h"

class TWinControl;
class TCustomForm;
class TBasicAction;
class TBasicActionLink;

// ---------------------------------------------------------------------------------------------
// Small types

enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

// The frame of a form; controls with a frame (edits, memos, list boxes, panels) use the first two.
enum TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

using TAnchors = std::uint8_t;
constexpr TAnchors akLeft = 1;
constexpr TAnchors akTop = 2;
constexpr TAnchors akRight = 4;
constexpr TAnchors akBottom = 8;

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// Cursors: the standard ones are negative; 0 is the default; positive numbers are the program's own
// cursors registered in Screen->Cursors.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// What a control is (ControlStyle).
using TControlStyle = std::uint32_t;
constexpr TControlStyle csAcceptsControls = 1u << 0;  // may be the parent of other controls
constexpr TControlStyle csCaptureMouse = 1u << 1;     // captures the mouse while a button is down
constexpr TControlStyle csClickEvents = 1u << 2;      // a press and release on it make a click
constexpr TControlStyle csFramed = 1u << 3;
constexpr TControlStyle csSetCaption = 1u << 4;    // the name given at design becomes the caption
constexpr TControlStyle csOpaque = 1u << 5;        // paints all of its area (nothing is erased under it)
constexpr TControlStyle csDoubleClicks = 1u << 6;  // double clicks are reported as such
constexpr TControlStyle csFixedWidth = 1u << 7;
constexpr TControlStyle csFixedHeight = 1u << 8;
constexpr TControlStyle csNoStdEvents = 1u << 9;  // mouse and key events are not raised
constexpr TControlStyle csActionClient = 1u << 10;
constexpr TControlStyle csReplicatable = 1u << 11;

// What a control is doing (ControlState).
using TControlState = std::uint32_t;
constexpr TControlState csLButtonDown = 1u << 0;
constexpr TControlState csClicked = 1u << 1;
constexpr TControlState csAlignmentNeeded = 1u << 2;
constexpr TControlState csFocusing = 1u << 3;
constexpr TControlState csCreating = 1u << 4;
constexpr TControlState csCustomPaint = 1u << 5;
constexpr TControlState csDestroyingHandle = 1u << 6;

using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
// A key handler may set key to 0: the key is then taken and goes no further.
using TKeyEvent = std::function<void(TObject* sender, std::uint16_t& key, TShiftState shift)>;
// key is a Unicode code point; setting it to 0 drops the character.
using TKeyPressEvent = std::function<void(TObject* sender, char32_t& key)>;
using TMouseWheelEvent =
    std::function<void(TObject* sender, TShiftState shift, int wheelDelta, TPoint mousePos, bool& handled)>;
using TContextPopupEvent = std::function<void(TObject* sender, TPoint mousePos, bool& handled)>;
// A window procedure: WindowProc of a control, replaceable to watch or change its messages.
using TWndMethod = std::function<void(TMessage& message)>;

// The shift state of the keyboard and mouse right now (from the layer's key table).
TShiftState KeyboardStateToShiftState();
// The shift state of a client mouse message's key flags (MK_...), with Alt from the key table.
TShiftState KeysToShiftState(WPARAM keys);
// The shift state of a key message's key data (Alt from bit 29), Shift and Ctrl from the key table.
TShiftState KeyDataToShiftState(LPARAM keyData);

// Size limits of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
 public:
  int MinWidth() const { return FMinWidth; }
  int MinHeight() const { return FMinHeight; }
  int MaxWidth() const { return FMaxWidth; }
  int MaxHeight() const { return FMaxHeight; }
  void SetMinWidth(int value);
  void SetMinHeight(int value);
  void SetMaxWidth(int value);
  void SetMaxHeight(int value);
  void Assign(const TPersistent* source) override;

  TNotifyEvent OnChange;

 private:
  void Changed();
  int FMinWidth = 0;
  int FMinHeight = 0;
  int FMaxWidth = 0;
  int FMaxHeight = 0;
};

// Dragging and docking (see DockTree.h).
enum TDragKind : std::uint8_t { dkDrag, dkDock };
enum TDragMode : std::uint8_t { dmManual, dmAutomatic };
enum TDragState : std::uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
enum TDockOrientation : std::uint8_t { doNoOrient, doHorizontal, doVertical };
class TControl;
class TDragDockObject;
class IDockManager;
// Whether a site takes a client dropped at a screen point: influenceRect (screen) is where the
// site reacts; a handler may change it and canDock.
using TGetSiteInfoEvent = std::function<void(TObject* sender, TControl* dockClient, TRect& influenceRect,
                                             TPoint mousePos, bool& canDock)>;
using TDockOverEvent = std::function<void(TObject* sender, TDragDockObject* source, int x, int y,
                                          TDragState state, bool& accept)>;
using TDockDropEvent = std::function<void(TObject* sender, TDragDockObject* source, int x, int y)>;
using TUnDockEvent =
    std::function<void(TObject* sender, TControl* client, TWinControl* newTarget, bool& allow)>;

// What a window is made as (TWinControl::CreateParams).
struct TCreateParams {
  std::string Caption;
  std::uint32_t Style = 0;    // WS_...
  std::uint32_t ExStyle = 0;  // WS_EX_...
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  // The parent of a child window (WS_CHILD); the owner of a top-level one (0: none).
  HWND WndParent = 0;
  std::uint32_t WindowClassStyle = 0;  // CS_...
  std::string WinClassName;
  // A top-level form whose frame the layer draws inside the window instead of the window manager
  // (the form then sees presses on its caption and borders: a dock drag can start there).
  bool DrawnFrame = false;
};

// What a hint window is about to show (CM_HINTSHOW points to it); handlers may change it.
struct THintInfo {
  class TControl* HintControl = nullptr;
  TPoint HintPos;        // screen position of the hint window
  int HintMaxWidth = 0;  // 0: no limit
  TColor HintColor = 0;
  TRect CursorRect;       // the hint stays while the cursor is inside (client coordinates)
  TPoint CursorPos;       // client coordinates
  int ReshowTimeout = 0;  // ms; 0: no reshow while the cursor stays
  int HideTimeout = 0;    // ms; 0: the application's pause
  std::string HintStr;
};
inline THintInfo* HintInfoOf(LPARAM lParam) {
  return reinterpret_cast<THintInfo*>(lParam);
}

// ---------------------------------------------------------------------------------------------
// TControl

// A visual component: bounds in its parent, alignment, visibility, text, colour, font and input.
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  void BeforeDestruction() override;

  // ---- Parent and bounds ----

  TWinControl* Parent() const { return FParent; }
  // Moves the control into another parent (nullptr removes it); a windowed control's window moves
  // with it.
  virtual void SetParent(TWinControl* parent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  // Moves and sizes the control (sizes are kept within Constraints).
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return TRect{FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  void SetBoundsRect(const TRect& rect) { SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height()); }
  // Scales place and size (and an own font's height) by multiplier / divider, as for a screen of
  // another resolution (multiplier Screen->PixelsPerInch(), divider 96); a window scales its
  // children too.
  virtual void ChangeScale(int multiplier, int divider);

  // The client area: all of a windowless control; a window's area inside its frame.
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  void SetClientSize(int width, int height);
  // The screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint point) const;
  TPoint ScreenToClient(TPoint point) const;
  // The client point where a context menu asked for by the keys (Shift+F10, the context-menu key)
  // opens: the top-left corner; a control with a focused item answers that item's place.
  virtual TPoint ContextPopupPoint() const { return TPoint{0, 0}; }
  // Client coordinates of the parent's client area to this control's and back.
  TPoint ParentToClient(TPoint point) const;
  TPoint ClientToParent(TPoint point) const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors value);
  TSizeConstraints& Constraints() { return FConstraints; }
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool value);

  // Places the control in front of (or behind) its siblings of its kind.
  void BringToFront();
  void SendToBack();

  // ---- State ----

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // True when the control and all its parents are visible (for a window: its window is shown).
  virtual bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);

  const std::string& Caption() const { return GetTextValue(); }
  void SetCaption(const std::string& value) { SetText(value); }
  // Text and Caption are one property.
  std::string Text() const { return GetTextValue(); }
  virtual void SetText(const std::string& value);

  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value);

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value) { FHelpContext = value; }

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle value) { FControlStyle = value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState value) { FControlState = value; }

  // While true the control receives every mouse message (MouseCapture of the layer's capture).
  bool MouseCapture() const;
  void SetMouseCapture(bool value);

  // The action whose caption, hint, enabled state... the control shows, and whose execution its
  // click runs.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* value);

  // ---- Dragging and docking ----

  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind value) { FDragKind = value; }
  // dmAutomatic: a press of the left button starts a drag once the mouse moves.
  TDragMode DragMode() const { return FDragMode; }
  virtual void SetDragMode(TDragMode value) { FDragMode = value; }
  // The site the control is docked in; nullptr when it is not docked.
  TWinControl* HostDockSite() const { return FHostDockSite; }
  // A dockable control docked nowhere that is a window of its own (a top-level form).
  bool Floating() const;
  // The size the control takes when it floats (its size when 0).
  int UndockWidth() const { return FUndockWidth > 0 ? FUndockWidth : FWidth; }
  void SetUndockWidth(int value) { FUndockWidth = value; }
  int UndockHeight() const { return FUndockHeight > 0 ? FUndockHeight : FHeight; }
  void SetUndockHeight(int value) { FUndockHeight = value; }
  TDockOrientation DockOrientation() const { return FDockOrientation; }
  void SetDockOrientation(TDockOrientation value) { FDockOrientation = value; }
  // Docks the control into the site at the side of dropControl (of the site without it), as a drop
  // there would; nullptr floats it at its undock size. True when it ends up docked there (floating
  // for nullptr).
  bool ManualDock(TWinControl* newDockSite, TControl* dropControl = nullptr, TAlign controlSide = alNone);
  // Floats the control in the screen rectangle (a form becomes a top-level window there); false for
  // a control that is not a form, or when its site refuses to let it go.
  bool ManualFloat(const TRect& screenPos);
  // Starts a dock drag of the control (see DockTree.h); threshold -1 is DragThreshold.
  void BeginDrag(bool immediate, int threshold = -1);
  // Ends the control's drag: with drop where the mouse is, else cancelled.
  void EndDrag(bool drop);
  bool Dragging() const;
  // Moves the control into the site at the client rectangle, or out of every site (nullptr) to the
  // screen rectangle; the old site is told first (CM_UNDOCKCLIENT) and may refuse (false).
  virtual bool Dock(TWinControl* newDockSite, const TRect& rect);

  // ---- Messages ----

  // The window procedure in effect: WndProc unless replaced.
  const TWndMethod& WindowProc() const { return FWindowProc; }
  void SetWindowProc(TWndMethod value);
  // Sends a message to the control at once through WindowProc and returns its result.
  LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // The control's window procedure: preprocessing, then Dispatch.
  virtual void WndProc(TMessage& message);
  // The message handlers; unhandled messages go to DefaultHandler.
  virtual void Dispatch(TMessage& message);
  // What happens to a message nobody handled (windowed controls: the window's default processing).
  virtual void DefaultHandler(TMessage& message);

  // ---- Painting ----

  // Marks the control for repainting (its parent's area for a windowless control).
  virtual void Invalidate();
  // Repaints what is marked now.
  virtual void Update();
  void Repaint();
  void Refresh() { Repaint(); }

  // ---- Events ----

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  // The context menu is asked for at a client point: the mouse's, or (-1, -1) when the keys asked
  // (ContextPopupPoint tells where to show it then).
  TContextPopupEvent OnContextPopup;

  // Runs the click: the action's execution when there is one and OnClick is its own, else OnClick.
  virtual void Click();

  // The form this control is on (nullptr when none).
  TCustomForm* ParentForm() const;

 protected:
  // The text as stored (windowed controls with an editable window read the window).
  virtual const std::string& GetTextValue() const { return FText; }
  // Stores the text and tells the control (CM_TEXTCHANGED).
  void SetTextValue(const std::string& value);
  // Stores the text only (a window that kept the text hands it back before it goes).
  void SetTextValueQuiet(const std::string& value) { FText = value; }

  virtual void DblClick();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void Resize();
  virtual bool DoContextPopup(TPoint mousePos);
  virtual void Loaded() override;
  // Called when the size within the parent changed; realigns.
  virtual void RequestAlign();
  // Applies the constraints to a proposed size.
  virtual void ConstrainedResize(int& width, int& height);
  // The size the control wants when AutoSize is set; false when it has none.
  virtual bool CanAutoSize(int& newWidth, int& newHeight);
  void AdjustSize();
  // The font or colour of the parent changed (ParentFont / ParentColor).
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void VisibleChanging() {}
  virtual void EnabledChanged();
  // The action changed: the control takes what the action shows.
  virtual void ActionChange(TBasicAction* sender, bool checkDefaults);
  // The action's checked state changed (buttons and check boxes show it).
  virtual void ActionChecked(bool /*value*/) {}

  // The layer's notification that the bounds changed from outside (window moved by the user or the
  // window manager); updates the fields without moving the window again.
  void UpdateBoundsRect(const TRect& rect);
  void UpdateAnchorRules();

  // CM_FLOAT: a dock drag ended outside every site; floats the control at the drag's rectangle.
  virtual void DoFloatMsg(TDragDockObject& source);
  // Tells the host dock site of a change of the control (CM_DOCKNOTIFICATION).
  void SendDockNotification(UINT msg, WPARAM wParam, LPARAM lParam);

  TBasicActionLink* ActionLink() const { return FActionLink.get(); }

 private:
  friend class TWinControl;
  friend class TDockDragAccess;
  friend class TControlActionLink;
  friend struct TControlAccess;

  void FontChangedHandler();
  void HandleMouseMessage(TMessage& message);
  void DoMouseEnterLeave(bool enter);

  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  TAnchors FAnchors = akLeft | akTop;
  // Where the control was, and how big its parent's client area, when it was last placed; anchors
  // keep the distances from these.
  TPoint FAnchorRules;
  TSize FAnchorSize;
  TSize FOriginalParentSize;
  TSizeConstraints FConstraints;
  bool FAutoSize = false;
  bool FVisible = true;
  bool FEnabled = true;
  std::string FText;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TColor FColor = clWindow;
  bool FParentColor = false;
  TFont FFont;
  bool FParentFont = true;
  TCursor FCursor = crDefault;
  int FHelpContext = 0;
  TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
  TControlState FControlState = 0;
  TWndMethod FWindowProc;
  std::unique_ptr<TBasicActionLink> FActionLink;
  bool FMouseInControl = false;
  TDragKind FDragKind = dkDrag;
  TDragMode FDragMode = dmManual;
  TWinControl* FHostDockSite = nullptr;
  // Leaves the host dock site and ends a drag of the control, before the control's life ends.
  void UndockGoing();
  int FUndockWidth = 0;
  int FUndockHeight = 0;
  TDockOrientation FDockOrientation = doNoOrient;
};

// ---------------------------------------------------------------------------------------------
// TWinControl

// A control with a window of its own: it can hold other controls, take the keyboard focus and
// receive window messages by handle.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // ---- The window ----

  // The window handle; the window is made first when it does not exist.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != 0; }
  void HandleNeeded() { Handle(); }
  // The owner of a control without parent (0: none).
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND value);
  // Destroys the window and makes it again (also when its style changes).
  void RecreateWnd();
  // Destroys the window only (it is made again on demand).
  void DestroyHandle();

  // ---- Docking ----

  bool DockSite() const { return FDockSite; }
  void SetDockSite(bool value);
  // With DockSite: a dock manager places the docked controls.
  bool UseDockManager() const { return FUseDockManager; }
  void SetUseDockManager(bool value);
  IDockManager* DockManager() const { return FDockManager.get(); }
  // The controls docked here, in docking order.
  int DockClientCount() const { return static_cast<int>(FDockClients.size()); }
  TControl* DockClients(int index) const;
  // Whether the site takes client dropped at mousePos (screen) and where it reacts: the site's
  // screen rectangle grown by DockInfluence pixels, then OnGetSiteInfo.
  virtual void GetSiteInfo(TControl* client, TRect& influenceRect, TPoint mousePos, bool& canDock);
  // A drag over the site: the preview (PositionDockRect of the manager), then OnDockOver.
  virtual void DockOver(TDragDockObject& source, int x, int y, TDragState state, bool& accept);
  // The drop: the control moves in, the manager inserts it, OnDockDrop.
  virtual void DockDrop(TDragDockObject& source, int x, int y);

  TGetSiteInfoEvent OnGetSiteInfo;
  TDockOverEvent OnDockOver;
  TDockDropEvent OnDockDrop;
  TUnDockEvent OnUnDock;

  // Scales the control and its children by multiplier / divider (ChangeScale).
  void ScaleBy(int multiplier, int divider) { ChangeScale(multiplier, divider); }
  void ChangeScale(int multiplier, int divider) override;

  // ---- Children ----

  // All child controls, windowless ones first, each kind in its order (back to front).
  int ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
  TControl* Controls(int index) const;
  bool ContainsControl(const TControl* control) const;
  // The child (a window one only when allowWinControls) visible at the client point, topmost first.
  TControl* ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls = false) const;
  TControl* FindChildControl(std::string_view name) const;
  // Sends the message to every child (Perform), stopping when one sets a non-zero result.
  void Broadcast(TMessage& message);
  void NotifyControls(UINT msg);

  // Shows or hides the window as Visible and the parent's showing say (making it when shown), and
  // does the same for the children.
  virtual void UpdateShowing();

  // ---- Alignment ----

  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return FAlignLevel > 0; }
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);

  // ---- Focus ----

  bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value);
  int TabOrder() const;
  void SetTabOrder(int value);
  // The focusable children in tab order, depth first.
  void GetTabOrderList(std::vector<TWinControl*>& list) const;
  // The next (or previous) control after current in tab order; nullptr when none.
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                               bool checkParent) const;
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
  void SelectFirst();

  TRect ClientRect() const override;
  TPoint ClientOrigin() const override;
  bool Showing() const override;
  void SetVisible(bool value) override;
  void SetEnabled(bool value) override;
  void SetParent(TWinControl* parent) override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetText(const std::string& value) override;

  void Invalidate() override;
  void Update() override;
  void InvalidateRect(const TRect& rect);

  void WndProc(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  void Dispatch(TMessage& message) override;
  // The window is destroyed while the control is still whole.
  void BeforeDestruction() override;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TMouseWheelEvent OnMouseWheel;

 protected:
  // The dock manager of the site (DefaultDockTreeClass() here).
  virtual std::unique_ptr<IDockManager> CreateDockManager();
  // A client came in: it is placed in the site at the rectangle (client coordinates).
  virtual void DoAddDockClient(TControl* client, const TRect& rect);
  // A client has left the site.
  virtual void DoRemoveDockClient(TControl* client);
  // A client is about to leave for newTarget: OnUnDock decides.
  virtual bool DoUnDock(TWinControl* newTarget, TControl* client);

  // What the window is made as; derived controls add their styles.
  virtual void CreateParams(TCreateParams& params);
  // Makes the window: CreateParams, then CreateWindowHandle; derived controls set it up afterwards.
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& params);
  // Before the window goes (it still exists).
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  void CreateHandle();

  // Places the aligned and anchored children inside rect (the client area less the border width).
  virtual void AlignControls(TControl* control, TRect& rect);
  // The part of the client area the children are aligned in.
  virtual void AdjustClientRect(TRect& rect);
  // The constraints, then the site's dock manager bounds the size.
  void ConstrainedResize(int& width, int& height) override;
  // Paints the windowless children that intersect the part being painted.
  void PaintControls(TCanvas& canvas, const TRect& updateRect);
  // WM_PAINT: BeginPaint, PaintWindow, the windowless children, EndPaint.
  virtual void PaintHandler(TMessage& message);
  // Paints the window itself (nothing here; custom controls call Paint).
  virtual void PaintWindow(TCanvas& canvas, const TRect& updateRect);

  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(std::uint16_t& key, TShiftState shift);
  virtual void KeyUp(std::uint16_t& key, TShiftState shift);
  virtual void KeyPress(char32_t& key);
  virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
  // Whether the control takes the accelerator character (Alt+letter); true when it acted on it.
  virtual bool DialogChar(char32_t key);

  void Loaded() override;
  void FontChanged() override;
  void ColorChanged() override;
  void EnabledChanged() override;

  // The window was made (handle set); a derived control can put its native parts into it.
  virtual void WindowCreated() {}
  void SetShowingFlag(bool value) { FShowing = value; }

 private:
  friend class TControl;
  friend class TCustomForm;
  friend class TDockDragAccess;
  friend struct TControlAccess;

  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void AlignControlsNow(TControl* control);
  // CreateParams without making the parent's window (the style alone is wanted).
  void CreateParamsNoWindow(TCreateParams& params);
  void WMPaint(TMessage& message);
  void WMWindowPosChanged(TMessage& message);
  void WMSetFocus(TMessage& message);
  void WMKillFocus(TMessage& message);
  bool DoKeyDown(TMessage& message);
  bool DoKeyUp(TMessage& message);
  bool DoKeyPress(TMessage& message);

  HWND FHandle = 0;
  HWND FParentWindow = 0;
  std::vector<TControl*> FControls;        // windowless children, back to front
  std::vector<TWinControl*> FWinControls;  // windowed children, back to front
  std::vector<TWinControl*> FTabList;
  int FAlignLevel = 0;
  bool FAligning = false;
  int FBorderWidth = 0;
  bool FTabStop = false;
  bool FShowing = false;
  bool FDockSite = false;
  bool FUseDockManager = false;
  std::unique_ptr<IDockManager> FDockManager;
  std::vector<TControl*> FDockClients;
  // The docking messages, and the end of a dock site (its manager and clients let go).
  void CMDockClient(TMessage& message);
  void CMUnDockClient(TMessage& message);
  void CMDrag(TMessage& message);
  void DockSiteGoing();
  // Makes or frees the dock manager as DockSite and UseDockManager say (not while loading).
  void UpdateDockManager();
};

// ---------------------------------------------------------------------------------------------
// TGraphicControl and TCustomControl

// A windowless control: it paints on its parent's window and gets its mouse messages from it.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;

  // Draws in the parent's window, at the control's place, clipped to it.
  TCanvas& Canvas();

  void Dispatch(TMessage& message) override;

 protected:
  virtual void Paint() {}

 private:
  std::unique_ptr<TCanvasTarget> FSurface;
  std::unique_ptr<TCanvas> FCanvas;
};

// A windowed control that paints itself on its canvas.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;

  TCanvas& Canvas();

 protected:
  virtual void Paint() {}
  void PaintWindow(TCanvas& canvas, const TRect& updateRect) override;

 private:
  std::unique_ptr<TCanvasTarget> FSurface;
  std::unique_ptr<TCanvas> FCanvas;
};

// A windowless control that its OnPaint handler draws.
class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* owner);
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

// The control that has the mouse capture (a windowless one captures through its parent's window).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);

// The control whose window that is, or nullptr (also for handles of windows that are gone).
TWinControl* FindControl(HWND handle);
// The windowed control at the screen point (the deepest child), or nullptr.
TWinControl* FindWindowControl(TPoint screenPos);
// The control (windowless ones included) under the screen point, or nullptr.
TControl* FindDragTarget(TPoint screenPos, bool allowDisabled);

// The short part of a hint (before the first "|") and the long part (after it; the whole hint when
// there is no "|").
std::string GetShortHint(std::string_view hint);
std::string GetLongHint(std::string_view hint);
