/*
 * Implements a docking layout manager that keeps a tree of zones: leaves hold one docked control,
 * and groups stack their children top to bottom, side by side, or as tab pages under a strip. Each
 * zone's share is a fraction of its parent's extent. The manager hooks its site's window procedure
 * to hit-test captions, close buttons, splitters and tabs, to drive drag previews and drops, and
 * to lay the tree out into the site's client rectangle. Size and visibility changes of controls
 * enter through ChildResized, which rescales the siblings and passes up to the root; the root then
 * sizes an auto-sized site or shows or hides a floating host form. A global monitor tracks every
 * manager and refreshes caption metrics and active captions, and free functions save or load the
 * whole workspace to the registry, which needs InitDkDockManager to have run first.
 */
#include "controls/DkDock.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/Registry.h"
#include "platform/Restore.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"
#include "platform/WorkArea.h"

namespace {

// Caption metrics shared by every manager; UpdateMetrics replaces them from the system metrics,
// and each manager's ResetBounds then lays its tree out with the new height.
struct TMetrics {
  int CaptionHeight = 16;
  bool Gradient = true;
};
TMetrics gMetrics;

// Set and cleared together by InitDkDockManager and DoneDkDockManager; managers register with the
// monitor only while it exists.
bool gInitialized = false;
std::unique_ptr<TDkDockMonitor> gMonitor;

// Converts a fractional share into pixels, rounding to the nearest pixel: extent 301 with share
// 0.5 gives lround(150.5) = 151. Layouts round running sums rather than single shares, so adjacent
// zones meet on one shared boundary with no gap.
int RoundShare(int extent, double share) {
  return static_cast<int>(std::lround(extent * share));
}

// Shrinks the rectangle by d on all four sides; DkDockCanDockAt uses it to leave a band of
// DkDropEdge pixels along a panel's edges.
TRect Deflate(const TRect& r, int d) {
  return TRect{r.Left + d, r.Top + d, r.Right - d, r.Bottom - d};
}

// Maps a rectangle in the site's client coordinates to screen coordinates at the same size, which
// is the form the drag object's dock rectangle takes.
TRect ScreenRectOf(TWinControl* site, const TRect& rect) {
  const TPoint topLeft = site->ClientToScreen(TPoint{rect.Left, rect.Top});
  return TRect{topLeft.X, topLeft.Y, topLeft.X + rect.Width(), topLeft.Y + rect.Height()};
}

// The window rectangle of a control on the screen.
TRect WindowRectOf(TWinControl* control) {
  TRect rect = control->BoundsRect();
  if (control->HandleAllocated()) {
    // With a window handle, the system's window rectangle in screen coordinates replaces the
    // parent-relative bounds.
    GetWindowRect(control->Handle(), rect);
  } else if (TWinControl* parent = control->Parent()) {
    // Without a handle, the parent's client origin maps the bounds onto the screen; a control with
    // neither handle nor parent keeps its parent-relative bounds.
    const TPoint origin = parent->ClientToScreen(TPoint{rect.Left, rect.Top});
    rect = TRect{origin.X, origin.Y, origin.X + rect.Width(), origin.Y + rect.Height()};
  }
  return rect;
}

// Every leaf below a zone, depth first.
void CollectLeaves(TDkZone* zone, std::vector<TDkControlZone*>& leaves) {
  if (!zone) return;
  // A leaf ends the descent, so leaves come out in the tree's left-to-right order, which is also
  // the tab order used by the tab strips.
  if (auto* leaf = dynamic_cast<TDkControlZone*>(zone)) {
    leaves.push_back(leaf);
    return;
  }
  if (auto* group = dynamic_cast<TDkZones*>(zone))
    for (int i = 0; i < group->ChildCount(); ++i) CollectLeaves(group->Child(i), leaves);
}

// Collects tab groups in pre-order, a group before any tab group nested in it; leaves and null
// zones add nothing.
void CollectTabGroups(TDkZone* zone, std::vector<TDkTabZones*>& groups) {
  auto* group = dynamic_cast<TDkZones*>(zone);
  if (!group) return;
  if (auto* tabs = dynamic_cast<TDkTabZones*>(group)) groups.push_back(tabs);
  for (int i = 0; i < group->ChildCount(); ++i) CollectTabGroups(group->Child(i), groups);
}

// Sets a control's visibility while the tab group that does it ignores what it hears back.
void SetControlVisible(TControl* control, bool visible) {
  // Calls the setter only when the state differs, so a control that already matches raises no
  // change notification at all.
  if (control && control->Visible() != visible) control->SetVisible(visible);
}

// Declared here and defined beside the monitor's handler type further down.
bool IsMonitorHandler(const TNotifyEvent& handler);

// An edge-aligned dock site (the main window's dock panels) reaches into the room its parent leaves
// between the other controls along the same edges. Whatever it shows, the middle of the parent (the
// documents) keeps a usable part of that room, and the site's inner edge, where its splitter lies,
// stays on the parent's client area.

bool IsEdgeAligned(TWinControl* site) {
  // Only the four edge alignments count; a client-aligned or unaligned site is never treated as an
  // edge site.
  const TAlign align = site->Align();
  return align == alLeft || align == alRight || align == alTop || align == alBottom;
}

bool GrowsHorizontally(TWinControl* site) {
  return site->Align() == alLeft || site->Align() == alRight;
}

// Marks a room with no parent to bound it; every caller compares against it before subtracting, so
// the marker is never turned into a real size.
constexpr int kUnbounded = 1 << 20;

// The room: the parent's client extent along the site's axis less the other shown controls aligned
// to the edges across that axis. Unbounded without a parent.
int SiteRoom(TWinControl* site, bool horizontal) {
  TWinControl* parent = site->Parent();
  if (!parent) return kUnbounded;
  // Example: parent client width 1000, the site aligned left, a shown right-aligned panel of 150
  // and a hidden left panel of 300 give room 1000 - 150 = 850; the site itself and hidden controls
  // are skipped.
  int room = horizontal ? parent->ClientWidth() : parent->ClientHeight();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* other = parent->Controls(i);
    if (other == site || !other->Visible()) continue;
    // Only controls aligned across the same axis are subtracted, and the result can go negative
    // when they take more than the parent has.
    if (horizontal && (other->Align() == alLeft || other->Align() == alRight)) room -= other->Width();
    if (!horizontal && (other->Align() == alTop || other->Align() == alBottom)) room -= other->Height();
  }
  return room;
}

// How far the splitter may make the site grow: all of its room but 100 pixels.
int GrowLimit(TWinControl* site, bool horizontal) {
  const int room = SiteRoom(site, horizontal);
  // Room 850 gives a limit of 750; a room below 100 gives a negative limit, which SiteExtentLimit
  // raises and the resizer handles through its inverted-range case.
  return room == kUnbounded ? room : room - 100;
}

// However small the parent, a bounded site keeps room for its splitter to be taken and moved.
constexpr int kSmallestBoundedSite = 2 * DkSplitterMargin;

// The most an edge-aligned site may take: what its splitter could give it. It bounds every size the
// site takes (the manager's ConstrainSiteSize).
int SiteExtentLimit(TWinControl* site) {
  // A limit of 750 stays 750; a limit of -20 becomes kSmallestBoundedSite, so the site never
  // becomes too small to grab its splitter.
  return std::max(GrowLimit(site, GrowsHorizontally(site)), kSmallestBoundedSite);
}

// The most a panel dropped into an empty edge-aligned site takes: half of the site's room. A panel's
// own size (a tall floating window, say) says nothing of the room the window has for it.
int SiteDropLimit(TWinControl* site) {
  const int room = SiteRoom(site, GrowsHorizontally(site));
  // Room 850 gives at most 425 for the dropped panel; a room of 10 still gives
  // kSmallestBoundedSite.
  return room == kUnbounded ? room : std::max(room / 2, kSmallestBoundedSite);
}

// Gives an edge-aligned site its extent along its axis (it takes at most its limit), keeping its
// outer edge.
void SetEdgeSiteExtent(TWinControl* site, int extent) {
  // Only the inner edge moves, so each site keeps the edge it is aligned to: a left site changes
  // Right, a right site changes Left, and so on. Any other alignment leaves the site untouched.
  TRect bounds = site->BoundsRect();
  switch (site->Align()) {
    case alLeft:
      bounds.Right = bounds.Left + extent;
      break;
    case alRight:
      bounds.Left = bounds.Right - extent;
      break;
    case alTop:
      bounds.Bottom = bounds.Top + extent;
      break;
    case alBottom:
      bounds.Top = bounds.Bottom - extent;
      break;
    default:
      return;
  }
  site->SetBoundsRect(bounds);
}

}  // namespace

int DkCaptionHeight() {
  return gMetrics.CaptionHeight;
}
int DkButtonWidth() {
  // With a caption height of 16, close buttons are 13 pixels wide and 11 high; both follow any
  // change UpdateMetrics makes.
  return gMetrics.CaptionHeight - 3;
}
int DkButtonHeight() {
  return gMetrics.CaptionHeight - 5;
}
bool DkGradientCaptions() {
  return gMetrics.Gradient;
}

// Maps a drop side to the kind of group that side would form. zkLeaf stands for any other
// alignment, and PrepareInsert and CalcDockRect read it as "use the target's own group kind".
TDkZoneKind DkSideKind(TAlign side) {
  switch (side) {
    case alTop:
    case alBottom:
      return zkTopToBottom;
    case alLeft:
    case alRight:
      return zkSideBySide;
    case alClient:
      return zkTabbed;
    default:
      return zkLeaf;
  }
}

// Non-edge alignments map to themselves. MergeSite docks a floating site into a dragged host on
// the side opposite the one the host was dropped on.
TAlign DkOppositeSide(TAlign side) {
  switch (side) {
    case alTop:
      return alBottom;
    case alBottom:
      return alTop;
    case alLeft:
      return alRight;
    case alRight:
      return alLeft;
    default:
      return side;
  }
}

// ---------------------------------------------------------------------------------------------
// TDkZone

TDkZone::~TDkZone() = default;

// Finds its own index by a linear search in the parent; null at the root or for the last child.
TDkZone* TDkZone::NextSibling() const {
  if (!FParent) return nullptr;
  const int index = FParent->IndexOf(this);
  return index + 1 < FParent->ChildCount() ? FParent->Child(index + 1) : nullptr;
}

TDkZone* TDkZone::PrevSibling() const {
  if (!FParent) return nullptr;
  const int index = FParent->IndexOf(this);
  return index > 0 ? FParent->Child(index - 1) : nullptr;
}

// Skips hidden siblings, so a zone followed only by hidden zones counts as last and draws no
// splitter.
TDkZone* TDkZone::NextVisibleSibling() const {
  for (TDkZone* zone = NextSibling(); zone; zone = zone->NextSibling())
    if (zone->Visible()) return zone;
  return nullptr;
}

// Climbs to the topmost zone; null when that zone is not a root, which is the case for a subtree
// detached while it is being moved.
TDkDockZones* TDkZone::Root() const {
  const TDkZone* zone = this;
  while (zone->FParent) zone = zone->FParent;
  return dynamic_cast<TDkDockZones*>(const_cast<TDkZone*>(zone));
}

// Resolves through the root, so a detached zone has no manager and no site.
TDkDockManager* TDkZone::Manager() const {
  TDkDockZones* root = Root();
  return root ? root->OwnerManager() : nullptr;
}

TWinControl* TDkZone::Site() const {
  TDkDockManager* manager = Manager();
  return manager ? manager->Site() : nullptr;
}

// Turns a control's outer pixel size into the size its zone asks for. The decorations come from
// applying ZoneRectFrom and ClientRectFrom to an empty rectangle, which gives negative extents
// that are then subtracted. Example: a leaf with a caption height of 16 and a following splitter
// of width s gets client {0,16,-s,0}, so a 200x100 control asks for 200+s by 116. A zero or
// negative dimension asks for 0x0, which hides the zone. A zone without a parent does nothing
// here.
void TDkZone::Resize(int w, int h) {
  if (!FParent) return;
  if (w > 0 && h > 0) {
    // The decorations: what an empty rectangle loses to become the client rectangle.
    const TRect client = ClientRectFrom(ZoneRectFrom(TRect{}));
    // Each dimension has a floor of DkMinZoneSize, so a tiny control still asks for a zone that
    // can be seen.
    w = std::max(w - client.Width(), DkMinZoneSize);
    h = std::max(h - client.Height(), DkMinZoneSize);
  } else {
    w = 0;
    h = 0;
  }
  FParent->ChildResized(this, w, h);
}

// Only the share is stored at this level; leaves and groups add their own data.
void TDkZone::LoadFromImage(const TDkZoneImage& image) {
  FSize = image.Size;
}

void TDkZone::SaveToImage(TDkZoneImage& image) const {
  image.Kind = Kind();
  image.Size = FSize;
}

// Places the zone in the parent's client rectangle from the shares of the siblings before it;
// hidden siblings have share 0 and add nothing. Example: parent client height 300 and preceding
// shares 0.25 give a zone of share 0.5 the rows 75 to 225. Under a tabbed parent every child gets
// the whole client rectangle.
TRect TDkZone::GetBounds() const {
  if (!FParent) return TRect{};
  const TRect client = FParent->GetClientRect();
  const TDkZoneKind kind = FParent->Kind();
  if (kind != zkTopToBottom && kind != zkSideBySide) return client;
  double start = 0;
  for (int i = 0; i < FParent->ChildCount() && FParent->Child(i) != this; ++i)
    start += FParent->Child(i)->Size();
  const double end = start + FSize;
  if (kind == zkTopToBottom) {
    const int extent = client.Height();
    return TRect{client.Left, client.Top + RoundShare(extent, start), client.Right,
                 client.Top + RoundShare(extent, end)};
  }
  const int extent = client.Width();
  return TRect{client.Left + RoundShare(extent, start), client.Top, client.Left + RoundShare(extent, end),
               client.Bottom};
}

// A splitter is cut off after a zone only when a visible sibling follows it in a stacked group:
// from the bottom in a top-to-bottom group, from the right in a side-by-side group. The last
// visible zone and tab pages keep their full rectangle.
TRect TDkZone::ZoneRectFrom(const TRect& bounds) const {
  TRect rect = bounds;
  if (!FParent || !NextVisibleSibling()) return rect;
  if (FParent->Kind() == zkTopToBottom) rect.Bottom -= DkSplitterWidth;
  if (FParent->Kind() == zkSideBySide) rect.Right -= DkSplitterWidth;
  return rect;
}

// ---------------------------------------------------------------------------------------------
// TDkControlZone

TDkControlZone::TDkControlZone(TControl* control) {
  if (control) SetControl(control);
}

// Gives a control that still exists its saved drag mode back and clears its dock orientation.
TDkControlZone::~TDkControlZone() {
  if (TControl* control = FControl.Get()) {
    control->SetDragMode(FSavedDragMode);
    control->SetDockOrientation(doNoOrient);
  }
}

