// Page controls with their tab sheets, progress bars and status bars.
#include "platform/ComCtrls.h"

#include <QProgressBar>
#include <QStyleOptionTab>
#include <QTabBar>
#include <algorithm>

#include "platform/Forms.h"
#include "platform/TextDraw.h"
#include "platform/WindowImpl.h"

namespace {

// The row of tabs: the page control has the focus, not the row, whose current tab shows it.
class TPageTabBar : public QTabBar {
 public:
  TPageTabBar(TPageControl* control, QWidget* parent) : QTabBar(parent), FControl(control) {}

 protected:
  // The bar never takes the focus, so the focus look is added to the current tab whenever the page
  // control itself is focused.
  void initStyleOption(QStyleOptionTab* option, int tabIndex) const override {
    QTabBar::initStyleOption(option, tabIndex);
    if (tabIndex == currentIndex() && FControl->Focused()) option->state |= QStyle::State_HasFocus;
  }

 private:
  TPageControl* FControl;
};

QTabBar* TabBarOf(const TPageControl* control) {
  if (!control->HandleAllocated()) return nullptr;
  winlayer::TWindowRecord* r = winlayer::Record(const_cast<TPageControl*>(control)->Handle());
  if (!r || !r->Host) return nullptr;
  // The tab bar is the host's direct child made in WindowCreated. This returns null before the
  // window exists, and callers then skip or estimate.
  return r->Host->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TTabSheet

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  SetControlStyle(ControlStyle() | csAcceptsControls);
  // Sheets start hidden; the page control shows only its active page.
  TControl::SetVisible(false);
  SetAlign(alClient);
}

TTabSheet::~TTabSheet() {
  // Unlinking keeps the control's page list free of a pointer to this destroyed sheet.
  if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* value) {
  if (value == FPageControl) return;
  // Removing first lets the old control move its active page on before the sheet is reparented and
  // inserted into the new one.
  if (FPageControl) FPageControl->RemovePage(this);
  SetParent(value);
  if (value) value->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  const auto& pages = FPageControl->FPages;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int value) {
  if (!FPageControl) return;
  auto& pages = FPageControl->FPages;
  // Erasing before inserting makes the clamp range the count without this page. For example, with
  // four pages, moving one to 10 puts it last, at index 3.
  std::erase(pages, this);
  pages.insert(pages.begin() + std::clamp(value, 0, static_cast<int>(pages.size())), this);
  FPageControl->UpdateTabs();
}

void TTabSheet::SetTabVisible(bool value) {
  if (value == FTabVisible) return;
  FTabVisible = value;
  if (!FPageControl) return;
  // FTabVisible is already false here, so FindNextPage skips this page. It may return null, which
  // leaves no page active.
  if (!value && FPageControl->FActivePage == this)
    FPageControl->SetActivePage(FPageControl->FindNextPage(this, true, true));
  FPageControl->UpdateTabs();
}

int TTabSheet::TabIndex() const {
  // Only visible tabs before this page are counted. For example, with pages A (hidden), B and C, C
  // has tab index 1 but page index 2.
  if (!FPageControl || !FTabVisible) return -1;
  int index = 0;
  for (TTabSheet* page : FPageControl->FPages) {
    if (page == this) return index;
    if (page->FTabVisible) ++index;
  }
  return -1;
}

void TTabSheet::Dispatch(TMessage& message) {
  TWinControl::Dispatch(message);
  // A caption change reaches the tab text by rebuilding the tabs.
  if (message.Msg == CM_TEXTCHANGED && FPageControl) FPageControl->UpdateTabs();
}

// ---------------------------------------------------------------------------------------------
// TPageControl

TPageControl::TPageControl(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle(ControlStyle() | csAcceptsControls);
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

TPageControl::~TPageControl() {
  // Clearing the back pointers stops the sheets' destructors and setters from calling into this
  // destroyed control.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
  if (index < 0 || index >= PageCount())
    throw EListError("Page index out of bounds (" + IntToStr(index) + ")");
  return FPages[static_cast<std::size_t>(index)];
}

void TPageControl::InsertPage(TTabSheet* page) {
  // Inserting a page twice is ignored.
  if (std::find(FPages.begin(), FPages.end(), page) != FPages.end()) return;
  FPages.push_back(page);
  page->FPageControl = this;
  // The first page with a visible tab becomes active; every later page is kept hidden.
  if (!FActivePage && page->FTabVisible) {
    SetActivePage(page);
  } else {
    page->TControl::SetVisible(page == FActivePage);
    if (page != FActivePage) page->UpdateShowing();
  }
  UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* page) {
  const auto found = std::find(FPages.begin(), FPages.end(), page);
  if (found == FPages.end()) return;
  // The successor is chosen before the erase, because FindNextPage needs the page's position in
  // the list.
  TTabSheet* next = FActivePage == page ? FindNextPage(page, true, true) : FActivePage;
  FPages.erase(found);
  page->FPageControl = nullptr;
  // FindNextPage returns the page itself when it is the only candidate, for example a single page.
  // That must not become active again after removal.
  if (next == page) next = nullptr;
  if (FActivePage == page) {
    // With FActivePage cleared, SetActivePage sees no old page, so the removed page is neither
    // hidden nor sent OnHide.
    FActivePage = nullptr;
    SetActivePage(next);
  }
  UpdateTabs();
}

void TPageControl::SetActivePage(TTabSheet* page) {
  // A page of another control, or one not yet inserted, is ignored.
  if (page && page->FPageControl != this) return;
  if (page == FActivePage) return;
  TTabSheet* old = FActivePage;
  // The focus inside the page going away moves to the first control of the page coming in tab order, or
  // to the page control (its tabs) when that page has none: never to a control that does not show it.
  TCustomForm* form = GetParentForm(this);
  TWinControl* focused = form ? form->ActiveControl() : nullptr;
  const bool hadFocus = old && focused && (focused == old || old->ContainsControl(focused)) && CanFocus();
  // The focus is moved to the page control before the old page hides, so it never rests in a
  // hidden control.
  if (hadFocus) SetFocus();
  FActivePage = page;
  if (page) {
    page->BringToFront();
    page->SetVisible(true);
    if (page->OnShow) page->OnShow(page);
  }
  if (old) {
    old->SetVisible(false);
    if (old->OnHide) old->OnHide(old);
  }
  UpdateTabs();
  if (!hadFocus || !page) return;
  // The focus goes to the first tab stop of the new page. When there is none, it stays on the page
  // control.
  if (TWinControl* first = page->FindNextControl(nullptr, true, true, false)) first->SetFocus();
}

int TPageControl::ActivePageIndex() const {
  return FActivePage ? FActivePage->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int value) {
  // An index out of range deactivates every page.
  SetActivePage(value >= 0 && value < PageCount() ? FPages[static_cast<std::size_t>(value)] : nullptr);
}

int TPageControl::TabIndex() const {
  return FActivePage ? FActivePage->TabIndex() : -1;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
  if (FPages.empty()) return nullptr;
  const auto count = static_cast<int>(FPages.size());
  const auto found = std::find(FPages.begin(), FPages.end(), current);
  // When current is not found, going forward starts from the last page so the first step lands on
  // page 0. Going backward starts from 0 so the first step lands on the last page.
  int index = found == FPages.end() ? (goForward ? count - 1 : 0) : static_cast<int>(found - FPages.begin());
  // At most count steps are taken, so the start page itself is the last candidate. The result is
  // null when no page passes the check.
  for (int step = 0; step < count; ++step) {
    // The double modulo keeps the index non-negative going backward. For example, from 0 with four
    // pages, (-1 % 4 + 4) % 4 = 3.
    index = ((index + (goForward ? 1 : -1)) % count + count) % count;
    TTabSheet* page = FPages[static_cast<std::size_t>(index)];
    if (!checkTabVisible || page->FTabVisible) return page;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool goForward) {
  TTabSheet* page = FindNextPage(FActivePage, goForward, true);
  // OnChanging may veto the turn. Change is reported only after a turn actually happens.
  if (!page || page == FActivePage || !CanChange()) return;
  SetActivePage(page);
  Change();
}

TRect TPageControl::TabRect(int index) const {
  QTabBar* bar = TabBarOf(this);
  if (!bar || index < 0 || index >= bar->count()) return TRect{};
  const QRect tab = bar->tabRect(index).translated(bar->pos());
  // QRect's right and bottom edges are inclusive, so adding 1 gives TRect's exclusive edges.
  return TRect{tab.left(), tab.top(), tab.right() + 1, tab.bottom() + 1};
}

bool TPageControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TPageControl::Change() {
  if (OnChange) OnChange(this);
}

// This is the inverse of TTabSheet::TabIndex: it counts only pages with visible tabs.
TTabSheet* TPageControl::PageOfTab(int tab) const {
  int index = 0;
  for (TTabSheet* page : FPages) {
    if (!page->FTabVisible) continue;
    if (index == tab) return page;
    ++index;
  }
  return nullptr;
}

int TPageControl::TabBarHeight() const {
  if (QTabBar* bar = TabBarOf(this)) return bar->sizeHint().height();
  // Without a window: the height the tabs of this font take.
  return FontPixelHeight(Font().Data()) + 10;
}

void TPageControl::WindowCreated() {
  winlayer::TWindowRecord* r = winlayer::Record(Handle());
  auto* bar = new TPageTabBar(this, r->Host);
  bar->setDrawBase(false);
  bar->setFocusPolicy(Qt::NoFocus);
  bar->setExpanding(false);
  // FUpdating makes the handler ignore index changes that UpdateTabs or the veto below cause
  // themselves.
  QObject::connect(bar, &QTabBar::currentChanged, bar, [this, bar](int tab) {
    if (FUpdating) return;
    winlayer::RunFromToolkit(this, [this, bar, tab] {
      TTabSheet* page = PageOfTab(tab);
      if (!page || page == FActivePage) return;
      if (!CanChange()) {
        // When OnChanging vetoes, the bar is set back to the active page's tab. FUpdating is set
        // during that call so the reset does not run this handler again.
        FUpdating = true;
        bar->setCurrentIndex(TabIndex());
        FUpdating = false;
        return;
      }
      SetActivePage(page);
      Change();
    });
  });
  bar->show();
  UpdateTabs();
  PlaceTabBar();
  Realign();
}

void TPageControl::PlaceTabBar() {
  if (QTabBar* bar = TabBarOf(this)) bar->setGeometry(0, 0, ClientWidth(), bar->sizeHint().height());
}

void TPageControl::UpdateTabs() {
  QTabBar* bar = TabBarOf(this);
  if (!bar) return;
  FUpdating = true;
  while (bar->count() > 0) bar->removeTab(0);
  for (TTabSheet* page : FPages)
    if (page->FTabVisible) bar->addTab(QString::fromStdString(page->Caption()));
  bar->setCurrentIndex(TabIndex());
  FUpdating = false;
  PlaceTabBar();
}

void TPageControl::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  const int top = TabBarHeight();
  // The client area lies below the tabs and is inset 2 pixels for the frame. max keeps width and
  // height from going negative on a tiny control.
  rect = TRect{rect.Left + 2, rect.Top + top + 2, std::max(rect.Left + 2, rect.Right - 2),
               std::max(rect.Top + top + 2, rect.Bottom - 2)};
}

void TPageControl::Paint() {
  TCanvas& canvas = Canvas();
  const TRect client = ClientRect();
  canvas.Brush().SetColor(Color());
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect(client);
  // The raised frame starts under the tab row and encloses the pages.
  TRect frame{0, TabBarHeight(), client.Width(), client.Height()};
  DrawEdge(canvas, frame, EDGE_RAISED, BF_RECT | BF_SOFT);
}

void TPageControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      // Asking for the arrow keys lets left and right turn the pages.
      message.Result = DLGC_WANTARROWS;
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Repainting makes the current tab's focus look follow the focus.
      if (QTabBar* bar = TabBarOf(this)) bar->update();
      break;
    case WM_KEYDOWN:
      if ((message.WParam == VK_LEFT || message.WParam == VK_RIGHT) && Focused()) {
        SelectNextPage(message.WParam == VK_RIGHT);
        return;
      }
      break;
    case CM_DIALOGKEY:
      // Ctrl+Tab and Ctrl+Shift+Tab turn the pages.
      if (message.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && FActivePage &&
          (Focused() || ContainsControl(FindControl(GetFocus())))) {
        // Shift reverses the direction.
        SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
        message.Result = 1;
        return;
      }
      break;
    default:
      break;
  }
  TCustomControl::Dispatch(message);
  // A new size or font changes the bar's width or height, so the bar is placed again and the pages
  // are realigned below it.
  if (message.Msg == WM_SIZE || message.Msg == CM_FONTCHANGED) {
    PlaceTabBar();
    Realign();
  }
}

