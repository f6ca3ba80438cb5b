// The menu window of the bar framework.
#include "bars/BarSubMenuControl.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarPopupMenu.h"
#include "platform/Forms.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"

namespace {

// Process-wide flag: Expand sets it to true, and from then on CreateWnd opens every menu with all
// of its links instead of only the recent ones. NotRecentRow shades rows only while it is true.
// SetMenusExpanded lets code outside this menu set it back.
bool gMenusExpanded = false;

// Window timers of a menu.
constexpr UINT_PTR kScrollTimer = 2;
// Timer ids for SetTimer on the menu's own window. Dispatch routes WM_TIMER to ScrollTick, the
// show-all step, Expand or AnimationTick by comparing against these ids.
constexpr UINT_PTR kShowAllTimer = 3;
constexpr UINT_PTR kExpandTimer = 4;
constexpr UINT_PTR kAnimationTimer = 5;
// The intervals are milliseconds as SetTimer takes them. Scrolling moves one row every 80 ms.
// Hovering the show-all button for 1 s expands the menu. The 4 s value is used both by the expand
// timer and by the show-all timer restarted in SetSelected. Animation frames come every 10 ms.
constexpr UINT kScrollInterval = 80;
constexpr UINT kShowAllInterval = 1000;
constexpr UINT kExpandInterval = 4000;
constexpr UINT kAnimationInterval = 10;

// Shade of the not-recent rows and of the highlighted show-all button: the button face color
// passed through OffsetColor with 20 for each of its three components.
TColor NotRecentColor() {
  return OffsetColor(clBtnFace, 20, 20, 20);
}

}  // namespace

bool MenusExpanded() {
  return gMenusExpanded;
}

// Only the flag changes; menus that are already open keep the set of links they were built with.
void SetMenusExpanded(bool value) {
  gMenusExpanded = value;
}

// ---------------------------------------------------------------------------------------------
// Placement and animation geometry

TRect MenuPlacement(int left, int top, int width, int height, int excludeWidth, int excludeHeight,
                    int horzDirection, int vertDirection, const TRect& work, bool& openedLeftward,
                    bool& openedUpward) {
  // Both flags start false and are set only when the rectangle is flipped to the other side of the
  // excluded area. The horizontal fit is worked out first, then the vertical fit, and the vertical
  // fit may shrink the height.
  openedLeftward = false;
  openedUpward = false;
  int w = width;
  int h = height;
  // Overflow on the right. With an excluded width (the opener's extent), the menu flips to the
  // opener's left side only if there is more room there. Example: work area 0..1000, left 900,
  // width 200, exclude 150. Then 900 - 150 - 0 = 750 > 100, so left = 900 - 150 - 200 = 550 and
  // the menu opens leftward.
  if (left + w > work.Right) {
    if (excludeWidth != 0) {
      if (left - excludeWidth - work.Left > work.Right - left) {
        left = left - excludeWidth - w;
        openedLeftward = true;
      }
    } else {
      // With nothing to avoid, the menu slides left until its right edge touches the work area's
      // right edge.
      left = work.Right - w;
    }
  }
  // Overflow on the left. With nothing to avoid, the menu is pinned to the left edge. Otherwise,
  // for horizontal direction 0 and only when there is more room to the right of the opener, it
  // moves back past the opener: adding w + excludeWidth undoes the leftward flip.
  if (left < work.Left) {
    if (excludeWidth == 0) {
      left = work.Left;
    } else if (horzDirection == 0 && work.Right - (left + w + excludeWidth) > left - work.Left) {
      left = left + w + excludeWidth;
    }
  }
  // Final clamp into the work area. If the menu is wider than the work area, max wins: left
  // becomes work.Left and the menu runs past the right edge.
  left = std::max(work.Left, std::min(left, work.Right - w));
  // Overflow at the bottom. With an excluded height, the menu flips above the opener when there is
  // more room above; otherwise it keeps its top and its height is cut to the space left. Example:
  // work top 0, bottom 768, top 700, height 300, exclude 20. Then 680 > 68, so top = 700 - 20 -
  // 300 = 380 and the menu opens upward.
  if (top + h > work.Bottom) {
    if (excludeHeight != 0) {
      if (top - excludeHeight - work.Top > work.Bottom - top) {
        top = top - excludeHeight - h;
        openedUpward = true;
      } else {
        h = work.Bottom - top;
      }
    } else if (excludeWidth != 0) {
      top = work.Bottom - h;
    } else if (top - h >= work.Top) {
      top = top - h;
      openedUpward = true;
    } else {
      top = work.Bottom - h;
    }
  }
  // Overflow at the top. For vertical direction 1, a menu flipped above the opener is trimmed by
  // the overshoot and keeps its bottom; any other menu is pinned to the top and cut to the work
  // area's height. For other directions, a menu moves below the opener when there is more room
  // there.
  if (top < work.Top) {
    if (vertDirection == 1) {
      if (openedUpward && excludeHeight != 0) {
        h -= work.Top - top;
        top = work.Top;
      } else {
        top = work.Top;
        h = std::min(h, work.Bottom - top);
      }
    } else if (excludeHeight != 0 && work.Bottom - (top + h + excludeHeight) > top - work.Top) {
      top = top + h + excludeHeight;
      h = std::min(h, work.Bottom - top);
    }
  }
  return TRect{left, top, left + w, top + h};
}

// Slide frames grow only the height, 17 px per step, up to the client height. Unfold frames grow
// both sides 8 px per step; Diff is how much taller than wide the client is. Total is the height
// when the client is at least as wide as it is tall, else the width.
TMenuAnimationFrames MenuAnimationFrames(bool slide, int clientWidth, int clientHeight) {
  TMenuAnimationFrames frames;
  if (slide) {
    frames.Step = 17;
    frames.Diff = 0;
    frames.Total = clientHeight;
  } else {
    frames.Step = 8;
    frames.Diff = clientHeight - clientWidth;
    frames.Total = frames.Diff < 1 ? clientHeight : clientWidth;
  }
  return frames;
}

// Client size of frame index. Slide keeps the full width. Unfold adds |Diff| to the larger side,
// so both sides reach their final size on the same frame. Example: client 120x200 gives Diff 80,
// and frame 3 is {24, 104}; frame 15 is {120, 200}.
TSize TMenuAnimationFrames::Frame(bool slide, int clientWidth, int index) const {
  if (slide) return TSize{clientWidth, index * Step};
  if (Diff < 0) return TSize{-Diff + index * Step, index * Step};
  return TSize{index * Step, Diff + index * Step};
}

// The state of a running animation: the whole menu painted once, the frames shown from a GUI timer.
struct TBarSubMenuControl::TAnimation {
  // Image is the full client area painted once by PaintTo. Final is the window bounds the
  // animation ends at. ExtraWidth and ExtraHeight are the non-client sizes added back to each
  // frame's client size. Shown is the client size of the current frame, which PaintAnimationFrame
  // copies from Image.
  TBitmap Image;
  bool Slide = true;
  bool FromRight = false;
  bool FromBottom = false;
  TRect Final;
  int ExtraWidth = 0;
  int ExtraHeight = 0;
  TMenuAnimationFrames Frames;
  int Index = 0;
  TSize Shown;
};

// ---------------------------------------------------------------------------------------------
// Creation and destruction

TBarSubMenuControl::TBarSubMenuControl(TBarManager* manager) : TCustomBarControl(manager) {
  // The window has no size until PlaceAndLayOut measures the links and places it.
  SetBounds(0, 0, 0, 0);
}

// FDestroyingMenu makes DestroyAndFree, Rebuild, Paint and DrawControl return at once while the
// object goes. The child pointer is cleared before the child is freed, so the child's own
// unlinking finds nothing to clear. The live-control check skips a child that is already gone.
TBarSubMenuControl::~TBarSubMenuControl() {
  FDestroyingMenu = true;
  if (FChildMenu) {
    TBarSubMenuControl* child = FChildMenu;
    FChildMenu = nullptr;
    if (IsLiveBarControl(child)) child->DestroyAndFree();
  }
  // Unlinks this menu from a live parent menu, so the parent never reaches a freed child through
  // FChildMenu.
  if (auto* parent = IsLiveBarControl(FParentBarControl)
                         ? dynamic_cast<TBarSubMenuControl*>(FParentBarControl)
                         : nullptr;
      parent && parent->FChildMenu == this)
    parent->FChildMenu = nullptr;
  // A menu that showed only recent links restores the full visible list of the shared links.
  if (FItemLinks && FLimitedShown) FItemLinks->RefreshVisible(-1);
}

// The stored point is used only on the next PlaceAndLayOut, as the start point before fitting into
// the work area.
void TBarSubMenuControl::SetPosition(int left, int top) {
  FSavedLeft = left;
  FSavedTop = top;
}

// The opener's extent that MenuPlacement flips around; 0 means nothing to avoid on that axis.
void TBarSubMenuControl::SetExclude(int width, int height) {
  FExcludeWidth = width;
  FExcludeHeight = height;
}

// Read by MenuPlacement and StartAnimation. For vertical direction 1, a menu that overflows the
// top is pinned there; the horizontal direction 0 allows flipping back to the right.
void TBarSubMenuControl::SetDirections(int horz, int vert) {
  FHorzDirection = horz;
  FVertDirection = vert;
}