// Hands the old control its state back first. The new control's drag mode is saved and set to
// manual, so the manager starts drags itself from the caption or tab; MouseDown and TabDrag do
// that only when the saved mode was automatic. RemoveControl matches leaves on FControlId rather
// than on Control().
void TDkControlZone::SetControl(TControl* control) {
  if (TControl* old = FControl.Get()) {
    old->SetDragMode(FSavedDragMode);
    old->SetDockOrientation(doNoOrient);
  }
  FControl = control;
  FControlId = control;
  if (control) {
    FSavedDragMode = control->DragMode();
    control->SetDragMode(dmManual);
    // Orientation follows the parent's kind at the moment of the call; Simplify updates it when a
    // leaf moves into a group of another kind.
    const TDkZoneKind kind = FParent ? FParent->Kind() : zkLeaf;
    control->SetDockOrientation(kind == zkTopToBottom  ? doVertical
                                : kind == zkSideBySide ? doHorizontal
                                                       : doNoOrient);
  }
  if (TWinControl* site = Site()) site->Invalidate();
  if (auto* tabs = dynamic_cast<TDkTabZones*>(FParent)) tabs->UpdateTabCaptions();
}

// A leaf shows a caption only when it holds a control and the root does not suppress captions;
// UpdateFloatingCaption suppresses them on a floating host that shows a single panel. A leaf with
// no root has a caption.
bool TDkControlZone::HasCaption() const {
  if (!Control()) return false;
  TDkDockZones* root = Root();
  return !root || !root->NoCaptions();
}

TRect TDkControlZone::ClientRectFrom(const TRect& zoneRect) const {
  TRect rect = zoneRect;
  if (HasCaption()) rect.Top += DkCaptionHeight();
  return rect;
}

// The strip runs from the caption height above the client top to one row above it. With a zone top
// of 0 and caption 16, the strip is rows 0 to 14 and row 15 is left blank; HitTest still counts
// that row as caption.
TRect TDkControlZone::CaptionRect() const {
  if (!HasCaption()) return TRect{};
  const TRect client = GetClientRect();
  const TRect zone = GetZoneRect();
  // A zone smaller than its caption keeps its splitter.
  return TRect{client.Left, client.Top - DkCaptionHeight(), client.Right,
               std::min(client.Top - 1, zone.Bottom)};
}

TRect TDkControlZone::CloseButtonRect() const {
  const TRect strip = CaptionRect();
  if (strip.IsEmpty()) return TRect{};
  const int h = DkCaptionHeight();
  // With caption height 16, (2*16-1)/2 = 15 puts the 13-pixel button 15 pixels in from the strip's
  // right end, leaving 2 pixels of margin, and 2 pixels below the strip's top.
  const int left = strip.Right - (2 * h - 1) / 2;
  const int top = strip.Top + 2;
  return TRect{left, top, left + DkButtonWidth(), top + DkButtonHeight()};
}

// A hidden control hides its zone. A shown control asks for its size: forms give their client size
// plus twice their border width, and no dimension goes below 4, so a zero-sized control still
// shows its zone. The guard makes sure the leaf still exists after Resize's cascade before
// Activate touches it.
void TDkControlZone::SyncWithControl() {
  TControl* control = Control();
  if (!control) return;
  if (!control->Visible()) {
    Resize(0, 0);
    return;
  }
  int w = control->Width();
  int h = control->Height();
  if (auto* form = dynamic_cast<TCustomForm*>(control)) {
    w = form->ClientWidth() + 2 * form->BorderWidth();
    h = form->ClientHeight() + 2 * form->BorderWidth();
  }
  TGuardedPtr<TDkZone> self(this);
  Resize(std::max(w, 4), std::max(h, 4));
  if (self) Activate();
}

// Makes this leaf's tab current only when its direct parent is a tab group; a leaf nested deeper
// inside a tab page is left alone here.
void TDkControlZone::Activate() {
  auto* tabs = dynamic_cast<TDkTabZones*>(FParent);
  if (!tabs || !tabs->Tabs()) return;
  const int index = tabs->Tabs()->Tabs().IndexOfObject(this);
  if (index >= 0 && tabs->Tabs()->TabIndex() != index) tabs->Tabs()->SetTabIndex(index);
}

// Only controls that were automatically draggable before docking can float (double-click on the
// caption). The floating window opens at the control's current screen position with its undock
// size. After ManualFloat, only the control is touched, through its guard, because undocking may
// remove this leaf.
void TDkControlZone::FloatControl() {
  TControl* control = Control();
  if (!control || FSavedDragMode != dmAutomatic) return;
  TWinControl* site = Site();
  TPoint origin{control->Left(), control->Top()};
  if (site) origin = site->ClientToScreen(origin);
  const TRect rect{origin.X, origin.Y, origin.X + control->UndockWidth(), origin.Y + control->UndockHeight()};
  TGuardedPtr<TControl> guard(control);
  control->ManualFloat(rect);
  if (guard) guard->Show();
}

void TDkControlZone::LoadFromImage(const TDkZoneImage& image) {
  TDkZone::LoadFromImage(image);
  TDkDockManager* manager = Manager();
  // FLoadFinder is set only while TDkDockManager::LoadFromImage runs, so leaves loaded any other
  // way stay empty.
  if (image.Name.empty() || !manager || !manager->FLoadFinder) return;
  TControl* control = (*manager->FLoadFinder)(image.Name);
  if (!control) return;
  // The leaf takes the control before ManualDock. The load runs under the manager's suspension,
  // during which InsertControl returns at once, so the docking adds no second leaf.
  SetControl(control);
  control->ManualDock(manager->Site());
}

void TDkControlZone::SaveToImage(TDkZoneImage& image) const {
  TDkZone::SaveToImage(image);
  // A leaf with no control stores an empty name, which makes LoadFromImage leave it empty.
  image.Name = Control() ? Control()->Name() : std::string();
}

// The force flag plays no part for a leaf; a rectangle turned inside out by its decorations gives
// the control zero size instead of a negative one.
void TDkControlZone::SetBounds(const TRect& bounds, bool /*force*/) {
  TControl* control = Control();
  if (!control) return;
  const TRect client = ClientRectFrom(ZoneRectFrom(bounds));
  control->SetBounds(client.Left, client.Top, std::max(client.Width(), 0), std::max(client.Height(), 0));
}

void TDkControlZone::Paint(TCanvas& canvas) {
  if (!HasCaption() || !Visible()) return;
  if (TDkDockManager* manager = Manager()) manager->DrawCaption(canvas, this);
}

// ---------------------------------------------------------------------------------------------
// TDkZones

TDkZones::TDkZones(TDkZoneKind kind) : FKind(kind) {}

TDkZones::~TDkZones() {
  // Children go first, while the group still stands.
  while (!FChildren.empty()) FChildren.pop_back();
}

// Linear search over direct children only; -1 for any other zone, grandchildren included.
int TDkZones::IndexOf(const TDkZone* child) const {
  for (std::size_t i = 0; i < FChildren.size(); ++i)
    if (FChildren[i].get() == child) return static_cast<int>(i);
  return -1;
}

float TDkZones::SumOfSizes() const {
  float sum = 0;
  for (const auto& child : FChildren) sum += child->Size();
  return sum;
}

// True when any descendant has content; an empty group reports false, which is why SaveToImage
// drops it.
bool TDkZones::HasContent() const {
  for (const auto& child : FChildren)
    if (child->HasContent()) return true;
  return false;
}

// Turns a child's pixel request into a share. For a stacked group that was already visible, the
// share s = request * others / (extent - request) makes s / (s + others) = request / extent once
// Rescale normalises. Example: extent 400, request 100, other shares summing to 1: s = 1/3, total
// 4/3, normalised share 0.25 = 100 pixels, while the others keep their ratios. A hidden child gets
// 0, and a child of a hidden or tabbed group gets 1.
void TDkZones::ChildResized(TDkZone* child, int w, int h) {
  if (IndexOf(child) < 0) return;
  const bool visibleBefore = Visible();
  const bool visibleNow = w > 0 && h > 0;
  const float old = child->Size();
  if (!visibleNow) {
    child->SetSize(0);
  } else if (visibleBefore && (FKind == zkTopToBottom || FKind == zkSideBySide)) {
    const TRect client = GetClientRect();
    const int extent = FKind == zkTopToBottom ? client.Height() : client.Width();
    const int request = FKind == zkTopToBottom ? h : w;
    const float others = SumOfSizes() - old;
    // A lone visible child takes everything; so does one that asks for the whole extent.
    child->SetSize(request < extent && others > 0.0f
                       ? static_cast<float>(request) * others / static_cast<float>(extent - request)
                       : 1.0f);
  } else {
    child->SetSize(1);
  }
  // Normalisation is skipped when every share is zero, which keeps a group whose last child hid at
  // zero.
  Rescale(-1);
  // When the group itself became shown or hidden, it passes the child's request to its own parent
  // through Resize; otherwise it only lays itself out again.
  if ((SumOfSizes() > 0.0f) != visibleBefore) {
    Resize(w, h);
  } else {
    Relayout();
  }
}

// A null after, or an after that is not a child (IndexOf gives -1), inserts at the front.
// resetSize gives the zone share 0, so it stays hidden until its control asks for a size.
void TDkZones::InsertZone(std::unique_ptr<TDkZone> zone, TDkZone* after, bool resetSize) {
  if (!zone) return;
  if (resetSize) zone->SetSize(0);
  const int index = after ? IndexOf(after) + 1 : 0;
  zone->FParent = this;
  FChildren.insert(FChildren.begin() + std::max(index, 0), std::move(zone));
}

// With notify, the zone is first resized to nothing so its siblings take its room and empty
// ancestors hide. That cascade may free the zone, hence the guard, and its index is looked up
// again afterwards. The caller gets ownership of a zone with no parent; a zone that is not a child
// gives null.
std::unique_ptr<TDkZone> TDkZones::RemoveZone(TDkZone* zone, bool notify) {
  if (IndexOf(zone) < 0) return nullptr;
  if (notify) {
    TGuardedPtr<TDkZone> guard(zone);
    zone->Resize(0, 0);
    if (!guard) return nullptr;
  }
  const int index = IndexOf(zone);
  if (index < 0) return nullptr;
  std::unique_ptr<TDkZone> owned = std::move(FChildren[static_cast<std::size_t>(index)]);
  FChildren.erase(FChildren.begin() + index);
  owned->FParent = nullptr;
  return owned;
}

// Gives every visible child the same share (double-click on a splitter); hidden children stay at
// zero.
void TDkZones::Equalize() {
  for (auto& child : FChildren)
    if (child->Visible()) child->SetSize(1);
  Rescale(-1);
  Relayout();
}

// A negative factor normalises the shares to a sum of 1: shares 2, 1, 1 become 0.5, 0.25, 0.25. A
// zero or non-finite sum, or a zero or NaN factor, returns false and changes nothing. A positive
// factor only multiplies.
bool TDkZones::Rescale(float factor) {
  float sum = 0;
  if (factor < 0) {
    sum = SumOfSizes();
    if (!(sum > 0.0f) || !std::isfinite(sum)) return false;
  }
  if (factor < 0) {
    for (auto& child : FChildren) child->SetSize(child->Size() / sum);
    return true;
  }
  if (!(factor > 0.0f)) return false;
  for (auto& child : FChildren) child->SetSize(child->Size() * factor);
  return true;
}

// Works bottom-up, dissolving each subgroup that has fewer than two children or the same kind as
// this group, and splicing its children in at its place. Each spliced share is multiplied by the
// group's share, so the pixels stay put: a group of share 0.5 holding 0.4 and 0.6 leaves 0.2 and
// 0.3. An empty subgroup vanishes. A tab group with one page also dissolves, and its destructor
// frees its strip.
void TDkZones::Simplify() {
  for (std::size_t i = 0; i < FChildren.size();) {
    auto* group = dynamic_cast<TDkZones*>(FChildren[i].get());
    if (!group) {
      ++i;
      continue;
    }
    group->Simplify();
    if (group->ChildCount() >= 2 && group->Kind() != FKind) {
      ++i;
      continue;
    }
    std::unique_ptr<TDkZone> dissolved = std::move(FChildren[i]);
    FChildren.erase(FChildren.begin() + static_cast<std::ptrdiff_t>(i));
    const float share = group->Size();
    // The dissolved group's children are moved out first, so its destruction below frees none of
    // them.
    std::vector<std::unique_ptr<TDkZone>> children = std::move(group->FChildren);
    group->FChildren.clear();
    for (auto& child : children) {
      child->SetSize(child->Size() * share);
      child->FParent = this;
      if (auto* leaf = dynamic_cast<TDkControlZone*>(child.get())) {
        if (TControl* control = leaf->Control())
          control->SetDockOrientation(FKind == zkTopToBottom  ? doVertical
                                      : FKind == zkSideBySide ? doHorizontal
                                                              : doNoOrient);
      }
      FChildren.insert(FChildren.begin() + static_cast<std::ptrdiff_t>(i), std::move(child));
      ++i;
    }
    dissolved.reset();
  }
  // A tab group hands out its shares again from the strip's current tab, since splicing may have
  // changed what lies under each tab.
  if (auto* tabs = dynamic_cast<TDkTabZones*>(this)) tabs->ShowCurrentTab();
}

// Out-of-range indices are ignored; the swap moves ownership, and parent pointers stay valid
// because both zones keep the same parent.
void TDkZones::ExchangeChildren(int index1, int index2) {
  if (index1 < 0 || index2 < 0 || index1 >= ChildCount() || index2 >= ChildCount()) return;
  std::swap(FChildren[static_cast<std::size_t>(index1)], FChildren[static_cast<std::size_t>(index2)]);
}

// Rebuilds the children from the image, keeping stored bounds only for shown groups. A tab group
// needs a manager for its strip, so without one it is skipped with its whole subtree. The base
// InsertZone is named on purpose: it neither zeroes sibling shares nor rebuilds tabs per page, so
// stored shares stay as read, and the manager's load rebuilds the strips afterwards.
void TDkZones::LoadFromImage(const TDkZoneImage& image) {
  TDkZone::LoadFromImage(image);
  FBounds = image.Size > 0.0f ? image.Bounds : TRect{};
  TDkDockManager* manager = Manager();
  for (const TDkZoneImage& childImage : image.Children) {
    std::unique_ptr<TDkZone> child;
    switch (childImage.Kind) {
      case zkLeaf:
        child = std::make_unique<TDkControlZone>();
        break;
      case zkTabbed:
        if (!manager) continue;
        child = std::make_unique<TDkTabZones>(manager);
        break;
      default:
        child = std::make_unique<TDkZones>(childImage.Kind);
        break;
    }
    TDkZone* raw = child.get();
    TDkZones::InsertZone(std::move(child), LastChild(), false);
    // Each child is inserted before it loads, so Manager() can reach the root's manager, which
    // leaves need for the name lookup and nested tab groups need for their strips.
    raw->LoadFromImage(childImage);
  }
}

void TDkZones::SaveToImage(TDkZoneImage& image) const {
  TDkZone::SaveToImage(image);
  // A hidden group stores empty bounds, matching LoadFromImage, which keeps bounds only for shown
  // groups.
  image.Bounds = FSize > 0.0f ? FBounds : TRect{};
  image.Children.clear();
  for (const auto& child : FChildren) {
    if (!child->HasContent()) continue;
    child->SaveToImage(image.Children.emplace_back());
  }
}

