// The docking manager of the dockable panels: the zone tree each dock site lays its panels out in
// (splits, tab groups, leaves with captions and close buttons, splitters), the dock manager that
// drives it and takes drops, the floating host forms, the monitor of all sites, and the workspace
// store that saves and restores every site's tree and every form's placement.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/DkTabs.h"
#include "controls/DkTreeStream.h"
#include "platform/DockTree.h"
#include "platform/Forms.h"

class TDkZones;
class TDkDockZones;
class TDkDockManager;
class TDkDockForm;
class TDkZoneResizer;

// ---------------------------------------------------------------------------------------------
// Caption metrics, kept by the dock monitor

// Height of a leaf's caption (the small-caption height), and of its close button.
int DkCaptionHeight();
int DkButtonWidth();
int DkButtonHeight();
bool DkGradientCaptions();

// Hit codes of a dock site's hit test (the window hit-test values).
enum : int {
  dhNone = HTNOWHERE,
  dhContent = HTCLIENT,
  dhCaption = HTCAPTION,
  dhTabs = HTHSCROLL,
  dhLeft = HTLEFT,
  dhRight = HTRIGHT,
  dhTop = HTTOP,
  dhBottom = HTBOTTOM,
  dhClose = HTCLOSE,
};

// Width of the splitter at the trailing edge of a zone.
constexpr int DkSplitterWidth = 4;
// A drop within this many pixels of a panel's edge docks beside it; further in it is refused.
constexpr int DkDropEdge = 26;
// A splitter stops this many pixels before either limit.
constexpr int DkSplitterMargin = 16;
// The smallest size a zone asks for, with its decorations.
constexpr int DkMinZoneSize = 16;

// The group kind a drop side makes: none, top to bottom, side by side, tabs.
TDkZoneKind DkSideKind(TAlign side);
TAlign DkOppositeSide(TAlign side);

// ---------------------------------------------------------------------------------------------
// Zones

// A zone of a site's tree: a leaf holding one docked control, or a group. Sizes are shares of the
// parent's extent (0 hides the zone). A group owns its children; the root is owned by the manager.
class TDkZone : public TObject {
 public:
  ~TDkZone() override;

  TDkZones* Parent() const { return FParent; }
  TDkZone* NextSibling() const;
  TDkZone* PrevSibling() const;
  // The next later sibling with a positive size.
  TDkZone* NextVisibleSibling() const;
  float Size() const { return FSize; }
  void SetSize(float value) { FSize = value; }
  bool Visible() const { return FSize > 0.0f; }
  TDkDockZones* Root() const;
  TDkDockManager* Manager() const;
  TWinControl* Site() const;
  // 0 for a leaf, else the group's kind.
  virtual TDkZoneKind Kind() const { return zkLeaf; }

  // Asks the parent for w x h pixels of content (0, 0: to be hidden).
  virtual void Resize(int w, int h);
  virtual void LoadFromImage(const TDkZoneImage& image);
  virtual void SaveToImage(TDkZoneImage& image) const;
  // Lays the zone out in the bounds (force: even when they did not change).
  virtual void SetBounds(const TRect& bounds, bool force) = 0;
  virtual void Paint(TCanvas& canvas) = 0;
  // The bounds less the splitter; the zone rectangle less the decorations; the bounds, all in the
  // site's client coordinates.
  TRect GetZoneRect() const { return ZoneRectFrom(GetBounds()); }
  TRect GetClientRect() const { return ClientRectFrom(GetZoneRect()); }
  virtual TRect GetBounds() const;
  virtual bool HasContent() const = 0;

 protected:
  friend class TDkZones;
  friend class TDkTabZones;
  virtual TRect ZoneRectFrom(const TRect& bounds) const;
  virtual TRect ClientRectFrom(const TRect& zoneRect) const { return zoneRect; }

  TDkZones* FParent = nullptr;
  float FSize = 0.0f;
};

// A leaf: one docked control under its caption.
class TDkControlZone : public TDkZone {
 public:
  explicit TDkControlZone(TControl* control = nullptr);
  ~TDkControlZone() override;