TBarItemControl* TBarSubMenuControl::OwnerControl() const {
  // The opener is returned only while the bar control it was on is still live and still holds it;
  // otherwise null, so a stale control pointer is never used.
  if (!FOwnerControl || !FOwnerParent || !IsLiveBarControl(FOwnerParent) ||
      !FOwnerParent->HasControl(FOwnerControl))
    return nullptr;
  return FOwnerControl;
}

void TBarSubMenuControl::SetOwnerControl(TBarItemControl* control) {
  FOwnerControl = control;
  // The parent is captured at the time of setting; OwnerControl later checks the control against
  // that parent.
  FOwnerParent = control ? control->Parent() : nullptr;
}

TBarItemLink* TBarSubMenuControl::OpenerLink() const {
  TBarItemControl* owner = OwnerControl();
  return owner ? owner->ItemLink() : nullptr;
}

// Only menus whose links belong to a detachable sub item get the detach bar, and never while
// customizing. This changes NCTop, the top of ItemArea and the measured height.
bool TBarSubMenuControl::Detachable() const {
  const auto* subItem = FItemLinks ? dynamic_cast<const TCustomBarSubItem*>(FItemLinks->Owner()) : nullptr;
  return subItem && subItem->Detachable() && !IsCustomizing();
}

// Width of the side bar. The owning sub item wins, then an explicit popup menu, then a popup menu
// that owns the links; otherwise 0.
int TBarSubMenuControl::BarSize() const {
  if (!FItemLinks) return 0;
  if (const auto* subItem = dynamic_cast<const TCustomBarSubItem*>(FItemLinks->Owner()))
    return subItem->BarSize();
  if (FPopupMenu) return FPopupMenu->BarSize();
  if (const auto* popup = dynamic_cast<const TBarPopupMenu*>(FItemLinks->Owner())) return popup->BarSize();
  return 0;
}

void TBarSubMenuControl::CreateParams(TCreateParams& params) {
  TCustomBarControl::CreateParams(params);
  // A topmost, no-activate tool popup, so keyboard focus stays with the opener's form. CS_SAVEBITS
  // lets the system restore what lies under the menu when it closes.
  params.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  params.WindowClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
}

void TBarSubMenuControl::CalcTextMetrics() {
  TCustomBarControl::CalcTextMetrics();
  // Flat menus get one extra pixel per row. The check area is 3/4 of a row plus 1; for example a
  // 16 px row gives 13.
  FRowHeight = FItemTextHeight + (IsFlat() ? 1 : 0);
  FCheckAreaSize = FRowHeight / 4 * 3 + 1;
  FShowAllHeight = Canvas().TextHeight("0") + 1;
  // The show-all height is made even in its arrow part. Example: text height 16 gives 17, arrow =
  // (17 - 6) / 2 = 5, which is odd, so the height becomes 4 * 2 + 6 = 14.
  const int arrow = (FShowAllHeight - 6) / 2;
  if (arrow % 2 == 1) FShowAllHeight = (arrow - 1) * 2 + 6;
  FArrowColumnWidth = 19 + (IsFlat() ? 1 : 0);
}

bool TBarSubMenuControl::CanCustomize() const {
  return IsCustomizing();
}

const TFont& TBarSubMenuControl::GetFont() const {
  // A popup menu that asks for its own font overrides the manager's font.
  if (FPopupMenu && FPopupMenu->UseOwnFont()) return FPopupMenu->Font();
  return TCustomBarControl::GetFont();
}

void TBarSubMenuControl::CreateWnd() {
  TCustomBarControl::CreateWnd();
  // During Expand the window is only rebuilt, so menu mode is not entered again.
  if (!FRecreating) SetMenuMode(true);
  // Personalized mode shows only the links below the recent threshold. Controls are rebuilt
  // because the visible set changed, and FLimitedShown marks that the full list must be restored
  // later.
  const bool personalized = FBarManager->UseRecentItemsFirst() && !gMenusExpanded && !IsCustomizing();
  if (FItemLinks && personalized) {
    FItemLinks->RefreshVisible(FItemLinks->RecentThresholdIndex());
    FLimitedShown = true;
    DestroyControls();
    CreateControls();
  } else if (FItemLinks && FLimitedShown) {
    FItemLinks->RefreshVisible(-1);
    FLimitedShown = false;
    DestroyControls();
    CreateControls();
  }
  FTopIndex = 0;
  PlaceAndLayOut();
  // FAnimate was set by ShowWindowAnimated or Expand; the animation starts only once the window
  // has its final place.
  if (FAnimate) StartAnimation();
}

void TBarSubMenuControl::PlaceAndLayOut() {
  // Two passes. The measuring pass gives the natural size from the saved point. CalcPosition fits
  // that size into the monitor's work area, which may cut the height. The second pass assigns item
  // rects inside the real client height, so rows that no longer fit get empty rects and become
  // reachable only by scrolling.
  int left = FSavedLeft;
  int top = FSavedTop;
  const TSize size = CalcLayout(true);
  int width = size.cx;
  int height = size.cy;
  CalcPosition(left, top, width, height);
  SetBounds(left, top, width, height);
  CalcLayout(false);
}

void TBarSubMenuControl::CalcPosition(int& left, int& top, int& width, int& height) {
  // The work area of the monitor holding the requested point. MenuPlacement also records whether
  // the menu flipped left or up, and StartAnimation reads those flags.
  const TRect work = MonitorWorkArea(Point(left, top));
  const TRect place = MenuPlacement(left, top, width, height, FExcludeWidth, FExcludeHeight, FHorzDirection,
                                    FVertDirection, work, FOpenedLeftward, FOpenedUpward);
  left = place.Left;
  top = place.Top;
  width = place.Width();
  height = place.Height();
}

void TBarSubMenuControl::ShowWindowAnimated() {
  // The OnPopup handler may close the menu, hence the live check before any member is used.
  DoPopup();
  if (!IsLiveBarControl(this)) return;
  TBarManager* manager = FBarManager;
  // The animation setting comes from the root bar control's manager when there is one.
  if (TCustomBarControl* root = GetRootBarControl(this)) manager = root->GetBarManager();
  FMenuAnimations = manager->MenuAnimations();
  // Animation is dropped for maNone, for a menu with no visible links and while customizing.
  FAnimate = FAnimate && FMenuAnimations != maNone && FItemLinks && FItemLinks->VisibleItemCount() > 0 &&
             !FBarManager->IsCustomizing();
  // The menu is an owned window of the opener's form (or of the popup menu's control).
  if (!ParentWindow()) {
    // The menu becomes an owned window of the recorded owner window if it still exists, else of
    // the manager's form; it is left without one if neither is available.
    if (FOwnerWindow && IsWindow(FOwnerWindow))
      SetParentWindow(FOwnerWindow);
    else if (TCustomForm* form = FBarManager->OwnerForm())
      SetParentWindow(form->Handle());
  }
  // A new handle runs CreateWnd, which starts the animation itself. A handle that already existed
  // skips CreateWnd, so the animation is started here.
  const bool existed = HandleAllocated();
  HandleNeeded();
  if (existed && FAnimate) StartAnimation();
  // While animating, the first AnimationTick shows the window; showing it here would flash the
  // full menu first.
  if (!FAnimating && !FShown) {
    FShown = true;
    SetVisible(true);
  }
  if (HandleAllocated()) UpdateWindow(Handle());
}

void TBarSubMenuControl::DoPopup() {
  if (OnPopup) OnPopup(this);
}

void TBarSubMenuControl::DoCloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

// Only the scroll, show-all and expand timers; the animation timer is stopped by FinishAnimation.
// The flags are cleared only when a handle exists.
void TBarSubMenuControl::KillTimers() {
  if (!HandleAllocated()) return;
  if (FScrollTimer) KillTimer(Handle(), kScrollTimer);
  if (FShowAllTimer) KillTimer(Handle(), kShowAllTimer);
  if (FExpandTimer) KillTimer(Handle(), kExpandTimer);
  FScrollTimer = FShowAllTimer = FExpandTimer = false;
}

void TBarSubMenuControl::DestroyWnd() {
  // Animation and timers go first, while the handle they belong to still exists.
  AbortAnimation();
  KillTimers();
  // Child menus are closed before this one.
  if (FChildMenu) {
    TBarSubMenuControl* child = FChildMenu;
    FChildMenu = nullptr;
    if (IsLiveBarControl(child)) child->DestroyAndFree();
  }
  // When the window is only being recreated, menu mode and the opener stay as they are. Otherwise
  // the opener is repainted, a button opener gets CloseUp, and a close that did not come from
  // Escape, Left or Right hides the opener's whole bar chain through HideAll.
  if (!FRecreating) {
    SetMenuMode(false);
    if (TBarItemControl* owner = OwnerControl()) {
      TCustomBarControl* ownerWindow = owner->Parent();
      owner->Repaint();
      if (auto* button = dynamic_cast<TBarButtonControl*>(owner)) button->CloseUp();
      if (!FClosedByKey && IsLiveBarControl(ownerWindow) && !FBarManager->IsDestroying())
        ownerWindow->HideAll();
    }
  }
  TCustomBarControl::DestroyWnd();
}