// ---------------------------------------------------------------------------------------------
// TProgressBar

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 150, 16);
}

void TProgressBar::WindowCreated() {
  auto* bar = new QProgressBar;
  bar->setTextVisible(false);
  winlayer::AttachNative(Handle(), bar);
  Apply();
}

void TProgressBar::Apply() {
  if (!HandleAllocated()) return;
  winlayer::TWindowRecord* r = winlayer::Record(Handle());
  if (auto* bar = r ? qobject_cast<QProgressBar*>(r->Native.data()) : nullptr) {
    // The upper end is kept at least FMin, so a Max below Min gives an empty range rather than an
    // inverted one.
    bar->setRange(FMin, std::max(FMin, FMax));
    bar->setValue(FPosition);
  }
}

void TProgressBar::SetMin(int value) {
  FMin = value;
  // Raising the minimum drags the position up with it.
  FPosition = std::max(FPosition, FMin);
  Apply();
}

void TProgressBar::SetMax(int value) {
  FMax = value;
  FPosition = std::min(FPosition, std::max(FMin, FMax));
  Apply();
}

void TProgressBar::SetPosition(int value) {
  // For example, with Min 0 and Max 100, a value of 150 becomes 100. A Max below Min is treated as
  // Min.
  FPosition = std::clamp(value, FMin, std::max(FMin, FMax));
  Apply();
}