// Unchanged bounds do nothing unless forced. Stacked children get edges at the rounded running sum
// of shares; hidden children are not placed but still advance the sum. Example: width 301 with
// shares 0.5 and 0.5 gives cuts at 151 and 301, so the widths are 151 and 150.
void TDkZones::SetBounds(const TRect& bounds, bool force) {
  if (!force && bounds == FBounds) return;
  FBounds = bounds;
  const TRect client = GetClientRect();
  if (FKind != zkTopToBottom && FKind != zkSideBySide) {
    // The pages under the other tabs lie under the shown one and follow its size whenever the group
    // changes size: a page shown later, or written at the end, has the group's height, not one it had
    // before the site last grew (the main window maximised by the window manager after the layout
    // was read).
    for (std::size_t i = 0; i < FChildren.size(); ++i) FChildren[i]->SetBounds(client, force);
    return;
  }
  const bool vertical = FKind == zkTopToBottom;
  const int extent = vertical ? client.Height() : client.Width();
  double running = 0;
  int previous = 0;
  for (std::size_t i = 0; i < FChildren.size(); ++i) {
    TDkZone* child = FChildren[i].get();
    running += child->Size();
    const int cut = RoundShare(extent, running);
    if (child->Visible()) {
      const TRect rect = vertical
                             ? TRect{client.Left, client.Top + previous, client.Right, client.Top + cut}
                             : TRect{client.Left + previous, client.Top, client.Left + cut, client.Bottom};
      child->SetBounds(rect, force);
    }
    previous = cut;
  }
}

void TDkZones::Paint(TCanvas& canvas) {
  for (std::size_t i = 0; i < FChildren.size(); ++i)
    if (FChildren[i]->Visible()) FChildren[i]->Paint(canvas);
}

// ---------------------------------------------------------------------------------------------
// Tab groups

TDkDockTabs::TDkDockTabs(TComponent* owner) : TDkCustomTabs(owner) {
  SetOrientation(toBottom);
  SetAutoMove(true);
}

// The strip is created without an owner and hidden, and its events are bound to this group. It is
// docked into the site like a panel; InsertControl and RemoveControl ignore strips. The group
// frees the strip in its destructor.
TDkTabZones::TDkTabZones(TDkDockManager* manager) : TDkZones(zkTabbed), FManager(manager) {
  TWinControl* site = manager->Site();
  FTabs = new TDkDockTabs(nullptr);
  FTabs->SetVisible(false);
  FTabs->OnClick = [this](TObject*) { TabClick(); };
  FTabs->OnMoved = [this](TObject*, int oldIndex, int newIndex) { TabMoved(oldIndex, newIndex); };
  FTabs->OnTabDrag = [this](TObject*) { TabDrag(); };
  FTabs->Dock(site, TRect{0, 0, FTabs->Width(), FTabs->Height()});
  FTabs->BringToFront();
}

TDkTabZones::~TDkTabZones() {
  // FUpdating stays set while the children go, so notifications raised by their destruction are
  // not acted on by ChildResized.
  FUpdating = true;
  FChildren.clear();
  if (FTabs) FTabs->Free();
}

std::vector<TDkControlZone*> TDkTabZones::Leaves() const {
  std::vector<TDkControlZone*> leaves;
  for (int i = 0; i < ChildCount(); ++i) CollectLeaves(Child(i), leaves);
  return leaves;
}

// Climbs from the leaf to the ancestor that sits directly under this group; null when the leaf is
// not below it.
TDkZone* TDkTabZones::ChildOfLeaf(const TDkControlZone* leaf) const {
  for (const TDkZone* zone = leaf; zone; zone = zone->Parent())
    if (zone->Parent() == this) return const_cast<TDkZone*>(zone);
  return nullptr;
}

// The current tab becomes the first leaf whose page is visible; when no page is visible, the
// object of the old current tab stays current, and without either the first tab is chosen.
// FUpdating is raised so the strip's change reports are not taken for user clicks, and its old
// value is restored for nested calls.
void TDkTabZones::RebuildTabs() {
  if (!FTabs) return;
  const bool updating = FUpdating;
  FUpdating = true;
  // The tab of the visible child stays (or becomes) the current one.
  TDkControlZone* current = nullptr;
  const std::vector<TDkControlZone*> leaves = Leaves();
  for (TDkControlZone* leaf : leaves) {
    TDkZone* child = ChildOfLeaf(leaf);
    if (child && child->Visible()) {
      current = leaf;
      break;
    }
  }
  const int oldIndex = FTabs->TabIndex();
  if (!current && oldIndex >= 0 && oldIndex < FTabs->Tabs().Count())
    current = dynamic_cast<TDkControlZone*>(FTabs->Tabs().Objects(oldIndex));
  TStringList captions;
  // Each tab carries its leaf as its object, which ShowCurrentTab, TabDrag and DockOver read back.
  for (TDkControlZone* leaf : leaves) captions.AddObject(GetControlCaptionLine(leaf->Control()), leaf);
  FTabs->Tabs().Assign(&captions);
  int index = -1;
  for (std::size_t i = 0; i < leaves.size(); ++i)
    if (leaves[i] == current) index = static_cast<int>(i);
  if (index < 0 && !leaves.empty()) index = 0;
  if (FTabs->TabIndex() != index) {
    FTabs->SetTabIndex(-1);
    FTabs->SetTabIndex(index);
  }
  FUpdating = updating;
}

// A changed tab count means leaves came or went, so the whole strip is rebuilt; otherwise only
// captions that differ are rewritten, which leaves the current tab untouched.
void TDkTabZones::UpdateTabCaptions() {
  if (!FTabs) return;
  const std::vector<TDkControlZone*> leaves = Leaves();
  if (static_cast<int>(leaves.size()) != FTabs->Tabs().Count()) {
    RebuildTabs();
    return;
  }
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    const std::string caption = GetControlCaptionLine(leaves[i]->Control());
    if (FTabs->Tabs().Strings(static_cast<int>(i)) != caption)
      FTabs->Tabs().SetStrings(static_cast<int>(i), caption);
  }
}

// The page under the strip's current tab gets share 1 and the others 0, with their controls shown
// or hidden to match; without a valid tab the first page is used. Visibility changes may free this
// group, hence the guard after each page.
void TDkTabZones::ShowCurrentTab() {
  if (!FTabs) return;
  const int index = FTabs->TabIndex();
  TDkControlZone* leaf = index >= 0 && index < FTabs->Tabs().Count()
                             ? dynamic_cast<TDkControlZone*>(FTabs->Tabs().Objects(index))
                             : nullptr;
  TDkZone* current = leaf ? ChildOfLeaf(leaf) : nullptr;
  if (!current && ChildCount() > 0) current = Child(0);
  const bool updating = FUpdating;
  FUpdating = true;
  TGuardedPtr<TDkZone> self(this);
  for (int i = 0; i < ChildCount(); ++i) {
    TDkZone* child = Child(i);
    child->SetSize(child == current ? 1.0f : 0.0f);
    std::vector<TDkControlZone*> leaves;
    CollectLeaves(child, leaves);
    for (TDkControlZone* l : leaves) SetControlVisible(l->Control(), child == current);
    if (!self) return;
  }
  FUpdating = updating;
  if (Visible()) Relayout();
}

// Clicks reported while the group itself changes the strip are ignored.
void TDkTabZones::TabClick() {
  if (FUpdating) return;
  ShowCurrentTab();
  if (TWinControl* site = Site()) site->Invalidate();
}

void TDkTabZones::TabMoved(int oldIndex, int newIndex) {
  const std::vector<TDkControlZone*> leaves = Leaves();
  if (oldIndex < 0 || newIndex < 0 || oldIndex >= static_cast<int>(leaves.size()) ||
      newIndex >= static_cast<int>(leaves.size()))
    return;
  // The strip exchanged the two tabs; the zones follow, so that tab order and child order agree.
  ExchangeChildren(IndexOf(ChildOfLeaf(leaves[static_cast<std::size_t>(oldIndex)])),
                   IndexOf(ChildOfLeaf(leaves[static_cast<std::size_t>(newIndex)])));
  Relayout();
}

// Starts an immediate drag of the current tab's control, but only for controls that were
// automatically draggable before docking.
void TDkTabZones::TabDrag() {
  const int index = FTabs->TabIndex();
  if (index < 0 || index >= FTabs->Tabs().Count()) return;
  auto* leaf = dynamic_cast<TDkControlZone*>(FTabs->Tabs().Objects(index));
  if (!leaf || !leaf->Control() || leaf->FSavedDragMode != dmAutomatic) return;
  leaf->Control()->BeginDrag(true);
}

// After the base resize, the strip's visibility follows the group's, unless the resize freed the
// group.
void TDkTabZones::Resize(int w, int h) {
  TGuardedPtr<TDkZone> self(this);
  TDkZones::Resize(w, h);
  if (self && FTabs) FTabs->SetVisible(Visible());
}

// The pages lose the strip's height plus 2 pixels at the bottom.
TRect TDkTabZones::ClientRectFrom(const TRect& zoneRect) const {
  TRect rect = zoneRect;
  if (FTabs) rect.Bottom -= FTabs->TabHeight() + 2;
  return rect;
}

// The strip lies along the bottom of the zone rectangle, above any splitter, and comes to the
// front so that pages placed over it cannot cover it.
void TDkTabZones::SetBounds(const TRect& bounds, bool force) {
  if (FTabs) {
    const TRect zone = ZoneRectFrom(bounds);
    const int height = FTabs->TabHeight();
    FTabs->SetBounds(zone.Left, zone.Bottom - height, std::max(zone.Width(), 0), height);
    FTabs->SetVisible(Visible());
    if (Visible()) FTabs->BringToFront();
  }
  TDkZones::SetBounds(bounds, force);
}

// A child that asks for a size becomes the only page shown: it gets share 1, the others get 0 and
// their controls are hidden, and the strip selects the child's first leaf. A child that hides gets
// 0; if it was the shown page, the shares then sum to zero and the group hides. Reports that
// arrive while FUpdating is set, such as those from hiding controls here, are ignored.
void TDkTabZones::ChildResized(TDkZone* child, int w, int h) {
  if (FUpdating || IndexOf(child) < 0) return;
  const bool visibleBefore = Visible();
  FUpdating = true;
  TGuardedPtr<TDkZone> self(this);
  if (w > 0 && h > 0) {
    for (int i = 0; i < ChildCount(); ++i) {
      TDkZone* other = Child(i);
      other->SetSize(other == child ? 1.0f : 0.0f);
      if (other == child) continue;
      std::vector<TDkControlZone*> leaves;
      CollectLeaves(other, leaves);
      for (TDkControlZone* leaf : leaves) SetControlVisible(leaf->Control(), false);
      if (!self) return;
    }
    std::vector<TDkControlZone*> leaves;
    CollectLeaves(child, leaves);
    if (TDkDockTabs* strip = FTabs.Get(); strip && !leaves.empty()) {
      const int index = strip->Tabs().IndexOfObject(leaves.front());
      if (index >= 0 && strip->TabIndex() != index) strip->SetTabIndex(index);
    }
  } else {
    child->SetSize(0);
  }
  if (!self) return;
  // The flag is cleared, not restored, because this call set it and returned at the top when it
  // was already set.
  FUpdating = false;
  Rescale(-1);
  if ((SumOfSizes() > 0.0f) != visibleBefore) {
    Resize(w, h);
  } else {
    Relayout();
  }
}

// A visible new page takes over from the others, which drop to share 0 without their controls
// being hidden here. RebuildTabs then makes the new page's tab current, since it is the first
// visible page.
void TDkTabZones::InsertZone(std::unique_ptr<TDkZone> zone, TDkZone* after, bool resetSize) {
  TDkZone* raw = zone.get();
  TDkZones::InsertZone(std::move(zone), after, resetSize);
  if (raw && raw->Visible()) {
    for (int i = 0; i < ChildCount(); ++i)
      if (Child(i) != raw) Child(i)->SetSize(0);
  }
  RebuildTabs();
}

// Removing the shown page first moves the view to the strip's new current page, so the base
// removal's Resize(0,0) leaves another page showing and the group stays visible.
std::unique_ptr<TDkZone> TDkTabZones::RemoveZone(TDkZone* zone, bool notify) {
  if (IndexOf(zone) < 0) return nullptr;
  // The zone's tabs go first; the strip's new current tab's zone takes its place on view, so that the
  // group stays shown. The leaving zone's controls keep their state: they are on their way elsewhere.
  if (TDkDockTabs* strip = FTabs.Get()) {
    std::vector<TDkControlZone*> leaves;
    CollectLeaves(zone, leaves);
    const bool updating = FUpdating;
    FUpdating = true;
    for (TDkControlZone* leaf : leaves) {
      const int index = strip->Tabs().IndexOfObject(leaf);
      if (index >= 0) strip->Tabs().Delete(index);
    }
    TDkZone* current = nullptr;
    const int index = strip->TabIndex();
    if (index >= 0 && index < strip->Tabs().Count())
      if (auto* leaf = dynamic_cast<TDkControlZone*>(strip->Tabs().Objects(index)))
        current = ChildOfLeaf(leaf);
    if (zone->Visible() && current && current != zone) {
      TGuardedPtr<TDkZone> self(this);
      zone->SetSize(0);
      current->SetSize(1);
      std::vector<TDkControlZone*> shown;
      CollectLeaves(current, shown);
      for (TDkControlZone* leaf : shown) SetControlVisible(leaf->Control(), true);
      if (!self) return nullptr;
    }
    FUpdating = updating;
  }
  return TDkZones::RemoveZone(zone, notify);
}

// ---------------------------------------------------------------------------------------------
// The root

TDkDockZones::TDkDockZones(TDkDockManager* manager, TDkZoneKind kind) : TDkZones(kind), FManager(manager) {
  if (TWinControl* site = manager->Site()) FSiteAutoSize = site->AutoSize();
}

// The children go while FManager and the site are still reachable, and AutoSize is not touched on
// a site that is being destroyed.
TDkDockZones::~TDkDockZones() {
  FChildren.clear();
  if (TWinControl* site = FManager->Site(); site && !(site->ComponentState() & csDestroying))
    site->SetAutoSize(FSiteAutoSize);
}

// An auto-sized edge site keeps its splitter on its inner edge: a top site loses a strip at the
// bottom, a right site one at the left. A site that does not auto-size keeps the whole rectangle.
TRect TDkDockZones::ZoneRectFrom(const TRect& bounds) const {
  TRect rect = bounds;
  if (!FSiteAutoSize) return rect;
  TWinControl* site = FManager->Site();
  switch (site ? site->Align() : alNone) {
    case alTop:
      rect.Bottom -= DkSplitterWidth;
      break;
    case alBottom:
      rect.Top += DkSplitterWidth;
      break;
    case alLeft:
      rect.Right -= DkSplitterWidth;
      break;
    case alRight:
      rect.Left += DkSplitterWidth;
      break;
    default:
      break;
  }
  return rect;
}