void TBarSubMenuControl::DestroyAndFree() {
  // Guard against re-entry: DestroyWnd can call HideAll on the opener's bar, which can come back
  // here.
  if (FDestroyingMenu) return;
  FDestroyingMenu = true;
  // The guarded pointer turns null if the object is freed during the calls below; every check of
  // self stops before a freed member is touched.
  TGuardedPtr<TBarSubMenuControl> self(this);
  if (HandleAllocated()) {
    SetVisible(false);
    DestroyWnd();
    if (!self) return;
  }
  if (auto* parent = IsLiveBarControl(FParentBarControl)
                         ? dynamic_cast<TBarSubMenuControl*>(FParentBarControl)
                         : nullptr;
      parent && parent->FChildMenu == this)
    parent->FChildMenu = nullptr;
  // Controls are destroyed before the links are released, and DestroyControls also removes the
  // links generated for container items.
  DestroyControls();
  CloseUpLinks();
  if (FItemLinks && FLimitedShown) {
    FItemLinks->RefreshVisible(-1);
    FLimitedShown = false;
  }
  // The shared links stop pointing at this control.
  if (FItemLinks && FItemLinks->BarControl() == this) FItemLinks->SetBarControl(nullptr);
  // The links may go before the object does.
  if (!OwnsItemLinks()) FItemLinks = nullptr;
  // From here IsLiveBarControl reports false for this menu, so other code stops reaching it before
  // the OnCloseUp handler runs.
  bars_internal::RemoveLiveBarControl(this);
  DoCloseUp();
  if (!self) return;
  // The object goes when the message loop next runs: its own handler may still be on the stack.
  if (HandleAllocated())
    PostMessage(Handle(), WM_BARFREE);
  else
    Free();
}

// A menu with a live parent bar control uses the base hiding. A menu without one is the root of
// its chain and frees itself.
void TBarSubMenuControl::HideAll() {
  if (FParentBarControl && IsLiveBarControl(FParentBarControl)) {
    TCustomBarControl::HideAll();
  } else {
    DestroyAndFree();
  }
}