// ---------------------------------------------------------------------------------------------
// TStatusBar

TStatusBar::TStatusBar(TComponent* owner) : TCustomControl(owner) {
  SetColor(clBtnFace);
  SetBounds(0, 0, 200, 19);
  SetAlign(alBottom);
}

void TStatusBar::SetSimplePanel(bool value) {
  if (value == FSimplePanel) return;
  FSimplePanel = value;
  Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& value) {
  if (value == FSimpleText) return;
  FSimpleText = value;
  if (FSimplePanel) Invalidate();
}

void TStatusBar::SetSizeGrip(bool value) {
  if (value == FSizeGrip) return;
  FSizeGrip = value;
  Invalidate();
}

bool TStatusBar::ShowsGrip() const {
  if (!FSizeGrip) return false;
  const TCustomForm* form = GetParentForm(this);
  // The grip appears only on forms the user can resize.
  return form && (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin);
}

void TStatusBar::Dispatch(TMessage& message) {
  if (message.Msg == WM_NCHITTEST && ShowsGrip()) {
    // The grip: a square as high as the bar at its right end.
    const TPoint point = ScreenToClient(LParamToPoint(message.LParam));
    const TRect client = ClientRect();
    // For example, on a bar 200 by 19, points with x from 181 up resize the form from the bottom
    // right.
    if (client.Contains(point.X, point.Y) && point.X >= client.Right - client.Height()) {
      message.Result = HTBOTTOMRIGHT;
      return;
    }
  }
  TCustomControl::Dispatch(message);
}

