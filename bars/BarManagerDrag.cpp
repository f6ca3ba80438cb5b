// The manager's customize-mode drag and drop of item links: its own mouse loop, the insertion mark
// between item controls, and the edit of the link collections on release.
#include <algorithm>
#include <cstdlib>

#include "bars/Bar.h"
#include "bars/BarControl.h"
#include "bars/BarCustForm.h"
#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/CustomBarControl.h"
#include "platform/Forms.h"
#include "platform/Restore.h"
#include "platform/WinApi.h"

namespace {

// The framework's drag cursors among the screen's cursors.
constexpr TCursor crBarDrag = 1041;
// Shown while a drop would add a link: a copy with Ctrl held, or a command dragged from an item
// rather than an existing link.
constexpr TCursor crBarDragCopy = 1042;
// Shown when no bar window of the manager accepts the drop, or when the window has visible links
// but none is under the pointer.
constexpr TCursor crBarDragNoDrop = 1043;

// ---------------------------------------------------------------------------------------------
// Cursors

// A 32 x 32 picture on the transparent colour: the arrow, and under it what the drop would do.
HCURSOR MakeDragCursor(TCursor kind) {
  // The whole picture starts in fuchsia, the colour CreateCursorFromBitmap below is told to treat
  // as transparent, so only the drawn arrow and mark show.
  TBitmap picture(32, 32);
  TCanvas& canvas = picture.Canvas();
  canvas.Brush().SetColor(clFuchsia);
  canvas.FillRect(TRect{0, 0, 32, 32});
  // The arrow: a black outline filled with white, its point at (0, 0).
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x <= y && x < 8; ++x)
      canvas.SetPixels(x, y, (x == 0 || x == y || y == 11) ? clBlack : clWhite);
  canvas.Pen().SetColor(clBlack);
  canvas.Brush().SetColor(clWhite);
  // Any kind other than the two named cases falls to the default, which draws a single square.
  switch (kind) {
    case crBarDragNoDrop:
      // A circle with a bar across it.
      canvas.Pen().SetWidth(2);
      canvas.Ellipse(10, 12, 26, 28);
      canvas.MoveTo(13, 15);
      canvas.LineTo(23, 25);
      break;
    case crBarDragCopy:
      canvas.Rectangle(10, 14, 22, 22);
      canvas.Rectangle(18, 20, 27, 29);
      canvas.MoveTo(20, 24);
      canvas.LineTo(25, 24);
      canvas.MoveTo(22, 22);
      canvas.LineTo(22, 27);
      break;
    default:
      canvas.Rectangle(10, 14, 22, 22);
      break;
  }
  // The hotspot (0, 0) is the arrow's point, so the drop place is tested at the tip.
  return CreateCursorFromBitmap(picture, clFuchsia, 0, 0);
}

void RegisterDragCursors() {
  // The cursors are made once per process; while Screen does not exist yet, the flag stays down so
  // a later drag tries again.
  static bool registered = false;
  if (registered || !Screen) return;
  registered = true;
  for (TCursor kind : {crBarDrag, crBarDragCopy, crBarDragNoDrop})
    Screen->SetCursors(kind, MakeDragCursor(kind));
}

// ---------------------------------------------------------------------------------------------
// The place under the pointer

struct TDropPlace {
  // Guarded, so a window destroyed during the drag reads back as nullptr instead of a dangling
  // pointer.
  TGuardedPtr<TCustomBarControl> Target;
  TBarItemControl* Control = nullptr;
  bool After = false;
  bool Group = false;
  bool Vertical = false;
  // Vertical is left out of the comparison, so a change of orientation alone does not count as a
  // new place.
  bool operator==(const TDropPlace& other) const {
    return Target.Get() == other.Target.Get() && Control == other.Control && After == other.After &&
           Group == other.Group;
  }
};

// The bar or menu window of the manager under the screen point, or nullptr.
TCustomBarControl* BarWindowAt(TBarManager* manager, TPoint screen) {
  // The first bar control found up the parent chain decides: a dead one or one of another manager
  // means no drop target at all.
  const HWND hwnd = WindowFromPoint(screen);
  for (TWinControl* control = FindControl(hwnd); control; control = control->Parent()) {
    auto* bar = dynamic_cast<TCustomBarControl*>(control);
    if (!bar) continue;
    if (!IsLiveBarControl(bar) || bar->GetBarManager() != manager) return nullptr;
    return bar;
  }
  // Over the customizing form there is no target, so releasing a moved link there deletes it.
  if (TBarCustomizingForm* form = GetCustomizingForm(); form && form->HandleAllocated()) {
    TRect rect;
    GetWindowRect(form->Handle(), rect);
    if (rect.Contains(screen.X, screen.Y)) return nullptr;
  }
  // Windows the system reports as others' (under a disabled form): the manager's own bar windows.
  std::vector<TCustomBarControl*> windows;
  // The open menu chain is collected before the docked and floating bars, so an open popup wins
  // where it overlaps a toolbar.
  for (TCustomBarControl* c = GetActiveBarControl(); c && IsLiveBarControl(c); c = c->ParentBarControl())
    windows.push_back(c);
  for (int i = 0; i < manager->Bars().Count(); ++i)
    if (TBarControl* c = manager->Bars().Items(i)->Control()) windows.push_back(c);
  for (TCustomBarControl* c : windows) {
    if (c->GetBarManager() != manager || !c->HandleAllocated() || !IsWindowVisible(c->Handle())) continue;
    TRect rect;
    GetWindowRect(c->Handle(), rect);
    if (rect.Contains(screen.X, screen.Y)) return c;
  }
  return nullptr;
}