void TDkDockZones::Resize(int w, int h) {
  // A floating host shows while it holds a shown panel, whatever size that asks for: a request of
  // nothing (an empty stored layout) would hide the host with its panels shown, where nothing could
  // show it again.
  const bool visible = FManager->FloatingHost() ? SumOfSizes() > 0.0f : w > 0 && h > 0;
  // The root's share is only a shown-or-hidden flag, 1 or 0.
  FSize = visible ? 1.0f : 0.0f;
  TWinControl* site = FManager->Site();
  // While suspended, or without a site, the root only records whether it is shown.
  if (!site || FManager->Suspended()) return;
  if (FSiteAutoSize) {
    // The site takes the content's size with its own decorations.
    const TRect client = ZoneRectFrom(TRect{});
    const int frameW = site->Width() - site->ClientWidth();
    const int frameH = site->Height() - site->ClientHeight();
    const int width = visible ? w - client.Width() + frameW : 0;
    const int height = visible ? h - client.Height() + frameH : 0;
    if (IsEdgeAligned(site)) {
      SetEdgeSiteExtent(site, GrowsHorizontally(site) ? width : height);
    } else {
      TRect bounds = site->BoundsRect();
      bounds.Right = bounds.Left + width;
      bounds.Bottom = bounds.Top + height;
      site->SetBoundsRect(bounds);
    }
  } else if (TDkDockForm* host = FManager->FloatingHost(); host && host->Restored()) {
    if (host->Visible() != visible) host->SetVisible(visible);
  }
  FManager->ResetBounds(true);
}

void TDkDockZones::SetBounds(const TRect& bounds, bool force) {
  TWinControl* site = FManager->Site();
  // The first layout turns the site's AutoSize off; FSiteAutoSize keeps the original value, and
  // Resize sizes the site from then on.
  if (site && site->AutoSize()) site->SetAutoSize(false);
  TDkZones::SetBounds(bounds, force);
}

// ---------------------------------------------------------------------------------------------
// TDkDockManager

TDkDockManager::TDkDockManager(TWinControl* dockSite) : TDockTree(dockSite) {
  // The root kind depends on the site's alignment when the manager is made.
  FRoot = std::make_unique<TDkDockZones>(this, RootKind());
  if (gMonitor) {
    gMonitor->AddManager(this);
    // Chaining is idempotent: events that already carry a monitor handler are left alone, so each
    // new manager leaves the chain as it is.
    gMonitor->ChainEvents();
  }
  FPreviousWndProc = dockSite->WindowProc();
  // Subclasses the site's window procedure; CallPrevious forwards to the saved one and the
  // destructor restores it.
  dockSite->SetWindowProc([this](TMessage& message) { WindowProcHook(message); });
  FHooked = true;
}

// Unregisters first, then drops a pending splitter drag (releasing capture and its device
// context), then frees the tree under suspension, so the removals in the cascade neither resize
// the site nor lay it out.
TDkDockManager::~TDkDockManager() {
  if (gMonitor) gMonitor->RemoveManager(this);
  FResizer.reset();
  {
    TSuspend suspend(this);
    FRoot.reset();
  }
  if (FHooked && Site()) Site()->SetWindowProc(FPreviousWndProc);
}

TDkZoneKind TDkDockManager::RootKind() const {
  TWinControl* site = Site();
  // A site along the top or bottom edge lines its panels up side by side.
  return site && (site->Align() == alTop || site->Align() == alBottom) ? zkSideBySide : zkTopToBottom;
}

TDkDockForm* TDkDockManager::FloatingHost() const {
  return dynamic_cast<TDkDockForm*>(Site());
}

// True for any top-level form that is docked nowhere, a plain form as well as a TDkDockForm host.
bool TDkDockManager::SiteIsFloating() const {
  TWinControl* site = Site();
  return site && !site->Parent() && !site->HostDockSite() && dynamic_cast<TCustomForm*>(site);
}

TDkControlZone* TDkDockManager::FindControlZone(const TControl* control) const {
  if (!control) return nullptr;
  for (TDkControlZone* leaf : Leaves())
    if (leaf->Control() == control) return leaf;
  return nullptr;
}

std::vector<TDkControlZone*> TDkDockManager::Leaves() const {
  std::vector<TDkControlZone*> leaves;
  if (FRoot) CollectLeaves(FRoot.get(), leaves);
  return leaves;
}

TRect TDkDockManager::SiteClientRect() const {
  TWinControl* site = Site();
  TRect rect = site->ClientRect();
  return rect;
}

// Descends from the root into the deepest visible zone whose bounds hold the point. Its client
// rectangle gives dhContent, reported on the tab group for a tab page. Then come the close button
// (checked before the caption, which contains it), the caption and the tab band. Any other spot in
// a zone's decorations counts as its trailing splitter, and on the root as the site's inner edge.
// Points outside the root give dhNone.
int TDkDockManager::HitTest(TPoint point, TDkZone*& zone) const {
  zone = nullptr;
  if (!FRoot || !FRoot->GetBounds().Contains(point.X, point.Y)) return dhNone;
  TDkZone* current = FRoot.get();
  for (;;) {
    auto* group = dynamic_cast<TDkZones*>(current);
    if (!group) break;
    TDkZone* next = nullptr;
    for (int i = 0; i < group->ChildCount() && !next; ++i) {
      TDkZone* child = group->Child(i);
      if (child->Visible() && child->GetBounds().Contains(point.X, point.Y)) next = child;
    }
    if (!next) break;
    current = next;
  }
  if (current->GetClientRect().Contains(point.X, point.Y)) {
    if (current == FRoot.get()) return dhNone;  // no panel there
    // A tab page reports its tab group, so content drops on a page land on the group.
    zone = current->Parent() && current->Parent()->Kind() == zkTabbed ? current->Parent() : current;
    return dhContent;
  }
  zone = current;
  if (auto* leaf = dynamic_cast<TDkControlZone*>(current); leaf && leaf->HasCaption()) {
    if (leaf->CloseButtonRect().Contains(point.X, point.Y)) return dhClose;
    const TRect strip = leaf->CaptionRect();
    // The extra row includes the blank line between the strip and the client in the caption.
    const int bottom = std::min(strip.Bottom + 1, current->GetZoneRect().Bottom);
    if (point.Y >= strip.Top && point.Y < bottom && point.X >= strip.Left && point.X < strip.Right)
      return dhCaption;
  }
  if (dynamic_cast<TDkTabZones*>(current)) {
    const TRect zoneRect = current->GetZoneRect();
    const TRect client = current->GetClientRect();
    // The tab band is everything in the zone rectangle below the client rectangle.
    if (zoneRect.Contains(point.X, point.Y) && point.Y >= client.Bottom) return dhTabs;
  }
  if (current != FRoot.get()) {
    if (current->Parent()->Kind() == zkTopToBottom) return dhBottom;
    if (current->Parent()->Kind() == zkSideBySide) return dhRight;
    return dhContent;
  }
  // The root's own decorations are the auto-size splitter on the site's inner edge: a top-aligned
  // site reports dhBottom, a right-aligned one dhLeft. Other alignments have no splitter and
  // report no zone.
  switch (Site()->Align()) {
    case alTop:
      return dhBottom;
    case alBottom:
      return dhTop;
    case alLeft:
      return dhRight;
    case alRight:
      return dhLeft;
    default:
      zone = nullptr;
      return dhNone;
  }
}

// Computes the drag preview in screen coordinates. The panel's size is its undock size, or its
// current size when it is already docked in this site.
TRect TDkDockManager::CalcDockRect(TDkZone* zone, TControl* client, TAlign side) const {
  TWinControl* site = Site();
  TDkZoneKind kind = DkSideKind(side);
  const bool after = side == alBottom || side == alRight;
  int w = client ? client->UndockWidth() : 0;
  int h = client ? client->UndockHeight() : 0;
  if (client && client->HostDockSite() == site) {
    w = client->Width();
    h = client->Height();
  }
  TRect rect;
  if (!zone) {
    // An empty site that is not floating previews the panel at its own size, clipped on the site's
    // axis to SiteDropLimit.
    if (!FRoot->Visible() && !SiteIsFloating()) {
      // The empty site takes the panel's size, within the share of its room that a drop may take.
      if (IsEdgeAligned(site)) {
        int& extent = GrowsHorizontally(site) ? w : h;
        extent = std::min(extent, SiteDropLimit(site));
      }
      rect = FRoot->GetBounds();
      // A collapsed site has zero bounds, so the preview grows from its outer edge: a
      // right-aligned site with w = 300 previews from -300 to 0, left of its origin, and a
      // bottom-aligned one grows upwards the same way.
      if (rect.Right == 0) {
        if (site->Align() == alRight) {
          rect.Left = -w;
        } else {
          rect.Right = w;
        }
      }
      if (rect.Bottom == 0) {
        if (site->Align() == alBottom) {
          rect.Top = -h;
        } else {
          rect.Bottom = h;
        }
      }
      return ScreenRectOf(site, rect);
    }
    zone = FRoot.get();
  }
  TDkZones* parent = zone->Parent();
  // A side that makes no group of its own uses the kind of the zone's group.
  if (kind == zkLeaf && parent) kind = parent->Kind();
  // Inserting into a group of the same kind previews a slot of min(extent/2, panel size) centred
  // on the boundary. Example: parent height 400, shares 0.5 and 0.5, panel height 300 gives a
  // length of 200; dropping above the second zone gives f = 0.5, offset 100, rows 100 to 300,
  // centred on the boundary at 200. Dropping below it gives f = 1 and rows 200 to 400.
  if (parent && kind == parent->Kind() && (kind == zkTopToBottom || kind == zkSideBySide)) {
    double f = 0;
    for (int i = 0; i < parent->ChildCount() && parent->Child(i) != zone; ++i) f += parent->Child(i)->Size();
    if (after) f += zone->Size();
    const TRect group = parent->GetClientRect();
    const bool vertical = kind == zkTopToBottom;
    const int extent = vertical ? group.Height() : group.Width();
    const int length = std::min(extent / 2, vertical ? h : w);
    const int offset = RoundShare(extent - length, f);
    rect = vertical ? TRect{group.Left, group.Top + offset, group.Right, group.Top + offset + length}
                    : TRect{group.Left + offset, group.Top, group.Left + offset + length, group.Bottom};
    return ScreenRectOf(site, rect);
  }
  // Otherwise the preview is half of the target, or the whole target for a tab drop; on a tab
  // group the strip is left out.
  rect = kind == zkTabbed && dynamic_cast<TDkTabZones*>(zone) ? zone->GetClientRect() : zone->GetZoneRect();
  if (kind == zkTopToBottom) {
    const int middle = rect.Top + rect.Height() / 2;
    if (after) {
      rect.Top = middle;
    } else {
      rect.Bottom = middle;
    }
  } else if (kind == zkSideBySide) {
    const int middle = rect.Left + rect.Width() / 2;
    if (after) {
      rect.Left = middle;
    } else {
      rect.Right = middle;
    }
  }
  return ScreenRectOf(site, rect);
}

// Decides where a new zone goes: group gets the group and after gets the sibling to follow, where
// null means the front. When the side matches the target's group (or the root is empty, or the
// side makes no group), the zone goes before or after the target there. When the target is itself
// a group of the wanted kind, it goes at that group's start or end. Otherwise a new group of that
// kind wraps the target at its place.
void TDkDockManager::PrepareInsert(TDkZone* target, TAlign side, TDkZones*& group, TDkZone*& after) {
  const TDkZoneKind kind = DkSideKind(side);
  const bool before = side != alBottom && side != alRight;
  // A null target or the root stands for the whole site: a top or left drop goes before the root's
  // first child, a bottom or right drop after its last.
  if (target == FRoot.get()) target = nullptr;
  if (!target) {
    group = FRoot.get();
    target = before ? FRoot->FirstChild() : FRoot->LastChild();
  } else {
    group = target->Parent();
  }
  if ((group == FRoot.get() && FRoot->ChildCount() == 0) || kind == zkLeaf || kind == group->Kind()) {
    after = before ? (target ? target->PrevSibling() : nullptr) : target;
    return;
  }
  if (auto* targetGroup = dynamic_cast<TDkZones*>(target); targetGroup && targetGroup->Kind() == kind) {
    group = targetGroup;
    after = before ? nullptr : targetGroup->LastChild();
    return;
  }
  // A new group at the target's place, around the target. A split leaves enclosing tab groups first.
  if (kind != zkTabbed) {
    // A side split of a tab page climbs out to the whole tab group, so the new panel lies beside
    // the group rather than inside a page; tab drops stay where they are.
    while (target->Parent() && target->Parent() != FRoot.get() && target->Parent()->Kind() == zkTabbed)
      target = target->Parent();
  }
  TDkZones* parent = target->Parent();
  TDkZone* previous = target->PrevSibling();
  const float share = target->Size();
  std::unique_ptr<TDkZones> made = kind == zkTabbed
                                       ? std::unique_ptr<TDkZones>(std::make_unique<TDkTabZones>(this))
                                       : std::make_unique<TDkZones>(kind);
  TDkZones* raw = made.get();
  // The base removal and insertion are named on purpose: they raise no resize cascade and no tab
  // rebuild, since the target only moves into the new group. The wrapper takes the target's share,
  // and the target gets 1 inside it, or 0 if it was hidden.
  std::unique_ptr<TDkZone> moved = parent->TDkZones::RemoveZone(target, false);
  made->SetSize(share);
  moved->SetSize(share > 0.0f ? 1.0f : 0.0f);
  parent->TDkZones::InsertZone(std::move(made), previous, false);
  raw->InsertZone(std::move(moved), nullptr, false);
  group = raw;
  after = before ? nullptr : target;
}

// Strips and anything docked during suspension are ignored. A leaf reserved by SetReplacingControl
// takes the control in place. Otherwise the target is the zone DockOver found, or else the leaf of
// the drop control.
void TDkDockManager::InsertControl(TControl* control, TAlign insertAt, TControl* dropCtl) {
  if (!control || dynamic_cast<TDkDockTabs*>(control) || Suspended()) return;
  if (TDkControlZone* leaf = FReplacing.Get()) {
    FReplacing = nullptr;
    leaf->SetControl(control);
    leaf->SyncWithControl();
    ResetBounds(true);
    UpdateFloatingCaption();
    return;
  }
  TGuardedPtr<TDkZone> target = FDropTarget.Get();
  FDropTarget = nullptr;
  if (!target && dropCtl) target = FindControlZone(dropCtl);
  // A control already here moves: its old leaf goes first. The target survives that only when the
  // simplified tree still has it; otherwise the drop control's leaf stands in.
  if (TDkControlZone* old = FindControlZone(control)) {
    // Dropping a panel onto its own leaf changes nothing.
    if (old == target.Get()) return;
    // A group the removal dissolves hands the drop to a leaf that was in it.
    TGuardedPtr<TDkZone> standIn;
    // The first other leaf inside the target is kept, since removing the control may dissolve the
    // target group.
    std::vector<TDkControlZone*> inside;
    CollectLeaves(target.Get(), inside);
    for (TDkControlZone* leaf : inside)
      if (leaf != old && !standIn) standIn = leaf;
    // The drop gave the control the place it moves to; the removal lays the old group out again and
    // may put the control back to its old place.
    const TRect place = control->BoundsRect();
    TGuardedPtr<TControl> moving(control);
    RemoveControl(control);
    if (!moving) return;
    control->SetBoundsRect(place);
    if (!target) target = standIn.Get();
    if (!target && dropCtl) target = FindControlZone(dropCtl);
  }
  TDkZones* group = nullptr;
  TDkZone* after = nullptr;
  PrepareInsert(target.Get(), insertAt, group, after);
  auto leaf = std::make_unique<TDkControlZone>();
  TDkControlZone* raw = leaf.get();
  // The new leaf starts at share 0; SyncWithControl then asks for the control's size, which sets
  // the real share through ChildResized.
  group->InsertZone(std::move(leaf), after, true);
  raw->SetControl(control);
  TGuardedPtr<TDkZone> guard(raw);
  raw->SyncWithControl();
  if (guard && !control->Visible()) raw->SetSize(0);
  ResetBounds(true);
  UpdateFloatingCaption();
}

