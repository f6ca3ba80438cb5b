// Popup menus of plain items.
#include "platform/Menus.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/TextDraw.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

// The window of a menu being shown: its items one below the other, the selected one highlighted.
class TPopupMenuWindow : public TCustomControl {
 public:
  // Has no owner, and takes the screen's menu font and the menu colour.
  TPopupMenuWindow(TItemPopupMenu* menu) : TCustomControl(nullptr), FMenu(menu) {
    Font().SetData(Screen->MenuFont().Data());
    SetColor(clMenu);
  }

  int Selected() const { return FSelected; }
  // Repaints only when the selection changes. -1 means nothing is highlighted.
  void SetSelected(int index) {
    if (index == FSelected) return;
    FSelected = index;
    Invalidate();
  }
  // A separator row is LineHeight (8) high; any other row is the text height plus 6, for example
  // 13 + 6 = 19.
  int ItemHeight(int index) const { return FMenu->Items(index)->IsLine() ? LineHeight : FTextHeight + 6; }
  // The item at a client point that can be chosen; -1 for none.
  int ItemAt(TPoint point) const {
    // Rows are walked from Border downward. A point left or right of the window, in the border,
    // below the last row, or on a separator or disabled item gives -1.
    if (point.X < 0 || point.X >= ClientWidth()) return -1;
    int top = Border;
    for (int i = 0; i < FMenu->Count(); ++i) {
      const int height = ItemHeight(i);
      if (point.Y >= top && point.Y < top + height) return Selectable(i) ? i : -1;
      top += height;
    }
    return -1;
  }
  bool Selectable(int index) const {
    const TMenuItem* item = FMenu->Items(index);
    return !item->IsLine() && item->Enabled();
  }
  // The next selectable item after (or before) the selected one, going round; -1 when none.
  int Step(bool forward) const {
    const int count = FMenu->Count();
    // With no selection, forward starts at -1 so item 0 is checked first, and backward starts at
    // count so the last item is checked first. Each item is tried once. With 4 items and item 3
    // selected, forward wraps to 0.
    int index = FSelected >= 0 ? FSelected : forward ? -1 : count;
    for (int n = 0; n < count; ++n) {
      index = forward ? (index + 1) % count : (index - 1 + count) % count;
      if (Selectable(index)) return index;
    }
    return -1;
  }
  // The item whose accelerator is the character; -1 when none.
  int ItemOfAccel(char32_t key) const {
    // When several captions share an accelerator, the first selectable one wins.
    for (int i = 0; i < FMenu->Count(); ++i)
      if (Selectable(i) && IsAccel(key, FMenu->Items(i)->Caption())) return i;
    return -1;
  }

