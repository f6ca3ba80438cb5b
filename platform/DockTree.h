// Docking: dock sites and the dock-manager interface with its default tree, the drag-dock object,
// the records of the docking messages, and the dock drag that moves a control between sites or lets
// it float.
//
// A windowed control is a dock site when DockSite is set; with UseDockManager it gets a dock manager
// (made by DefaultDockTreeClass() unless it overrides CreateDockManager), which places the docked
// controls and paints what the site shows around them. A control docks into a site with ManualDock
// or by a dock drag (DragKind dkDock): the site receives CM_DOCKCLIENT, whose default handling moves
// the control in (Dock) and lets the manager insert it where the drag object says (DropAlign,
// DropOnControl). Leaving a site sends the old site CM_UNDOCKCLIENT and the manager's RemoveControl.
// A docked control tells its site about changes of visibility and text with CM_DOCKNOTIFICATION.
//
// The dock drag: BeginDrag captures the mouse; once it moved DragThreshold pixels (at once when
// immediate), every move asks the dock sites under the mouse whether they take the control
// (GetSiteInfo), sends the chosen one CM_DRAG (enter, move, leave), whose default handling asks the
// site's dock manager for the preview rectangle and OnDockOver for acceptance, and draws the preview
// frame on the screen. Releasing the button docks the control there (CM_DOCKCLIENT), or floats it at
// the frame (CM_FLOAT) when no site takes it; Esc, another button or losing the capture cancels.
// Holding Ctrl keeps the control from docking.
#pragma once

#include <functional>
#include <memory>

#include "platform/Classes.h"
#include "platform/Controls.h"

// ---------------------------------------------------------------------------------------------
// The drag-dock object

class TDragDockObject : public TObject {
 public:
  explicit TDragDockObject(TControl* control);

  TControl* Control() const { return FControl; }
  // Where the control would go, in screen coordinates: the site's preview while over a site that
  // takes it, else the floating window's rectangle.
  const TRect& DockRect() const { return FDockRect; }
  void SetDockRect(const TRect& value) { FDockRect = value; }
  // Where in the site: the side of DropOnControl (alClient: together with it), or of the site.
  TAlign DropAlign() const { return FDropAlign; }
  void SetDropAlign(TAlign value) { FDropAlign = value; }
  TControl* DropOnControl() const { return FDropOnControl; }
  void SetDropOnControl(TControl* value) { FDropOnControl = value; }
  // True while no site takes the control.
  bool Floating() const { return FFloating; }
  void SetFloating(bool value) { FFloating = value; }
  // The site under the mouse that takes the control, and the mouse position (screen).
  TWinControl* DragTarget() const { return FDragTarget; }
  TPoint DragPos() const { return FDragPos; }
  // Width of the preview frame: thinner over a site than while floating.
  int FrameWidth() const { return FFloating ? 3 : 2; }

 private:
  friend class TDockDragAccess;

  TGuardedPtr<TControl> FControl;
  TRect FDockRect;
  TAlign FDropAlign = alNone;
  TGuardedPtr<TControl> FDropOnControl;
  bool FFloating = true;
  TGuardedPtr<TWinControl> FDragTarget;
  TPoint FDragPos;
};

// ---------------------------------------------------------------------------------------------
// Records of the docking messages

enum TDragMessage : std::uint8_t {
  dmDragEnter,
  dmDragLeave,
  dmDragMove,
  dmDragDrop,
  dmDragCancel,
  dmFindTarget
};

// CM_DRAG: WParam the TDragMessage, LParam points to this record; the result of enter and move is
// non-zero when the site takes the control.
struct TDragRec {
  TPoint Pos;  // screen coordinates
  TDragDockObject* Source = nullptr;
  TWinControl* Target = nullptr;
  bool Docking = true;
};
inline TDragRec* DragRecOf(LPARAM lParam) {
  return reinterpret_cast<TDragRec*>(lParam);
}