  TControl* Control() const { return FControl.Get(); }
  // Takes the control: the old one gets its drag mode back, the new one's is kept and set to manual
  // (the caption drags it), and its dock orientation follows the parent group.
  void SetControl(TControl* control);
  bool HasCaption() const;
  // The caption strip and its close button (site client coordinates); empty without a caption.
  TRect CaptionRect() const;
  TRect CloseButtonRect() const;

  // The leaf follows its control: its size when it is visible, hidden otherwise.
  void SyncWithControl();
  // Shows the leaf (in a tab group: makes its tab the current one).
  void Activate();
  // Floats the control in a window of its own (only when its drag mode was automatic).
  void FloatControl();

  void LoadFromImage(const TDkZoneImage& image) override;
  void SaveToImage(TDkZoneImage& image) const override;
  void SetBounds(const TRect& bounds, bool force) override;
  void Paint(TCanvas& canvas) override;
  bool HasContent() const override { return Control() != nullptr; }

 protected:
  TRect ClientRectFrom(const TRect& zoneRect) const override;

 private:
  friend class TDkDockManager;
  friend class TDkTabZones;
  TGuardedPtr<TControl> FControl;
  // Which control the leaf was given, to find its leaf also while the control is being destroyed.
  const TControl* FControlId = nullptr;
  TDragMode FSavedDragMode = dmManual;
};

// A group: children stacked top to bottom, side by side, or as tabs.
class TDkZones : public TDkZone {
 public:
  explicit TDkZones(TDkZoneKind kind);
  ~TDkZones() override;

  TDkZoneKind Kind() const override { return FKind; }
  int ChildCount() const { return static_cast<int>(FChildren.size()); }
  TDkZone* Child(int index) const { return FChildren[static_cast<std::size_t>(index)].get(); }
  int IndexOf(const TDkZone* child) const;
  TDkZone* FirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
  TDkZone* LastChild() const { return FChildren.empty() ? nullptr : FChildren.back().get(); }
  float SumOfSizes() const;

  // A child asks for w x h pixels (0, 0: hidden): its share follows, the sizes are normalised, and
  // the group either asks its own parent (when its visibility changed) or lays itself out again.
  virtual void ChildResized(TDkZone* child, int w, int h);
  // Links the zone after after (at the head when nullptr); resetSize hides it.
  virtual void InsertZone(std::unique_ptr<TDkZone> zone, TDkZone* after, bool resetSize);
  // Unlinks a child and hands it back; with notify it is first resized to nothing.
  virtual std::unique_ptr<TDkZone> RemoveZone(TDkZone* zone, bool notify);
  // Every visible child gets an equal share.
  void Equalize();
  // factor < 0: 1 / the sum of the sizes (when positive). Multiplies every size by a positive
  // factor; false when there was none (nothing changed, nothing divided by zero).
  bool Rescale(float factor);
  // Dissolves child groups with fewer than two children or of the group's own kind into it, depth
  // first, their children's shares scaled by the group's share.
  void Simplify();
  // Exchanges two children's places.
  void ExchangeChildren(int index1, int index2);

  void LoadFromImage(const TDkZoneImage& image) override;
  void SaveToImage(TDkZoneImage& image) const override;
  void SetBounds(const TRect& bounds, bool force) override;
  void Paint(TCanvas& canvas) override;
  TRect GetBounds() const override { return FBounds; }
  bool HasContent() const override;

  // Lays the group out again where it is.
  void Relayout() { SetBounds(FBounds, true); }

 protected:
  TDkZoneKind FKind;
  TRect FBounds;
  std::vector<std::unique_ptr<TDkZone>> FChildren;
};

// The tab strip of a tab group.
class TDkDockTabs : public TDkCustomTabs {
 public:
  explicit TDkDockTabs(TComponent* owner);
};

// A tab group: one child shown at a time, chosen with the tab strip below it.
class TDkTabZones : public TDkZones {
 public:
  explicit TDkTabZones(TDkDockManager* manager);
  ~TDkTabZones() override;

  TDkDockTabs* Tabs() const { return FTabs.Get(); }
  // The leaves below the group in tab order (a nested group contributes all of its leaves).
  std::vector<TDkControlZone*> Leaves() const;
  // Renews the tab captions from the controls.
  void UpdateTabCaptions();
  // Shows the child of the strip's current tab and hides the others.
  void ShowCurrentTab();
  // Makes the tabs again from the leaves; the visible child's tab is the current one.
  void RebuildTabs();