// Matches on FControlId and takes the last such leaf. A leaf reserved for replacement only lets go
// of its control and keeps its place. Otherwise the leaf leaves with notification, so its siblings
// take its room, gives its control the saved state back, and is freed, and the tree is simplified.
void TDkDockManager::RemoveControl(TControl* control) {
  if (!control || dynamic_cast<TDkDockTabs*>(control)) return;
  TDkControlZone* leaf = nullptr;
  for (TDkControlZone* l : Leaves())
    if (l->FControlId == control) leaf = l;
  if (!leaf) return;
  if (leaf == FReplacing.Get()) {
    leaf->SetControl(nullptr);
    return;
  }
  TDkZones* parent = leaf->Parent();
  // The drop target of a drag may be this very leaf's group: it is looked up again afterwards.
  std::unique_ptr<TDkZone> owned = parent->RemoveZone(leaf, true);
  if (owned) static_cast<TDkControlZone*>(owned.get())->SetControl(nullptr);
  owned.reset();
  FRoot->Simplify();
  ResetBounds(true);
  UpdateFloatingCaption();
}

// Lays the whole tree out again into the site's client rectangle and repaints; nothing happens
// while suspended.
void TDkDockManager::ResetBounds(bool force) {
  if (Suspended() || !FRoot) return;
  TWinControl* site = Site();
  if (!site) return;
  FRoot->SetBounds(SiteClientRect(), force);
  site->Invalidate();
}

// Only edge-aligned sites with a parent are bounded. Calls that are not placing record the
// requested extent as the site's wish. A placing call with a wish on record uses the wish instead
// of the size it was given. The result never exceeds SiteExtentLimit. Example: a wish of 400 gives
// 250 while the limit is 250, and placing calls give 400 again once the limit reaches 600.
void TDkDockManager::ConstrainSiteSize(int& width, int& height, bool placing) {
  TWinControl* site = Site();
  if (!site || !site->Parent() || !IsEdgeAligned(site)) return;
  int& extent = GrowsHorizontally(site) ? width : height;
  if (!placing || FSiteWish < 0) FSiteWish = extent;
  extent = std::min(FSiteWish, SiteExtentLimit(site));
}

// A control that is not docked here gets an empty rectangle.
void TDkDockManager::GetControlBounds(TControl* control, TRect& rect) {
  TDkControlZone* leaf = FindControlZone(control);
  rect = leaf ? leaf->GetClientRect() : TRect{};
}

void TDkDockManager::PaintSite(TCanvas& canvas) {
  if (FRoot && FRoot->Visible()) FRoot->Paint(canvas);
}

void TDkDockManager::PositionDockRect(TControl* client, TControl* dropCtl, TAlign dropAlign,
                                      TRect& dockRect) {
  // Uses the zone found by the last drag hit, or else the drop control's leaf.
  TDkZone* zone = FDropTarget.Get();
  if (!zone) zone = FindControlZone(dropCtl);
  dockRect = CalcDockRect(zone, client, dropAlign);
}

// A control not docked here reserves nothing.
void TDkDockManager::SetReplacingControl(TControl* control) {
  FReplacing = FindControlZone(control);
}

TDkZoneImage TDkDockManager::SaveToImage() const {
  TDkZoneImage image;
  FRoot->SaveToImage(image);
  return image;
}

// Writes the bare tree without a site header; WriteDkDockSite adds the header for the workspace
// store.
void TDkDockManager::SaveToStream(TStream& stream) {
  TDkBytes bytes;
  WriteDkTree(SaveToImage(), bytes);
  stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

namespace {

// Lookup of a stored leaf name: a dockable control found through the site, its form, the main
// form and the screen's forms, that is not the site or around it, and not placed before.
TControl* FindDockable(TWinControl* site, const std::string& name, const std::set<TControl*>& placed) {
  // A candidate must be dock-draggable and not yet placed. It must not be a host form, the site,
  // an ancestor of the site, or a control that contains the site. The owned components of the
  // site, its form and the main form are searched by name, and a found component that does not
  // qualify passes the search on to the next place. The screen's forms are then matched by name
  // without regard to case.
  auto acceptable = [&](TComponent* component) -> TControl* {
    auto* control = dynamic_cast<TControl*>(component);
    if (!control || control->DragKind() != dkDock || placed.count(control)) return nullptr;
    if (dynamic_cast<TDkDockForm*>(control)) return nullptr;
    for (TControl* c = site; c; c = c->Parent())
      if (c == control) return nullptr;
    if (auto* win = dynamic_cast<TWinControl*>(control); win && win->ContainsControl(site)) return nullptr;
    return control;
  };
  std::vector<TComponent*> places{site, GetParentForm(site), Application ? Application->MainForm() : nullptr};
  for (TComponent* place : places) {
    if (!place) continue;
    if (TControl* found = acceptable(place->FindComponent(name))) return found;
  }
  if (Screen) {
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* form = Screen->Forms(i);
      if (AnsiSameText(form->Name(), name))
        if (TControl* found = acceptable(form)) return found;
    }
  }
  return nullptr;
}

}  // namespace

void TDkDockManager::LoadFromStream(TStream& stream) {
  const std::int64_t remaining = stream.Size() - stream.Position();
  // Reads the rest of the stream, refusing an empty remainder or one larger than 1 << 20 bytes; a
  // tree that does not decode is ignored.
  if (remaining <= 0 || remaining > (std::int64_t{1} << 20)) return;
  TDkBytes bytes(static_cast<std::size_t>(remaining));
  stream.ReadBuffer(bytes.data(), remaining);
  const std::optional<TDkZoneImage> image = ReadDkTree(bytes);
  if (!image) return;
  std::set<TControl*> placed;
  // Controls already docked here are never taken again by a stored name.
  for (TDkControlZone* leaf : Leaves())
    if (leaf->Control()) placed.insert(leaf->Control());
  TWinControl* site = Site();
  LoadFromImage(*image, [&](const std::string& name) {
    TControl* found = FindDockable(site, name, placed);
    if (found) placed.insert(found);
    return found;
  });
}

// Loads a stored tree into the existing root. Its children come after those already there, so the
// leaves from index before onwards are the new ones. The whole load runs suspended with AutoSize
// off, and the finder is reachable only for that span. The result is the number of stored leaves
// that got a control.
int TDkDockManager::LoadFromImage(const TDkZoneImage& image,
                                  const std::function<TControl*(const std::string&)>& find) {
  TWinControl* site = Site();
  TGuardedPtr<TWinControl> guard(site);
  const std::size_t before = Leaves().size();
  int placed = 0;
  {
    TSuspend suspend(this);
    if (site->AutoSize()) site->SetAutoSize(false);
    FLoadFinder = &find;
    FRoot->TDkZones::LoadFromImage(image);
    FLoadFinder = nullptr;
    if (!guard) return 0;
    // A tab group shows one child at most; shares that do not add up are normalised (nothing
    // divides by zero).
    std::function<void(TDkZones*)> tidy = [&](TDkZones* group) {
      // A tab group keeps only its first visible page visible, and every group is normalised.
      if (group->Kind() == zkTabbed) {
        bool seen = false;
        for (int i = 0; i < group->ChildCount(); ++i) {
          TDkZone* child = group->Child(i);
          if (child->Visible() && seen) child->SetSize(0);
          seen = seen || child->Visible();
        }
      }
      group->Rescale(-1);
      for (int i = 0; i < group->ChildCount(); ++i)
        if (auto* child = dynamic_cast<TDkZones*>(group->Child(i))) tidy(child);
    };
    tidy(FRoot.get());
    // A control is shown when its leaf and every group above it are.
    const std::vector<TDkControlZone*> leaves = Leaves();
    for (std::size_t i = before; i < leaves.size(); ++i) {
      TControl* control = leaves[i]->Control();
      if (!control) continue;
      ++placed;
      // Example: a leaf of share 1 inside a hidden tab page stays hidden because the page's share
      // is 0.
      bool shown = true;
      for (TDkZone* zone = leaves[i]; zone && zone != FRoot.get(); zone = zone->Parent())
        shown = shown && zone->Visible();
      SetControlVisible(control, shown);
      if (!guard) return placed;
    }
    std::vector<TDkTabZones*> groups;
    CollectTabGroups(FRoot.get(), groups);
    // Strips are rebuilt only now, after shares and visibility are final, because the load
    // inserted pages without touching the tabs.
    for (TDkTabZones* tabs : groups) tabs->RebuildTabs();
  }
  if (!guard) return placed;
  // A restored host is one Resize may show or hide, and one that does not float its last panel out
  // in DoRemoveDockClient.
  if (TDkDockForm* host = FloatingHost()) host->SetRestored(true);
  // A root holding a group asks for that group's stored size. A root with nothing shown asks for
  // nothing, which hides an auto-sized site and, on a floating host, sets share 0.
  if (auto* group = dynamic_cast<TDkZones*>(FRoot->FirstChild())) {
    const TRect bounds = group->GetBounds();
    FRoot->Resize(bounds.Width(), bounds.Height());
  } else if (FRoot->SumOfSizes() <= 0.0f) {
    FRoot->Resize(0, 0);
  }
  if (!guard) return placed;
  ResetBounds(true);
  UpdateFloatingCaption();
  return placed;
}

// A floating host's title lists the captions of its shown panels separated by ", ". With exactly
// one shown panel, zone captions are turned off and the layout reset, since the title then names
// that panel.
void TDkDockManager::UpdateFloatingCaption() {
  TDkDockForm* host = FloatingHost();
  if (!host) return;
  std::vector<TDkControlZone*> shown;
  for (TDkControlZone* leaf : Leaves())
    if (leaf->Control() && leaf->Control()->Visible()) shown.push_back(leaf);
  const bool single = shown.size() == 1;
  std::string caption;
  for (TDkControlZone* leaf : shown) {
    if (!caption.empty()) caption += ", ";
    caption += GetControlCaptionLine(leaf->Control());
  }
  if (host->Caption() != caption) host->SetCaption(caption);
  if (FRoot->NoCaptions() != single) {
    FRoot->SetNoCaptions(single);
    ResetBounds(true);
  }
}

// A caption is active when focus is on its control's window or inside it.
void TDkDockManager::DrawCaption(TCanvas& canvas, TDkControlZone* leaf) {
  TControl* control = leaf->Control();
  bool active = false;
  if (auto* win = dynamic_cast<TWinControl*>(control); win && win->HandleAllocated()) {
    const HWND focus = GetFocus();
    active = focus && (focus == win->Handle() || IsChild(win->Handle(), focus));
  }
  DrawDkZoneCaption(canvas, leaf->CaptionRect(), leaf->CloseButtonRect(), GetControlCaptionLine(control),
                    active);
}

void DrawDkZoneCaption(TCanvas& canvas, const TRect& strip, const TRect& closeButton, const std::string& text,
                       bool active) {
  if (strip.IsEmpty()) return;
  const TColor base = ColorToRGB(active ? clActiveCaption : clInactiveCaption);
  canvas.Brush().SetStyle(bsSolid);
  if (DkGradientCaptions()) {
    // From the caption colour on the left to halfway towards white on the right.
    const int width = strip.Width();
    // Each column blends every colour channel towards 255 by x / (2 * (width - 1)): a channel of
    // 100 across 101 columns goes from 100 at the left to 100 + 155*100/200 = 177 at the right.
    for (int x = 0; x < width; ++x) {
      auto mix = [&](int shift) {
        const int c = static_cast<int>((base >> shift) & 0xFF);
        return static_cast<TColor>(c + (255 - c) * x / (2 * std::max(width - 1, 1)));
      };
      canvas.Brush().SetColor(mix(0) | (mix(8) << 8) | (mix(16) << 16));
      canvas.FillRect(TRect{strip.Left + x, strip.Top, strip.Left + x + 1, strip.Bottom});
    }
  } else {
    canvas.Brush().SetColor(base);
    canvas.FillRect(strip);
  }
  TFontData font = ThemeFont(TThemeFont::SmallCaption);
  font.Color = active ? clCaptionText : clInactiveCaptionText;
  canvas.Font().SetData(font);
  canvas.Brush().SetStyle(bsClear);
  const int right = closeButton.IsEmpty() ? strip.Right : closeButton.Left - 2;
  const int room = right - strip.Left - 4;
  std::string shown = text;
  // Bytes are dropped from the end until the text with "..." fits. No partial UTF-8 sequence is
  // left behind: trailing continuation bytes are dropped too, and so is a lead byte left last.
  // Example: "aé" (C3 A9) drops A9, then the lead C3, leaving "a".
  if (canvas.TextWidth(shown) > room) {
    while (!shown.empty() && canvas.TextWidth(shown + "...") > room) {
      do shown.pop_back();
      while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80);
      if (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0xC0) shown.pop_back();
    }
    shown += "...";
  }
  // The text sits 3 pixels in, is centred vertically, and is clipped short of the close button;
  // the old clip region is restored afterwards.
  if (room > 0) {
    const TClipRegion saved = canvas.ClipRegion();
    canvas.IntersectClipRect(TRect{strip.Left, strip.Top, right, strip.Bottom});
    canvas.TextOut(strip.Left + 3, strip.Top + (strip.Height() - canvas.TextHeight(shown)) / 2, shown);
    canvas.SetClipRegion(saved);
  }
  if (closeButton.IsEmpty()) return;
  TRect button = closeButton;
  DrawEdge(canvas, button, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
  canvas.Pen().SetColor(clBtnText);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetMode(pmCopy);
  canvas.Pen().SetWidth(1);
  // The cross sits inside the raised edge that DrawEdge cut off, two pixels short of the smaller
  // side, and each diagonal is drawn twice, shifted by one pixel, to make it two pixels thick.
  const int size = std::min(button.Width(), button.Height()) - 2;
  if (size < 2) return;
  const int left = button.Left + (button.Width() - size) / 2;
  const int top = button.Top + (button.Height() - size) / 2;
  for (int d = 0; d < 2; ++d) {
    canvas.MoveTo(left + d, top);
    canvas.LineTo(left + size + d - 1, top + size);
    canvas.MoveTo(left + size - 2 + d, top);
    canvas.LineTo(left - 1 + d, top + size);
  }
}

// ---------------------------------------------------------------------------------------------
// The site's messages

void TDkDockManager::CallPrevious(TMessage& message) {
  // Forwards to the window procedure that was in place before the hook, or else to the site's own.
  if (FPreviousWndProc) {
    FPreviousWndProc(message);
  } else if (TWinControl* site = Site()) {
    site->WndProc(message);
  }
}