// CM_DOCKCLIENT: WParam points to the TDragDockObject, LParam is the mouse position in the site's
// client coordinates (PointToLParam). A non-zero result means the site handled the drop itself.
inline TDragDockObject* DockSourceOf(WPARAM wParam) {
  return reinterpret_cast<TDragDockObject*>(wParam);
}
// CM_UNDOCKCLIENT: WParam is the new site (TWinControl*, nullptr when floating), LParam the client
// (TControl*). A non-zero result refuses the undocking.
// CM_FLOAT: LParam points to the TDragDockObject.
// CM_DOCKNOTIFICATION: WParam is the docked client (TControl*), LParam points to this record.
struct TDockNotifyRec {
  UINT ClientMsg = 0;  // CM_VISIBLECHANGED or CM_TEXTCHANGED
  WPARAM MsgWParam = 0;
  LPARAM MsgLParam = 0;
};
inline TDockNotifyRec* DockNotifyRecOf(LPARAM lParam) {
  return reinterpret_cast<TDockNotifyRec*>(lParam);
}
template <class T>
T* ControlOfParam(std::uintptr_t value) {
  return reinterpret_cast<T*>(value);
}

// ---------------------------------------------------------------------------------------------
// Dock managers

// What a dock site's manager does for it.
class IDockManager {
 public:
  virtual ~IDockManager() = default;

  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  // The rectangle the control takes in the site (client coordinates); empty when not docked here.
  virtual void GetControlBounds(TControl* control, TRect& rect) = 0;
  // A control docked: place it at the side insertAt of dropCtl (of the site without dropCtl).
  virtual void InsertControl(TControl* control, TAlign insertAt, TControl* dropCtl) = 0;
  // Reads the site's layout, written by SaveToStream, from the stream's position.
  virtual void LoadFromStream(TStream& stream) = 0;
  // Paints what the manager shows around the docked controls (after the site painted itself).
  virtual void PaintSite(TCanvas& canvas) = 0;
  // The preview of a drop at the side dropAlign of dropCtl, in screen coordinates.
  virtual void PositionDockRect(TControl* client, TControl* dropCtl, TAlign dropAlign, TRect& dockRect) = 0;
  virtual void RemoveControl(TControl* control) = 0;
  // Places the docked controls again (force: even when the site's size did not change).
  virtual void ResetBounds(bool force) = 0;
  // The site is about to take this size: the manager may bound it. placing: the site's parent is
  // only placing it again, with the size it has, as it aligns its controls (the parent may have
  // changed its size); otherwise the size was given to the site.
  virtual void ConstrainSiteSize(int& /*width*/, int& /*height*/, bool /*placing*/) {}
  virtual void SaveToStream(TStream& stream) = 0;
  // The next insertion takes the place of this control (which is about to be removed).
  virtual void SetReplacingControl(TControl* control) = 0;
};

// The dock manager a site gets unless the program chose another: the docked controls share the
// site's client area, stacked top to bottom in docking order.
class TDockTree : public TObject, public IDockManager {
 public:
  explicit TDockTree(TWinControl* dockSite);
  ~TDockTree() override;

  TWinControl* DockSite() const { return FDockSite; }

  void GetControlBounds(TControl* control, TRect& rect) override;
  void InsertControl(TControl* control, TAlign insertAt, TControl* dropCtl) override;
  void LoadFromStream(TStream& stream) override;
  void PaintSite(TCanvas& canvas) override;
  void PositionDockRect(TControl* client, TControl* dropCtl, TAlign dropAlign, TRect& dockRect) override;
  void RemoveControl(TControl* control) override;
  void ResetBounds(bool force) override;
  void SaveToStream(TStream& stream) override;
  void SetReplacingControl(TControl* control) override;

 private:
  TWinControl* FDockSite;
  std::vector<TGuardedPtr<TControl>> FControls;
  TGuardedPtr<TControl> FReplacing;
};

// Makes the dock manager of a site.
using TDockTreeClass = std::function<std::unique_ptr<IDockManager>(TWinControl* dockSite)>;
// The maker dock sites use when they need a manager; the layer's own makes a TDockTree.
TDockTreeClass& DefaultDockTreeClass();
// The layer's own maker, to put back.
std::unique_ptr<IDockManager> MakeDockTree(TWinControl* dockSite);

// ---------------------------------------------------------------------------------------------
// The dock drag

// The pixels the mouse moves before a drag that did not start at once starts.
constexpr int DragThreshold = 5;
// The dock drag in progress, or nullptr.
TDragDockObject* DragObject();
// Ends the drag in progress without a drop.
void CancelDrag();
// The dock sites that exist, in the order they became sites.
std::vector<TWinControl*> DockSites();