  void Resize(int w, int h) override;
  void SetBounds(const TRect& bounds, bool force) override;
  void ChildResized(TDkZone* child, int w, int h) override;
  void InsertZone(std::unique_ptr<TDkZone> zone, TDkZone* after, bool resetSize) override;
  std::unique_ptr<TDkZone> RemoveZone(TDkZone* zone, bool notify) override;

 protected:
  TRect ClientRectFrom(const TRect& zoneRect) const override;

 private:
  // The child that holds a leaf (the leaf itself or the nested group with it).
  TDkZone* ChildOfLeaf(const TDkControlZone* leaf) const;
  void TabClick();
  void TabMoved(int oldIndex, int newIndex);
  void TabDrag();

  friend class TDkDockManager;
  TDkDockManager* FManager;
  TGuardedPtr<TDkDockTabs> FTabs;
  bool FUpdating = false;
};

// The root of a site's tree.
class TDkDockZones : public TDkZones {
 public:
  TDkDockZones(TDkDockManager* manager, TDkZoneKind kind);
  ~TDkDockZones() override;

  TDkDockManager* OwnerManager() const { return FManager; }
  // Leaves show no caption (a floating host with one control shows it in its title).
  bool NoCaptions() const { return FNoCaptions; }
  void SetNoCaptions(bool value) { FNoCaptions = value; }
  // The site's AutoSize when the root was made: the root then sizes the site itself.
  bool SiteAutoSize() const { return FSiteAutoSize; }

  void Resize(int w, int h) override;
  void SetBounds(const TRect& bounds, bool force) override;

 protected:
  TRect ZoneRectFrom(const TRect& bounds) const override;

 private:
  TDkDockManager* FManager;
  bool FNoCaptions = false;
  bool FSiteAutoSize = false;
};

// ---------------------------------------------------------------------------------------------
// The dock manager

class TDkDockManager : public TDockTree {
 public:
  explicit TDkDockManager(TWinControl* dockSite);
  ~TDkDockManager() override;

  TDkDockZones* Root() const { return FRoot.get(); }
  TWinControl* Site() const { return DockSite(); }
  // The floating host the site is, or nullptr.
  TDkDockForm* FloatingHost() const;
  // True while loading, collapsing or merging: insertions and layouts are ignored.
  bool Suspended() const { return FSuspend > 0; }
  TDkControlZone* FindControlZone(const TControl* control) const;
  // Every leaf of the tree, depth first.
  std::vector<TDkControlZone*> Leaves() const;

  // The deepest zone under a site client point and its hit code (dh...).
  int HitTest(TPoint point, TDkZone*& zone) const;
  // The preview of a drop of client at the side of zone (nullptr: of the site), in screen coordinates.
  TRect CalcDockRect(TDkZone* zone, TControl* client, TAlign side) const;
  // Where a new leaf for a drop at the side of target goes: the group and the child it follows
  // (nullptr: the head). May make a new group at the target's place.
  void PrepareInsert(TDkZone* target, TAlign side, TDkZones*& group, TDkZone*& after);
  // The site's title when it is a floating host: the caption of its one visible control.
  void UpdateFloatingCaption();
  // Drops that carry whole sites; true when handled.
  bool MergeSite(TDragDockObject& source);
  // Writes the tree (leaves with a control only) as a detached image, and reads one: leaves look
  // their controls up with find (nullptr: not found).
  TDkZoneImage SaveToImage() const;
  // The number of controls placed.
  int LoadFromImage(const TDkZoneImage& image, const std::function<TControl*(const std::string&)>& find);

  void GetControlBounds(TControl* control, TRect& rect) override;
  void InsertControl(TControl* control, TAlign insertAt, TControl* dropCtl) override;
  void LoadFromStream(TStream& stream) override;
  void PaintSite(TCanvas& canvas) override;
  void PositionDockRect(TControl* client, TControl* dropCtl, TAlign dropAlign, TRect& dockRect) override;
  void RemoveControl(TControl* control) override;
  void ResetBounds(bool force) override;
  void SaveToStream(TStream& stream) override;
  void SetReplacingControl(TControl* control) override;
  // An edge-aligned site keeps the extent it was given as its wish, and takes of it what its
  // splitter could give it: a parent grown again gives the room back.
  void ConstrainSiteSize(int& width, int& height, bool placing) override;