void TBarSubMenuControl::SetMenuMode(bool value) {
  TCustomBarControl::SetMenuMode(value);
  // The 4 s expand timer starts only in personalized mode, before any menu was expanded, with the
  // delayed full-menus option on and not while customizing. Dispatch expands the menu when it
  // fires, if the menu is still active.
  if (value && FBarManager->UseRecentItemsFirst() && !gMenusExpanded &&
      FBarManager->ShowFullMenusAfterDelay() && HandleAllocated() && !IsCustomizing()) {
    SetTimer(Handle(), kExpandTimer, kExpandInterval);
    FExpandTimer = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Container items

void TBarSubMenuControl::CreateControls() {
  // Expands each visible container item into links generated right after its own link. It is
  // skipped while customizing, during another container update, or when expansions are already
  // recorded, so links are never generated twice.
  if (FItemLinks && !IsCustomizing() && !FInContainerUpdate && FContainerLinks.empty()) {
    FInContainerUpdate = true;
    FItemLinks->BeginUpdate();
    std::vector<TCustomBarContainerItem*> met;
    // The walk runs from the end, so inserting after index i never shifts the indexes still to be
    // visited. A container seen for the first time in this walk, which is its last occurrence in
    // the list, gets first = true.
    for (int i = FItemLinks->Count() - 1; i >= 0; --i) {
      TBarItemLink* link = FItemLinks->Items(i);
      auto* container = dynamic_cast<TCustomBarContainerItem*>(link->Item());
      if (!container || !link->Visible() || !container->ActuallyVisible()) continue;
      const bool first = std::find(met.begin(), met.end(), container) == met.end();
      if (first) met.push_back(container);
      TContainerLink entry{i, link, nullptr};
      const int before = FItemLinks->Count();
      container->AddListedItemLinks(*FItemLinks, i + 1, link, first);
      const int generated = FItemLinks->Count() - before;
      // When the container's first link begins a group, the container's own link is taken out and
      // kept in the entry, so the generated links take its place.
      if (container->FirstLinkBeginsGroup()) entry.Extracted = FItemLinks->Extract(i);
      (void)generated;
      FContainerLinks.push_back(std::move(entry));
    }
    FItemLinks->EndUpdate();
    FInContainerUpdate = false;
  }
  TCustomBarControl::CreateControls();
}

// Undoes CreateControls. The entries were recorded from the highest index down, so the reverse
// walk undoes the lowest first; this removes the shift that lower expansions caused to the indexes
// recorded for higher ones.
void TBarSubMenuControl::DestroyControls() {
  TCustomBarControl::DestroyControls();
  if (!FItemLinks || FContainerLinks.empty() || FInContainerUpdate) return;
  FInContainerUpdate = true;
  FItemLinks->BeginUpdate();
  // Last remembered first is the earliest in the collection: undo in reverse order of making.
  for (auto it = FContainerLinks.rbegin(); it != FContainerLinks.rend(); ++it) {
    TBarItemLink* container = it->Extracted ? it->Extracted.get() : it->Link;
    auto* item = dynamic_cast<TCustomBarContainerItem*>(container->Item());
    // With the container link extracted, the generated links start at its old index; otherwise
    // they start just after it. The extracted link then goes back to the index it came from.
    const int first = it->Extracted ? it->Index : it->Index + 1;
    if (item) item->DeleteListedItemLinks(*FItemLinks, first);
    if (it->Extracted) FItemLinks->Reinsert(it->Index, std::move(it->Extracted));
    if (item) item->SetGenerated(true);
  }
  FContainerLinks.clear();
  FItemLinks->EndUpdate();
  FInContainerUpdate = false;
}

// ---------------------------------------------------------------------------------------------
// Layout

int TBarSubMenuControl::NCTop() const {
  // One pixel of border, plus the detach bar strip (8 px flat, 10 px 3D) when detachable.
  return 1 + (Detachable() ? (IsFlat() ? 8 : 10) : 0);
}

TRect TBarSubMenuControl::ItemArea() const {
  const int side = BarSize();
  const int width = ClientWidth();
  // The bottom is left open; CalcLayout stops rows at BottomLimit instead.
  if (IsFlat()) return TRect{side + 1, 1, width - 1, INT_MAX};
  return TRect{side + 2, Detachable() ? 0 : 2, width - 2, INT_MAX};
}

int TBarSubMenuControl::BottomLimit(bool measuring) const {
  // Measuring has no bottom. Laying out stops above the bottom frame and, when the show-all button
  // is shown, above its row.
  if (measuring) return INT_MAX;
  return ClientHeight() - 1 - (IsFlat() ? 0 : 1) - (MarkVisible() ? FRowHeight : 0);
}

bool TBarSubMenuControl::NotRecentRow(const TBarItemLink* link) const {
  // Rows are shaded only after menus were expanded in personalized mode. Links whose recent index
  // is at or past the threshold count as not recent; with a negative threshold the limit is the
  // visible count.
  if (!FItemLinks || !FBarManager->UseRecentItemsFirst() || !gMenusExpanded || IsCustomizing()) return false;
  int limit = FItemLinks->RecentThresholdIndex();
  if (limit < 0) limit = FItemLinks->VisibleItemCount();
  return link->RecentIndex() >= limit;
}

TSize TBarSubMenuControl::CalcLayout(bool measuring) {
  if (!FItemLinks) return TSize{100, 0};
  // Rects are cleared first so every row that does not fit keeps an empty rect; FittingRows stops
  // at the first empty one.
  FItemLinks->ClearItemRects();
  const TRect area = ItemArea();
  const int limit = BottomLimit(measuring);
  int y = area.Top;
  int widest = 0;
  bool previousNotRecent = false;
  const int count = FItemLinks->CanVisibleItemCount();
  for (int i = FTopIndex; i < count; ++i) {
    TBarItemLink* link = FItemLinks->CanVisibleItems(i);
    TBarItemControl* control = link->Control();
    if (!control) continue;
    const bool notRecent = NotRecentRow(link);
    // Where a run of recent or not-recent rows begins, a 3D menu leaves 1 px. The first shown row
    // counts only in a detachable menu.
    const bool runStart = notRecent != previousNotRecent && (i > FTopIndex || Detachable());
    int top = y;
    if (runStart && !IsFlat()) top += 1;
    const bool firstRow = i == FTopIndex;
    // No separator above the first shown row, nor above the row just below an up-scroll zone,
    // since that zone row is painted as an arrow.
    if (link->BeginGroup() && !firstRow && !(CanScrollUp() && i == FTopIndex + 1)) top += GetSeparatorSize();
    const int height = control->Height();
    // A work area too short for one row still shows one row.
    if (top + height > limit && i > FTopIndex) break;
    link->SetItemRect(TRect{area.Left, top, area.Right, top + height});
    link->SetRowHeight(height);
    y = top + height;
    if (measuring) widest = std::max(widest, control->Width());
    previousNotRecent = notRecent;
  }
  if (!measuring) return TSize{};
  // Example: widest control 150, side bar 0 gives width 156. With no rows the width is 100.
  const int width = widest > 0 ? widest + BarSize() + 6 : 100;
  int height = y;
  // A menu that laid out no rows (y at most 2) still gets one row height, as does a menu with the
  // show-all row. Then the bottom frame is added (5 px flat, 4 px 3D) and the detach bar. Example,
  // flat: y = 150 gives 155.
  if (y <= 2 || MarkVisible()) height += FRowHeight;
  height += 1 + (IsFlat() ? 4 : 3);
  if (Detachable()) height += IsFlat() ? 8 : 10;
  return TSize{width, height};
}

TSize TBarSubMenuControl::MeasuredSize() {
  // The natural size is always measured from the first row. The current top index is then restored
  // and the rects are laid out for it again.
  HandleNeeded();
  const int top = FTopIndex;
  FTopIndex = 0;
  const TSize size = CalcLayout(true);
  FTopIndex = top;
  CalcLayout(false);
  return size;
}

// Counts consecutive laid-out rows from the top index; this is the number of rows on screen.
int TBarSubMenuControl::FittingRows() const {
  if (!FItemLinks) return 0;
  int rows = 0;
  for (int i = FTopIndex; i < FItemLinks->CanVisibleItemCount(); ++i) {
    if (FItemLinks->CanVisibleItems(i)->ItemRect().IsEmpty()) break;
    ++rows;
  }
  return rows;
}

bool TBarSubMenuControl::CanScrollDown() const {
  if (!FItemLinks) return false;
  return FItemLinks->CanVisibleItemCount() - FTopIndex > FittingRows();
}

void TBarSubMenuControl::SetTopIndex(int value) {
  if (value < 0) value = 0;
  // Clamped to 0..count-1; relayout and repaint happen only on a real change.
  if (FItemLinks) value = std::min(value, std::max(FItemLinks->CanVisibleItemCount() - 1, 0));
  if (value == FTopIndex) return;
  FTopIndex = value;
  CalcLayout(false);
  Invalidate();
}

TRect TBarSubMenuControl::ShowAllRect() const {
  // A strip FShowAllHeight tall, 2 px inside the client bottom and right, starting after the side
  // bar.
  const int right = ClientWidth() - 2;
  const int bottom = ClientHeight() - 2;
  return TRect{BarSize() + 2, bottom - FShowAllHeight, right, bottom};
}

TRect TBarSubMenuControl::DetachBarRect() const {
  // The top is negative in client coordinates. Example, flat: NCTop is 9, so the bar runs from 2 -
  // 9 = -7 to 0. Mouse messages there still arrive because Dispatch answers HTCLIENT for the whole
  // window.
  const int inset = IsFlat() ? 2 : 3;
  // Client coordinates: the bar sits in the frame above the client area.
  return TRect{inset - NCLeft(), inset - NCTop(), Width() - inset - NCLeft(), inset - NCTop() + 7};
}

bool TBarSubMenuControl::MarkVisible() const {
  // The show-all button shows only when personalized mode hides some visible links, that is when
  // fewer links can be shown than are visible.
  return FItemLinks && FBarManager->UseRecentItemsFirst() && !IsCustomizing() &&
         FItemLinks->CanVisibleItemCount() < FItemLinks->VisibleItemCount();
}

TRect TBarSubMenuControl::GetControlRectEx(const TBarItemControl* control, bool withSeparator) const {
  TRect rect = GetControlRect(control);
  if (!control || rect.IsEmpty()) return rect;
  TBarItemLink* link = control->ItemLink();
  // Index -1 when there are no links or nothing can be shown, so the separator test below uses the
  // same rule as CalcLayout.
  const int index = FItemLinks ? FItemLinks->CanVisibleItems(0) ? link->ShownIndex() : -1 : -1;
  if (withSeparator && link->BeginGroup() && index != FTopIndex && !(CanScrollUp() && index == FTopIndex + 1))
    rect.Top -= GetSeparatorSize();
  return rect;
}

TBarItemControl* TBarSubMenuControl::GetDropInfo(TPoint point, bool& outside, bool& vertical, bool& before) {
  // No drop target over the show-all button or over a row painted as a scroll zone.
  if (MarkVisible() && ShowAllRect().Contains(point.X, point.Y)) return nullptr;
  const int rows = FittingRows();
  if (rows > 0) {
    const TRect first = FItemLinks->CanVisibleItems(FTopIndex)->ItemRect();
    const TRect last = FItemLinks->CanVisibleItems(FTopIndex + rows - 1)->ItemRect();
    if (CanScrollUp() && first.Contains(point.X, point.Y)) return nullptr;
    if (CanScrollDown() && last.Contains(point.X, point.Y)) return nullptr;
  }
  return TCustomBarControl::GetDropInfo(point, outside, vertical, before);
}

void TBarSubMenuControl::Rebuild() {
  // Ignored while destroying, during a container update or without a handle. A customizing
  // selection is remembered by its link, because its control is rebuilt.
  if (FDestroyingMenu || FInContainerUpdate || !HandleAllocated() || !IsLiveBarControl(this)) return;
  AbortAnimation();
  TBarItemLink* selected = IsCustomizing() && FSelectedControl ? FSelectedControl->ItemLink() : nullptr;
  FSelectedControl = nullptr;
  DestroyControls();
  CreateControls();
  const TRect old = BoundsRect();
  PlaceAndLayOut();
  // Scrolled too far after links went: step back while the bottom stays filled.
  while (FTopIndex > 0 && !CanScrollDown()) {
    --FTopIndex;
    CalcLayout(false);
    if (CanScrollDown()) {
      ++FTopIndex;
      CalcLayout(false);
      break;
    }
  }
  if (BoundsRect() != old) Invalidate();
  Invalidate();
  if (selected && selected->Control()) SetSelected(selected->Control());
}

// ---------------------------------------------------------------------------------------------
// Selection, scrolling and personalized menus

bool TBarSubMenuControl::IgnoreMouseMove(TPoint point) const {
  return TCustomBarControl::IgnoreMouseMove(point);
}

void TBarSubMenuControl::ScrollIntoView(TBarItemControl* control) {
  if (!control || !FItemLinks) return;
  // Links that are not shown (index below 0) are left alone.
  const int index = control->ItemLink()->ShownIndex();
  if (index < 0) return;
  // A row at or above the top goes just below the up-scroll zone row, at index - 1.
  if (index <= FTopIndex && CanScrollUp()) {
    SetTopIndex(index - 1);
    return;
  }
  // Bounded: each step moves the top by one row, at most once per shown link.
  for (int guard = FItemLinks->CanVisibleItemCount(); guard > 0; --guard) {
    const int rows = FittingRows();
    if (rows <= 0) break;
    const int last = FTopIndex + rows - 1 - (CanScrollDown() ? 1 : 0);
    if (index < last || (index == last && !CanScrollDown()) || index <= FTopIndex) break;
    const int before = FTopIndex;
    SetTopIndex(FTopIndex + 1);
    if (FTopIndex == before) break;
  }
}

void TBarSubMenuControl::SetSelected(TBarItemControl* control) {
  // Selection by keyboard scrolls the row into view; selection by mouse does not, so the menu does
  // not move under the cursor.
  if (control && !control->SelectedByMouse()) ScrollIntoView(control);
  TCustomBarControl::SetSelected(control);
  if (!IsLiveBarControl(this)) return;
  // Each new selection restarts the show-all timer with the 4 s interval. When it fires with mark
  // state 0 and no child menu, Dispatch highlights the button; the next firing expands the menu.
  if (FBarManager->UseRecentItemsFirst() && FBarManager->ShowFullMenusAfterDelay() && FMarkState == 0 &&
      MarkVisible() && HandleAllocated()) {
    KillTimer(Handle(), kShowAllTimer);
    SetTimer(Handle(), kShowAllTimer, kExpandInterval);
    FShowAllTimer = true;
  }
}

// Mark states: 0 idle, 1 highlighted button, 2 expand. Customizing ignores them, and an editing
// control blocks the highlight.
void TBarSubMenuControl::SetMarkState(int state) {
  if (IsCustomizing()) return;
  if (state == 1 && FSelectedControl && FSelectedControl->IsEditing()) state = 0;
  if (state == FMarkState) return;
  FMarkState = state;
  if (state == 2) {
    Expand();
    return;
  }
  if (HandleAllocated()) InvalidateRect(ShowAllRect());
  // With the delay option, a highlighted button under the cursor starts the 1 s timer that expands
  // the menu. Without it, highlighting only shows the expand hint.
  if (FBarManager->ShowFullMenusAfterDelay()) {
    if (FShowAllTimer && HandleAllocated()) KillTimer(Handle(), kShowAllTimer);
    FShowAllTimer = false;
    TPoint cursor;
    GetCursorPos(cursor);
    const TPoint client = ScreenToClient(cursor);
    if (state == 1 && ShowAllRect().Contains(client.X, client.Y) && HandleAllocated()) {
      SetTimer(Handle(), kShowAllTimer, kShowAllInterval);
      FShowAllTimer = true;
    }
  } else if (state == 1) {
    FBarManager->ActivateHint(true, LoadBarString(sBarExpandMenu));
  } else {
    FBarManager->ActivateHint(false);
  }
}

void TBarSubMenuControl::Expand() {
  if (!HandleAllocated() || !FItemLinks) return;
  // The flag also makes menus opened later show all links.
  gMenusExpanded = true;
  KillTimers();
  AbortAnimation();
  FMarkState = 0;
  TBarItemLink* selected = FSelectedControl ? FSelectedControl->ItemLink() : nullptr;
  FSelectedControl = nullptr;
  FItemLinks->RefreshVisible(-1);
  FLimitedShown = false;
  // FRecreating keeps CreateWnd and DestroyWnd from leaving or re-entering menu mode. FShown false
  // with FAnimate true makes ShowWindowAnimated animate the grown menu from its new place.
  FRecreating = true;
  FShown = false;
  const bool wasActive = GetActiveBarControl() == this;
  DestroyControls();
  CreateControls();
  FTopIndex = 0;
  PlaceAndLayOut();
  FRecreating = false;
  FAnimate = true;
  ShowWindowAnimated();
  Invalidate();
  // The selection comes back, by its link, only if this menu was the active bar control.
  if (wasActive && selected && selected->Control()) SelectControl(selected->Control());
}

void TBarSubMenuControl::StartScroll(bool up) {
  // No restart while scrolling, and no start while the cursor is still at FLastScrollPos.
  if (FScrollTimer || !HandleAllocated()) return;
  TPoint cursor;
  GetCursorPos(cursor);
  if (cursor == FLastScrollPos) return;
  // The selection is cleared so no highlighted row moves while the menu scrolls.
  if (FSelectedControl) {
    if (FBarManager->CurrentControl() == FSelectedControl) FBarManager->SetCurrentControl(nullptr);
    TBarItemControl* old = FSelectedControl;
    FSelectedControl = nullptr;
    RepaintSelection(old);
  }
  FScrollUp = up;
  FScrollTimer = true;
  SetTimer(Handle(), kScrollTimer, kScrollInterval);
}

void TBarSubMenuControl::StopScroll() {
  if (!FScrollTimer) return;
  if (HandleAllocated()) KillTimer(Handle(), kScrollTimer);
  FScrollTimer = false;
  // A synthetic move at the cursor's client position makes the row now under the cursor selected
  // once scrolling ends; both stored points are reset before it is posted.
  FLastScrollPos = Point(-1, -1);
  TPoint cursor;
  GetCursorPos(cursor);
  const TPoint client = ScreenToClient(cursor);
  FLastMousePos = Point(-1, -1);
  if (HandleAllocated()) PostMessage(Handle(), WM_MOUSEMOVE, 0, PointToLParam(client));
}

void TBarSubMenuControl::ScrollTick() {
  TPoint cursor;
  GetCursorPos(cursor);
  const TPoint client = ScreenToClient(cursor);
  const int rows = FittingRows();
  bool keep = false;
  if (rows > 0) {
    // The zone row is the first fitting row when scrolling up and the last fitting row when
    // scrolling down. Scrolling goes on only while the cursor stays in it and the menu can still
    // move that way.
    const TRect zone = FItemLinks->CanVisibleItems(FScrollUp ? FTopIndex : FTopIndex + rows - 1)->ItemRect();
    const bool inZone = zone.Contains(client.X, client.Y);
    if (inZone && FScrollUp && CanScrollUp()) {
      SetTopIndex(FTopIndex - 1);
      keep = CanScrollUp();
    } else if (inZone && !FScrollUp && CanScrollDown()) {
      SetTopIndex(FTopIndex + 1);
      keep = CanScrollDown();
    }
  }
  if (!keep) StopScroll();
}

// ---------------------------------------------------------------------------------------------
// Input

void TBarSubMenuControl::WMMouseMove(TMessage& message) {
  const TPoint point = LParamToPoint(message.LParam);
  // Moves that the base ignores let the animation run on; any other move ends it at once.
  if (FAnimating) {
    if (IgnoreMouseMove(point)) return;
    AbortAnimation();
  }
  if (FControlsLocked || !FItemLinks) return;
  // The detach bar.
  if (Detachable()) {
    // Hot tracking of the detach bar repaints the frame and asks for WM_MOUSELEAVE, where the hot
    // state is cleared.
    const bool hot = DetachBarRect().Contains(point.X, point.Y);
    if (hot != FDetachBarHot) {
      FDetachBarHot = hot;
      SendMessage(Handle(), WM_NCPAINT);
      if (hot)
        FBarManager->ActivateHint(true, LoadBarString(sBarDragToFloat));
      else if (!FSelectedControl)
        FBarManager->ActivateHint(false);
      TTrackMouseEvent track;
      track.dwFlags = TME_LEAVE;
      track.hwndTrack = Handle();
      TrackMouseEvent(track);
    }
    if (hot) return;
  }
  // The scroll zones.
  const int rows = FittingRows();
  // The first or last fitting row acts as a scroll zone whenever the menu can scroll that way.
  if (rows > 0) {
    const TRect first = FItemLinks->CanVisibleItems(FTopIndex)->ItemRect();
    const TRect last = FItemLinks->CanVisibleItems(FTopIndex + rows - 1)->ItemRect();
    if (CanScrollUp() && first.Contains(point.X, point.Y)) {
      StartScroll(true);
      return;
    }
    if (CanScrollDown() && last.Contains(point.X, point.Y)) {
      StartScroll(false);
      return;
    }
  }
  StopScroll();
  // The show-all button.
  if (MarkVisible() && FMarkState != 2) {
    if (ShowAllRect().Contains(point.X, point.Y)) {
      if (FMarkState == 0) {
        TBarItemControl* old = FSelectedControl;
        if (old) {
          FSelectedControl = nullptr;
          if (FBarManager->CurrentControl() == old) FBarManager->SetCurrentControl(nullptr);
          if (old->Active()) old->Deactivate(false);
          if (IsLiveBarControl(this)) RepaintSelection(old);
        }
        SetMarkState(1);
      }
      return;
    }
    if (FMarkState == 1) SetMarkState(0);
  }
  TCustomBarControl::WMMouseMove(message);
}

void TBarSubMenuControl::WMMouseLeave(TMessage& message) {
  if (FDetachBarHot) {
    FDetachBarHot = false;
    if (HandleAllocated()) SendMessage(Handle(), WM_NCPAINT);
    if (!FSelectedControl) FBarManager->ActivateHint(false);
  }
  StopScroll();
  // A dropped sub-item keeps its selection while the mouse is in its menu.
  if (FSelectedControl && FSelectedControl->DropDownShowing()) return;
  TCustomBarControl::WMMouseLeave(message);
}

void TBarSubMenuControl::WMLButtonDown(TMessage& message) {
  AbortAnimation();
  // Presses are ignored while scrolling.
  if (FScrollTimer || !FItemLinks) return;
  const TPoint point = LParamToPoint(message.LParam);
  if (FDetachBarHot && DetachBarRect().Contains(point.X, point.Y)) {
    DetachDrag();
    return;
  }
  // The first press highlights the button and the second expands the menu.
  if (MarkVisible() && ShowAllRect().Contains(point.X, point.Y)) {
    if (FMarkState == 1) {
      SetMarkState(2);
    } else {
      SelectControl(nullptr);
      SetMarkState(1);
    }
    return;
  }
  TBarItemControl* control = ControlAtPos(point);
  // Outside customizing, only enabled controls that take focus or drop down react to a press.
  if (control && !IsCustomizing() && !(control->GetEnabled() && control->WantsFocusOrDropDown()))
    control = nullptr;
  if (!control) return;
  const int rows = FittingRows();
  // Rows painted as scroll zones do not take presses.
  if (rows > 0 && ((CanScrollUp() && control->ItemLink()->ShownIndex() == FTopIndex) ||
                   (CanScrollDown() && control->ItemLink()->ShownIndex() == FTopIndex + rows - 1)))
    return;
  if (control != FSelectedControl) SelectControl(control);
  // Selecting may open or close menus, so the menu and the control are checked again.
  if (!IsLiveBarControl(this) || !HasControl(control)) return;
  // Hover-opening controls and controls with an in-place window act on the press; WMLButtonUp
  // skips them.
  if (control->OpensOnHover() || control->HasInPlaceWindow()) {
    control->Click(true);
    return;
  }
  if (control->ClicksOnPress()) {
    TGuardedPtr<TBarSubMenuControl> self(this);
    control->Click(true);
    // The release of this press, still to come, must not click the control once more.
    if (self && IsLiveBarControl(this) && GetAsyncKeyState(VK_LBUTTON) < 0) FIgnoreButtonUp = true;
    return;
  }
  // Other controls show as pressed and are clicked in WMLButtonUp if released over the same
  // selected control.
  control->SetPressed(true);
  FPressedControl = control;
  FPressedInside = true;
}

void TBarSubMenuControl::WMLButtonUp(TMessage& message) {
  if (FIgnoreButtonUp) {
    FIgnoreButtonUp = false;
    return;
  }
  const TPoint point = LParamToPoint(message.LParam);
  TBarItemControl* pressed = FPressedControl;
  FPressedControl = nullptr;
  if (pressed && HasControl(pressed)) pressed->SetPressed(false);
  // Releases outside the client area or outside menu mode only clear the pressed state.
  if (!FMenuMode || !ClientRect().Contains(point.X, point.Y)) return;
  TBarItemControl* control = ControlAtPos(point);
  if (!control || control != FSelectedControl || !control->GetEnabled()) return;
  if (control->OpensOnHover() || control->HasInPlaceWindow()) return;
  control->Click(true);
}

bool TBarSubMenuControl::HandleExpansionKey(int key) {
  // Only when links are hidden: Ctrl+Down expands at once. Down or Tab on the last selectable link
  // expands and sends the key again, so navigation goes on into the links just shown.
  if (!FBarManager->UseRecentItemsFirst() || !MarkVisible()) return false;
  // The high bit of GetKeyState is set while the key is down.
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  if (key == VK_DOWN && ctrl) {
    SetMarkState(2);
    return true;
  }
  if ((key == VK_DOWN || key == VK_TAB) && !ctrl && !shift && !alt && FSelectedControl &&
      FItemLinks->LastSelectable() == FSelectedControl->ItemLink()) {
    SetMarkState(2);
    if (IsLiveBarControl(this) && HandleAllocated())
      SendMessage(Handle(), WM_KEYDOWN, static_cast<WPARAM>(key));
    return true;
  }
  return false;
}

void TBarSubMenuControl::WMKeyDown(TMessage& message) {
  AbortAnimation();
  const int key = static_cast<int>(message.WParam);
  if (HandleExpansionKey(key)) return;
  TGuardedPtr<TBarSubMenuControl> self(this);
  // The base navigation: in menus Up and Down move the selection.
  TCustomBarControl::WMKeyDown(message);
  // The base handler may close the menu; nothing below runs then.
  if (!self || !IsLiveBarControl(this) || !FMenuMode) return;
  TBarItemControl* selected = FSelectedControl;
  // A selected control that takes this key (an editor, say) gets it before menu navigation.
  if (selected && selected->WantsKey(key)) {
    selected->KeyDown(key);
    return;
  }
  TCustomBarControl* root = GetRootBarControl(this);
  switch (key) {
    case VK_RETURN:
      if (selected && selected->GetEnabled()) selected->Click(false);
      return;
    // FClosedByKey keeps DestroyWnd from hiding the opener's bar. With a selected opener in a
    // parent bar control, that opener is deactivated and a toolbar parent leaves drop-down mode;
    // otherwise this menu frees itself.
    case VK_ESCAPE:
      if (FParentBarControl && IsLiveBarControl(FParentBarControl) && FParentBarControl->SelectedControl()) {
        FClosedByKey = true;
        TBarItemControl* opener = FParentBarControl->SelectedControl();
        if (auto* toolbar = dynamic_cast<TBarControl*>(FParentBarControl)) toolbar->SetDropDownMode(false);
        opener->Deactivate(true);
      } else {
        FClosedByKey = true;
        DestroyAndFree();
      }
      return;
    // In a submenu, Left deactivates the parent menu's opener. Directly under a toolbar, Left is
    // sent to the root toolbar, which moves to its neighbour.
    case VK_LEFT:
      if (auto* parentMenu = IsLiveBarControl(FParentBarControl)
                                 ? dynamic_cast<TBarSubMenuControl*>(FParentBarControl)
                                 : nullptr;
          parentMenu) {
        FClosedByKey = true;
        if (TBarItemControl* opener = parentMenu->SelectedControl()) opener->Deactivate(true);
      } else if (root && root != this && dynamic_cast<TBarControl*>(root)) {
        FClosedByKey = true;
        SendMessage(root->Handle(), WM_KEYDOWN, VK_LEFT);
      }
      return;
    case VK_RIGHT:
      if (root && root != this && dynamic_cast<TBarControl*>(root)) {
        FClosedByKey = true;
        SendMessage(root->Handle(), WM_KEYDOWN, VK_RIGHT);
      }
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------------------------------------
// The detach bar

void TBarSubMenuControl::DetachDrag() {
  // Modal drag that tears the sub item's detaching bar off into a floating bar. It needs a sub
  // item owner and a valid bar index. It stops when the menu was opened from that same bar.
  auto* subItem = FItemLinks ? dynamic_cast<TCustomBarSubItem*>(FItemLinks->Owner()) : nullptr;
  if (!subItem) return;
  // The OnDetaching handler may close the menu.
  if (subItem->OnDetaching) subItem->OnDetaching(subItem);
  if (!IsLiveBarControl(this)) return;
  const int index = subItem->DetachingBar();
  TBar* bar = index >= 0 ? FBarManager->Bars().Items(index) : nullptr;
  if (!bar) return;
  TCustomBarControl* root = GetRootBarControl(this);
  if (bar->Control() && static_cast<TCustomBarControl*>(bar->Control()) == root) return;
  // The zone is the detach bar in screen coordinates grown by 15 px on each side; dragging out of
  // it tears the bar off, and dragging back into it undoes the tear-off.
  TRect zone = DetachBarRect();
  const TPoint topLeft = ClientToScreen(Point(zone.Left, zone.Top));
  zone = TRect{topLeft.X - 15, topLeft.Y - 15, topLeft.X + zone.Width() + 15, topLeft.Y + zone.Height() + 15};
  TBarItemControl* opener = OwnerControl();
  TCustomBarControl* openerWindow = opener ? opener->Parent() : nullptr;
  TBarManager* manager = FBarManager;
  manager->SetDetaching(true);
  const HWND handle = Handle();
  SetCapture(handle);
  bool detached = false;
  bool dropped = false;
  bool reopen = false;
  TGuardedPtr<TBarSubMenuControl> self(this);
  const int smallCaption = BarMetric(bmSmallCaptionHeight);
  auto place = [&](TPoint cursor) {
    if (TBarControl* control = bar->Control())
      control->SetBounds(cursor.X - control->Width() / 2, cursor.Y - smallCaption / 2, control->Width(),
                         control->Height());
  };
  FInDetachLoop = true;
  TMsg msg;
  // The loop ends when the capture goes. Once the bar floats the capture moves to its window, since
  // the menu closes then.
  HWND captureWindow = handle;
  // Each message is handled here while the capture stays on the tracked window. When the capture
  // moves elsewhere, the loop ends and the bar is hidden again.
  while (GetCapture() == captureWindow) {
    if (!GetMessage(msg, 0, 0, 0)) {
      // WM_QUIT is posted again so the outer message loop still sees it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Escape cancels and reopens the menu.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      reopen = true;
      break;
    }
    // Releasing the button drops the bar only if it was already torn off.
    if (msg.message == WM_LBUTTONUP) {
      dropped = detached;
      break;
    }
    if (msg.message == WM_MOUSEMOVE) {
      TPoint cursor;
      GetCursorPos(cursor);
      const bool inZone = zone.Contains(cursor.X, cursor.Y);
      // Leaving the zone the first time closes the menu chain, undocks the bar to float, places it
      // under the cursor and moves the capture to the bar's window.
      if (!detached && !inZone) {
        detached = true;
        if (self) {
          // The menu goes; the loop keeps the capture on a window that stays: the bar's.
          self->HideAll();
        }
        if (bar->DockingStyle() != dsNone) {
          bar->SetVisible(false);
          bar->SetDockingStyle(dsNone);
        }
        if (!bar->Visible()) {
          // A bar that was hidden gets its float position from the cursor; a visible floating bar
          // keeps its own.
          bar->SetFloatLeft(cursor.X - 100);
          bar->SetFloatTop(cursor.Y - smallCaption / 2);
        }
        bar->SetVisible(true);
        place(cursor);
        if (TBarControl* control = bar->Control(); control && control->HandleAllocated()) {
          captureWindow = control->Handle();
          SetCapture(captureWindow);
        }
        continue;
      }
      // Coming back into the zone hides the bar again and reopens the menu.
      if (detached && inZone) {
        bar->SetVisible(false);
        reopen = true;
        break;
      }
      if (detached) place(cursor);
      continue;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    // If the menu was freed before the tear-off, the drag ends.
    if (!detached && !self) break;
  }
  if (self) {
    FInDetachLoop = false;
    // A WM_BARFREE that arrived during the loop was deferred; it is posted again now.
    if (FFreeAfterLoop) PostMessage(handle, WM_BARFREE);
  }
  if (GetCapture()) ReleaseCapture();
  // A tear-off that ended without a drop or reopen hides the bar again.
  if (detached && !dropped && !reopen) bar->SetVisible(false);
  if (dropped) manager->EndActiveBarControlMode();
  manager->SetDetaching(false);
  // Reopening needs the opener still to be on its live bar control.
  if (reopen && opener && IsLiveBarControl(openerWindow) && openerWindow->HasControl(opener))
    opener->Activate(true);
}

// ---------------------------------------------------------------------------------------------
// Animation

void TBarSubMenuControl::StartAnimation() {
  if (!HandleAllocated()) return;
  // FAnimate is one-shot: every start consumes it.
  FAnimate = false;
  auto animation = std::make_unique<TAnimation>();
  TBarMenuAnimations kind = FMenuAnimations;
  // maRandom picks slide or unfold with equal odds.
  if (kind == maRandom) kind = std::rand() % 100 >= 50 ? maSlide : maUnfold;
  animation->Slide = kind != maUnfold;
  // Which edges stay fixed while the window grows, from the requested directions and whether
  // MenuPlacement flipped the menu.
  animation->FromRight =
      (FHorzDirection == 0 && !FOpenedLeftward) || (FHorzDirection == 1 && FOpenedLeftward);
  animation->FromBottom = (FVertDirection == 0 && !FOpenedUpward) || (FVertDirection == 1 && FOpenedUpward);
  animation->Final = BoundsRect();
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  animation->ExtraWidth = Width() - cw;
  animation->ExtraHeight = Height() - ch;
  animation->Frames = MenuAnimationFrames(animation->Slide, cw, ch);
  // The whole menu painted once.
  animation->Image.SetSize(std::max(cw, 1), std::max(ch, 1));
  {
    TCanvas& canvas = animation->Image.Canvas();
    // Moving the unique_ptr does not move the bitmap, so the canvas reference stays valid.
    // FAnimating is false while the snapshot is painted.
    FAnimation = std::move(animation);
    FAnimating = false;
    PaintTo(canvas);
  }
  // Without frames the menu goes straight to its final bounds.
  if (FAnimation->Frames.Count() <= 0) {
    // Nothing to grow through: the menu stands at its place at once.
    FinishAnimation();
    return;
  }
  FAnimating = true;
  FAnimation->Index = 0;
  SetTimer(Handle(), kAnimationTimer, kAnimationInterval);
  AnimationTick();
}

void TBarSubMenuControl::AnimationTick() {
  if (!FAnimation || !HandleAllocated()) return;
  TAnimation& a = *FAnimation;
  ++a.Index;
  // The tick past the last frame restores the final bounds and stops the timer.
  if (a.Index > a.Frames.Count()) {
    FinishAnimation();
    return;
  }
  const int cw = a.Final.Width() - a.ExtraWidth;
  a.Shown = a.Frames.Frame(a.Slide, cw, a.Index);
  // With FromRight or FromBottom the window's right or bottom edge stays at its final place.
  // Example: slide, client 150x200, frame 3 gives {150, 51}; with FromBottom, top = Final.Top +
  // 149.
  const int left = a.Final.Left - (a.FromRight ? a.Shown.cx - cw : 0);
  const int ch = a.Final.Height() - a.ExtraHeight;
  const int top = a.Final.Top - (a.FromBottom ? a.Shown.cy - ch : 0);
  SetBounds(left + (a.FromRight ? 0 : 0), top, a.Shown.cx + a.ExtraWidth, a.Shown.cy + a.ExtraHeight);
  // The first frame is what makes the window visible.
  if (!FShown) {
    FShown = true;
    SetVisible(true);
  }
  Invalidate();
}

void TBarSubMenuControl::PaintAnimationFrame() {
  if (!FAnimation) return;
  TAnimation& a = *FAnimation;
  // Copies a shown-size part of the snapshot to the client origin: the top-left part with
  // FromBottom, the bottom-right part with FromRight, else the bottom-left part.
  const int w = std::min(a.Shown.cx, a.Image.Width());
  const int h = std::min(a.Shown.cy, a.Image.Height());
  const int fullW = a.Image.Width();
  const int fullH = a.Image.Height();
  TRect source;
  if (a.FromBottom)
    source = TRect{0, 0, w, h};
  else if (a.FromRight)
    source = TRect{fullW - w, fullH - h, fullW, fullH};
  else
    source = TRect{0, fullH - h, w, fullH};
  Canvas().CopyRect(TRect{0, 0, w, h}, a.Image.Canvas(), source);
}

void TBarSubMenuControl::FinishAnimation() {
  if (!FAnimation) return;
  // The animation state is dropped before anything else, so a repaint from SetBounds goes through
  // the normal paint path.
  const TRect final = FAnimation->Final;
  FAnimation.reset();
  FAnimating = false;
  if (HandleAllocated()) {
    KillTimer(Handle(), kAnimationTimer);
    // A menu being destroyed only stops its timer.
    if (!FDestroyingMenu) {
      SetBounds(final.Left, final.Top, final.Width(), final.Height());
      if (!FShown) {
        FShown = true;
        SetVisible(true);
      }
      Invalidate();
    }
  }
}

void TBarSubMenuControl::AbortAnimation() {
  if (!FAnimating && !FAnimation) return;
  FinishAnimation();
  // The full menu is painted at once, not on a later WM_PAINT.
  if (HandleAllocated() && !FDestroyingMenu) UpdateWindow(Handle());
}

// ---------------------------------------------------------------------------------------------
// Painting

TColor TBarSubMenuControl::RowColor(const TBarItemControl* control) const {
  // Not-recent rows get the shade; the other rows get the menu background.
  if (control && NotRecentRow(control->ItemLink())) return NotRecentColor();
  return IsFlat() ? clWindow : clBtnFace;
}

TColor TBarSubMenuControl::GetBkColor() const {
  return IsFlat() ? clWindow : clBtnFace;
}

void TBarSubMenuControl::NCPaint() {
  if (!HandleAllocated()) return;
  TCanvas* dc = GetWindowDC(Handle());
  if (!dc) return;
  TCanvas& canvas = *dc;
  const int w = Width();
  const int h = Height();
  if (IsFlat()) {
    // Flat frame: a text-colored frame leaves a 2 px shadow on the right and bottom, with
    // button-face corners so the shadow looks offset. The 3D frame is light on top and left, dark
    // on bottom and right.
    const TRect frame{0, 0, w - 2, h - 2};
    BarFrameRect(canvas, frame, clBtnText);
    BarFillRect(canvas, TRect{w - 2, 0, w, 2}, clBtnFace);
    BarFillRect(canvas, TRect{0, h - 2, 2, h}, clBtnFace);
    BarFillRect(canvas, TRect{w - 2, 2, w, h}, clBtnShadow);
    BarFillRect(canvas, TRect{2, h - 2, w, h}, clBtnShadow);
  } else {
    BarFillRect(canvas, TRect{0, 0, w, 1}, clBtnFace);
    BarFillRect(canvas, TRect{0, 0, 1, h}, clBtnFace);
    BarFillRect(canvas, TRect{0, h - 1, w, h}, cl3DDkShadow);
    BarFillRect(canvas, TRect{w - 1, 0, w, h}, cl3DDkShadow);
  }
  if (Detachable()) {
    // The detach strip between the frame and the client area is filled, and the bar rect is moved
    // from client to window coordinates by adding NCLeft and NCTop.
    const int top = NCTop();
    BarFillRect(canvas, TRect{1, 1, w - NCRight(), top}, GetBkColor());
    TRect bar = DetachBarRect();
    bar = TRect{bar.Left + NCLeft(), bar.Top + top, bar.Right + NCLeft(), bar.Bottom + top};
    if (IsFlat()) {
      BarFillRect(canvas, bar, FDetachBarHot ? FBarManager->FlatSelColor() : FBarManager->FlatBkColor());
      const TColor grip = FDetachBarHot ? clBtnShadow : clBtnHighlight;
      // The flat grip is 33 px wide horizontal lines on every other row, centred in the bar.
      const int gx = (bar.Left + bar.Right - 33) / 2;
      for (int y = bar.Top + 1; y < bar.Bottom - 1; y += 2)
        BarFillRect(canvas, TRect{gx, y, gx + 33, y + 1}, grip);
    } else {
      BarFillRect(canvas, bar, FDetachBarHot ? clBtnShadow : clBtnHighlight);
      BarRaisedEdge(canvas, bar);
    }
  }
  ReleaseDC(Handle(), dc);
}

void TBarSubMenuControl::PaintScrollZone(TCanvas& canvas, const TRect& row, bool up) {
  BarFillRect(canvas, row, GetBkColor());
  // A triangle of size lines, 1, 3, 5... px wide, with its tip up for the up zone. Example: row 18
  // gives size 5 and a widest line of 9 px.
  const int size = std::max(FRowHeight / 3 - 1, 1);
  const int cx = (row.Left + row.Right) / 2;
  const int cy = (row.Top + row.Bottom) / 2;
  for (int k = 0; k < size; ++k) {
    const int y = up ? cy - size / 2 + k : cy + size / 2 - k;
    BarFillRect(canvas, TRect{cx - k, y, cx + k + 1, y + 1}, clBtnText);
  }
}

void TBarSubMenuControl::PaintShowAll(TCanvas& canvas) {
  const TRect button = ShowAllRect();
  if (FMarkState == 1) {
    BarFillRect(canvas, button, NotRecentColor());
    BarRaisedEdge(canvas, button);
  } else {
    BarFillRect(canvas, button, GetBkColor());
  }
  // Two chevrons pointing down.
  const int size = std::max((FShowAllHeight - 6) / 2, 2);
  const int cx = (button.Left + button.Right) / 2;
  const int top = button.Top + (button.Height() - 2 * size - 1) / 2 + 1;
  for (int chevron = 0; chevron < 2; ++chevron) {
    const int y0 = top + chevron * (size + 1) - 1;
    for (int k = 0; k < size; ++k) {
      BarFillRect(canvas, TRect{cx - size + k, y0 + k, cx - size + k + 1, y0 + k + 1}, clBtnText);
      BarFillRect(canvas, TRect{cx + size - k, y0 + k, cx + size - k + 1, y0 + k + 1}, clBtnText);
    }
    BarFillRect(canvas, TRect{cx, y0 + size, cx + 1, y0 + size + 1}, clBtnText);
  }
}

void TBarSubMenuControl::PaintSeparator(TCanvas& canvas, const TRect& band, TColor rowColor) {
  if (band.IsEmpty()) return;
  // Flat: the glyph column keeps its color, and one shadow line starts 8 px past it. 3D: an etched
  // shadow and highlight line pair between the indents.
  if (IsFlat()) {
    const int side = TextIndent();
    BarFillRect(canvas, TRect{band.Left, band.Top, band.Left + side, band.Bottom},
                FBarManager->FlatBkColor());
    BarFillRect(canvas, TRect{band.Left + side, band.Top, band.Right, band.Bottom}, rowColor);
    const int y = band.Top + band.Height() / 2;
    BarFillRect(canvas, TRect{band.Left + side + 8, y, band.Right, y + 1}, clBtnShadow);
  } else {
    BarFillRect(canvas, band, rowColor);
    const int indent = FBarManager->IndentMetric();
    const int y = band.Top + (band.Height() - 2) / 2;
    BarFillRect(canvas, TRect{band.Left + indent, y, band.Right - indent, y + 1}, clBtnShadow);
    BarFillRect(canvas, TRect{band.Left + indent, y + 1, band.Right - indent, y + 2}, clBtnHighlight);
  }
}

void TBarSubMenuControl::DrawControl(TBarItemControl* control) {
  // Repaints one row outside a full paint. It is skipped while animating (the snapshot is on
  // screen) and for rows painted as scroll zones.
  TCustomBarControl::DrawControl(control);
  if (FDestroyingMenu || !control || !HandleAllocated() || FAnimating) return;
  TBarItemLink* link = control->ItemLink();
  const TRect rect = link->ItemRect();
  if (rect.IsEmpty()) return;
  const int index = link->ShownIndex();
  const int rows = FittingRows();
  if ((CanScrollUp() && index == FTopIndex) || (CanScrollDown() && rows > 0 && index == FTopIndex + rows - 1))
    return;
  TCanvas& canvas = Canvas();
  const TColor rowColor = RowColor(control);
  // The separator rect is reset and set again only where one is painted.
  control->SetSeparatorRect(TRect{});
  if (link->BeginGroup() && index != FTopIndex && !(CanScrollUp() && index == FTopIndex + 1)) {
    const TRect band{rect.Left, rect.Top - GetSeparatorSize(), rect.Right, rect.Top};
    control->SetSeparatorRect(band);
    PaintSeparator(canvas, band, rowColor);
  }
  // The clip keeps the control inside its row; the old clip is restored after.
  const TClipRegion clip = canvas.ClipRegion();
  canvas.IntersectClipRect(rect);
  control->Draw(canvas, rect, dkMenu);
  DrawCustomizeFrame(canvas, control, rect);
  canvas.SetClipRegion(clip);
}

void TBarSubMenuControl::Paint() {
  // While animating, only the snapshot part is copied.
  if (FAnimating) {
    PaintAnimationFrame();
    return;
  }
  if (FDestroyingMenu || !HandleAllocated()) return;
  PaintTo(Canvas());
}

// Paints the whole client area; it serves both Paint and the animation snapshot.
void TBarSubMenuControl::PaintTo(TCanvas& canvas) {
  const TRect client{0, 0, ClientWidth(), ClientHeight()};
  const TColor bk = GetBkColor();
  BarFillRect(canvas, client, bk);
  // The client frame.
  if (IsFlat()) {
    BarFrameRect(canvas, client, clWindow);
  } else {
    // The 3D edge starts 2 px above the client area when the detach bar is shown.
    const TRect edge{client.Left, client.Top - (Detachable() ? 2 : 0), client.Right, client.Bottom};
    BarRaisedEdge(canvas, edge);
  }
  const int side = BarSize();
  if (!FItemLinks) return;
  // The glyph column of flat menus runs down the whole menu.
  if (IsFlat()) {
    const TRect area = ItemArea();
    BarFillRect(canvas, TRect{area.Left, 1, area.Left + TextIndent(), client.Bottom - 1},
                FBarManager->FlatBkColor());
  }
  const int rows = FittingRows();
  for (int i = 0; i < rows; ++i) {
    TBarItemLink* link = FItemLinks->CanVisibleItems(FTopIndex + i);
    const bool upZone = CanScrollUp() && i == 0;
    const bool downZone = CanScrollDown() && i == rows - 1;
    if (upZone || downZone) {
      PaintScrollZone(canvas, link->ItemRect(), upZone);
      continue;
    }
    TBarItemControl* control = link->Control();
    if (!control) continue;
    const TRect rect = link->ItemRect();
    const TColor rowColor = RowColor(control);
    control->SetSeparatorRect(TRect{});
    // Separators follow the CalcLayout rule, counted from the first fitting row.
    if (link->BeginGroup() && i != 0 && !(CanScrollUp() && i == 1)) {
      const TRect band{rect.Left, rect.Top - GetSeparatorSize(), rect.Right, rect.Top};
      control->SetSeparatorRect(band);
      PaintSeparator(canvas, band, rowColor);
    }
    if (!IsFlat() && NotRecentRow(link)) {
      // Side lines of a run of rows that were not used recently.
      BarFillRect(canvas, TRect{rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, clBtnShadow);
      BarFillRect(canvas, TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, clBtnHighlight);
    }
    const TClipRegion clip = canvas.ClipRegion();
    canvas.IntersectClipRect(rect);
    control->Draw(canvas, rect, dkMenu);
    canvas.SetClipRegion(clip);
  }
  if (MarkVisible()) PaintShowAll(canvas);
  // The side bar last.
  if (side > 0) {
    const TRect bar{IsFlat() ? 1 : 2, IsFlat() ? 1 : 2, (IsFlat() ? 1 : 2) + side,
                    client.Bottom - (IsFlat() ? 1 : 2)};
    if (auto* subItem = dynamic_cast<TCustomBarSubItem*>(FItemLinks->Owner()); subItem && subItem->OnPaintBar)
      subItem->OnPaintBar(subItem, canvas, bar);
    else if (FPopupMenu)
      FPopupMenu->DoPaintBar(canvas, bar);
    else if (auto* popup = dynamic_cast<TBarPopupMenu*>(FItemLinks->Owner()))
      popup->DoPaintBar(canvas, bar);
  }
}

// ---------------------------------------------------------------------------------------------
// Messages

void TBarSubMenuControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_NCCALCSIZE: {
      // The client area is the window shrunk by the frame margins; width and height never go below
      // zero.
      TRect* rect = RectOf(message.LParam);
      rect->Left += NCLeft();
      rect->Top += NCTop();
      rect->Right -= NCRight();
      rect->Bottom -= NCBottom();
      if (rect->Right < rect->Left) rect->Right = rect->Left;
      if (rect->Bottom < rect->Top) rect->Bottom = rect->Top;
      message.Result = 0;
      return;
    }
    case WM_NCPAINT:
      // Frame painting waits while the window is resized frame by frame.
      if (!FAnimating) NCPaint();
      message.Result = 0;
      return;
    case WM_NCHITTEST: {
      // The whole window, frame included, gets client mouse messages; this is how the detach bar
      // in the top frame sees mouse moves.
      message.Result = HTCLIENT;
      return;
    }
    case WM_GETDLGCODE:
      // All keys, arrows and Tab included, reach WMKeyDown.
      message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
      return;
    case WM_TIMER:
      switch (message.WParam) {
        case kScrollTimer:
          ScrollTick();
          return;
        case kShowAllTimer:
          // The show-all timer is one-shot. A highlighted button expands the menu; an idle one is
          // highlighted unless a child menu is open.
          KillTimer(Handle(), kShowAllTimer);
          FShowAllTimer = false;
          if (FMarkState == 1)
            SetMarkState(2);
          else if (FMarkState == 0 && !FChildMenu)
            SetMarkState(1);
          return;
        case kExpandTimer:
          KillTimer(Handle(), kExpandTimer);
          FExpandTimer = false;
          // The expand timer expands only if links are still hidden and this menu is still the
          // active bar control.
          if (MarkVisible() && GetActiveBarControl() == this) SetMarkState(2);
          return;
        case kAnimationTimer:
          AnimationTick();
          return;
        default:
          break;
      }
      break;
    case WM_BARFREE:
      // Never while the menu's own detach loop runs: the loop frees it when it ends.
      if (FInDetachLoop) {
        FFreeAfterLoop = true;
        return;
      }
      Free();
      return;
    // Right button presses do nothing in menus except while customizing, when the base handles
    // them.
    case WM_RBUTTONDOWN:
      // While customizing, the base window opens the customizing popup of the link.
      if (IsCustomizing()) break;
      return;
    case WM_RBUTTONUP:
      return;
    default:
      break;
  }
  TCustomBarControl::Dispatch(message);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void InitSubMenuWindows() {
  // The factory is registered once. It builds a menu only for links that have a bar manager, and
  // gives the menu its popup menu when one owns the links.
  static bool done = false;
  if (done) return;
  done = true;
  SetMenuWindowFactory([](TBarItemLinks* links) -> TCustomBarControl* {
    TBarManager* manager = links->BarManager();
    if (!manager) return nullptr;
    auto* menu = new TBarSubMenuControl(manager);
    menu->SetItemLinks(links);
    if (auto* popup = dynamic_cast<TBarPopupMenu*>(links->Owner())) menu->SetPopupMenu(popup);
    return menu;
  });
}