void TStatusBar::Paint() {
  TCanvas& canvas = Canvas();
  const TRect client = ClientRect();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(client);
  const bool grip = ShowsGrip();
  if (FSimplePanel) {
    TRect panel{client.Left, client.Top + 2, client.Right, client.Bottom};
    DrawEdge(canvas, panel, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    // The right end leaves room for the grip square when the grip shows.
    TRect text{panel.Left + 2, panel.Top, panel.Right - (grip ? client.Height() : 2), panel.Bottom};
    canvas.Font().Assign(&Font());
    canvas.Brush().SetStyle(bsClear);
    DrawText(canvas, FSimpleText, text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  if (grip) {
    // Three pairs of diagonal lines in the bottom right corner.
    const int right = client.Right - 1;
    const int bottom = client.Bottom - 1;
    for (int i = 0; i < 3; ++i) {
      // Offsets 3, 7 and 11 space the groups 4 pixels apart. Each group is one highlight line and
      // two shadow lines running from the bottom edge to the right edge.
      const int offset = 4 * i + 3;
      canvas.Pen().SetStyle(psSolid);
      canvas.Pen().SetWidth(1);
      canvas.Pen().SetColor(clBtnHighlight);
      canvas.MoveTo(right - offset - 2, bottom + 1);
      canvas.LineTo(right + 1, bottom - offset - 2);
      canvas.Pen().SetColor(clBtnShadow);
      canvas.MoveTo(right - offset - 1, bottom + 1);
      canvas.LineTo(right + 1, bottom - offset - 1);
      canvas.MoveTo(right - offset, bottom + 1);
      canvas.LineTo(right + 1, bottom - offset);
    }
  }
}