// Any handler may free the site, so the guard is checked before anything touches it again and
// before the final forward. Cases that return have already forwarded or consumed the message.
void TDkDockManager::WindowProcHook(TMessage& message) {
  TWinControl* site = Site();
  TGuardedPtr<TWinControl> guard(site);
  switch (message.Msg) {
    case WM_SETTINGCHANGE:
      if (gMonitor) gMonitor->UpdateMetrics(false);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      MouseDown(message, message.Msg == WM_LBUTTONDOWN);
      return;
    case WM_MOUSEMOVE:
      if (FResizer) FResizer->MoveTo(LParamToPoint(message.LParam));
      break;
    case WM_LBUTTONUP: {
      if (FResizer) {
        // The resizer is taken out of FResizer before it applies, so messages that arrive during
        // Apply or while its destructor releases capture find no resizer.
        std::unique_ptr<TDkZoneResizer> resizer = std::move(FResizer);
        resizer->Apply();
        resizer.reset();
        if (!guard) return;
        break;
      }
      // A close completes only when the button goes up over the same close button it went down on.
      TDkZone* pressed = FPressedClose.Get();
      FPressedClose = nullptr;
      if (pressed) {
        TDkZone* zone = nullptr;
        if (HitTest(LParamToPoint(message.LParam), zone) == dhClose && zone == pressed) {
          if (auto* leaf = dynamic_cast<TDkControlZone*>(zone); leaf && leaf->Control()) {
            TControl* control = leaf->Control();
            if (auto* form = dynamic_cast<TCustomForm*>(control)) {
              // Forms are closed, which runs their own close handling, and other controls are
              // hidden; either way the visibility change reaches the manager and hides the leaf.
              form->Close();
            } else {
              control->Hide();
            }
            if (!guard) return;
          }
        }
      }
      break;
    }
    case WM_LBUTTONDBLCLK: {
      TDkZone* zone = nullptr;
      FHitCode = HitTest(LParamToPoint(message.LParam), zone);
      if (FHitCode == dhCaption) {
        if (auto* leaf = dynamic_cast<TDkControlZone*>(zone)) leaf->FloatControl();
        return;
      }
      // Only splitters between zones equalise; the root's splitter has no parent group.
      if ((FHitCode == dhRight || FHitCode == dhBottom) && zone && zone->Parent()) {
        zone->Parent()->Equalize();
        return;
      }
      // The second press of a double-click arrives as this message rather than a button-down, so
      // the close button is armed here for the button-up that follows.
      if (FHitCode == dhClose) FPressedClose = zone;
      break;
    }
    case WM_SETCURSOR: {
      TPoint cursor;
      GetCursorPos(cursor);
      TDkZone* zone = nullptr;
      const int code = HitTest(site->ScreenToClient(cursor), zone);
      site->SetCursor(code == dhLeft || code == dhRight   ? crHSplit
                      : code == dhTop || code == dhBottom ? crVSplit
                                                          : crDefault);
      break;
    }
    // The previous procedure answers first; the hit code of the point is then cached, and on a
    // floating site whose captions are off, a system title bar or close hit is recorded as a
    // caption hit.
    case WM_NCHITTEST: {
      CallPrevious(message);
      if (!guard) return;
      TDkZone* zone = nullptr;
      FHitCode = HitTest(site->ScreenToClient(LParamToPoint(message.LParam)), zone);
      TDkDockForm* host = FloatingHost();
      const bool single = host && FRoot->NoCaptions();
      if (SiteIsFloating() && (!host || single) && (message.Result == HTCAPTION || message.Result == HTCLOSE))
        FHitCode = dhCaption;
      return;
    }
    case CM_HINTSHOW: {
      CallPrevious(message);
      if (!guard) return;
      THintInfo* info = HintInfoOf(message.LParam);
      TDkZone* zone = nullptr;
      if (HitTest(info->CursorPos, zone) == dhCaption) {
        if (auto* leaf = dynamic_cast<TDkControlZone*>(zone)) {
          // The hint shows the caption's full text, which may be cut short in the strip, and stays
          // while the cursor is inside the strip.
          info->HintStr = GetControlCaptionLine(leaf->Control());
          info->CursorRect = leaf->CaptionRect();
          message.Result = 0;
        }
      }
      return;
    }
    case CM_VISIBLECHANGED:
      CallPrevious(message);
      // When the site itself hides, SiteHidden collapses the tree.
      if (guard && !site->Visible()) SiteHidden();
      return;
    case CM_DOCKNOTIFICATION: {
      auto* client = ControlOfParam<TControl>(message.WParam);
      const TDockNotifyRec* notify = DockNotifyRecOf(message.LParam);
      if (TDkControlZone* leaf = FindControlZone(client); leaf && notify) {
        // A client's visibility change re-syncs its leaf, except during suspension, which is when
        // the manager itself changes visibilities. A text change repaints captions and refreshes
        // tab captions.
        if (notify->ClientMsg == CM_VISIBLECHANGED && !Suspended()) {
          leaf->SyncWithControl();
        } else if (notify->ClientMsg == CM_TEXTCHANGED) {
          site->Invalidate();
          if (auto* tabs = dynamic_cast<TDkTabZones*>(leaf->Parent())) tabs->UpdateTabCaptions();
        }
      }
      if (!guard) return;
      UpdateFloatingCaption();
      break;
    }
    case CM_DOCKCLIENT:
      // DockClient handles host-to-host merges and no-op drops; any other dock goes the default
      // way, which ends in InsertControl.
      if (!Suspended() && DockClient(message)) return;
      break;
    case CM_UNDOCKCLIENT:
      CallPrevious(message);
      // An undock that moves the site itself out of another host leaves the host caption
      // unchanged.
      if (guard && ControlOfParam<TControl>(static_cast<std::uintptr_t>(message.LParam)) != site)
        UpdateFloatingCaption();
      return;
    case CM_DRAG:
      DockOver(message);
      return;
    case WM_CAPTURECHANGED:
      // Losing capture to another window cancels a splitter drag without applying it.
      if (FResizer && static_cast<HWND>(message.LParam) != site->Handle()) FResizer.reset();
      break;
    default:
      break;
  }
  if (guard) CallPrevious(message);
}

// A caption press activates the leaf's tab and focuses its control unless focus is already inside
// it. A single left press then starts a drag that waits for the mouse to move. PeekMessage looks
// for a pending double-click without removing it, so the first press of a double-click starts
// neither a drag nor a resize. Splitter presses start a resizer and close presses are remembered;
// everything else, right presses on captions included, is forwarded.
void TDkDockManager::MouseDown(TMessage& message, bool left) {
  TWinControl* site = Site();
  TGuardedPtr<TWinControl> guard(site);
  const TPoint point = LParamToPoint(message.LParam);
  TDkZone* zone = nullptr;
  FHitCode = HitTest(point, zone);
  TMsg pending;
  const bool doubleClick =
      left && PeekMessage(pending, site->Handle(), WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK, PM_NOREMOVE);
  auto* leaf = dynamic_cast<TDkControlZone*>(zone);
  if (FHitCode == dhCaption && leaf) {
    TGuardedPtr<TDkControlZone> leafGuard(leaf);
    leaf->Activate();
    if (auto* win = dynamic_cast<TWinControl*>(leaf->Control());
        win && leafGuard && win->CanFocus() && !(GetFocus() && IsChild(win->Handle(), GetFocus())))
      win->SetFocus();
    if (!guard || !leafGuard) return;
    if (left && !doubleClick) {
      if (leaf->FSavedDragMode == dmAutomatic && leaf->Control()) leaf->Control()->BeginDrag(false);
      return;
    }
  } else if (left && !doubleClick &&
             (FHitCode == dhLeft || FHitCode == dhRight || FHitCode == dhTop || FHitCode == dhBottom) &&
             zone) {
    FResizer = std::make_unique<TDkZoneResizer>(this, zone, FHitCode, point);
    return;
  } else if (left && FHitCode == dhClose) {
    FPressedClose = zone;
    return;
  }
  if (guard) CallPrevious(message);
}

// Maps the hit under the cursor to a drop side: caption, tab and close hits mean a tab drop, and
// splitters mean their side. The source's previous side and drop control are saved so a drag that
// leaves puts them back.
void TDkDockManager::DockOver(TMessage& message) {
  TDragRec* rec = DragRecOf(message.LParam);
  TDragDockObject* source = rec ? rec->Source : nullptr;
  const auto state = static_cast<TDragMessage>(message.WParam);
  if (!source) {
    CallPrevious(message);
    return;
  }
  if (state == dmDragLeave) {
    source->SetDropAlign(FSavedDropAlign);
    source->SetDropOnControl(FSavedDropControl.Get());
    FDropTarget = nullptr;
    CallPrevious(message);
    return;
  }
  if (state == dmDragEnter || state == dmDragMove) {
    FSavedDropAlign = source->DropAlign();
    FSavedDropControl = source->DropOnControl();
    TWinControl* site = Site();
    const TPoint point = site->ScreenToClient(rec->Pos);
    TDkZone* zone = nullptr;
    const int code = HitTest(point, zone);
    TAlign side = source->DropAlign();
    switch (code) {
      case dhCaption:
      case dhTabs:
      case dhClose:
        side = alClient;
        break;
      case dhLeft:
        side = alLeft;
        break;
      case dhRight:
        side = alRight;
        break;
      case dhTop:
        side = alTop;
        break;
      case dhBottom:
        side = alBottom;
        break;
      default:
        break;
    }
    // A point above the client area on a floating site is on its title bar; that drop joins
    // everything the site shows as tabs.
    if (SiteIsFloating() && point.Y < 0) {
      // The window's own title bar: together with what the site shows.
      side = alClient;
      zone = nullptr;
    }
    FDropTarget = zone == FRoot.get() ? nullptr : zone;
    TControl* dropControl = nullptr;
    // The drop control is the leaf's control, or the current page's control for a tab group.
    if (auto* leaf = dynamic_cast<TDkControlZone*>(zone)) {
      dropControl = leaf->Control();
    } else if (auto* tabs = dynamic_cast<TDkTabZones*>(zone)) {
      const int index = tabs->Tabs()->TabIndex();
      if (index >= 0)
        if (auto* l = dynamic_cast<TDkControlZone*>(tabs->Tabs()->Tabs().Objects(index)))
          dropControl = l->Control();
    }
    FPreviewRect = CalcDockRect(FDropTarget.Get(), source->Control(), side);
    source->SetDropAlign(side);
    source->SetDockRect(FPreviewRect);
    source->SetDropOnControl(dropControl);
  }
  CallPrevious(message);
}

// A drop onto the panel's own leaf, or onto its own tab group as a tab, is consumed with result 1
// and changes nothing. Merging runs suspended; the merged zone asks for its size only after the
// suspension ends, so the layout settles once.
bool TDkDockManager::DockClient(TMessage& message) {
  TDragDockObject* source = DockSourceOf(message.WParam);
  if (!source || !source->Control()) return false;
  TControl* control = source->Control();
  // A drop of a panel onto its own leaf, or of a tab onto its own tab group, changes nothing. A drop
  // beside its own tab group takes the panel out of the group: the group's drop control may then be
  // the panel itself (the tab being dragged is the group's current one).
  if (TDkControlZone* own = FindControlZone(control)) {
    TDkZone* target = FDropTarget.Get();
    if (!target && source->DropOnControl()) target = FindControlZone(source->DropOnControl());
    const bool ownTabs =
        target && target == own->Parent() && target->Kind() == zkTabbed && source->DropAlign() == alClient;
    if (target == own || ownTabs) {
      FDropTarget = nullptr;
      message.Result = 1;
      return true;
    }
  }
  TGuardedPtr<TWinControl> guard(Site());
  bool handled = false;
  {
    TSuspend suspend(this);
    handled = MergeSite(*source);
  }
  // False sends the message on to default docking, which inserts the single control through
  // InsertControl.
  if (!handled || !guard) return handled;
  FDropTarget = nullptr;
  if (TDkZone* merged = FMergedZone.Get()) {
    FMergedZone = nullptr;
    merged->Resize(FMergedSize.cx, FMergedSize.cy);
  }
  if (!guard) return true;
  ResetBounds(true);
  UpdateFloatingCaption();
  message.Result = 1;
  return true;
}

// Three cases. A hosting or docked site takes the first root child of a dragged host's tree,
// controls and strips included, at the drop place. A floating plain site dropped onto by a host
// docks into that host instead. A floating plain site dropped onto by any other panel moves into a
// new host at its window rectangle, and the panel docks beside it.
bool TDkDockManager::MergeSite(TDragDockObject& source) {
  TWinControl* site = Site();
  TControl* control = source.Control();
  const bool host = FloatingHost() != nullptr;
  const bool docked = !SiteIsFloating();
  auto* sourceHost = dynamic_cast<TDkDockForm*>(control);
  const TAlign side = source.DropAlign();
  TGuardedPtr<TWinControl> guard(site);
  if (host || docked) {
    // A dragged control that is not a host returns false, so default docking inserts it as a
    // single panel.
    if (!sourceHost || sourceHost == site) return false;
    TDkDockManager* from = GetDkDockManager(sourceHost);
    if (!from || !from->Root() || !from->Root()->FirstChild()) return false;
    TGuardedPtr<TDkDockForm> sourceGuard(sourceHost);
    std::unique_ptr<TDkZone> zone;
    {
      TSuspend sourceSuspend(from);
      zone = from->Root()->TDkZones::RemoveZone(from->Root()->FirstChild(), false);
    }
    // The moved subtree stays hidden until DockClient resizes it after the suspension.
    zone->SetSize(0);
    std::vector<TDkControlZone*> leaves;
    CollectLeaves(zone.get(), leaves);
    std::vector<TDkTabZones*> tabGroups;
    CollectTabGroups(zone.get(), tabGroups);
    // The controls and tab strips move over. The source keeps what is left meanwhile instead of
    // floating it out, and frees itself once it is empty.
    sourceHost->SetRestored(true);
    for (TDkTabZones* tabs : tabGroups) {
      // Tab groups keep a manager pointer of their own, so it is moved to this manager along with
      // the strips.
      tabs->FManager = this;
      if (TDkDockTabs* strip = tabs->Tabs()) strip->Dock(site, strip->BoundsRect());
    }
    for (TDkControlZone* leaf : leaves) {
      TControl* moved = leaf->Control();
      if (!moved) continue;
      moved->Dock(site, moved->BoundsRect());
      if (!guard) return true;
    }
    TDkZones* group = nullptr;
    TDkZone* after = nullptr;
    PrepareInsert(FDropTarget.Get(), side, group, after);
    TDkZone* raw = zone.get();
    group->InsertZone(std::move(zone), after, false);
    // The merged zone asks for its room once the merge is over: a tab gets its group's place, a
    // side the preview's size.
    FMergedZone = raw;
    // A tab drop asks for 1x1, since any positive request makes a page the shown one; a side drop
    // asks for the preview's size.
    FMergedSize = side == alClient
                      ? TSize{1, 1}
                      : TSize{std::max(FPreviewRect.Width(), 1), std::max(FPreviewRect.Height(), 1)};
    FRoot->Simplify();
    if (sourceGuard) sourceGuard->SetRestored(false);
    return true;
  }
  if (sourceHost) {
    sourceHost->SetBoundsRect(WindowRectOf(site));
    site->ManualDock(sourceHost, nullptr, DkOppositeSide(side));
    return true;
  }
  TCustomForm* owner = Application ? Application->MainForm() : nullptr;
  auto* newHost = CreateForm<TDkDockForm>(owner ? static_cast<TComponent*>(owner) : Application);
  newHost->SetBoundsRect(WindowRectOf(site));
  newHost->Show();
  site->ManualDock(newHost);
  if (!guard) return true;
  control->ManualDock(newHost, site, side);
  newHost->SetRestored(true);
  return true;
}