  // The drop target chosen during the drag, the pressed close button (tests look at them).
  TDkZone* DropTarget() const { return FDropTarget.Get(); }
  TDkZone* PressedCloseZone() const { return FPressedClose.Get(); }
  TDkZoneResizer* Resizer() const { return FResizer.get(); }

 private:
  friend class TDkZoneResizer;
  friend class TDkDockZones;
  friend class TDkTabZones;
  friend class TDkControlZone;

  // Suspends insertions and layouts while it lives.
  class TSuspend {
   public:
    explicit TSuspend(TDkDockManager* manager) : FManager(manager) { ++manager->FSuspend; }
    ~TSuspend() { --FManager->FSuspend; }
    TSuspend(const TSuspend&) = delete;
    TSuspend& operator=(const TSuspend&) = delete;

   private:
    TDkDockManager* FManager;
  };

  void WindowProcHook(TMessage& message);
  void CallPrevious(TMessage& message);
  void MouseDown(TMessage& message, bool left);
  void DockOver(TMessage& message);
  bool DockClient(TMessage& message);
  void SiteHidden();
  TRect SiteClientRect() const;
  void DrawCaption(TCanvas& canvas, TDkControlZone* leaf);
  bool SiteIsFloating() const;
  TDkZoneKind RootKind() const;

  std::unique_ptr<TDkDockZones> FRoot;
  int FHitCode = dhNone;
  int FSuspend = 0;
  TGuardedPtr<TDkZone> FPressedClose;
  TGuardedPtr<TDkControlZone> FReplacing;
  TGuardedPtr<TControl> FSavedDropControl;
  TAlign FSavedDropAlign = alNone;
  TWndMethod FPreviousWndProc;
  TRect FPreviewRect;
  TGuardedPtr<TDkZone> FDropTarget;
  std::unique_ptr<TDkZoneResizer> FResizer;
  bool FHooked = false;
  // While a tree is read: how leaves find their controls.
  const std::function<TControl*(const std::string&)>* FLoadFinder = nullptr;
  // A zone merged from another site asks for its room once the merge is over.
  TGuardedPtr<TDkZone> FMergedZone;
  TSize FMergedSize;
  // The extent an edge-aligned site was given along its axis (-1: none yet).
  int FSiteWish = -1;
};

// The manager of a site when it is a DkDock manager, else nullptr.
TDkDockManager* GetDkDockManager(TWinControl* site);

// Dragging a splitter: the bar follows the mouse between its limits and is applied at the release.
class TDkZoneResizer {
 public:
  TDkZoneResizer(TDkDockManager* manager, TDkZone* zone, int hitCode, TPoint start);
  ~TDkZoneResizer();
  TDkZoneResizer(const TDkZoneResizer&) = delete;
  TDkZoneResizer& operator=(const TDkZoneResizer&) = delete;

  // Moves the bar to the mouse (site client coordinates), kept between the limits.
  void MoveTo(TPoint point);
  // Applies the position at the release; without it (cancelled) nothing changes.
  void Apply();
  int Position() const { return FPosition; }
  int LimitStart() const { return FLimitStart; }
  int LimitEnd() const { return FLimitEnd; }

 private:
  TRect BarRect() const;
  void DrawBar();

  TDkDockManager* FManager;
  TGuardedPtr<TDkZone> FZone;
  int FHitCode;
  bool FHorizontal;  // the bar is vertical and moves along X
  int FPosition = 0;
  int FLimitStart = 0;
  int FLimitEnd = 0;
  bool FDrawn = false;
  bool FSavedShowHint = true;
  HDC FDC = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Floating hosts and the monitor

// A window that holds docked panels torn off together.
class TDkDockForm : public TForm {
 public:
  explicit TDkDockForm(TComponent* owner);

  // Read back from the workspace or made by a drop on a floating site: the host then keeps a single
  // remaining client instead of floating it out.
  bool Restored() const { return FRestored; }
  void SetRestored(bool value) { FRestored = value; }

  void GetSiteInfo(TControl* client, TRect& influenceRect, TPoint mousePos, bool& canDock) override;