// The six line pieces of the insertion mark at a control, drawn inverted (twice removes it).
void DrawMark(TCustomBarControl* target, TBarItemControl* control, bool after, bool vertical) {
  // The control may have left the window through a rebuild between drawing and removing the mark;
  // then nothing is drawn.
  if (!target || !IsLiveBarControl(target) || !target->HandleAllocated() || !control ||
      !target->HasControl(control))
    return;
  const TRect r = target->GetControlRect(control);
  TCanvas& canvas = target->BarCanvas();
  // pmNot inverts pixels, so drawing the same mark a second time restores them; removeMark depends
  // on the stored place being unchanged between the two draws.
  canvas.Pen().SetMode(pmNot);
  canvas.Pen().SetWidth(1);
  // For horizontal bars x and y are swapped, so the same six calls draw the mark turned across the
  // bar.
  auto line = [&](int x1, int y1, int x2, int y2) {
    if (vertical) {
      canvas.MoveTo(x1, y1);
      canvas.LineTo(x2, y2);
    } else {
      canvas.MoveTo(y1, x1);
      canvas.LineTo(y2, x2);
    }
  };
  // In the mark's own axes: "across" runs along the item (x for menus), "base" is the base line.
  const int left = vertical ? r.Left : r.Top;
  const int right = vertical ? r.Right : r.Bottom;
  // Example for a menu item with After set: base is r.Bottom - 6, giving end caps from r.Bottom -
  // 6 to r.Bottom and a two-pixel line at r.Bottom - 4 and r.Bottom - 3.
  const int base = vertical ? (after ? r.Bottom - 6 : r.Top) : (after ? r.Right - 6 : r.Left);
  line(left, base, left, base + 6);
  line(left + 1, base + 1, left + 1, base + 5);
  line(left + 2, base + 2, right - 2, base + 2);
  line(left + 2, base + 3, right - 2, base + 3);
  line(right - 2, base + 1, right - 2, base + 5);
  line(right - 1, base, right - 1, base + 6);
  canvas.Pen().SetMode(pmCopy);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The drag

namespace {

// Whether a drop at the place changes anything.
bool WouldChange(const TDropPlace& place, TBarItemLink* dragLink, bool copy) {
  // A copy or a new command always adds a link, and a drop with no control (an empty bar) always
  // counts as a change.
  if (copy || !dragLink) return true;
  TBarItemLink* target = place.Control ? place.Control->ItemLink() : nullptr;
  if (!target) return true;
  // A link dropped on itself changes only when After and Group are both set.
  if (target == dragLink) return place.After && place.Group;
  TBarItemLinks* links = target->Collection();
  const int index = links->IndexOfLink(target);
  TBarItemLink* previous = index > 0 ? links->Items(index - 1) : nullptr;
  TBarItemLink* next = index + 1 < links->Count() ? links->Items(index + 1) : nullptr;
  // When the dragged link sits right before the target, a drop before the target is its present
  // place, so only a group start on the target, After or Group makes a difference.
  if (previous == dragLink) return target->OwnBeginGroup() || place.After || place.Group;
  // Links that are not neighbours of the target always move.
  if (!next || next != dragLink) return true;
  // Dragged link right after the target: after the target is its present place unless it begins a
  // group, and before the target always moves it.
  if (place.After && place.Group) return false;
  if (dragLink->OwnBeginGroup()) return true;
  return !place.After;
}

// Picks the mouse axis that counts as sideways when a link is dropped on its own place.
bool IsVerticalWindow(const TCustomBarControl* window) {
  return window &&
         (window->IsPopup() || window->DockingStyle() == dsLeft || window->DockingStyle() == dsRight);
}

void DropItemLink(TBarManager* manager, const TDropPlace& place, TBarItem* dragged, TBarItemLink* link,
                  bool copy, TPoint start, TPoint finish, TCustomBarControl* sourceWindow);

}  // namespace

void TBarManager::DragItemLink(TBarItem* item, TBarItemLink* link) {
  // A drag already in progress, or a call with neither an item nor a link, does nothing.
  if (FDragging || (!item && !link)) return;
  RegisterDragCursors();
  // The dragging flag is down again on every way out of the loop.
  const TRestore dragging(FDragging, true);
  // FDragItem is set only for a new command; a link drag records the link alone.
  FDragItem = link ? nullptr : item;
  FDragLink = link;
  TBarItem* dragged = link ? link->Item() : item;
  TGuardedPtr<TCustomBarControl> sourceWindow(link ? link->GetBarControl() : nullptr);
  if (link && link->Control()) link->Control()->Repaint();

  TPoint start;
  GetCursorPos(start);
  // The first copy state comes from Ctrl at the start; Ctrl key messages in the loop update it.
  bool copy = GetKeyState(VK_CONTROL) < 0;
  const TCursor oldCursor = Screen->Cursor();
  HWND captureWindow = 0;
  // The capture goes to the customizing form while customizing at run time, otherwise to the owner
  // form; without either window the drag never starts.
  if (FCustomizing) {
    if (TBarCustomizingForm* form = GetCustomizingForm(); form && form->HandleAllocated())
      captureWindow = form->Handle();
  }
  if (!captureWindow && FOwnerForm && FOwnerForm->HandleAllocated()) captureWindow = FOwnerForm->Handle();
  if (!captureWindow) return;
  SetCapture(captureWindow);

  TDropPlace place;
  bool markDrawn = false;
  bool moved = false, released = false;
  TPoint last = start;

  // Removal redraws from the stored place, so it must run before place is overwritten.
  auto removeMark = [&] {
    if (markDrawn) DrawMark(place.Target.Get(), place.Control, place.After, place.Vertical);
    markDrawn = false;
  };
  auto moveStep = [&](TPoint screen) {
    moved = true;
    last = screen;
    TDropPlace now;
    TCustomBarControl* window = BarWindowAt(this, screen);
    if (window && !window->AcceptsDrop(dragged)) window = nullptr;
    bool hasLinks = false;
    if (window) {
      now.Target = window;
      bool outside = false, vertical = false, before = false;
      now.Control = window->GetDropInfo(window->ScreenToClient(screen), outside, vertical, before);
      now.After = now.Control && !before;
      now.Group = now.Control && outside;
      now.Vertical = vertical;
      hasLinks = window->ItemLinks() && window->ItemLinks()->CanVisibleItemCount() > 0;
    }
    TCursor cursor = crBarDrag;
    if (!window || (!now.Control && hasLinks))
      cursor = crBarDragNoDrop;
    else if (copy || !link)
      cursor = crBarDragCopy;
    Screen->SetCursor(cursor);
    if (!window) {
      removeMark();
      place = TDropPlace{};
      return;
    }
    // No redraw when neither the place nor the need for a mark has changed; a Ctrl toggle resets
    // place first, so it always redraws.
    if (now == place && !markDrawn == !WouldChange(now, link, copy)) return;
    removeMark();
    place = now;
    if (place.Control) {
      // The control under the pointer is selected; a sub-item opens its menu.
      window->HotTrackControl(place.Control);
      // Hot-tracking may open a sub-menu or rebuild the window, so the control is checked again
      // before the mark is drawn on it.
      if (!place.Target || !IsLiveBarControl(place.Target.Get()) || !place.Target->HasControl(place.Control))
        return;
    }
    if (place.Control && WouldChange(place, link, copy)) {
      DrawMark(place.Target.Get(), place.Control, place.After, place.Vertical);
      markDrawn = true;
    }
  };

  TMsg msg;
  // The loop also ends when another window takes the capture, and that counts as a cancel because
  // released stays false.
  while (GetCapture() == captureWindow) {
    // WM_QUIT is posted again so the application's own loop still sees it after the drag ends.
    if (!GetMessage(msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Ctrl toggles copy in the middle of the drag; clearing place makes moveStep redraw both
    // cursor and mark at the last point.
    if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_CONTROL) {
      copy = msg.message == WM_KEYDOWN;
      removeMark();
      place = TDropPlace{};
      moveStep(last);
      continue;
    }
    // Other keys are swallowed; only Esc ends the drag, as a cancel.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
      if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
      continue;
    }
    if (msg.message == WM_LBUTTONUP) {
      released = true;
      last = msg.pt;
      break;
    }
    if (msg.message == WM_MOUSEMOVE) {
      moveStep(msg.pt);
      continue;
    }
    // Other messages are dispatched so windows keep painting and timers keep running during the
    // drag.
    TranslateMessage(msg);
    DispatchMessage(msg);
  }
  removeMark();
  if (GetCapture() == captureWindow) ReleaseCapture();
  Screen->SetCursor(oldCursor);
  FDragging = false;

  // A press without movement, or a cancelled drag, leaves every link untouched and only repaints
  // the source control.
  if (!moved || !released) {
    FDragItem = nullptr;
    FDragLink = nullptr;
    if (link && sourceWindow && IsLiveBarControl(sourceWindow.Get()) && link->Control())
      link->Control()->Repaint();
    return;
  }
  FDragItem = nullptr;
  // Cleared before the drop, so the rebuilds it causes no longer see a drag source.
  FDragLink = nullptr;
  DropItemLink(this, place, dragged, link, copy, start, last, sourceWindow.Get());
}

namespace {

void DropItemLink(TBarManager* manager, const TDropPlace& place, TBarItem* dragged, TBarItemLink* link,
                  bool copy, TPoint start, TPoint finish, TCustomBarControl* sourceWindow) {
  TCustomBarControl* target = place.Target.Get();
  // The window under the pointer may have been destroyed while the loop ran.
  if (target && !IsLiveBarControl(target)) target = nullptr;
  // No target: a moved link goes.
  if (!target) {
    manager->SetSelectedItem(nullptr);
    // A copy or a new command dropped outside every bar is simply dropped without any change.
    if (link && !copy) {
      TBarItemLinks* links = link->Collection();
      links->Delete(links->IndexOfLink(link));
      if (sourceWindow && IsLiveBarControl(sourceWindow)) sourceWindow->Rebuild();
      manager->DesignerModified();
    }
    return;
  }
  TBarItemLinks* links = target->ItemLinks();
  if (!links) return;
  TBarItemLink* targetLink = place.Control ? place.Control->ItemLink() : nullptr;
  if (!targetLink) {
    // An empty bar takes the link when the pointer is in its client area.
    const TPoint point = target->ScreenToClient(finish);
    // Without a control under the pointer, only an empty bar, released inside its client area,
    // takes the link; it is appended at the end of the links.
    if (!target->ClientRect().Contains(point.X, point.Y) || links->CanVisibleItemCount() > 0) {
      manager->SetSelectedItem(nullptr);
      return;
    }
  }
  if (link && targetLink && !WouldChange(place, link, copy)) {
    // The link's own place: a sideways move of more than 3 pixels sets or clears its group start.
    if (!copy && !(place.After && place.Group)) {
      const bool vertical = IsVerticalWindow(link->GetBarControl());
      const int delta = vertical ? finish.Y - start.Y : finish.X - start.X;
      // Example: on a horizontal toolbar a release 5 pixels right sets the group start, 5 pixels
      // left clears it, and 3 pixels do nothing.
      if (std::abs(delta) > 3) link->SetBeginGroup(delta > 0);
    }
    if (link->Control()) link->Control()->Repaint();
    return;
  }
  // A sub-menu never takes itself or a menu that contains it; refused before a link is made.
  if (auto* owner = dynamic_cast<TCustomBarSubItem*>(links->Owner()); owner && !owner->CanContain(dragged))
    return;
  const int index = targetLink ? links->IndexOfLink(targetLink) + (place.After ? 1 : 0) : links->Count();
  TBarItemLink* added = links->Insert(index);
  // If Assign or SetItem throws, the new empty link is removed before the exception goes on.
  try {
    if (link)
      added->Assign(link);
    else
      added->SetItem(dragged);
  } catch (...) {
    links->Delete(links->IndexOfLink(added));
    throw;
  }
  const int at = links->IndexOfLink(added);
  // Example: links A, B with B starting a group; a drop before B adds X at 1, so X takes the group
  // start and B loses it. At index 0 nothing moves.
  if (at + 1 < links->Count() && links->Items(at + 1)->OwnBeginGroup() && at > 0) {
    added->SetBeginGroup(true);
    links->Items(at + 1)->SetBeginGroup(false);
  }
  if (link && !copy) {
    // The source link is deleted only after Assign has read it; its window is rebuilt here unless
    // it is the target, which is rebuilt below.
    TBarItemLinks* sourceLinks = link->Collection();
    sourceLinks->Delete(sourceLinks->IndexOfLink(link));
    if (sourceWindow && sourceWindow != target && IsLiveBarControl(sourceWindow)) sourceWindow->Rebuild();
  }
  // The guard shows whether Rebuild destroyed the target before its selection is set.
  TGuardedPtr<TCustomBarControl> guard(target);
  target->Rebuild();
  if (guard && IsLiveBarControl(target) && added->Control()) {
    manager->SetSelectedItem(added->Control());
    target->SetSelected(added->Control());
  }
  manager->DesignerModified();
  // An open popup that is neither the target nor one of its sub-menus closes after the drop.
  if (TCustomBarControl* active = GetActiveBarControl();
      active && active != target && active->IsPopup() && guard && !target->IsParentOf(active))
    active->HideAll();
}

}  // namespace