// Every zone drops to share 0 and every control is hidden. This runs suspended, so the visibility
// notifications it raises do not resize the leaves back; a control shown later comes back through
// SyncWithControl.
void TDkDockManager::SiteHidden() {
  TSuspend suspend(this);
  std::function<void(TDkZone*)> hide = [&](TDkZone* zone) {
    zone->SetSize(0);
    if (auto* group = dynamic_cast<TDkZones*>(zone)) {
      for (int i = 0; i < group->ChildCount(); ++i) hide(group->Child(i));
    }
  };
  hide(FRoot.get());
  for (TDkControlZone* leaf : Leaves()) SetControlVisible(leaf->Control(), false);
}

TDkDockManager* GetDkDockManager(TWinControl* site) {
  return site ? dynamic_cast<TDkDockManager*>(site->DockManager()) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// TDkZoneResizer

namespace {

// Inverts every other pixel of the rectangle (a halftone pattern); drawn twice it is gone.
void InvertHalftone(TCanvas& canvas, const TRect& rect) {
  // The starting column alternates with the row, giving a checkerboard; inverting by XOR with
  // white twice restores the pixels, and pixels the canvas cannot read are skipped.
  for (int y = rect.Top; y < rect.Bottom; ++y)
    for (int x = rect.Left + ((rect.Left + y) & 1); x < rect.Right; x += 2) {
      const TColor color = canvas.Pixels(x, y);
      if (color != clInvalidPixel) canvas.SetPixels(x, y, ColorToRGB(color) ^ 0xFFFFFF);
    }
}

}  // namespace

// Hints are off and the mouse is captured for the drag. An inner splitter moves between the zone's
// start and the end of the next visible sibling. The root's splitter moves within GrowLimit: on a
// right or bottom edge from 0 to the limit, on a left or top edge from extent - limit to extent.
// Example: a right-aligned site of client width 300 with limit 750 can move its left splitter from
// -450 to 300.
TDkZoneResizer::TDkZoneResizer(TDkDockManager* manager, TDkZone* zone, int hitCode, TPoint start)
    : FManager(manager),
      FZone(zone),
      FHitCode(hitCode),
      FHorizontal(hitCode == dhLeft || hitCode == dhRight) {
  TWinControl* site = manager->Site();
  if (Application) {
    FSavedShowHint = Application->ShowHint();
    Application->SetShowHint(false);
  }
  SetCapture(site->Handle());
  FDC = GetDC(site->Handle());
  if (zone != manager->Root()) {
    const TRect bounds = zone->GetBounds();
    TDkZone* next = zone->NextVisibleSibling();
    const TRect nextBounds = next ? next->GetBounds() : bounds;
    FLimitStart = FHorizontal ? bounds.Left : bounds.Top;
    FLimitEnd = FHorizontal ? nextBounds.Right : nextBounds.Bottom;
    FPosition = FHorizontal ? bounds.Right : bounds.Bottom;
  } else {
    const TRect client = site->ClientRect();
    const int extent = FHorizontal ? client.Width() : client.Height();
    const int limit = GrowLimit(site, FHorizontal);
    if (hitCode == dhRight || hitCode == dhBottom) {
      FLimitStart = 0;
      FLimitEnd = limit;
      FPosition = extent;
    } else {
      FLimitStart = extent - limit;
      FLimitEnd = extent;
      FPosition = 0;
    }
  }
  (void)start;
  DrawBar();
}

TDkZoneResizer::~TDkZoneResizer() {
  if (FDrawn) DrawBar();
  TWinControl* site = FManager->Site();
  if (FDC && site && site->HandleAllocated()) ReleaseDC(site->Handle(), FDC);
  if (site && site->HandleAllocated() && GetCapture() == site->Handle()) ReleaseCapture();
  if (Application) Application->SetShowHint(FSavedShowHint);
}

// For a right or bottom splitter the bar lies just before the position, inside the zone; for a
// left or top splitter it lies just after it.
TRect TDkZoneResizer::BarRect() const {
  const TRect client = FManager->Site()->ClientRect();
  const int from = FHitCode == dhRight || FHitCode == dhBottom ? FPosition - DkSplitterWidth : FPosition;
  return FHorizontal ? TRect{from, client.Top, from + DkSplitterWidth, client.Bottom}
                     : TRect{client.Left, from, client.Right, from + DkSplitterWidth};
}

void TDkZoneResizer::DrawBar() {
  if (!FDC) return;
  InvertHalftone(*FDC, BarRect());
  FDrawn = !FDrawn;
}

// The position keeps DkSplitterMargin from both limits; when the limits are closer than twice the
// margin, it stays at the low end.
void TDkZoneResizer::MoveTo(TPoint point) {
  if (FDrawn) DrawBar();
  const int wanted = FHorizontal ? point.X : point.Y;
  const int low = FLimitStart + DkSplitterMargin;
  const int high = FLimitEnd - DkSplitterMargin;
  FPosition = high < low ? low : std::clamp(wanted, low, high);
  DrawBar();
}

// The zone takes the pixel offset from its start as a share of the parent's extent, clamped to the
// pair's combined share, and the next visible sibling gets the rest, so the other zones do not
// move. Example: extent 400, shares 0.5 and 0.5, position 100 from the start gives 0.25 and 0.75.
void TDkZoneResizer::Apply() {
  if (FDrawn) DrawBar();
  TDkZone* zone = FZone.Get();
  TWinControl* site = FManager->Site();
  if (!zone || !site) return;
  if (zone != FManager->Root()) {
    TDkZones* parent = zone->Parent();
    TDkZone* next = zone->NextVisibleSibling();
    if (!parent || !next) return;
    const TRect client = parent->GetClientRect();
    const int extent = FHorizontal ? client.Width() : client.Height();
    if (extent <= 0) return;
    // The next visible sibling gives what the zone takes; neither goes below zero.
    const float total = zone->Size() + next->Size();
    const float wanted = static_cast<float>(FPosition - FLimitStart) / static_cast<float>(extent);
    const float size = std::clamp(wanted, 0.0f, total);
    zone->SetSize(size);
    next->SetSize(total - size);
    parent->Relayout();
    site->Invalidate();
    return;
  }
  // The root's splitter moves the site's inner edge: a dhLeft position of -100 moves bounds.Left
  // by -100 and widens the site by 100, and right and bottom positions add the frame back to the
  // client extent.
  TRect bounds = site->BoundsRect();
  const TRect client = site->ClientRect();
  const int frame = FHorizontal ? site->Width() - client.Width() : site->Height() - client.Height();
  switch (FHitCode) {
    case dhRight:
      bounds.Right = bounds.Left + FPosition + frame;
      break;
    case dhBottom:
      bounds.Bottom = bounds.Top + FPosition + frame;
      break;
    case dhLeft:
      bounds.Left += FPosition;
      break;
    case dhTop:
      bounds.Top += FPosition;
      break;
    default:
      break;
  }
  site->SetBoundsRect(bounds);
}

// ---------------------------------------------------------------------------------------------
// TDkDockForm

TDkDockForm::TDkDockForm(TComponent* owner) : TForm(owner) {
  // A tool-window host that floats on top, can itself be dragged and docked, and docks panels
  // through a dock manager.
  SetBorderStyle(bsSizeToolWin);
  SetBorderIcons(biSystemMenu);
  SetFormStyle(fsStayOnTop);
  SetDragKind(dkDock);
  SetDragMode(dmAutomatic);
  SetDockSite(true);
  SetUseDockManager(true);
}

// Installs the TDkDockManager factory as the default dock tree class around the base call only, so
// this host gets that manager whatever the global setting is.
std::unique_ptr<IDockManager> TDkDockForm::CreateDockManager() {
  const TRestore treeClass(DefaultDockTreeClass(),
                           [](TWinControl* site) { return std::make_unique<TDkDockManager>(site); });
  return TForm::CreateDockManager();
}

void TDkDockForm::GetSiteInfo(TControl* client, TRect& influenceRect, TPoint mousePos, bool& canDock) {
  TForm::GetSiteInfo(client, influenceRect, mousePos, canDock);
  // The base answer is then narrowed by this manager's drop rules.
  DkDockGetSiteInfo(this, mousePos, canDock);
}

// A host with no clients left releases itself. A host that is not restored and has one ordinary
// client left floats that client out at its own position with the client's undock size, which
// leaves it empty in turn. Strips never count as that last client.
void TDkDockForm::DoRemoveDockClient(TControl* client) {
  TForm::DoRemoveDockClient(client);
  if (ComponentState() & csDestroying) return;
  if (DockClientCount() == 0) {
    Release();
    return;
  }
  if (DockClientCount() == 1 && !FRestored && !dynamic_cast<TDkDockTabs*>(client)) {
    TControl* last = DockClients(0);
    if (dynamic_cast<TDkDockTabs*>(last)) return;
    TRect window;
    if (HandleAllocated()) {
      GetWindowRect(Handle(), window);
    } else {
      window = BoundsRect();
    }
    const TRect rect{window.Left, window.Top, window.Left + last->UndockWidth(),
                     window.Top + last->UndockHeight()};
    last->ManualFloat(rect);
  }
}

// ---------------------------------------------------------------------------------------------
// The monitor

namespace {

enum TMonitorEvent { meAppDeactivate, meAppActivate, meActiveControlChange, meActiveFormChange };

// The monitor's handler of one event; the type tells it apart from handlers of others.
struct TMonitorHandler {
  TMonitorEvent Event;
  void operator()(TObject* sender) const;
};

bool IsMonitorHandler(const TNotifyEvent& handler) {
  return handler && handler.target<TMonitorHandler>() != nullptr;
}

}  // namespace

TDkDockMonitor::TDkDockMonitor() = default;

TDkDockMonitor::~TDkDockMonitor() {
  RestoreEvents();
}

void TDkDockMonitor::AddManager(TDkDockManager* manager) {
  // A manager is listed at most once.
  if (std::find(FManagers.begin(), FManagers.end(), manager) == FManagers.end()) FManagers.push_back(manager);
}

void TDkDockMonitor::RemoveManager(TDkDockManager* manager) {
  std::erase(FManagers, manager);
}

// Matches case-insensitively; unnamed sites never match.
TWinControl* TDkDockMonitor::FindSiteByName(const std::string& name) const {
  for (TDkDockManager* manager : FManagers) {
    TWinControl* site = manager->Site();
    if (site && !site->Name().empty() && AnsiSameText(site->Name(), name)) return site;
  }
  return nullptr;
}

void TDkDockMonitor::UpdateMetrics(bool force) {
  const int height = GetSystemMetrics(SM_CYSMCAPTION);
  const bool gradient = true;  // the screen always has more than 256 colours
  // Nothing changes when the height and gradient flag are unchanged, unless forced. Managers are
  // laid out again from a copy of the list, so one that leaves the list during the loop does not
  // disturb it.
  if (!force && height == gMetrics.CaptionHeight && gradient == gMetrics.Gradient) return;
  gMetrics.CaptionHeight = height;
  gMetrics.Gradient = gradient;
  for (TDkDockManager* manager : std::vector<TDkDockManager*>(FManagers)) manager->ResetBounds(true);
}

// Walks up through parents and, where a window has no parent control, through the control of its
// parent window, repainting every site that uses a dock manager so that caption colours follow
// focus.
void TDkDockMonitor::RepaintActiveChain(TControl* control) {
  while (control) {
    if (auto* win = dynamic_cast<TWinControl*>(control); win && win->DockSite() && win->UseDockManager())
      win->Invalidate();
    if (control->Parent()) {
      control = control->Parent();
    } else if (auto* win = dynamic_cast<TWinControl*>(control); win && win->ParentWindow()) {
      control = FindControl(win->ParentWindow());
    } else {
      control = nullptr;
    }
  }
}

// Puts the monitor's handler into the application's activation events and the screen's
// active-control and active-form events, saving the previous handlers so each event is passed on
// to them.
void TDkDockMonitor::ChainEvents() {
  auto chain = [](TNotifyEvent& event, TNotifyEvent& saved, TMonitorEvent which) {
    if (IsMonitorHandler(event)) return;
    saved = event;
    event = TMonitorHandler{which};
  };
  if (Application) {
    chain(Application->OnDeactivate, FSavedAppDeactivate, meAppDeactivate);
    chain(Application->OnActivate, FSavedAppActivate, meAppActivate);
  }
  if (Screen) {
    chain(Screen->OnActiveControlChange, FSavedActiveControlChange, meActiveControlChange);
    chain(Screen->OnActiveFormChange, FSavedActiveFormChange, meActiveFormChange);
  }
}

void TDkDockMonitor::RestoreEvents() {
  auto restore = [](TNotifyEvent& event, TNotifyEvent& saved) {
    // A handler put in place by someone else after the monitor's stays.
    if (IsMonitorHandler(event)) event = saved;
    saved = nullptr;
  };
  if (Application) {
    restore(Application->OnDeactivate, FSavedAppDeactivate);
    restore(Application->OnActivate, FSavedAppActivate);
  }
  if (Screen) {
    restore(Screen->OnActiveControlChange, FSavedActiveControlChange);
    restore(Screen->OnActiveFormChange, FSavedActiveFormChange);
  }
}

// The chain of the previously active control is repainted first, so its caption turns inactive. A
// change of active control then records and repaints the new chain. The saved handler for the
// event runs last.
void TDkDockMonitor::EventFired(int event, TObject* sender) {
  RepaintActiveChain(FActiveControl.Get());
  TNotifyEvent saved;
  switch (event) {
    case meAppDeactivate:
      saved = FSavedAppDeactivate;
      break;
    case meAppActivate:
      saved = FSavedAppActivate;
      break;
    case meActiveControlChange:
      FActiveControl = Screen ? Screen->ActiveControl() : nullptr;
      RepaintActiveChain(FActiveControl.Get());
      saved = FSavedActiveControlChange;
      break;
    default:
      saved = FSavedActiveFormChange;
      break;
  }
  if (saved) saved(sender);
}

namespace {

void TMonitorHandler::operator()(TObject* sender) const {
  // With no monitor the event goes nowhere, since the saved handlers live in the monitor.
  if (TDkDockMonitor* monitor = gMonitor.get()) monitor->EventFired(Event, sender);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Installation and the site information

void InitDkDockManager() {
  // Installs the manager factory and the monitor once; further calls do nothing until
  // DoneDkDockManager.
  if (gInitialized) return;
  DefaultDockTreeClass() = [](TWinControl* site) { return std::make_unique<TDkDockManager>(site); };
  gMonitor = std::make_unique<TDkDockMonitor>();
  gMonitor->UpdateMetrics(true);
  gInitialized = true;
}

void DoneDkDockManager() {
  if (!gInitialized) return;
  // Puts the stock dock tree factory back, and freeing the monitor restores the chained events.
  DefaultDockTreeClass() = MakeDockTree;
  gMonitor.reset();
  gInitialized = false;
}

bool DkDockManagerInitialized() {
  return gInitialized;
}

TDkDockMonitor* DkDockMonitor() {
  return gMonitor.get();
}

namespace {

// The unit's finalization.
struct TDkDockFinalization {
  // Runs DoneDkDockManager at program shutdown if it was not called before.
  ~TDkDockFinalization() { DoneDkDockManager(); }
} gFinalization;

}  // namespace

void DkDockGetSiteInfo(TWinControl* site, TPoint mousePos, bool& canDock) {
  if (!site || !site->DockSite() || !site->UseDockManager()) return;
  if (TDkDockManager* manager = GetDkDockManager(site)) DkDockCanDockAt(manager, mousePos, canDock);
}

// A site that is docked inside another host refuses drops. Inside a panel's content, only the band
// of DkDropEdge pixels along its edges accepts; captions, splitters and tabs keep the caller's
// answer.
void DkDockCanDockAt(TDkDockManager* manager, TPoint mousePos, bool& canDock) {
  TWinControl* site = manager->Site();
  canDock = site->HostDockSite() == nullptr;
  if (!canDock) return;
  const TPoint point = site->ScreenToClient(mousePos);
  TDkZone* zone = nullptr;
  const int code = manager->HitTest(point, zone);
  if (code == dhContent && zone) {
    const TRect inner = Deflate(zone->GetClientRect(), DkDropEdge);
    canDock = !inner.Contains(point.X, point.Y);
    return;
  }
  if (code != dhNone) return;
  const bool floating = !site->Parent() && dynamic_cast<TCustomForm*>(site);
  if (!floating) return;
  // A floating site takes drops on its own title bar, and nowhere else outside its panels.
  canDock = point.Y < 0 && WindowRectOf(site).Contains(mousePos.X, mousePos.Y);
}

// ---------------------------------------------------------------------------------------------
// The workspace store

namespace {

const char* const kMissedInit = "Missed InitDkDockManager call!";
// No stored value of the workspace is larger than this.
constexpr int kMaxValueSize = 1 << 20;

// Sites are stored as Dock0, Dock1 and so on without gaps; loading stops at the first missing
// name.
std::string SiteValueName(int index) {
  return "Dock" + std::to_string(index);
}

// The value beside the main form's placement that says that its minimised window restores maximised
// (it was minimised from maximised): 1, written only then. The placement itself holds the state alone.
std::string RestoreMaximizedValueName(const std::string& formName) {
  return formName + ".RestoreMaximized";
}

// True only for a minimised window whose placement restores to maximised.
bool RestoresMaximized(TCustomForm* form) {
  TWindowPlacement native;
  return form->HandleAllocated() && GetWindowPlacement(form->Handle(), native) &&
         native.showCmd == SW_SHOWMINIMIZED && (native.flags & WPF_RESTORETOMAXIMIZED);
}

// Only an integer value of 1 counts; a missing value, another type or a read error gives false.
bool StoredRestoreMaximized(TRegistry& registry, const std::string& formName) {
  const std::string name = RestoreMaximizedValueName(formName);
  TRegDataInfo info;
  if (!registry.GetDataInfo(name, info) || info.RegData != rdInteger) return false;
  try {
    return registry.ReadInteger(name) == 1;
  } catch (const Exception&) {
    return false;
  }
}

// Only named forms other than hosts have placements; hosts are stored as sites.
bool IsStoredForm(TCustomForm* form) {
  return form && !dynamic_cast<TDkDockForm*>(form) && !form->Name().empty();
}

// Returns the binary value only when its size lies within the bounds and it reads back whole; any
// other type, size, short read or exception gives nothing.
std::optional<TDkBytes> ReadValue(TRegistry& registry, const std::string& name, int minSize, int maxSize) {
  TRegDataInfo info;
  if (!registry.GetDataInfo(name, info) || info.RegData != rdBinary) return std::nullopt;
  if (info.DataSize < minSize || info.DataSize > maxSize) return std::nullopt;
  TDkBytes bytes(static_cast<std::size_t>(info.DataSize));
  try {
    if (registry.ReadBinaryData(name, bytes.data(), info.DataSize) != info.DataSize) return std::nullopt;
  } catch (const Exception&) {
    return std::nullopt;
  }
  return bytes;
}

// A stored rectangle without an area (a window dragged by its frame to nothing) says nothing of a
// size: the window takes the size it has before the store is read, its default, at the stored place.
// (A rectangle inside out is refused with the rest of its value when it is read.)
TRect StoredBoundsOr(const TRect& stored, const TRect& current) {
  // Example: a stored {100,50,100,50} with a current size of 400x300 gives {100,50,500,350}.
  if (stored.Width() > 0 && stored.Height() > 0) return stored;
  return TRect{stored.Left, stored.Top, stored.Left + current.Width(), stored.Top + current.Height()};
}

// Stored bounds and sizes are brought inside the screen's work area before any window takes them.
TDkFormPlacement FittedPlacement(TDkFormPlacement placement, const TRect& current) {
  placement.Bounds = StoredBoundsOr(placement.Bounds, current);
  const TRect work = StoredRectWorkArea(placement.Bounds);
  placement.Bounds = FitRectInto(placement.Bounds, work);
  placement.UndockWidth = FitExtent(placement.UndockWidth, work.Width());
  placement.UndockHeight = FitExtent(placement.UndockHeight, work.Height());
  return placement;
}

// Every group in the stored tree has its bounds fitted, at any depth.
void FitGroupBounds(TDkZoneImage& zone) {
  if (zone.IsGroup()) zone.Bounds = FitIntoWorkAreaSize(zone.Bounds);
  for (TDkZoneImage& child : zone.Children) FitGroupBounds(child);
}

// A floating host is a window of its own on the screen; a docked site lies inside its form.
TDkSiteValue FittedSite(TDkSiteValue value) {
  value.Header.Bounds =
      value.Header.Floating ? FitIntoWorkArea(value.Header.Bounds) : FitIntoWorkAreaSize(value.Header.Bounds);
  FitGroupBounds(value.Tree);
  return value;
}

}  // namespace

// The header flags a floating host and keeps the site's bounds, and the name only when it is a
// valid component name within MaxDkSiteNameLength; the tree follows.
TDkBytes WriteDkDockSite(TDkDockManager* manager) {
  TWinControl* site = manager->Site();
  TDkSiteHeader header;
  header.Floating = dynamic_cast<TDkDockForm*>(site) != nullptr;
  header.Bounds = site->BoundsRect();
  if (IsDkComponentName(site->Name(), MaxDkSiteNameLength)) header.Name = site->Name();
  TDkBytes bytes;
  EncodeDkSiteHeader(header, bytes);
  WriteDkTree(manager->SaveToImage(), bytes);
  return bytes;
}

TDkBytes WriteDkFormPlacement(TCustomForm* form) {
  TDkFormPlacement placement;
  placement.Bounds = form->BoundsRect();
  const TWindowState state = form->WindowState();
  // A maximised or minimised form stores its normal position from the window placement rather than
  // its current bounds.
  if (state != wsNormal && form->HandleAllocated()) {
    TWindowPlacement native;
    if (GetWindowPlacement(form->Handle(), native)) placement.Bounds = native.rcNormalPosition;
  }
  placement.UndockWidth = form->UndockWidth();
  placement.UndockHeight = form->UndockHeight();
  placement.Visible = form->Visible();
  placement.WindowState = static_cast<std::uint8_t>(state);
  return EncodeDkFormPlacement(placement);
}

void ReadDkFormUndockState(TCustomForm* form, const TDkFormPlacement& placement) {
  form->SetUndockWidth(placement.UndockWidth);
  form->SetUndockHeight(placement.UndockHeight);
}

void ReadDkFormPlacement(TCustomForm* form, const TDkFormPlacement& placement) {
  form->SetBoundsRect(placement.Bounds);
  ReadDkFormUndockState(form, placement);
  // The main form's window state is applied by LoadDkWorkspace together with its window placement.
  if (!Application || form != Application->MainForm())
    form->SetWindowState(static_cast<TWindowState>(placement.WindowState));
}

void SaveDkWorkspace(const std::string& key) {
  if (!gInitialized) throw Exception(kMissedInit);
  // The whole workspace is made first; the store then replaces the old one with it in one step and
  // writes its file atomically.
  std::vector<std::pair<std::string, TDkBytes>> values;
  int index = 0;
  // Only sites with dock clients are stored, and numbering skips the others, so the names stay
  // without gaps.
  for (TDkDockManager* manager : std::vector<TDkDockManager*>(gMonitor->Managers())) {
    TWinControl* site = manager->Site();
    if (!site || site->DockClientCount() == 0) continue;
    values.emplace_back(SiteValueName(index++), WriteDkDockSite(manager));
  }
  if (Screen) {
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* form = Screen->Forms(i);
      if (IsStoredForm(form)) values.emplace_back(form->Name(), WriteDkFormPlacement(form));
    }
  }
  TCustomForm* mainForm = Application ? Application->MainForm() : nullptr;
  const bool mainRestoresMaximized = IsStoredForm(mainForm) && RestoresMaximized(mainForm);
  TRegistry registry;
  const std::string workspace = key + DkWorkspaceSubkey;
  registry.DeleteKey(workspace);
  if (!registry.OpenKey(workspace, true)) return;
  for (const auto& [name, bytes] : values)
    registry.WriteBinaryData(name, bytes.data(), static_cast<int>(bytes.size()));
  if (mainRestoresMaximized) registry.WriteInteger(RestoreMaximizedValueName(mainForm->Name()), 1);
}

// Reads every placement and site value first, then places the forms, sets the main window's
// placement, fills the sites, and finally shows the stored visible forms. The result is true when
// a panel was placed, or when no sites were stored but a dockable form is shown floating.
bool LoadDkWorkspace(const std::string& key) {
  if (!gInitialized) throw Exception(kMissedInit);
  TRegistry registry;
  if (!registry.OpenKeyReadOnly(key + DkWorkspaceSubkey)) return false;

  // Placements of exactly their size and shape.
  std::vector<std::pair<TGuardedPtr<TCustomForm>, TDkFormPlacement>> placements;
  if (Screen) {
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* form = Screen->Forms(i);
      if (!IsStoredForm(form)) continue;
      // A placement must have exactly the placement size; any other value is skipped.
      const auto bytes = ReadValue(registry, form->Name(), DkFormPlacementSize, DkFormPlacementSize);
      if (!bytes) continue;
      if (const auto placement = DecodeDkFormPlacement(*bytes))
        placements.emplace_back(form, FittedPlacement(*placement, form->BoundsRect()));
    }
  }
  // The sites' values, each read whole before anything is placed.
  const bool sitesStored = registry.ValueExists(SiteValueName(0));
  std::vector<TDkSiteValue> sites;
  for (int i = 0;; ++i) {
    const std::string name = SiteValueName(i);
    if (!registry.ValueExists(name)) break;
    // An unreadable site value is skipped, but later numbers are still read.
    const auto bytes = ReadValue(registry, name, DkSiteHeaderSize, kMaxValueSize);
    if (!bytes) continue;
    if (auto value = DecodeDkSiteValue(*bytes)) sites.push_back(FittedSite(std::move(*value)));
  }

  TCustomForm* mainForm = Application ? Application->MainForm() : nullptr;
  const bool mainRestoresMaximized =
      IsStoredForm(mainForm) && StoredRestoreMaximized(registry, mainForm->Name());
  std::optional<TDkFormPlacement> mainPlacement;
  for (auto& [form, placement] : placements) {
    if (!form) continue;
    ReadDkFormPlacement(form, placement);
    if (form.Get() == mainForm) mainPlacement = placement;
  }
  if (mainForm && mainPlacement) {
    if (mainForm->HandleAllocated()) {
      TWindowPlacement native;
      GetWindowPlacement(mainForm->Handle(), native);
      // The normal position is the bounds ReadDkFormPlacement has just set; a minimised state
      // restores maximised only when that was stored.
      native.rcNormalPosition = mainForm->BoundsRect();
      native.showCmd = mainPlacement->WindowState == 2   ? SW_SHOWMAXIMIZED
                       : mainPlacement->WindowState == 1 ? SW_SHOWMINIMIZED
                                                         : 0;
      native.flags = native.showCmd == SW_SHOWMINIMIZED && mainRestoresMaximized ? WPF_RESTORETOMAXIMIZED : 0;
      SetWindowPlacement(mainForm->Handle(), native);
    }
    mainForm->SetWindowState(static_cast<TWindowState>(mainPlacement->WindowState));
    mainForm->Show();
  }

  // Every stored leaf finds a dockable form that no other leaf took.
  std::set<TControl*> placedControls;
  bool placedAny = false;
  for (const TDkSiteValue& value : sites) {
    TGuardedPtr<TWinControl> host;
    bool made = false;
    // A floating site gets a new host, and a docked site is found among the monitor's sites by
    // name; a stored site with neither is skipped.
    if (value.Header.Floating) {
      host = CreateForm<TDkDockForm>(mainForm ? static_cast<TComponent*>(mainForm) : Application);
      made = true;
    } else if (!value.Header.Name.empty()) {
      host = gMonitor->FindSiteByName(value.Header.Name);
    }
    TDkDockManager* manager = GetDkDockManager(host.Get());
    if (!manager) {
      if (made && host) host->Free();
      continue;
    }
    // A floating host is fitted into the work area at its stored bounds, or at its current size
    // when those bounds have no area; a docked site takes its stored bounds, already fitted in
    // FittedSite.
    host->SetBoundsRect(value.Header.Floating
                            ? FitIntoWorkArea(StoredBoundsOr(value.Header.Bounds, host->BoundsRect()))
                            : value.Header.Bounds);
    TWinControl* site = host.Get();
    // The set is shared by all sites, so a control placed by one stored leaf is never taken by
    // another.
    const int placed = manager->LoadFromImage(value.Tree, [&](const std::string& name) {
      TControl* found = FindDockable(site, name, placedControls);
      if (found) placedControls.insert(found);
      return found;
    });
    if (placed > 0) placedAny = true;
    // A floating host that holds nothing goes at once.
    if (made && host && placed == 0) host->Free();
  }

  bool floatingShown = false;
  for (auto& [form, placement] : placements) {
    if (!form) continue;
    ReadDkFormUndockState(form, placement);
    if (form.Get() == mainForm || !placement.Visible) continue;
    form->Show();
    // Counts only dockable forms that are not docked after showing, that is, panels that float on
    // their own.
    if (form && form->DragKind() == dkDock && !form->HostDockSite()) floatingShown = true;
  }
  // Panels that all float on their own leave no site to store: their placements are the layout. Where
  // sites were stored but none placed a panel, the workspace is damaged or of forms that are gone.
  return placedAny || (!sitesStored && floatingShown);
}