  // Sizes the window for its items and places its top-left corner at the point, kept on the work area.
  void Place(int x, int y, const TRect& exclude) {
    // FTextHeight feeds ItemHeight, so row heights are right only after Place has run. Until then,
    // 13 is used.
    Canvas().Font().Assign(&Font());
    FTextHeight = Canvas().TextHeight("Ag");
    int width = 0;
    int height = 2 * Border;
    for (int i = 0; i < FMenu->Count(); ++i) {
      const auto [text, shortCut] = SplitCaption(FMenu->Items(i)->Caption());
      int needed = Canvas().TextWidth(StripHotkey(text));
      if (!shortCut.empty()) needed += ShortCutGap + Canvas().TextWidth(shortCut);
      width = std::max(width, needed);
      height += ItemHeight(i);
    }
    // The widest caption plus margins and borders on both sides. A 100-pixel caption gives 100 +
    // 40 + 6 = 146.
    width += 2 * TextMargin + 2 * Border;
    // Shifts x so that the point gives the corner that Alignment names.
    switch (FMenu->Alignment()) {
      case paRight:
        x -= width;
        break;
      case paCenter:
        x -= width / 2;
        break;
      case paLeft:
        break;
    }
    const TRect work = MonitorWorkArea(TPoint{x, y});
    // Opens above the rectangle only if the menu runs past the bottom of the work area and fits
    // above the rectangle.
    if (!exclude.IsEmpty() && y + height > work.Bottom && exclude.Top - height >= work.Top)
      y = exclude.Top - height;
    // Clamped into the work area. If the menu is wider or taller than the area, its left or top
    // edge is kept.
    x = std::max(work.Left, std::min(x, work.Right - width));
    y = std::max(work.Top, std::min(y, work.Bottom - height));
    SetBounds(x, y, width, height);
    SetWindowPos(Handle(), HWND_TOPMOST, x, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  }

 protected:
  // A topmost popup with no parent that does not take activation, so the window that opened the
  // menu keeps the focus.
  void CreateParams(TCreateParams& params) override {
    TCustomControl::CreateParams(params);
    params.Style = WS_POPUP;
    params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    params.WndParent = 0;
  }

  void Paint() override {
    TCanvas& canvas = Canvas();
    TRect frame = ClientRect();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clMenu);
    canvas.FillRect(frame);
    DrawEdge(canvas, frame, EDGE_RAISED, BF_RECT);
    canvas.Font().Assign(&Font());
    int top = Border;
    for (int i = 0; i < FMenu->Count(); ++i) {
      const TMenuItem* item = FMenu->Items(i);
      const int height = ItemHeight(i);
      const TRect row{Border, top, ClientWidth() - Border, top + height};
      if (item->IsLine()) {
        // A separator is an etched line about 2 pixels high across the middle of its row.
        TRect line{row.Left + 1, top + height / 2 - 1, row.Right - 1, top + height / 2 + 1};
        DrawEdge(canvas, line, EDGE_ETCHED, BF_TOP);
      } else {
        const bool selected = i == FSelected;
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(selected ? clHighlight : clMenu);
        canvas.FillRect(row);
        // A disabled item is drawn grey even when it is highlighted.
        canvas.Font().SetColor(!item->Enabled() ? clGrayText : selected ? clHighlightText : clMenuText);
        TRect text{row.Left + TextMargin, row.Top, row.Right - TextMargin, row.Bottom};
        canvas.Brush().SetStyle(bsClear);
        const auto [caption, shortCut] = SplitCaption(item->Caption());
        // The caption goes through the platform's prefix handling for "&". The shortcut is drawn
        // with DT_NOPREFIX, so an "&" in it shows as typed.
        DrawText(canvas, caption, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!shortCut.empty())
          DrawText(canvas, shortCut, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
      top += height;
    }
  }

 private:
  // A caption's text and the shortcut after its tab character, shown at the right end.
  static std::pair<std::string, std::string> SplitCaption(const std::string& caption) {
    // Only the first tab splits. Any tab after it stays in the shortcut part.
    const std::size_t tab = caption.find('\t');
    if (tab == std::string::npos) return {caption, std::string()};
    return {caption.substr(0, tab), caption.substr(tab + 1)};
  }

  static constexpr int Border = 3;
  static constexpr int TextMargin = 20;
  static constexpr int ShortCutGap = 24;
  static constexpr int LineHeight = 8;
  TItemPopupMenu* FMenu;
  int FSelected = -1;
  int FTextHeight = 13;
};

TItemPopupMenu::TItemPopupMenu(TComponent* owner) : TPopupMenu(owner) {}

// Stops each item that still lives from notifying this menu after it is gone.
TItemPopupMenu::~TItemPopupMenu() {
  for (TMenuItem* item : FItems) item->RemoveFreeNotification(this);
}

void TItemPopupMenu::Add(TMenuItem* item) {
  FItems.push_back(item);
  // The item's destruction will call Notification, which drops it from FItems.
  item->FreeNotification(this);
}

void TItemPopupMenu::Notification(TComponent* component, TOperation operation) {
  TPopupMenu::Notification(component, operation);
  // The item is already being destroyed: compare addresses, never cast it.
  if (operation == opRemove)
    std::erase_if(FItems,
                  [component](TMenuItem* item) { return static_cast<TComponent*>(item) == component; });
}

void TItemPopupMenu::Popup(int x, int y) {
  // An empty rectangle means there is nothing to keep off, and no item starts selected.
  Popup(x, y, TRect{});
}

void TItemPopupMenu::Popup(int x, int y, const TRect& exclude, bool byKeys) {
  // Reset before the early return, so a Popup that shows nothing still reports -1.
  FChosen = -1;
  // Returns when the menu is already showing (FWindow is set while the loop runs) or has no items.
  if (FWindow || FItems.empty()) return;
  if (OnPopup) OnPopup(this);
  // OnPopup or a dispatched message can destroy the menu. self is checked after each dispatch and
  // before any member is touched.
  TGuardedPtr<TItemPopupMenu> self(this);
  TPopupMenuWindow window(this);
  FWindow = &window;
  window.Place(x, y, exclude);
  if (byKeys) window.SetSelected(window.Step(true));
  const HWND handle = window.Handle();
  // The loop runs while this window holds the capture. Another window taking it ends the menu.
  SetCapture(handle);
  int chosen = -1;
  TMsg msg;
  while (GetCapture() == handle) {
    // GetMessage returned false because WM_QUIT arrived. The quit is posted again so the program's
    // own loop also ends.
    if (!GetMessage(msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Mouse messages are handled here and never dispatched, so windows below the menu see none of
    // them. Wheel messages are dispatched.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.message != WM_MOUSEWHEEL) {
      const TPoint client = window.ScreenToClient(msg.pt);
      const bool inside =
          client.X >= 0 && client.Y >= 0 && client.X < window.Width() && client.Y < window.Height();
      const int item = window.ItemAt(client);
      if (msg.message == WM_MOUSEMOVE) {
        // Moving outside keeps the current highlight. Moving over a separator or disabled item
        // clears it.
        if (inside) window.SetSelected(item);
      } else if (msg.message == WM_LBUTTONUP) {
        // A release chooses only a selectable item. A release elsewhere, such as after the press
        // that opened the menu, is ignored.
        if (item >= 0) {
          chosen = item;
          break;
        }
      } else if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                 msg.message == WM_MBUTTONDOWN) {
        // A press inside the window does nothing. A press outside it dismisses the menu.
        if (!inside) break;
      }
      continue;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      if (msg.wParam == VK_ESCAPE) break;
      if (msg.wParam == VK_UP || msg.wParam == VK_DOWN) {
        window.SetSelected(window.Step(msg.wParam == VK_DOWN));
      } else if (msg.wParam == VK_RETURN) {
        if (window.Selected() >= 0) {
          chosen = window.Selected();
          break;
        }
      } else if (msg.message == WM_SYSKEYDOWN || msg.wParam == VK_MENU) {
        break;
      } else {
        // Any other key is matched as an accelerator, which chooses an item at once.
        const char32_t key = VirtualKeyToChar(static_cast<std::uint16_t>(msg.wParam));
        const int item = key ? window.ItemOfAccel(key) : -1;
        if (item >= 0) {
          chosen = item;
          break;
        }
      }
      continue;
    }
    // Key releases and characters are swallowed so that they do not reach the focused window.
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP || msg.message == WM_CHAR ||
        msg.message == WM_SYSCHAR)
      continue;
    // Other messages, such as paints and timers, are delivered as usual.
    TranslateMessage(msg);
    DispatchMessage(msg);
    if (!self) break;
  }
  if (GetCapture() == handle) ReleaseCapture();
  // The menu is gone, so no member may be touched. The stack window still gets destroyed.
  if (!self) return;
  FWindow = nullptr;
  // The window closes before Click runs, and FWindow is null by then, so the handler may pop up
  // the same menu again.
  window.DestroyHandle();
  // Items can be removed during the loop through Notification, so the index is checked against the
  // current count.
  if (chosen < 0 || chosen >= Count()) return;
  FChosen = chosen;
  Items(chosen)->Click();
}

// ---------------------------------------------------------------------------------------------
// The layer's menus known by handle (a document's window menu) show as menus of plain items.

namespace {

// Builds a temporary menu from the entries and returns the chosen command's wID. It returns 0 when
// the menu is dismissed or the choice was a separator.
UINT TrackMenuEntries(const std::vector<TMenuItemInfo>& entries, int x, int y, const TRect& exclude,
                      bool byKeys) {
  TItemPopupMenu popup(nullptr);
  std::vector<std::unique_ptr<TMenuItem>> items;
  UINT chosen = 0;
  for (const TMenuItemInfo& info : entries) {
    auto& item = items.emplace_back(std::make_unique<TMenuItem>(nullptr));
    if (info.fType & MFT_SEPARATOR) {
      item->SetCaption("-");
    } else {
      // The text before the tab is translated; the shortcut after it stays.
      const std::size_t tab = info.Text.find('\t');
      // When there is no tab, substr(0, npos) translates the whole text.
      std::string text = LayerText(info.Text.substr(0, tab));
      if (tab != std::string::npos) text += info.Text.substr(tab);
      item->SetCaption(text);
      item->SetEnabled((info.fState & MFS_GRAYED) == 0);
      const UINT command = info.wID;
      // Captures chosen by reference. This holds because Popup runs the click before this function
      // returns.
      item->OnClick = [&chosen, command](TObject*) { chosen = command; };
    }
    popup.Add(item.get());
  }
  popup.Popup(x, y, exclude, byKeys);
  return chosen;
}

}  // namespace

void InitPopupMenus() {
  // Until this runs, the layer has no tracker for menus known by handle.
  SetPopupMenuTracker(TrackMenuEntries);
}