 protected:
  std::unique_ptr<IDockManager> CreateDockManager() override;
  void DoRemoveDockClient(TControl* client) override;

 private:
  bool FRestored = false;
};

// The monitor of every DkDock site: the registered managers, the caption metrics, and the repaint
// of captions when the active control or form changes.
class TDkDockMonitor {
 public:
  TDkDockMonitor();
  ~TDkDockMonitor();
  TDkDockMonitor(const TDkDockMonitor&) = delete;
  TDkDockMonitor& operator=(const TDkDockMonitor&) = delete;

  void AddManager(TDkDockManager* manager);
  void RemoveManager(TDkDockManager* manager);
  const std::vector<TDkDockManager*>& Managers() const { return FManagers; }
  // The registered site with this component name, or nullptr.
  TWinControl* FindSiteByName(const std::string& name) const;
  // Takes the caption metrics again; when they changed (or with force) every site lays out again.
  void UpdateMetrics(bool force);
  // Invalidates every DkDock site from the control up through its parents and owners.
  void RepaintActiveChain(TControl* control);
  // Installs the monitor's handlers of the application's and screen's activation events, keeping
  // the ones in place to call after its own.
  void ChainEvents();
  // One of the chained events fired: captions repaint, then the handler that was in place runs.
  void EventFired(int event, TObject* sender);

 private:
  void RestoreEvents();

  std::vector<TDkDockManager*> FManagers;
  TGuardedPtr<TControl> FActiveControl;
  TNotifyEvent FSavedAppDeactivate;
  TNotifyEvent FSavedAppActivate;
  TNotifyEvent FSavedActiveControlChange;
  TNotifyEvent FSavedActiveFormChange;
};

// Makes every dock site with UseDockManager get a TDkDockManager, and creates the monitor; once.
void InitDkDockManager();
// Puts the layer's own dock tree back, frees the monitor and gives the events their handlers back.
void DoneDkDockManager();
bool DkDockManagerInitialized();
TDkDockMonitor* DkDockMonitor();

// For OnGetSiteInfo handlers: when site is a dock site with a DkDock manager, it decides whether a
// client may be dropped at mousePos (screen); otherwise canDock stays.
void DkDockGetSiteInfo(TWinControl* site, TPoint mousePos, bool& canDock);
// Whether the manager's site takes a drop at mousePos (screen): not when it is docked itself; in a
// zone's content only within DkDropEdge pixels of its edges; over captions, tab strips and splitters;
// over no zone only for a site that does not float.
void DkDockCanDockAt(TDkDockManager* manager, TPoint mousePos, bool& canDock);

// Draws a leaf's caption strip with its text and close button.
void DrawDkZoneCaption(TCanvas& canvas, const TRect& strip, const TRect& closeButton, const std::string& text,
                       bool active);

// ---------------------------------------------------------------------------------------------
// The workspace store

// The subkey of the given key that holds the workspace.
constexpr const char* DkWorkspaceSubkey = "\\Workspace";

// Writes the placement of every named form and every DkDock site's tree with dock clients under
// key + "\Workspace", and whether a minimised main form restores maximised: everything is made first,
// then the old workspace is replaced by it in one step.
// "Missed InitDkDockManager call!" without InitDkDockManager.
void SaveDkWorkspace(const std::string& key);
// Restores the placements and trees stored under key + "\Workspace". Values out of shape are
// ignored; leaves find only dockable forms not placed yet; a floating host left empty is freed.
// True when it placed at least one form in a site, or, with no site stored, showed a dockable form
// floating on its own, so that the caller can fall back to its default layout otherwise. "Missed
// InitDkDockManager call!" without InitDkDockManager.
bool LoadDkWorkspace(const std::string& key);

// The value of one site: the header and the tree stream.
TDkBytes WriteDkDockSite(TDkDockManager* manager);
// The placement value of a form.
TDkBytes WriteDkFormPlacement(TCustomForm* form);
// Applies a stored placement (bounds, undock size, and the window state unless the form is the main
// form), respectively the undock size alone.
void ReadDkFormPlacement(TCustomForm* form, const TDkFormPlacement& placement);
void ReadDkFormUndockState(TCustomForm* form, const TDkFormPlacement& placement);
