// Inside the windowing layer: window records and their widgets, geometry, painting, the default
// processing of messages and the event filter that turns the toolkit's events into messages.
#include "platform/WindowImpl.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/Forms.h"
#include "platform/GuiApplication.h"
#include "platform/KeyMap.h"
#include "platform/QtKeyCodes.h"
#include "platform/Restore.h"
#include "platform/Theme.h"

namespace winlayer {

namespace {

constexpr std::intptr_t kFirstHandle = 0x10000;
constexpr const char* kHandleProperty = "winHandle";
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 0x3A1);

// The size of a window's image: never larger than the screen allows, so that a window sized beyond the
// desktop costs no image of its size (what lies beyond stays unpainted).
QSize ImageSize(const QSize& size) {
  const TSize limit = MaxWindowImageSize();
  return QSize(std::clamp(size.width(), 0, std::max(limit.cx, 0)),
               std::clamp(size.height(), 0, std::max(limit.cy, 0)));
}

QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

TRect FromQRect(const QRect& r) {
  return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

TRect Offset(const TRect& r, int dx, int dy) {
  return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

// Counts a synchronous delivery of a toolkit event; the loop's capture of input is off meanwhile, so
// that a loop of the toolkit started by a handler dispatches input at once.
class TDeliveryScope {
 public:
  TDeliveryScope() : FCapturing(State().Capturing) {
    ++State().ToolkitDelivery;
    State().Capturing = false;
  }
  ~TDeliveryScope() {
    --State().ToolkitDelivery;
    State().Capturing = FCapturing;
  }
  TDeliveryScope(const TDeliveryScope&) = delete;
  TDeliveryScope& operator=(const TDeliveryScope&) = delete;

 private:
  bool FCapturing;
};

// ---------------------------------------------------------------------------------------------
// The event filter

class TLayerFilter : public QObject {
 public:
  TLayerFilter() {
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, [] {
      if (!State().Capturing) DispatchDueTimers();
    });
  }

  QTimer FTimer;

  bool eventFilter(QObject* object, QEvent* event) override;
  // fromSystem: the window system's own event (the window manager moved or sized the window).
  void Geometry(QObject* object, bool fromSystem);
  void WindowState(QObject* object);
  // The window system reports the state the window manager holds a top-level window in (the event of
  // the toolkit's native window, which comes whether or not the widget's state changes).
  void ManagerState(QObject* window);
  void Leave(QObject* object);

 protected:
  void customEvent(QEvent* event) override {
    if (event->type() != kWakeEvent) return;
    State().WakePending = false;
    if (State().Capturing) return;
    // No loop of the layer runs: dispatch what waits (but leave WM_QUIT to the next loop).
    TDeliveryScope scope;
    for (std::size_t guard = 0; guard < 100000 && !State().Capturing; ++guard) {
      auto& queue = State().Queue;
      auto found = std::find_if(queue.begin(), queue.end(),
                                [](const TQueuedMessage& q) { return q.Msg.message != WM_QUIT; });
      if (found == queue.end()) break;
      TQueuedMessage message = std::move(*found);
      queue.erase(found);
      ProcessRetrieved(message);
    }
  }

 private:
  bool Mouse(QObject* object, QMouseEvent* event);
  bool Wheel(QObject* object, QWheelEvent* event);
  bool Key(QObject* object, QKeyEvent* event);
  void Focus(QObject* object, QFocusEvent* event);
  // The toolkit activates the window (before it gives the window its focus).
  void WindowActivated(QWidget* window);
  bool Close(QObject* object, QCloseEvent* event);
  // What the toolkit reports while a computation polls: nothing of the program runs.
  bool WhilePolling(QObject* object, QEvent* event);
};

TLayerFilter* gFilter = nullptr;

// Paints, from the next loop, the windows whose painting waited while a computation polled.
void DeferPainting(TWindowRecord* r) {
  auto& deferred = State().PaintDeferred;
  if (std::find(deferred.begin(), deferred.end(), r->Handle) != deferred.end()) return;
  const bool first = deferred.empty();
  deferred.push_back(r->Handle);
  if (!first) return;
  DeferToLoop([] {
    const std::vector<HWND> windows = std::move(State().PaintDeferred);
    State().PaintDeferred.clear();
    for (HWND handle : windows)
      if (TWindowRecord* w = Record(handle); w && w->Host) w->Host->update();
  });
}

// ---------------------------------------------------------------------------------------------
// Geometry helpers

QWidget* OuterWidget(const TWindowRecord* r) {
  if (r->Frame) return r->Frame;
  return r->Host;
}

// The native window the toolkit shows a top-level widget in now, or 0 while it has none. The toolkit
// replaces it when the widget's window flags change (a form kept above the windows that stay on top),
// and the widget's own id still names the first one.
WId CurrentNativeWindow(const QWidget* widget) {
  const QWindow* window = widget ? widget->windowHandle() : nullptr;
  return window && window->handle() ? window->winId() : 0;
}

// The icon of a document window's caption: the program's own picture, on a clear ground.
const QIcon& DocumentWindowIcon() {
  static const QIcon icon = [] {
    const int size = GetSystemMetrics(SM_CXSMICON);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      TPainterTarget target(&image);
      TCanvas canvas(&target);
      DrawWindowIcon(canvas, TRect{0, 0, size, size});
    }
    return QIcon(QPixmap::fromImage(image));
  }();
  return icon;
}

// Shows a top-level window of the layer again whose native window another program destroyed, in the
// state its record holds. The toolkit gives a new native window none of the widget's state, so the
// state is asked of the native window itself: a minimised form is shown minimised (maximised too when
// it restores maximised, so that it comes back so), a maximised one is shown normal over the work area,
// where the layer places it, and then asked maximised, as a form the layer maximises is
// (ChangeShowState).
void ShowInNewNativeWindow(TWindowRecord* r) {
  const HWND handle = r->Handle;
  QWidget* outer = OuterWidget(r);
  if (!outer || outer->isVisible()) return;
  ApplyBounds(r);
  if (!(r = Record(handle)) || !(outer = OuterWidget(r))) return;
  {
    const TRestore applying(r->Applying, true);
    const bool form = r->Kind == TWindowKind::Form;
    if (form) {
      outer->winId();  // the native window is made now, hidden, and takes the state asked below
      outer->setWindowState(Qt::WindowNoState);
    }
    if (form && r->Minimized) {
      outer->setWindowState(r->RestoreMaximized ? Qt::WindowMinimized | Qt::WindowMaximized
                                                : Qt::WindowMinimized);
      outer->show();
    } else {
      outer->show();
      if (form && r->Maximized) outer->showMaximized();
    }
  }
  TakeUpMissedGeometry(handle);
  // The activation it had goes to its new native window.
  if (State().Active == handle) State().PendingActivation = handle;
}

// The window system's report that a window was destroyed, for the native window a top-level window of
// the program shows in now: another program destroyed it (a "close" by window id, a forced kill of the
// window). A native window the toolkit replaced or destroyed itself is no longer any widget's current
// one. A form of the layer counts it as a press of its close box, so that a message box or a modal
// dialog ends as its close box ends it and the program goes on; a form whose close is refused, and a
// window without the window manager's frame (a floating toolbar, a menu), which has no such box, come
// back in a new native window. A dialog of the toolkit (a file or font dialog) counts it as cancelled.
class TWindowGoneFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (!message || eventType != "xcb_generic_event_t") return false;
    // The X protocol's DestroyNotify: event code 17 in the first byte (its top bit marks an event sent
    // by a client), the destroyed window in bytes 8 to 11.
    const auto* bytes = static_cast<const unsigned char*>(message);
    constexpr unsigned char kDestroyNotify = 17;
    if ((bytes[0] & 0x7F) != kDestroyNotify) return false;
    std::uint32_t id = 0;
    std::memcpy(&id, bytes + 8, sizeof id);
    const auto window = static_cast<WId>(id);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (CurrentNativeWindow(widget) != window) continue;
      auto* host = dynamic_cast<THostWidget*>(widget);
      if (TWindowRecord* r = host ? RecordOfObject(host) : nullptr; r && host == OuterWidget(r)) {
        DeferToLoop([handle = r->Handle, host = QPointer<THostWidget>(host)] {
          if (!host) return;
          host->ForgetDestroyedWindow();
          TWindowRecord* w = Record(handle);
          if (!w) return;
          // The window manager has said nothing of the window the form will show in next.
          w->ManagerMaximized = false;
          if (w->Kind == TWindowKind::Form) {
            SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE);
            if (!(w = Record(handle)) || !host) return;
          }
          // A window that stays shown comes back in the state it had.
          if (w->Visible) ShowInNewNativeWindow(w);
        });
      } else if (auto* dialog = qobject_cast<QDialog*>(widget)) {
        // Its own loop runs: the toolkit's queue reaches it there.
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
      }
      return false;
    }
    return false;
  }
};

// The top-level window of the layer that a native window of the toolkit (its QWindow) shows.
TWindowRecord* RecordOfToolkitWindow(const QObject* window) {
  if (!window->isWindowType()) return nullptr;
  for (HWND top : State().TopLevels) {
    TWindowRecord* r = Record(top);
    QWidget* outer = r ? OuterWidget(r) : nullptr;
    if (outer && outer->windowHandle() == window) return r;
  }
  return nullptr;
}

void PlaceNative(TWindowRecord* r) {
  if (!r->Native || !r->Host) return;
  r->Native->setGeometry(ToQRect(ClientInHost(r)));
}

void PlaceChildren(TWindowRecord* r);

}  // namespace

// Puts the window's widgets at its bounds (r->Bounds holds them already).
void ApplyBounds(TWindowRecord* r) {
  if (!r->Host) return;
  const TRect b = r->Bounds;
  r->Applying = true;
  switch (r->Kind) {
    case TWindowKind::Child: {
      TWindowRecord* parent = Record(r->Parent);
      TPoint origin;
      if (parent) {
        const TRect client = ClientInHost(parent);
        origin = TPoint{client.Left, client.Top};
      }
      r->Host->setGeometry(b.Left + origin.X, b.Top + origin.Y, std::max(b.Width(), 0),
                           std::max(b.Height(), 0));
      break;
    }
    case TWindowKind::Popup:
    case TWindowKind::Internal:
      r->Host->setGeometry(ToQRect(b));
      break;
    case TWindowKind::Form: {
      if (r->DrawnFrame) {
        r->Host->setGeometry(ToQRect(b));
        break;
      }
      // The window manager places a window it said it maximised: a request of a geometry of the
      // program's own would take the window out of that state again. The window keeps the geometry the
      // window manager gave it, and the record takes it up.
      if (HeldMaximized(r) && r->ManagerMaximized && !OffscreenPlatform()) {
        r->GeometryMissed = true;
        break;
      }
      // The layer places a form in its own frame; a maximised one keeps the frame the window manager
      // left it when it maximised it (see FramedFormBounds).
      if (!HeldMaximized(r)) r->Insets = FormFrameInsets(r);
      const TRect& in = r->Insets;
      const int width = std::max(b.Width() - in.Left - in.Right, 0);
      const int height = std::max(b.Height() - in.Top - in.Bottom, 0);
      if (!(r->Style & WS_THICKFRAME) && r->Style & WS_CAPTION) {
        r->Host->setMinimumSize(width, height);
        r->Host->setMaximumSize(width, height);
      } else {
        r->Host->setMinimumSize(0, 0);
        r->Host->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      }
      r->Host->setGeometry(b.Left + in.Left, b.Top + in.Top, width, height);
      break;
    }
    case TWindowKind::MDIChild: {
      const TRect& in = r->Insets;
      if (r->Frame) {
        r->Frame->setGeometry(ToQRect(b));
        if (!r->Minimized)
          r->Host->setGeometry(in.Left, in.Top, std::max(b.Width() - in.Left - in.Right, 0),
                               std::max(b.Height() - in.Top - in.Bottom, 0));
      }
      break;
    }
  }
  r->Applying = false;
  if (r->Picture) {
    const QSize size = ImageSize(r->Host->size());
    r->Picture->Resize(size.width(), size.height());
  }
  PlaceNative(r);
  PlaceChildren(r);
  TakeUpMissedGeometry(r->Handle);
}

namespace {

void PlaceChildren(TWindowRecord* r) {
  for (HWND child : r->Children) {
    TWindowRecord* c = Record(child);
    if (c && c->Kind == TWindowKind::Child) ApplyBounds(c);
  }
}

// ---------------------------------------------------------------------------------------------
// Default frame painting and hit testing

TRect CaptionRect(const TWindowRecord* r, const TRect& window) {
  if ((r->Style & WS_CAPTION) != WS_CAPTION) return TRect{};
  const TRect& in = r->Insets;
  const int border = std::max(in.Left, 0);
  return TRect{window.Left + border, window.Top + border, window.Right - border, window.Top + in.Top};
}

TRect CloseButtonRect(const TRect& caption) {
  if (caption.IsEmpty()) return TRect{};
  const int size = caption.Height() - 4;
  return TRect{caption.Right - size - 2, caption.Top + 2, caption.Right - 2, caption.Top + 2 + size};
}

// The icon at the left end of an MDI child's caption, on the screen: where the toolkit's style draws
// it in the child's title bar. Empty for a child without a caption of its own (maximised).
TRect ChildIconRect(const TWindowRecord* r) {
  auto* sub = qobject_cast<QMdiSubWindow*>(r->Frame.data());
  if (!sub || r->Maximized || !(r->Style & WS_SYSMENU)) return TRect{};
  QStyleOptionTitleBar option;
  option.initFrom(sub);
  option.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
  option.titleBarFlags = sub->windowFlags();
  option.titleBarState = static_cast<int>(sub->windowState());
  option.icon = sub->windowIcon();
  option.subControls = QStyle::SC_All;
  const QRect icon =
      sub->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarSysMenu, sub);
  if (icon.isEmpty()) return TRect{};
  return FromQRect(QRect(sub->mapToGlobal(icon.topLeft()), icon.size()));
}

int DefaultHitTest(TWindowRecord* r, TPoint screen) {
  TRect window;
  GetWindowRect(r->Handle, window);
  if (!window.Contains(screen.X, screen.Y)) return HTNOWHERE;
  // The window manager's frame lies outside the window; the toolkit's frame of an MDI child is inside
  // (its insets), and only the buttons on its caption are the toolkit's own.
  const bool toolkitFrame = r->Kind == TWindowKind::MDIChild;
  if (r->FrameOutside && !toolkitFrame) return HTCLIENT;
  const TRect& in = r->Insets;
  const TRect client{window.Left + in.Left, window.Top + in.Top, window.Right - in.Right,
                     window.Bottom - in.Bottom};
  if (client.Contains(screen.X, screen.Y)) return HTCLIENT;
  if (toolkitFrame && ChildIconRect(r).Contains(screen.X, screen.Y)) return HTSYSMENU;
  const TRect caption = CaptionRect(r, window);
  if (caption.Contains(screen.X, screen.Y)) {
    if ((r->Style & WS_SYSMENU) && !toolkitFrame && CloseButtonRect(caption).Contains(screen.X, screen.Y))
      return HTCLOSE;
    return HTCAPTION;
  }
  if (r->Style & WS_THICKFRAME) {
    const int corner = GetSystemMetrics(SM_CXSIZE);
    const bool left = screen.X < window.Left + in.Left;
    const bool right = screen.X >= window.Right - in.Right;
    const bool top = screen.Y < window.Top + std::min(in.Top, in.Left);
    const bool bottom = screen.Y >= window.Bottom - in.Bottom;
    const bool nearLeft = screen.X < window.Left + corner;
    const bool nearRight = screen.X >= window.Right - corner;
    const bool nearTop = screen.Y < window.Top + corner;
    const bool nearBottom = screen.Y >= window.Bottom - corner;
    if (top) return nearLeft ? HTTOPLEFT : nearRight ? HTTOPRIGHT : HTTOP;
    if (bottom) return nearLeft ? HTBOTTOMLEFT : nearRight ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return nearTop ? HTTOPLEFT : nearBottom ? HTBOTTOMLEFT : HTLEFT;
    if (right) return nearTop ? HTTOPRIGHT : nearBottom ? HTBOTTOMRIGHT : HTRIGHT;
  }
  return HTBORDER;
}

void DefaultNcPaint(TWindowRecord* r) {
  if (r->FrameOutside) return;
  const TRect& in = r->Insets;
  if (in.Left == 0 && in.Top == 0 && in.Right == 0 && in.Bottom == 0) return;
  HDC dc = GetWindowDC(r->Handle);
  if (!dc) return;
  TCanvas& canvas = *dc;
  TRect window;
  GetWindowRect(r->Handle, window);
  TRect rect{0, 0, window.Width(), window.Height()};
  const TRect whole = rect;
  if (r->Style & WS_THICKFRAME) {
    DrawEdge(canvas, rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    const int rest = GetSystemMetrics(SM_CXFRAME) - 2;
    for (int i = 0; i < rest; ++i) {
      FrameRect(canvas, rect, clBtnFace);
      rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
    }
  } else if ((r->Style & WS_CAPTION) == WS_CAPTION || (r->Style & WS_DLGFRAME) ||
             (r->ExStyle & WS_EX_DLGMODALFRAME)) {
    DrawEdge(canvas, rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FrameRect(canvas, rect, clBtnFace);
    rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  } else if (r->Style & WS_BORDER) {
    FrameRect(canvas, rect, clWindowFrame);
    rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  }
  const TRect caption = CaptionRect(r, whole);
  if (!caption.IsEmpty()) {
    const bool active = r->NcActive;
    canvas.Brush().SetColor(active ? clActiveCaption : clInactiveCaption);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(caption);
    TFontData font =
        ThemeFont((r->ExStyle & WS_EX_TOOLWINDOW) ? TThemeFont::SmallCaption : TThemeFont::Caption);
    font.Color = active ? clCaptionText : clInactiveCaptionText;
    canvas.Font().SetData(font);
    canvas.Brush().SetStyle(bsClear);
    const int textHeight = canvas.TextHeight("0");
    canvas.TextOut(caption.Left + 3, caption.Top + (caption.Height() - textHeight) / 2, r->Text);
    if (r->Style & WS_SYSMENU) {
      TRect button = CloseButtonRect(caption);
      DrawEdge(canvas, button, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
      canvas.Pen().SetColor(clBtnText);
      canvas.Pen().SetStyle(psSolid);
      canvas.Pen().SetMode(pmCopy);
      canvas.Pen().SetWidth(1);
      const int m = 2;
      canvas.MoveTo(button.Left + m, button.Top + m);
      canvas.LineTo(button.Right - m, button.Bottom - m);
      canvas.MoveTo(button.Right - m - 1, button.Top + m);
      canvas.LineTo(button.Left + m - 1, button.Bottom - m);
    }
  }
  if (r->ExStyle & WS_EX_CLIENTEDGE) {
    TRect edge{in.Left - 2, in.Top - 2, whole.Right - in.Right + 2, whole.Bottom - in.Bottom + 2};
    DrawEdge(canvas, edge, EDGE_SUNKEN, BF_RECT);
  } else if (r->ExStyle & WS_EX_STATICEDGE) {
    TRect edge{in.Left - 1, in.Top - 1, whole.Right - in.Right + 1, whole.Bottom - in.Bottom + 1};
    DrawEdge(canvas, edge, BDR_SUNKENOUTER, BF_RECT);
  }
  ReleaseDC(r->Handle, dc);
}

// The window menu of a window at a point of the screen, kept off the rectangle (see TrackPopupMenu);
// the entry chosen is the window's command. Returns that command, 0 when the menu was dismissed.
UINT TrackWindowMenu(HWND handle, TPoint at, const TRect& exclude = TRect{}, bool byKeys = false) {
  const UINT command = TrackPopupMenu(GetSystemMenu(handle, false), at.X, at.Y, exclude, byKeys);
  if (command != 0 && IsWindow(handle)) SendMessage(handle, WM_SYSCOMMAND, command, 0);
  return command;
}

// Alt+- (byKeys: its first entry selected) or a press on the icon of an MDI child: its window menu,
// below the left end of its caption, or above the caption where it does not fit below; the command
// chosen, 0 when the menu was dismissed. A maximised child has no caption of its own: its menu is the
// frame's to show (at the start of the frame's menu bar), so the frame is given the command.
UINT ChildWindowMenu(TWindowRecord* r, bool byKeys) {
  const HWND handle = r->Handle;
  if (r->Maximized) {
    SendMessage(GetParent(r->Parent), WM_SYSCOMMAND, SC_KEYMENU, '-');
    return 0;
  }
  TRect outer;
  GetWindowRect(handle, outer);
  TPoint client{0, 0};
  ClientToScreen(handle, client);
  // A minimised child shows only its caption: the menu opens below it.
  const int below = r->Minimized ? outer.Bottom : client.Y;
  return TrackWindowMenu(handle, TPoint{outer.Left, below}, TRect{outer.Left, outer.Top, outer.Right, below},
                         byKeys);
}

// A press on the icon of an MDI child's caption: its window menu. The menu takes the next press; when
// that press, on the icon again, makes a double click of the one that opened the menu (the layer's rule,
// by the presses' own times and places), the window gets that double click on its icon, which closes
// it, as a double click on an icon that opened no menu does.
void ChildIconMenu(TWindowRecord* r) {
  const HWND handle = r->Handle;
  const TQueuedMessage opening = State().LastRetrieved;
  if (ChildWindowMenu(r, false) != 0 || !IsWindow(handle)) return;
  const TQueuedMessage ending = State().LastRetrieved;
  const bool leftPress = ending.Msg.message == WM_LBUTTONDOWN || ending.Msg.message == WM_LBUTTONDBLCLK;
  if (opening.Input && opening.Msg.message == WM_NCLBUTTONDOWN && opening.Msg.wParam == HTSYSMENU &&
      ending.Input && leftPress &&
      PressesMakeDoubleClick(opening.Msg.pt, opening.InputTime, ending.Msg.pt, ending.InputTime) &&
      SendMessage(handle, WM_NCHITTEST, 0, PointToLParam(ending.Msg.pt)) == HTSYSMENU)
    SendMessage(handle, WM_NCLBUTTONDBLCLK, HTSYSMENU, PointToLParam(ending.Msg.pt));
}

// The sides of a window that a sizing moves: Horizontal -1 the left edge, 1 the right one, 0 neither;
// Vertical the same for the top and the bottom edge.
struct TSizingSides {
  int Horizontal = 0;
  int Vertical = 0;

  bool Any() const { return Horizontal != 0 || Vertical != 0; }
  bool operator==(const TSizingSides&) const = default;
};

// The sides of the edges and corners in the order of their WMSZ_ numbers (1 to 8).
constexpr TSizingSides kSidesOfEdge[] = {{-1, 0}, {1, 0}, {0, -1}, {-1, -1},
                                         {1, -1}, {0, 1}, {-1, 1}, {1, 1}};

// The WMSZ_ number of the sides (the low bits of SC_SIZE); 0 for none.
WPARAM SizingEdge(TSizingSides sides) {
  for (std::size_t i = 0; i < std::size(kSidesOfEdge); ++i)
    if (kSidesOfEdge[i] == sides) return static_cast<WPARAM>(i + 1);
  return 0;
}

TSizingSides SidesOfEdge(WPARAM edge) {
  return edge >= 1 && edge <= std::size(kSidesOfEdge) ? kSidesOfEdge[edge - 1] : TSizingSides{};
}

// An arrow key in the move and size loop moves the pointer, and the window with it, by this much.
constexpr int kMoveSizeKeyStep = 8;

// The point of the window's frame where the pointer stands while the sides move: the middle of an edge,
// a corner; the middle of the window when none is picked yet.
TPoint SidesPoint(const TRect& outer, TSizingSides sides) {
  auto along = [](int side, int low, int high) {
    return side < 0 ? low : side > 0 ? high - 1 : (low + high) / 2;
  };
  return TPoint{along(sides.Horizontal, outer.Left, outer.Right),
                along(sides.Vertical, outer.Top, outer.Bottom)};
}

// The move and size loop of a window that the program places itself (the layer draws its frame, or it is
// a child of the MDI area), or that a press on a size grip inside it sizes: the window follows the pointer.
// Started by a press (command with the part held in its low bits, pressedAt the press's point on the
// screen) it ends when the button is released; started from the window menu (low bits 0), the pointer
// goes to the middle of the caption (Move) or of the window (Size), and a click or Return ends it. The
// arrow keys move the pointer in steps; in a sizing from the menu the first arrow picks the edge that
// moves, one across it then makes a corner, and the first move of the mouse picks the edge it moves
// towards (a corner when it moves across both), the pointer going there. Esc puts the window back. The
// loop has the keyboard and the mouse to itself.
void MoveSizeLoop(TWindowRecord* r, WPARAM command, LPARAM pressedAt) {
  const HWND handle = r->Handle;
  const bool moving = (command & 0xFFF0) == SC_MOVE;
  const bool byKeys = (command & 0xF) == 0;
  TSizingSides sides = moving ? TSizingSides{} : SidesOfEdge(command & 0xF);
  TRect original;
  GetWindowRect(handle, original);
  // The rectangle and the pointer the movement counts from (again once a sizing by keys picks a side).
  TRect base = original;
  TPoint anchor;
  if (byKeys) {
    anchor = SidesPoint(original, {});
    if (moving) {
      TPoint client{0, 0};
      ClientToScreen(handle, client);
      anchor.Y = (original.Top + std::clamp(client.Y, original.Top, original.Bottom)) / 2;
    }
    SetCursorPos(anchor.X, anchor.Y);
  } else {
    // Where the press was: the pointer may have gone on while the press waited in the queue.
    anchor = LParamToPoint(pressedAt);
  }
  // The window is placed in its parent's client coordinates; a sizing keeps to the tracking sizes.
  const bool inParent = r->Kind == TWindowKind::Child || r->Kind == TWindowKind::MDIChild;
  TMinMaxInfo limits;
  limits.ptMaxTrackSize = TPoint{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  SendMessage(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  limits.ptMaxTrackSize.X = std::max(limits.ptMaxTrackSize.X, limits.ptMinTrackSize.X);
  limits.ptMaxTrackSize.Y = std::max(limits.ptMaxTrackSize.Y, limits.ptMinTrackSize.Y);
  auto place = [handle, inParent](TRect rect) {
    if (inParent) MapWindowRect(0, GetParent(handle), rect);
    SetWindowPos(handle, 0, rect.Left, rect.Top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  };
  // The window follows the pointer, now at the point.
  auto follow = [&](TPoint now) {
    if (!moving && !sides.Any()) return;
    const int dx = now.X - anchor.X;
    const int dy = now.Y - anchor.Y;
    TRect rect = base;
    if (moving) {
      rect = Offset(base, dx, dy);
      SendMessage(handle, WM_MOVING, 0, reinterpret_cast<LPARAM>(&rect));
    } else {
      auto size = [](int side, int delta, int& low, int& high, int least, int most) {
        if (side < 0) low = std::clamp(low + delta, high - most, high - least);
        if (side > 0) high = std::clamp(high + delta, low + least, low + most);
      };
      size(sides.Horizontal, dx, rect.Left, rect.Right, limits.ptMinTrackSize.X, limits.ptMaxTrackSize.X);
      size(sides.Vertical, dy, rect.Top, rect.Bottom, limits.ptMinTrackSize.Y, limits.ptMaxTrackSize.Y);
      SendMessage(handle, WM_SIZING, SizingEdge(sides), reinterpret_cast<LPARAM>(&rect));
    }
    if (IsWindow(handle)) place(rect);
  };
  // In a sizing from the menu: the sides that move from now on, counted from where the window is, the
  // pointer on them.
  auto pick = [&](TSizingSides picked) {
    sides = picked;
    GetWindowRect(handle, base);
    anchor = SidesPoint(base, sides);
    SetCursorPos(anchor.X, anchor.Y);
  };
  const bool picking = byKeys && !moving;
  // An arrow: in a sizing from the menu that has no side across the arrow yet, it picks that side;
  // otherwise the pointer moves a step.
  auto arrow = [&](WPARAM key) {
    const int dx = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0;
    const int dy = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
    if (picking && ((dx != 0 && sides.Horizontal == 0) || (dy != 0 && sides.Vertical == 0))) {
      pick(TSizingSides{dx != 0 ? dx : sides.Horizontal, dy != 0 ? dy : sides.Vertical});
      return;
    }
    TPoint now;
    GetCursorPos(now);
    follow(TPoint{now.X + dx * kMoveSizeKeyStep, now.Y + dy * kMoveSizeKeyStep});
    // The pointer stays on what moves, also where the least or the largest size held an edge.
    TRect rect;
    if (!IsWindow(handle) || !GetWindowRect(handle, rect)) return;
    auto moved = [moving](int side, int low, int high, int baseLow, int baseHigh) {
      return moving || side < 0 ? low - baseLow : side > 0 ? high - baseHigh : 0;
    };
    SetCursorPos(anchor.X + moved(sides.Horizontal, rect.Left, rect.Right, base.Left, base.Right),
                 anchor.Y + moved(sides.Vertical, rect.Top, rect.Bottom, base.Top, base.Bottom));
  };
  SendMessage(handle, WM_ENTERSIZEMOVE);
  SetCapture(handle);
  bool cancelled = false;
  bool done = false;
  TMsg msg;
  while (!done && IsWindow(handle) && GetCapture() == handle) {
    if (!GetMessage(msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    switch (msg.message) {
      case WM_MOUSEMOVE:
        if (picking && !sides.Any()) {
          auto towards = [](int from, int to) { return to < from ? -1 : to > from ? 1 : 0; };
          const TSizingSides picked{towards(anchor.X, msg.pt.X), towards(anchor.Y, msg.pt.Y)};
          if (picked.Any()) pick(picked);
        } else {
          follow(msg.pt);
        }
        break;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        follow(msg.pt);
        break;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP:
        follow(msg.pt);
        done = byKeys || msg.message == WM_LBUTTONUP;
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (msg.wParam == VK_RETURN) {
          done = true;
        } else if (msg.wParam == VK_ESCAPE) {
          cancelled = done = true;
        } else if (msg.wParam >= VK_LEFT && msg.wParam <= VK_DOWN) {
          arrow(msg.wParam);
        }
        break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
      case WM_CHAR:
      case WM_SYSCHAR:
        break;
      default:
        TranslateMessage(msg);
        DispatchMessage(msg);
        break;
    }
  }
  if (GetCapture() == handle) ReleaseCapture();
  if (cancelled && IsWindow(handle)) place(original);
  if (IsWindow(handle)) SendMessage(handle, WM_EXITSIZEMOVE);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// State and records

TLayerState& State() {
  static TLayerState state;
  return state;
}

TWindowRecord* Record(HWND handle) {
  if (handle < kFirstHandle || (handle - kFirstHandle) % 4 != 0) return nullptr;
  const auto index = static_cast<std::size_t>((handle - kFirstHandle) / 4);
  auto& records = State().Records;
  if (index >= records.size()) return nullptr;
  return records[index].get();
}

TWindowRecord* RecordOfObject(const QObject* object) {
  for (const QObject* o = object; o; o = o->parent()) {
    const QVariant value = o->property(kHandleProperty);
    if (value.isValid()) return Record(static_cast<HWND>(value.toLongLong()));
    if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow() &&
        !o->property(kHandleProperty).isValid()) {
      // A top-level widget that is not ours (a dialog of the toolkit) ends the search.
      return nullptr;
    }
  }
  return nullptr;
}

THostWidget::THostWidget(TWindowRecord* record, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), Record(record) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  setProperty(kHandleProperty, static_cast<qlonglong>(record->Handle));
}

THostWidget::~THostWidget() = default;

void THostWidget::paintEvent(QPaintEvent* event) {
  TWindowRecord* r = Record;
  if (!r || r->Destroying) return;
  if (Polling()) {
    // A long computation polls: the window shows the picture it has and paints what waits from the
    // next loop. (A poll inside a painting gets here not at all: the application object holds every
    // request to paint back until the painting has ended.)
    DeferPainting(r);
  } else {
    TDeliveryScope scope;
    PaintPending(r);
  }
  if (!r->Picture) return;
  QPainter painter(this);
  const QImage& image = r->Picture->Image();
  for (const QRect& rect : event->region()) painter.drawImage(rect.topLeft(), image, rect);
}

void EnsureLayer() {
  if (gFilter) return;
  EnsureGuiApplication();
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app) {
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);
    QPalette palette;
    auto color = [](TColor c) {
      const TColor rgb = ColorToRGB(c);
      return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    };
    palette.setColor(QPalette::Window, color(clBtnFace));
    palette.setColor(QPalette::WindowText, color(clWindowText));
    palette.setColor(QPalette::Base, color(clWindow));
    palette.setColor(QPalette::AlternateBase, color(clBtnFace));
    palette.setColor(QPalette::Text, color(clWindowText));
    palette.setColor(QPalette::Button, color(clBtnFace));
    palette.setColor(QPalette::ButtonText, color(clBtnText));
    palette.setColor(QPalette::Highlight, color(clHighlight));
    palette.setColor(QPalette::HighlightedText, color(clHighlightText));
    palette.setColor(QPalette::ToolTipBase, color(clInfoBk));
    palette.setColor(QPalette::ToolTipText, color(clInfoText));
    palette.setColor(QPalette::Light, color(clBtnHighlight));
    palette.setColor(QPalette::Midlight, color(cl3DLight));
    palette.setColor(QPalette::Mid, color(clBtnShadow));
    palette.setColor(QPalette::Dark, color(clBtnShadow));
    palette.setColor(QPalette::Shadow, color(cl3DDkShadow));
    palette.setColor(QPalette::Disabled, QPalette::Text, color(clGrayText));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, color(clGrayText));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, color(clGrayText));
    QApplication::setPalette(palette);
    QApplication::setFont(ToQFont(ThemeFont(TThemeFont::Message)));
    QApplication::setDoubleClickInterval(static_cast<int>(GetDoubleClickTime()));
  }
  gFilter = new TLayerFilter;
  QCoreApplication::instance()->installEventFilter(gFilter);
  QCoreApplication::instance()->installNativeEventFilter(new TWindowGoneFilter);
  State().AppActive = false;
}

bool OffscreenPlatform() {
  EnsureGuiApplication();
  return QGuiApplication::platformName() == QLatin1String("offscreen");
}

namespace {

// The window a window's property of that name holds; XCB_NONE without one, or without the window.
xcb_window_t WindowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  xcb_generic_error_t* error = nullptr;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), &error);
  std::free(error);
  xcb_window_t value = XCB_NONE;
  if (reply && xcb_get_property_value_length(reply) == sizeof value)
    std::memcpy(&value, xcb_get_property_value(reply), sizeof value);
  std::free(reply);
  return value;
}

}  // namespace

bool WindowManagerRunning() {
  EnsureGuiApplication();
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return true;
  // A running window manager names a window of its own on the root window, and that window names
  // itself: the root's name alone may stay behind a window manager that ended.
  static constexpr char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kCheck - 1, kCheck), nullptr);
  const xcb_atom_t check = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_NONE);
  std::free(atom);
  if (check == XCB_NONE) return false;
  for (auto root = xcb_setup_roots_iterator(xcb_get_setup(connection)); root.rem; xcb_screen_next(&root)) {
    const xcb_window_t window = WindowProperty(connection, root.data->root, check);
    if (window != XCB_NONE && WindowProperty(connection, window, check) == window) return true;
  }
  return false;
}

void WakeLoop() {
  if (!gFilter || State().WakePending) return;
  State().WakePending = true;
  QCoreApplication::postEvent(gFilter, new QEvent(kWakeEvent));
}

void ArmTimer(std::uint32_t delay) {
  if (!gFilter || State().TestClock) return;
  gFilter->FTimer.start(static_cast<int>(std::min<std::uint32_t>(delay, 0x7FFFFFFF)));
}

bool InToolkitDelivery() {
  return State().ToolkitDelivery > 0;
}

QWidget* TakeToolkitFocusOut(QWidget* widget) {
  QWidget* focus = widget ? QApplication::focusWidget() : nullptr;
  if (!focus || (focus != widget && !widget->isAncestorOf(focus))) return nullptr;
  const TRestore syncing(State().SyncingFocus, true);
  focus->clearFocus();
  return focus;
}

void DisposeWidget(QWidget* widget) {
  if (!widget) return;
  TakeToolkitFocusOut(widget);
  widget->hide();
  widget->setProperty(kHandleProperty, QVariant());
  if (InToolkitDelivery()) {
    State().Zombies.emplace_back(widget);
  } else {
    delete widget;
  }
}

void FlushZombies() {
  if (InToolkitDelivery()) return;
  auto zombies = std::move(State().Zombies);
  State().Zombies.clear();
  for (auto& widget : zombies) delete widget.data();
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

namespace {

HWND NewRecord(std::unique_ptr<TWindowRecord> record) {
  TLayerState& state = State();
  const HWND handle = kFirstHandle + static_cast<HWND>(state.Records.size()) * 4;
  record->Handle = handle;
  state.Records.push_back(std::move(record));
  return handle;
}

Qt::WindowFlags FlagsFor(const TWindowRecord* r) {
  switch (r->Kind) {
    case TWindowKind::Child:
    case TWindowKind::MDIChild:
      return Qt::Widget;
    case TWindowKind::Internal:
      return Qt::Window | Qt::FramelessWindowHint;
    case TWindowKind::Popup: {
      Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
      if (r->ExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint;
      if (r->ExStyle & WS_EX_TRANSPARENT) flags |= Qt::WindowTransparentForInput;
      return flags;
    }
    case TWindowKind::Form: {
      Qt::WindowFlags flags = (r->ExStyle & WS_EX_TOOLWINDOW)      ? Qt::Tool
                              : (r->ExStyle & WS_EX_DLGMODALFRAME) ? Qt::Dialog
                                                                   : Qt::Window;
      if ((r->Style & WS_CAPTION) != WS_CAPTION || r->DrawnFrame) {
        flags |= Qt::FramelessWindowHint;
      } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (r->Style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (r->Style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
        // A frame without a sizing border keeps its size (ApplyBounds fixes it), so the window manager
        // could not maximise it: it offers no maximise button.
        if ((r->Style & WS_MAXIMIZEBOX) && (r->Style & WS_THICKFRAME)) flags |= Qt::WindowMaximizeButtonHint;
      }
      if (r->ExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
      return flags;
    }
  }
  return Qt::Widget;
}

void AddChild(HWND parent, HWND child) {
  if (TWindowRecord* p = Record(parent)) p->Children.push_back(child);
}

void RemoveChild(HWND parent, HWND child) {
  if (TWindowRecord* p = Record(parent)) std::erase(p->Children, child);
}

}  // namespace

HWND CreateWindowRecord(TWinControl* control, const TCreateParams& params, TWindowKind kind) {
  EnsureLayer();
  auto owned = std::make_unique<TWindowRecord>();
  TWindowRecord* r = owned.get();
  r->Kind = kind;
  r->Control = control;
  r->ClassName = params.WinClassName;
  r->Style = params.Style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  r->ExStyle = params.ExStyle;
  r->ClassStyle = params.WindowClassStyle;
  r->Text = params.Caption;
  r->Parent = params.WndParent;
  r->Topmost = (params.ExStyle & WS_EX_TOPMOST) != 0;
  r->DrawnFrame = kind == TWindowKind::Form && params.DrawnFrame;
  TWindowRecord* parent = Record(params.WndParent);
  if (kind == TWindowKind::Child && !parent) throw EInvalidOperation("Control has no parent window");
  const HWND handle = NewRecord(std::move(owned));

  QWidget* parentWidget = nullptr;
  switch (kind) {
    case TWindowKind::Child:
      parentWidget = parent->Host;
      break;
    case TWindowKind::Popup:
    case TWindowKind::Form:
      // An owned top-level window stays with its owner.
      if (parent && parent->Host) parentWidget = parent->Host->window();
      break;
    case TWindowKind::MDIChild:
    case TWindowKind::Internal:
      break;
  }
  auto* host = new THostWidget(r, parentWidget, FlagsFor(r));
  r->Host = host;
  // A window is made hidden and shown by ShowWindow; a child the toolkit was not told is hidden would
  // show with its parent, even while its control is not visible.
  if (kind == TWindowKind::Child) host->hide();
  // A control disabled before its window was made shows disabled from the start.
  if (kind == TWindowKind::Child && (r->Style & WS_DISABLED)) host->setEnabled(false);
  if (kind == TWindowKind::Popup) {
    host->setAttribute(Qt::WA_ShowWithoutActivating);
    host->setAttribute(Qt::WA_X11DoNotAcceptFocus);
  }
  if (kind == TWindowKind::Form || kind == TWindowKind::Popup) {
    host->setWindowTitle(QString::fromStdString(r->Text));
    r->FrameOutside = kind == TWindowKind::Form && !r->DrawnFrame;
    if (kind == TWindowKind::Form) r->Insets = FormFrameInsets(r);
  }
  if (kind == TWindowKind::MDIChild) {
    auto* area = qobject_cast<QMdiArea*>(MDIArea(params.WndParent));
    if (!area) throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
    auto* sub = new QMdiSubWindow(nullptr, Qt::SubWindow);
    sub->setWidget(host);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setProperty(kHandleProperty, static_cast<qlonglong>(handle));
    sub->setWindowTitle(QString::fromStdString(r->Text));
    sub->setWindowIcon(DocumentWindowIcon());
    // The child's window menu is the layer's, opened by its icon as by Alt+- and a right click on its
    // caption: the toolkit's own goes.
    sub->setSystemMenu(nullptr);
    area->addSubWindow(sub);
    sub->hide();
    r->Frame = sub;
    r->FrameOutside = true;
    // The frame widths of the toolkit's MDI frame: title bar and borders.
    const int frameWidth = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int titleHeight = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    r->Insets = TRect{frameWidth, titleHeight, frameWidth, frameWidth};
  }
  if (kind != TWindowKind::Internal || parent) AddChild(params.WndParent, handle);
  if (kind != TWindowKind::Child && kind != TWindowKind::MDIChild)
    State().TopLevels.insert(State().TopLevels.begin(), handle);

  if (control) TControlAccess::SetHandle(control, handle);
  r->Bounds =
      TRect{params.X, params.Y, params.X + std::max(params.Width, 0), params.Y + std::max(params.Height, 0)};
  ApplyBounds(r);
  r->Invalid = QRegion(host->rect());
  r->EraseNeeded = true;

  SendMessage(handle, WM_NCCREATE);
  if (!Record(handle)) return 0;
  RecalcFrame(r);
  SendMessage(handle, WM_CREATE);
  if (!Record(handle)) return 0;
  r->Created = true;
  TakeUpMissedGeometry(handle);
  if (!Record(handle)) return 0;
  return handle;
}

HWND CreateInternalWindow(const std::string& className, HWND parent, TWndMethod proc, QWidget* widget) {
  EnsureLayer();
  auto owned = std::make_unique<TWindowRecord>();
  TWindowRecord* r = owned.get();
  r->Kind = parent ? TWindowKind::Child : TWindowKind::Internal;
  r->ClassName = className;
  r->Proc = std::move(proc);
  r->Parent = parent;
  r->Style = parent ? WS_CHILD | WS_CLIPCHILDREN : WS_POPUP;
  const HWND handle = NewRecord(std::move(owned));
  TWindowRecord* p = Record(parent);
  auto* host =
      new THostWidget(r, p ? p->Host.data() : nullptr, p ? Qt::Widget : (Qt::Tool | Qt::FramelessWindowHint));
  r->Host = host;
  if (widget) AttachNative(handle, widget);
  if (parent) {
    AddChild(parent, handle);
  } else {
    State().TopLevels.push_back(handle);
  }
  r->Created = true;
  return handle;
}

void AttachNative(HWND handle, QWidget* native) {
  TWindowRecord* r = Record(handle);
  if (!r || !r->Host) return;
  native->setParent(r->Host);
  r->Native = native;
  PlaceNative(r);
  native->show();
}

void DestroyWindowRecord(HWND handle) {
  TWindowRecord* r = Record(handle);
  if (!r || r->Destroying) return;
  TLayerState& state = State();
  r->Destroying = true;
  if (state.UpdateLocked == handle) state.UpdateLocked = 0;
  // Children and owned windows go first, the most recent first.
  const std::vector<HWND> children = r->Children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    TWindowRecord* child = Record(*it);
    if (!child) continue;
    if (child->Control) {
      child->Control->DestroyHandle();
    } else {
      DestroyWindowRecord(*it);
    }
  }
  if (state.Capture == handle) {
    state.Capture = 0;
    SendMessage(handle, WM_CAPTURECHANGED, 0, 0);
  }
  if (state.Focus == handle || IsChild(handle, state.Focus)) state.Focus = 0;
  if (state.Active == handle) {
    // The owner, else the frontmost other top-level window, takes the activation first.
    HWND next = 0;
    if (TWindowRecord* owner = Record(GetRootWindow(r->Parent));
        owner && owner->Visible && owner->Kind == TWindowKind::Form && !(owner->Style & WS_DISABLED))
      next = owner->Handle;
    for (HWND top : state.TopLevels) {
      if (next) break;
      TWindowRecord* t = Record(top);
      if (top != handle && t && t->Visible && t->Kind == TWindowKind::Form && !(t->Style & WS_DISABLED))
        next = top;
    }
    SetActiveWindow(next);
    if (!(r = Record(handle))) return;
    if (state.Active == handle) state.Active = 0;
  }
  if (state.LastActive == handle) state.LastActive = 0;
  if (state.MouseWindow == handle) state.MouseWindow = 0;
  std::erase_if(state.Timers, [handle](const TWindowTimer& t) { return t.Window == handle; });
  SendMessage(handle, WM_DESTROY);
  SendMessage(handle, WM_NCDESTROY);
  r = Record(handle);
  if (!r) return;
  if (r->Control) TControlAccess::SetHandle(r->Control, 0);
  RemoveChild(r->Parent, handle);
  std::erase(state.TopLevels, handle);
  if (r->Host) r->Host->Record = nullptr;
  QWidget* outer = OuterWidget(r);
  auto index = static_cast<std::size_t>((handle - kFirstHandle) / 4);
  std::unique_ptr<TWindowRecord> gone = std::move(state.Records[index]);
  DisposeWidget(outer);
}

// ---------------------------------------------------------------------------------------------
// Geometry

TRect FormFrameInsets(const TWindowRecord* r) {
  return DefaultInsets(r->Style, r->ExStyle & ~WS_EX_CLIENTEDGE);
}

TRect DefaultInsets(std::uint32_t style, std::uint32_t exStyle) {
  int edge = 0;
  if (style & WS_THICKFRAME) {
    edge = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    edge = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    edge = GetSystemMetrics(SM_CXBORDER);
  }
  if (exStyle & WS_EX_CLIENTEDGE) edge += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) edge += 1;
  TRect insets{edge, edge, edge, edge};
  if ((style & WS_CAPTION) == WS_CAPTION)
    insets.Top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  return insets;
}

TRect WindowBounds(const TWindowRecord* record) {
  return record->Bounds;
}

TRect ClientInHost(const TWindowRecord* r) {
  if (!r->Host) return TRect{};
  const QSize size = r->Host->size();
  if (r->FrameOutside) return TRect{0, 0, size.width(), size.height()};
  const TRect& in = r->Insets;
  return TRect{in.Left, in.Top, std::max(in.Left, size.width() - in.Right),
               std::max(in.Top, size.height() - in.Bottom)};
}

TPoint HostOrigin(const TWindowRecord* r) {
  if (!r->Host) return TPoint{};
  switch (r->Kind) {
    case TWindowKind::Popup:
    case TWindowKind::Internal:
      return TPoint{r->Bounds.Left, r->Bounds.Top};
    case TWindowKind::Form:
      if (r->DrawnFrame) return TPoint{r->Bounds.Left, r->Bounds.Top};
      return TPoint{r->Bounds.Left + r->Insets.Left, r->Bounds.Top + r->Insets.Top};
    case TWindowKind::Child: {
      TWindowRecord* parent = Record(r->Parent);
      if (!parent) break;
      const TPoint origin = HostOrigin(parent);
      const TRect client = ClientInHost(parent);
      return TPoint{origin.X + client.Left + r->Bounds.Left, origin.Y + client.Top + r->Bounds.Top};
    }
    case TWindowKind::MDIChild: {
      TWindowRecord* parent = Record(r->Parent);
      if (!parent) break;
      const TPoint origin = HostOrigin(parent);
      const TRect client = ClientInHost(parent);
      return TPoint{origin.X + client.Left + r->Bounds.Left + r->Insets.Left,
                    origin.Y + client.Top + r->Bounds.Top + r->Insets.Top};
    }
  }
  const QPoint global = r->Host->mapToGlobal(QPoint(0, 0));
  return TPoint{global.x(), global.y()};
}

void RecalcFrame(TWindowRecord* r) {
  if (r->FrameOutside || !r->Host) return;
  TRect proposed = r->Bounds;
  TMessage message{WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&proposed), 0};
  const HWND handle = r->Handle;
  if (r->Control || r->Proc) {
    TCWPStruct cwp{message.LParam, message.WParam, message.Msg, handle};
    CallHooks(WH_CALLWNDPROC, HC_ACTION, 0, reinterpret_cast<LPARAM>(&cwp));
    Deliver(r, message, true);
  } else {
    DefaultProcessing(r, message);
  }
  r = Record(handle);
  if (!r) return;
  const TRect& b = r->Bounds;
  TRect insets{std::max(proposed.Left - b.Left, 0), std::max(proposed.Top - b.Top, 0),
               std::max(b.Right - proposed.Right, 0), std::max(b.Bottom - proposed.Bottom, 0)};
  if (insets != r->Insets) {
    r->Insets = insets;
    PlaceNative(r);
    PlaceChildren(r);
    r->Invalid = QRegion(r->Host->rect());
    r->EraseNeeded = true;
    if (r->Host) r->Host->update();
  }
  r->NcInvalid = true;
}

// ---------------------------------------------------------------------------------------------
// Painting

TImageTarget& Picture(TWindowRecord* r) {
  if (!r->Picture) {
    const QSize size = ImageSize(r->Host ? r->Host->size() : QSize(0, 0));
    r->Picture = std::make_unique<TImageTarget>(size.width(), size.height());
  }
  return *r->Picture;
}

void PictureChanged(TWindowRecord* r) {
  if (r && r->Host && !r->Painting) r->Host->update();
}

bool PaintingLocked(const TWindowRecord* r) {
  const HWND locked = State().UpdateLocked;
  if (!locked) return false;
  // Up through the child windows (and the frame's own inner windows) to the top-level window.
  while (r) {
    if (r->Handle == locked) return true;
    if (r->Kind != TWindowKind::Child && r->Kind != TWindowKind::MDIChild && r->Kind != TWindowKind::Internal)
      return false;
    r = Record(r->Parent);
  }
  return false;
}

namespace {

// The paintings the layer delivers that are on the stack.
int gLayerPaintDepth = 0;

}  // namespace

bool PaintingOnStack() {
  return gLayerPaintDepth > 0 || ToolkitPainting();
}

void PaintPending(TWindowRecord* r) {
  if (!r || r->Painting || r->Destroying || !r->Host) return;
  // A frozen window keeps what waits, and the screen its last picture, until it is unlocked.
  if (PaintingLocked(r)) return;
  ++gLayerPaintDepth;
  const TScopeExit paintingEnds([]() noexcept { --gLayerPaintDepth; });
  const HWND handle = r->Handle;
  Picture(r);
  if (r->NcInvalid) {
    r->NcInvalid = false;
    const TRect& in = r->Insets;
    if (!r->FrameOutside && (in.Left || in.Top || in.Right || in.Bottom)) {
      r->Painting = true;
      SendMessage(handle, WM_NCPAINT, 1, 0);
      if ((r = Record(handle)) == nullptr) return;
      r->Painting = false;
    }
  }
  const QRegion client(ToQRect(ClientInHost(r)));
  r->Invalid &= client;
  if (r->Invalid.isEmpty()) return;
  r->Painting = true;
  r->PaintBegun = false;
  TMessage message{WM_PAINT, 0, 0, 0};
  Deliver(r, message, true);
  if ((r = Record(handle)) == nullptr) return;
  r->Painting = false;
  // A window that did not paint counts as painted; what was invalidated while it painted waits.
  if (!r->PaintBegun) {
    r->Invalid = QRegion();
    r->EraseNeeded = false;
  } else if (!r->Invalid.isEmpty() && r->Host) {
    r->Host->update(r->Invalid.boundingRect());
  }
  r->PaintBegun = false;
}

// ---- TWindowSurface ----

TSize TWindowSurface::SurfaceSize() const {
  TWindowRecord* r = Record(FHandle);
  if (!r) return TSize{};
  if (FArea) return TSize{FArea->Width(), FArea->Height()};
  if (FWhole) return TSize{r->Bounds.Width(), r->Bounds.Height()};
  const TRect client = ClientInHost(r);
  return TSize{client.Width(), client.Height()};
}

bool TWindowSurface::HasPixels() const {
  return Record(FHandle) != nullptr;
}

TColor TWindowSurface::GetPixel(const TDrawState& state, int x, int y) const {
  TWindowRecord* r = Record(FHandle);
  if (!r) return clInvalidPixel;
  TDrawState s = state;
  TPoint d;
  if (!Prepare(r, s, d)) return clInvalidPixel;
  return Picture(r).GetPixel(s, x + d.X, y + d.Y);
}

void TWindowSurface::SetPixel(const TDrawState& state, int x, int y, TColor color) {
  Draw(state,
       [&](TImageTarget& t, const TDrawState& s, TPoint d) { t.SetPixel(s, x + d.X, y + d.Y, color); });
}

namespace {
std::vector<TPoint> Shift(std::span<const TPoint> points, TPoint d) {
  std::vector<TPoint> shifted(points.begin(), points.end());
  for (TPoint& p : shifted) p = TPoint{p.X + d.X, p.Y + d.Y};
  return shifted;
}
}  // namespace

void TWindowSurface::Polyline(const TDrawState& state, std::span<const TPoint> points) {
  Draw(state, [&](TImageTarget& t, const TDrawState& s, TPoint d) { t.Polyline(s, Shift(points, d)); });
}

void TWindowSurface::SetPixels(const TDrawState& state, std::span<const TPoint> points, TColor color) {
  Draw(state,
       [&](TImageTarget& t, const TDrawState& s, TPoint d) { t.SetPixels(s, Shift(points, d), color); });
}

void TWindowSurface::Lines(const TDrawState& state, std::span<const TPoint> ends, bool lastPixels) {
  Draw(state,
       [&](TImageTarget& t, const TDrawState& s, TPoint d) { t.Lines(s, Shift(ends, d), lastPixels); });
}

void TWindowSurface::Polygon(const TDrawState& state, std::span<const TPoint> points) {
  Draw(state, [&](TImageTarget& t, const TDrawState& s, TPoint d) { t.Polygon(s, Shift(points, d)); });
}

void TWindowSurface::Rectangle(const TDrawState& state, const TRect& rect) {
  Draw(state,
       [&](TImageTarget& t, const TDrawState& s, TPoint d) { t.Rectangle(s, Offset(rect, d.X, d.Y)); });
}

void TWindowSurface::Ellipse(const TDrawState& state, const TRect& rect) {
  Draw(state, [&](TImageTarget& t, const TDrawState& s, TPoint d) { t.Ellipse(s, Offset(rect, d.X, d.Y)); });
}

void TWindowSurface::FillRect(const TDrawState& state, const TRect& rect) {
  Draw(state, [&](TImageTarget& t, const TDrawState& s, TPoint d) { t.FillRect(s, Offset(rect, d.X, d.Y)); });
}

void TWindowSurface::FillRects(const TDrawState& state, std::span<const TRect> rects) {
  Draw(state, [&](TImageTarget& t, const TDrawState& s, TPoint d) {
    std::vector<TRect> shifted(rects.begin(), rects.end());
    for (TRect& r : shifted) r = Offset(r, d.X, d.Y);
    t.FillRects(s, shifted);
  });
}

void TWindowSurface::TextOut(const TDrawState& state, int x, int y, std::string_view text) {
  Draw(state, [&](TImageTarget& t, const TDrawState& s, TPoint d) { t.TextOut(s, x + d.X, y + d.Y, text); });
}

TSize TWindowSurface::TextExtent(const TFontData& font, std::string_view text) const {
  if (TWindowRecord* r = Record(FHandle)) return Picture(r).TextExtent(font, text);
  static TImageTarget metrics(1, 1);
  return metrics.TextExtent(font, text);
}

bool TWindowSurface::Prepare(TWindowRecord* r, TDrawState& state, TPoint& delta) const {
  TRect area;
  if (FWhole) {
    const TRect& in = r->Insets;
    delta = r->FrameOutside ? TPoint{-in.Left, -in.Top} : TPoint{0, 0};
    area = TRect{0, 0, r->Host ? r->Host->width() : 0, r->Host ? r->Host->height() : 0};
  } else {
    const TRect client = ClientInHost(r);
    delta = TPoint{client.Left, client.Top};
    area = client;
    if (FArea) area = IntersectRects(area, Offset(*FArea, delta.X, delta.Y));
  }
  delta = TPoint{delta.X + FOffset.X, delta.Y + FOffset.Y};
  if (state.Clip) area = IntersectRects(area, Offset(*state.Clip, delta.X, delta.Y));
  state.Clip = area;
  state.BrushOrigin = TPoint{state.BrushOrigin.X + delta.X, state.BrushOrigin.Y + delta.Y};
  return !area.IsEmpty();
}

template <class F>
void TWindowSurface::Draw(const TDrawState& state, F&& draw) {
  TWindowRecord* r = Record(FHandle);
  if (!r) return;
  TDrawState s = state;
  TPoint d;
  if (!Prepare(r, s, d)) return;
  draw(Picture(r), s, d);
  PictureChanged(r);
}

std::unique_ptr<TCanvasTarget> MakeClientTarget(HWND handle, TPoint offset, const TRect* clip) {
  auto surface = std::make_unique<TWindowSurface>();
  surface->Set(handle, false, offset, clip ? std::optional<TRect>(*clip) : std::optional<TRect>());
  return surface;
}

std::unique_ptr<TCanvasTarget> MakeWindowTarget(HWND handle) {
  auto surface = std::make_unique<TWindowSurface>();
  surface->Set(handle, true, TPoint{}, std::optional<TRect>());
  return surface;
}

// ---------------------------------------------------------------------------------------------
// Delivery and default processing

void Guarded(TObject* sender, const std::function<void()>& function) {
  try {
    function();
  } catch (const std::exception& error) {
    if (Application) Application->HandleException(sender, error);
  } catch (...) {
    if (Application) Application->HandleException(sender, Exception("Unknown error"));
  }
}

void RunFromToolkit(TObject* sender, std::function<void()> work) {
  if (!Polling()) {
    Guarded(sender, work);
    return;
  }
  DeferToLoop([guard = TGuardedPtr<TObject>(sender), hasSender = sender != nullptr, work = std::move(work)] {
    if (hasSender && !guard) return;
    Guarded(guard.Get(), work);
  });
}

LRESULT Deliver(TWindowRecord* r, TMessage& message, bool catchErrors) {
  TWinControl* control = r->Control;
  const HWND handle = r->Handle;
  auto call = [&] {
    if (control) {
      const TWndMethod& proc = control->WindowProc();
      if (proc) {
        proc(message);
      } else {
        control->WndProc(message);
      }
    } else if (r->Proc) {
      r->Proc(message);
    } else {
      DefaultProcessing(r, message);
    }
  };
  (void)handle;
  if (catchErrors) {
    Guarded(control, call);
  } else {
    call();
  }
  return message.Result;
}

// Whether the window stands in a pop-up window that takes no activation (a drop-down list).
static bool InNoActivatePopup(HWND handle) {
  const TWindowRecord* root = Record(GetRootWindow(handle));
  return root && root->Kind == TWindowKind::Popup && (root->ExStyle & WS_EX_NOACTIVATE);
}

void DefaultProcessing(TWindowRecord* r, TMessage& m) {
  const HWND handle = r->Handle;
  // A standard control that a click focuses takes the focus before it sees the press, unless it
  // stands in a window that takes no activation (a drop-down list): the focus stays where it is.
  if ((m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) && r->Native &&
      (r->Native->focusPolicy() & Qt::ClickFocus) && GetFocus() != handle && IsWindowEnabled(handle) &&
      !InNoActivatePopup(handle)) {
    SetFocusBy(handle, TFocusArrival::Click);
    if (!(r = Record(handle))) return;
  }
  ReplayNative(r, m);
  if (!(r = Record(handle))) return;
  switch (m.Msg) {
    case WM_NCHITTEST:
      m.Result = DefaultHitTest(r, LParamToPoint(m.LParam));
      break;
    case WM_NCCALCSIZE: {
      TRect* rect = RectOf(m.LParam);
      if (rect && !r->FrameOutside) {
        const TRect in = DefaultInsets(r->Style, r->ExStyle);
        *rect = TRect{rect->Left + in.Left, rect->Top + in.Top,
                      std::max(rect->Left + in.Left, rect->Right - in.Right),
                      std::max(rect->Top + in.Top, rect->Bottom - in.Bottom)};
      }
      m.Result = 0;
      break;
    }
    case WM_NCPAINT:
      DefaultNcPaint(r);
      break;
    case WM_NCACTIVATE:
      r->NcActive = m.WParam != 0;
      r->NcInvalid = true;
      if (r->Host) r->Host->update();
      m.Result = 1;
      break;
    case WM_ERASEBKGND:
      if (HDC dc = reinterpret_cast<HDC>(m.WParam)) {
        const TBrushData saved = dc->Brush().Data();
        dc->Brush().SetData(TBrushData{clBtnFace, bsSolid});
        dc->FillRect(dc->ClipRect());
        dc->Brush().SetData(saved);
      }
      m.Result = 1;
      break;
    case WM_PAINT: {
      TPaintStruct paint;
      BeginPaint(handle, paint);
      EndPaint(handle, paint);
      break;
    }
    case WM_SETCURSOR: {
      if (r->Kind == TWindowKind::Child && r->Parent &&
          SendMessage(r->Parent, WM_SETCURSOR, m.WParam, m.LParam)) {
        m.Result = 1;
        break;
      }
      const int hit = static_cast<std::int16_t>(m.LParamLo());
      TCursor shape = crDefault;
      switch (hit) {
        case HTLEFT:
        case HTRIGHT:
          shape = crSizeWE;
          break;
        case HTTOP:
        case HTBOTTOM:
          shape = crSizeNS;
          break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
          shape = crSizeNWSE;
          break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
          shape = crSizeNESW;
          break;
        default:
          shape = crArrow;
          break;
      }
      if (hit == HTERROR) break;
      ::SetCursor(LoadStandardCursor(shape));
      m.Result = hit == HTCLIENT ? 0 : 1;
      break;
    }
    case WM_MOUSEACTIVATE:
      if (r->Kind == TWindowKind::Child && r->Parent) {
        m.Result = SendMessage(r->Parent, WM_MOUSEACTIVATE, m.WParam, m.LParam);
        if (m.Result) break;
      }
      m.Result =
          (r->Kind == TWindowKind::Popup || (r->ExStyle & WS_EX_NOACTIVATE)) ? MA_NOACTIVATE : MA_ACTIVATE;
      break;
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(m.LParam);
      r->Text = text ? text : "";
      if (r->Host && (r->Kind == TWindowKind::Form || r->Kind == TWindowKind::Popup))
        r->Host->setWindowTitle(QString::fromStdString(r->Text));
      if (r->Frame) r->Frame->setWindowTitle(QString::fromStdString(r->Text));
      if ((r->Style & WS_CAPTION) == WS_CAPTION) {
        r->NcInvalid = true;
        if (r->Host) r->Host->update();
      }
      m.Result = 1;
      break;
    }
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(m.LParam);
      const std::size_t size = static_cast<std::size_t>(m.WParam);
      if (!buffer || size == 0) {
        m.Result = 0;
        break;
      }
      std::size_t length = std::min(r->Text.size(), size - 1);
      // Never cut a UTF-8 sequence.
      while (length > 0 && length < r->Text.size() &&
             (static_cast<unsigned char>(r->Text[length]) & 0xC0) == 0x80)
        --length;
      std::memcpy(buffer, r->Text.data(), length);
      buffer[length] = '\0';
      m.Result = static_cast<LRESULT>(length);
      break;
    }
    case WM_GETTEXTLENGTH:
      m.Result = static_cast<LRESULT>(r->Text.size());
      break;
    case WM_CLOSE:
      DestroyWindow(handle);
      break;
    case WM_SYSCOMMAND:
      switch (m.WParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessage(handle, WM_CLOSE);
          break;
        case SC_MINIMIZE:
          ShowWindow(handle, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          ShowWindow(handle, SW_MAXIMIZE);
          break;
        case SC_RESTORE:
          ShowWindow(handle, SW_RESTORE);
          break;
        case SC_MOVE:
          // The window manager moves a form in its frame.
          if (!r->FrameOutside || r->Kind == TWindowKind::MDIChild) MoveSizeLoop(r, m.WParam, m.LParam);
          break;
        case SC_SIZE:
          // The window manager sizes a form by its frame and from its window menu; a press on a size grip
          // inside the form (an edge in the low bits) sizes it by the layer's loop. A maximised window
          // keeps its size.
          if (!r->Maximized &&
              (!r->FrameOutside || r->Kind == TWindowKind::MDIChild || (m.WParam & 0xF) != 0))
            MoveSizeLoop(r, m.WParam, m.LParam);
          break;
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
          if (r->Kind == TWindowKind::MDIChild)
            SendMessage(r->Parent, WM_MDINEXT, static_cast<WPARAM>(handle),
                        (m.WParam & 0xFFF0) == SC_PREVWINDOW);
          break;
        case SC_KEYMENU:
          if (r->Kind == TWindowKind::MDIChild && m.LParam == '-') ChildWindowMenu(r, true);
          break;
        case SC_MOUSEMENU:
          if (r->Kind == TWindowKind::MDIChild) ChildIconMenu(r);
          break;
        default:
          break;
      }
      break;
    case WM_NCLBUTTONDOWN: {
      // The window's hit test decided what a press on its frame does.
      const int hit = static_cast<int>(m.WParam);
      if (hit == HTCAPTION) {
        SendMessage(handle, WM_SYSCOMMAND, SC_MOVE | 2, m.LParam);
      } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
        // A child without a sizing border of its own (a status bar's size grip) sizes the window it
        // stands in.
        HWND sized = handle;
        for (TWindowRecord* w = r; w && w->Kind == TWindowKind::Child && !(w->Style & WS_THICKFRAME);
             w = Record(w->Parent))
          sized = w->Parent;
        SendMessage(sized, WM_SYSCOMMAND, SC_SIZE | static_cast<WPARAM>(hit - HTLEFT + 1), m.LParam);
      } else if (hit == HTCLOSE) {
        SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, m.LParam);
      } else if (hit == HTSYSMENU) {
        SendMessage(handle, WM_SYSCOMMAND, SC_MOUSEMENU | static_cast<WPARAM>(HTSYSMENU), m.LParam);
      }
      break;
    }
    case WM_NCLBUTTONDBLCLK:
      if (m.WParam == HTCAPTION && (r->Style & WS_MAXIMIZEBOX))
        SendMessage(handle, WM_SYSCOMMAND, r->Maximized ? SC_RESTORE : SC_MAXIMIZE, m.LParam);
      // A double click on the icon closes the window (whether or not its first click opened a menu).
      if (m.WParam == HTSYSMENU) SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, m.LParam);
      break;
    case WM_RBUTTONUP: {
      TPoint point = LParamToPoint(m.LParam);
      ClientToScreen(handle, point);
      SendMessage(handle, WM_CONTEXTMENU, static_cast<WPARAM>(handle), PointToLParam(point));
      break;
    }
    case WM_NCRBUTTONUP:
      // The point is on the screen already.
      SendMessage(handle, WM_CONTEXTMENU, static_cast<WPARAM>(handle), m.LParam);
      break;
    case WM_CONTEXTMENU:
      // A right click on an MDI child's caption or icon: its window menu, where the click was.
      if (const LRESULT hit = r->Kind == TWindowKind::MDIChild && m.LParam != MakeLParam(-1, -1)
                                  ? SendMessage(handle, WM_NCHITTEST, 0, m.LParam)
                                  : LRESULT{HTNOWHERE};
          hit == HTCAPTION || hit == HTSYSMENU) {
        if (IsWindow(handle)) TrackWindowMenu(handle, LParamToPoint(m.LParam));
        m.Result = 1;
        break;
      }
      [[fallthrough]];
    case WM_HELP:
    case WM_MOUSEWHEEL:
      if (r->Kind == TWindowKind::Child && r->Parent)
        m.Result = SendMessage(r->Parent, m.Msg, m.WParam, m.LParam);
      break;
    case WM_SYSKEYDOWN:
      if (m.WParam == VK_F4 && (m.LParam & (1 << 29)))
        SendMessage(GetRootWindow(handle), WM_SYSCOMMAND, SC_CLOSE);
      // Shift+F10 asks the focused window for its context menu, as the context-menu key does.
      if (m.WParam == VK_F10 && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0 &&
          !(m.LParam & (1 << 29)))
        SendMessage(handle, WM_CONTEXTMENU, static_cast<WPARAM>(handle), MakeLParam(-1, -1));
      break;
    case WM_KEYUP:
      if (m.WParam == VK_APPS)
        SendMessage(handle, WM_CONTEXTMENU, static_cast<WPARAM>(handle), MakeLParam(-1, -1));
      break;
    case WM_ACTIVATE:
      if (LoWord(m.WParam) != WA_INACTIVE && !(HiWord(m.WParam))) {
        const HWND focus = GetFocus();
        if (focus != handle && !IsChild(handle, focus)) SetFocus(handle);
      }
      break;
    case WM_WINDOWPOSCHANGED: {
      const TWindowPos* pos = WindowPosOf(m.LParam);
      if (pos && !(pos->flags & SWP_NOMOVE)) SendMessage(handle, WM_MOVE, 0, MakeLParam(pos->x, pos->y));
      if (pos && !(pos->flags & SWP_NOSIZE)) {
        TRect client;
        GetClientRect(handle, client);
        const WPARAM kind = r->Minimized ? SIZE_MINIMIZED : r->Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(handle, WM_SIZE, kind, MakeLParam(client.Width(), client.Height()));
      }
      break;
    }
    case WM_GETMINMAXINFO: {
      if (TMinMaxInfo* info = MinMaxInfoOf(m.LParam)) {
        const TRect work = WorkAreaRect();
        info->ptMaxSize = TPoint{work.Width(), work.Height()};
        info->ptMaxPosition = TPoint{work.Left, work.Top};
        // A window with a caption keeps it with its buttons, and a strip of its client area below.
        int minHeight = GetSystemMetrics(SM_CYMINTRACK);
        if ((r->Style & WS_CAPTION) == WS_CAPTION) {
          const TRect frame = DefaultInsets(r->Style, r->ExStyle);
          minHeight = std::max(minHeight, frame.Top + frame.Bottom + GetSystemMetrics(SM_CYSMCAPTION));
        }
        info->ptMinTrackSize = TPoint{GetSystemMetrics(SM_CXMINTRACK), minHeight};
        info->ptMaxTrackSize = TPoint{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
      }
      break;
    }
    case WM_CANCELMODE:
      if (GetCapture() == handle) ReleaseCapture();
      break;
    case WM_GETDLGCODE:
      m.Result = 0;
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// The event filter

namespace {

// The form shown modally last that is visible and takes input, or 0.
HWND ShownModalForm() {
  for (HWND top : State().TopLevels) {
    TWindowRecord* r = Record(top);
    if (r && r->Visible && ShownAsModal(r) && IsWindowEnabled(top)) return top;
  }
  return 0;
}

// Whether the window's top-level window is shown.
bool InShownWindow(const TWindowRecord* r) {
  const TWindowRecord* root = Record(GetRootWindow(r->Handle));
  return root && root->Visible;
}

// How long the window manager may take to answer a request of activation before the layer follows
// what the toolkit reports again, in milliseconds.
constexpr std::uint32_t kActivationAnswerTime = 1000;

// The one place where the layer follows the window manager's activation (on a display): it runs from
// the loop, compares the toolkit's active window with the layer's and makes the layer agree, without
// asking the window manager for anything, so no report is ever echoed back to it. Only a window that
// a modal form disabled passes the activation on to that form, as the system does.
void SyncActivation() {
  TLayerState& s = State();
  s.ActivationSyncPending = false;
  if (OffscreenPlatform()) return;
  // The program's own request goes out first; the window manager's answer brings the next sync.
  if (s.PendingActivation) return;
  QWidget* window = QApplication::activeWindow();
  TWindowRecord* r = window ? RecordOfObject(window) : nullptr;
  if (r) r = Record(GetRootWindow(r->Handle));
  const bool appActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
  if (s.RequestedActive) {
    const std::uint32_t waited = GetTickCount() - s.RequestTime;
    if ((!r || r->Handle != s.RequestedActive) && waited < kActivationAnswerTime &&
        IsWindow(s.RequestedActive)) {
      // A report from before the window manager took the request: look again once it had time.
      QTimer::singleShot(static_cast<int>(kActivationAnswerTime - waited) + 1,
                         [] { ScheduleActivationSync(); });
      return;
    }
    s.RequestedActive = 0;
  }
  if (!appActive) {
    if (s.AppActive) ApplicationActivated(false);
    return;
  }
  // A dialog of the toolkit (a file dialog) is active: the program's own windows keep their state.
  if (!r) return;
  // Menus, hints and lists never take the activation; the activation of a form that was hidden
  // meanwhile comes too late: it went on to another window when the form was hidden.
  if (r->Kind != TWindowKind::Form || !r->Visible) return;
  if (!IsWindowEnabled(r->Handle)) {
    if (const HWND modal = ShownModalForm()) {
      if (s.Active != modal) ActivateWindowCore(modal, false);
      RaiseTopLevel(modal);
      if (s.Active == modal) s.PendingActivation = modal;
    }
    return;
  }
  if (s.Active != r->Handle || !s.AppActive) ActivateWindowCore(r->Handle, false);
}

}  // namespace

bool TLayerFilter::eventFilter(QObject* object, QEvent* event) {
  TLayerState& state = State();
  // Also while a computation polls: the toolkit's own choice of a focus would activate a document.
  if (event->type() == QEvent::WindowActivate && object->isWidgetType() &&
      static_cast<QWidget*>(object)->isWindow())
    WindowActivated(static_cast<QWidget*>(object));
  if (state.Polling) return WhilePolling(object, event);
  // The toolkit's own processing of an event the layer replays (and its propagation to parents).
  if (state.Replaying) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return Mouse(object, static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
      return Wheel(object, static_cast<QWheelEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return Key(object, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      Focus(object, static_cast<QFocusEvent*>(event));
      return false;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
      // The layer compares its activation with the toolkit's from the loop (SyncActivation).
      if (!OffscreenPlatform() && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
        ScheduleActivationSync();
      return false;
    case QEvent::ApplicationStateChange:
      if (object == QCoreApplication::instance() && !OffscreenPlatform()) ScheduleActivationSync();
      return false;
    case QEvent::Close:
      return Close(object, static_cast<QCloseEvent*>(event));
    case QEvent::Resize:
    case QEvent::Move:
      Geometry(object, event->spontaneous());
      return false;
    case QEvent::WindowStateChange:
      if (object->isWindowType()) {
        if (event->spontaneous()) ManagerState(object);
      } else {
        WindowState(object);
      }
      return false;
    case QEvent::Leave:
      Leave(object);
      return false;
    case QEvent::ContextMenu:
      return RecordOfObject(object) != nullptr;
    default:
      return false;
  }
}

namespace {

// The key table follows a key the toolkit delivered: the key itself, the lock state of Caps Lock (once
// per key, where the event reaches its first window: toggle), and Shift, Ctrl and Alt as the event's
// modifiers give them.
void FollowKeyState(const QKeyEvent& event, bool toggle) {
  const bool release = event.type() == QEvent::KeyRelease;
  const auto vk = static_cast<int>(VirtualKeyOf(event));
  if (vk <= 0 || vk > 255) return;
  if (toggle && !release && vk == VK_CAPITAL) State().Keys[vk] ^= 1;
  SetKeyDown(vk, !release);
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return;
  const Qt::KeyboardModifiers mods = event.modifiers();
  UpdateModifierKeys(mods & Qt::ShiftModifier, mods & Qt::ControlModifier, mods & Qt::AltModifier);
}

bool DeliverInput(TQueuedMessage message) {
  if (State().Capturing) {
    Enqueue(std::move(message));
    return true;
  }
  TDeliveryScope scope;
  const std::uint64_t serial = ++State().InputSerial;
  message.Serial = serial;
  ProcessRetrieved(message);
  // The characters of a key (queued by TranslateMessage) are dispatched right after it.
  auto& queue = State().Queue;
  while (!queue.empty() && queue.front().Translated && queue.front().Serial == serial) {
    TQueuedMessage chars = std::move(queue.front());
    queue.pop_front();
    ProcessRetrieved(chars);
  }
  return true;
}

std::shared_ptr<QEvent> Clone(const QEvent* event) {
  return std::shared_ptr<QEvent>(event->clone());
}

WPARAM MouseKeys() {
  return MouseKeysOf(State().Keys);
}

// The window under a mouse event and its hit-test code; 0 when none of the program's windows is
// under the point. (The capture takes the input when it is taken from the queue.)
HWND MouseTarget(TPoint screen, int& hit) {
  const HWND target = WindowFromPoint(screen);
  hit = HTNOWHERE;
  if (!target) return 0;
  if (!IsWindowEnabled(GetRootWindow(target)) || !IsWindowEnabled(target)) {
    hit = HTERROR;
    return target;
  }
  hit = static_cast<int>(SendMessage(target, WM_NCHITTEST, 0, PointToLParam(screen)));
  return target;
}

void NoteMouseWindow(HWND target, bool client) {
  TLayerState& s = State();
  if (s.MouseWindow != target || s.MouseInClient != client) {
    if (TWindowRecord* old = Record(s.MouseWindow)) {
      if (old->TrackLeave && (s.MouseWindow != target || !client)) {
        old->TrackLeave = false;
        old->TrackHover = false;
        PostMessage(old->Handle, WM_MOUSELEAVE);
      }
      if (old->TrackNcLeave && (s.MouseWindow != target || client)) {
        old->TrackNcLeave = false;
        PostMessage(old->Handle, WM_NCMOUSELEAVE);
      }
    }
    s.MouseWindow = target;
    s.MouseInClient = client;
  }
}

}  // namespace

bool TLayerFilter::Mouse(QObject* object, QMouseEvent* event) {
  TWindowRecord* r = RecordOfObject(object);
  if (!r) return false;
  TLayerState& s = State();
  const QPoint global = event->globalPosition().toPoint();
  const TPoint screen{global.x(), global.y()};
  SetInputCursorPos(screen);
  const Qt::MouseButtons buttons = event->buttons();
  SetKeyDown(VK_LBUTTON, buttons & Qt::LeftButton);
  SetKeyDown(VK_RBUTTON, buttons & Qt::RightButton);
  SetKeyDown(VK_MBUTTON, buttons & Qt::MiddleButton);
  const Qt::KeyboardModifiers mods = event->modifiers();
  UpdateModifierKeys(mods & Qt::ShiftModifier, mods & Qt::ControlModifier, mods & Qt::AltModifier);

  // The title bar and borders of an MDI child belong to the toolkit; the hooks still see presses. The
  // icon at the left end of the caption is the layer's, as in a frame of its own: its presses are
  // input of the child's (HTSYSMENU).
  if (r->Frame && object == r->Frame.data() &&
      (event->type() == QEvent::MouseMove || !ChildIconRect(r).Contains(screen.X, screen.Y))) {
    if (event->type() == QEvent::MouseButtonPress) {
      const UINT msg = event->button() == Qt::RightButton    ? WM_NCRBUTTONDOWN
                       : event->button() == Qt::MiddleButton ? WM_NCMBUTTONDOWN
                                                             : WM_NCLBUTTONDOWN;
      TMouseHookStruct hook{screen, r->Handle, HTCAPTION, 0};
      TDeliveryScope scope;
      if (CallHooks(WH_MOUSE, HC_ACTION, msg, reinterpret_cast<LPARAM>(&hook))) return true;
    }
    return false;
  }
  // The toolkit hands a widget the second press of a double click either as a press followed by a
  // double-click event of the same time, or as the double-click event alone: that one is the press.
  // A double-click event repeats a press only while that press is down: a loaded X server can stamp
  // both clicks of a double click with the same time. The layer tells double clicks itself, from the
  // presses.
  const bool press =
      event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  if (event->type() == QEvent::MouseButtonDblClick && s.HaveLastPress &&
      s.LastPressTimestamp == event->timestamp())
    return true;
  if (press) {
    s.LastInputKeys = false;
    s.HaveLastPress = true;
    s.LastPressTimestamp = event->timestamp();
  } else if (event->type() == QEvent::MouseButtonRelease) {
    s.HaveLastPress = false;
  }

  int hit = HTCLIENT;
  const HWND target = MouseTarget(screen, hit);
  // Input off the program's windows goes to the capture alone; while it waits in the queue, a press
  // before it may yet set one (a drag that starts a loop), so taking it decides.
  if (!target && !s.Capture && !s.Capturing) return true;
  if (target && !Record(target)) return true;
  const bool client = hit == HTCLIENT;
  UINT msg = 0;
  int buttonIndex = 0;
  switch (event->button()) {
    case Qt::RightButton:
      buttonIndex = 1;
      break;
    case Qt::MiddleButton:
      buttonIndex = 2;
      break;
    default:
      buttonIndex = 0;
      break;
  }
  const UINT firstDown = client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN;
  if (event->type() == QEvent::MouseMove) {
    msg = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  } else if (press) {
    // A double click is told when the press is taken from the queue, on the window that takes it.
    msg = firstDown + 3 * buttonIndex;
  } else {
    msg = firstDown + 3 * buttonIndex + 1;
  }
  // While a window holds the capture, the mouse stays in it.
  NoteMouseWindow(s.Capture ? s.Capture : target, client || s.Capture != 0);

  TQueuedMessage queued;
  queued.Input = true;
  queued.HitTest = hit;
  queued.Msg.hwnd = target;
  queued.Msg.message = msg;
  queued.Msg.time = GetTickCount();
  queued.Msg.pt = screen;
  queued.InputTime = static_cast<std::uint32_t>(event->timestamp());
  if (client) {
    TPoint point = screen;
    ScreenToClient(target, point);
    queued.Msg.wParam = MouseKeys();
    queued.Msg.lParam = PointToLParam(point);
  } else {
    queued.Msg.wParam = static_cast<WPARAM>(hit);
    queued.Msg.lParam = PointToLParam(screen);
  }
  // A press on a child's icon is the layer's alone: the toolkit's frame never sees it.
  if (!(r->Frame && object == r->Frame.data())) queued.Native = Clone(event);
  queued.NativeTarget = object;
  queued.Keys = KeySnapshot();
  return DeliverInput(std::move(queued));
}

bool TLayerFilter::Wheel(QObject* object, QWheelEvent* event) {
  TWindowRecord* r = RecordOfObject(object);
  if (!r) return false;
  const QPoint global = event->globalPosition().toPoint();
  const TPoint screen{global.x(), global.y()};
  // The wheel turns the focus, else the capture, else what is under the pointer.
  HWND target = GetFocus();
  if (!Record(target)) target = GetCapture();
  if (!Record(target)) {
    int hit = HTCLIENT;
    target = MouseTarget(screen, hit);
    if (hit == HTERROR) target = 0;
  }
  if (!target) return true;
  const int delta = event->angleDelta().y();
  TQueuedMessage queued;
  queued.Input = true;
  queued.HitTest = HTCLIENT;
  queued.Msg.hwnd = target;
  queued.Msg.message = WM_MOUSEWHEEL;
  queued.Msg.wParam = MakeWParam(static_cast<int>(MouseKeys()), delta);
  queued.Msg.lParam = PointToLParam(screen);
  queued.Msg.time = GetTickCount();
  queued.Msg.pt = screen;
  queued.Native = Clone(event);
  queued.NativeTarget = object;
  queued.Keys = KeySnapshot();
  return DeliverInput(std::move(queued));
}

bool TLayerFilter::Key(QObject* object, QKeyEvent* event) {
  TLayerState& s = State();
  const auto vk = static_cast<int>(VirtualKeyOf(*event));
  const bool wasDown = vk > 0 && vk <= 255 && (s.Keys[vk] & 0x80) != 0;
  TWindowRecord* r = RecordOfObject(object);
  // The key state follows every key the program gets, those of the toolkit's own windows (a file
  // dialog) and those dropped below included: a key released there is not held down afterwards. (The
  // toolkit first hands each key to the window system's window of the widget, then to the widget: the
  // widget counts.)
  if (r || object->isWidgetType()) FollowKeyState(*event, r != nullptr);
  if (!r) return false;
  if (!InShownWindow(r)) {
    // The toolkit still sends keys to a form that was hidden while the window manager's focus was
    // on its way to it: they belong to the window that has the focus.
    TWindowRecord* focus = Record(s.Focus);
    if (!focus || !InShownWindow(focus) ||
        !(focus->Native ? static_cast<QObject*>(focus->Native.data()) : focus->Host.data())) {
      TraceKey("dropped: its window is hidden and no shown window has the focus",
               event->type() == QEvent::KeyRelease ? WM_KEYUP : WM_KEYDOWN, VirtualKeyOf(*event), r->Handle);
      return true;
    }
    r = focus;
    object = focus->Native ? static_cast<QObject*>(focus->Native.data()) : focus->Host.data();
  } else if (TWindowRecord* focus = Record(s.Focus);
             focus && focus != r && InShownWindow(focus) && InNoActivatePopup(s.Focus)) {
    // The focus lies in a window that takes no activation (an editor in a menu or on a floating
    // bar): the toolkit still gives the keys to the active window, but they belong to the focus.
    if (QObject* target = focus->Native ? static_cast<QObject*>(focus->Native.data()) : focus->Host.data()) {
      r = focus;
      object = target;
    }
  }
  const bool release = event->type() == QEvent::KeyRelease;
  if (vk == 0 || vk > 255) return false;
  if (!release) {
    s.LastInputKeys = true;
    // The keys that move the focus or reach the menus make the window show its keyboard cues.
    const auto key = static_cast<unsigned>(vk);
    if (key == VK_TAB || key == VK_MENU || (key >= VK_LEFT && key <= VK_DOWN))
      ShowKeyboardCues(GetRootWindow(r->Handle));
  }
  const bool alt = (s.Keys[VK_MENU] & 0x80) != 0 || (vk == VK_MENU && release);
  const bool ctrl = (s.Keys[VK_CONTROL] & 0x80) != 0;
  const bool sys = (alt && !ctrl) || (vk == VK_F10 && !ctrl);
  LPARAM data = 1 | (static_cast<LPARAM>(ScanCodeOf(vk) & 0xFF) << 16);
  if (IsExtendedKey(vk)) data |= 1L << 24;
  if (alt && !ctrl) data |= 1L << 29;
  if (wasDown || release || event->isAutoRepeat()) data |= 1L << 30;
  if (release) data |= 1L << 31;
  HWND target = r->Handle;
  TQueuedMessage queued;
  queued.Input = true;
  queued.Msg.hwnd = target;
  queued.Msg.message = release ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
  queued.Msg.wParam = static_cast<WPARAM>(vk);
  queued.Msg.lParam = data;
  queued.Msg.time = GetTickCount();
  queued.Msg.pt = s.CursorPos;
  queued.Native = Clone(event);
  queued.NativeTarget = object;
  queued.Keys = KeySnapshot();
  TraceKey(s.Capturing ? "received, queued" : "received, dispatched at once", queued.Msg.message,
           queued.Msg.wParam, target);
  return DeliverInput(std::move(queued));
}

void TLayerFilter::Focus(QObject* object, QFocusEvent* event) {
  TLayerState& s = State();
  if (event->type() == QEvent::FocusIn && object->isWidgetType())
    ApplyKeyboardCues(static_cast<QWidget*>(object));
  if (s.SyncingFocus) return;
  TWindowRecord* r = RecordOfObject(object);
  if (!r) return;
  if (event->type() == QEvent::FocusIn && s.Focus != r->Handle && InShownWindow(r)) {
    // The window manager activated another window: the layer follows from the loop, and the focus
    // with the activation.
    if (!OffscreenPlatform() && GetRootWindow(r->Handle) != s.Active) {
      TWindowRecord* root = Record(GetRootWindow(r->Handle));
      if (root && root->Kind == TWindowKind::Form) {
        ScheduleActivationSync();
        return;
      }
    }
    // A window that takes no activation (a drop-down list) never takes the focus by itself: the
    // toolkit's focus goes back to the window that has it.
    TWindowRecord* root = Record(GetRootWindow(r->Handle));
    if (root && root->Kind == TWindowKind::Popup && (root->ExStyle & WS_EX_NOACTIVATE)) {
      if (TWindowRecord* focus = Record(s.Focus)) {
        QWidget* widget = focus->Native ? focus->Native.data() : focus->Host.data();
        s.SyncingFocus = true;
        if (widget) widget->setFocus(Qt::OtherFocusReason);
        s.SyncingFocus = false;
      }
      return;
    }
    TDeliveryScope scope;
    const Qt::FocusReason reason = event->reason();
    ChangeFocus(r->Handle, false,
                reason == Qt::MouseFocusReason          ? TFocusArrival::Click
                : reason == Qt::ActiveWindowFocusReason ? TFocusArrival::Return
                                                        : TFocusArrival::Chosen);
  }
}

void TLayerFilter::WindowActivated(QWidget* window) {
  // Once the activation events are out, the toolkit gives its focus to the widget that had it in the
  // window, or, when that one left the window (a panel that floated with the focus), to the first widget
  // of its chain, which may lie in any document: its MDI area would activate that one, raise it under
  // the pointer and leave a click on it without a focus to give. The window itself takes the focus then:
  // the layer's activation of the window decides where it goes, and a click meanwhile gives it as usual.
  if (!RecordOfObject(window)) return;
  if (QWidget* focus = window->focusWidget(); focus && focus->isVisible()) return;
  const TRestore syncing(State().SyncingFocus, true);
  window->setFocus(Qt::OtherFocusReason);
}

namespace {

// The bounds of a form in the window manager's frame around its client area on the screen, and the
// insets of that frame. The frame is the layer's own, except while the window manager holds the form
// maximised: the form then covers the work area of its screen, as a form the layer maximises does
// (WM_GETMINMAXINFO), and its insets are what the window manager's frame takes of it.
TRect FramedFormBounds(const TWindowRecord* r, const QRect& client, TRect& insets) {
  const TRect c = FromQRect(client);
  if (HeldMaximized(r) && r->ManagerMaximized) {
    const TRect b = MonitorWorkArea(TPoint{c.Left + c.Width() / 2, c.Top + c.Height() / 2});
    insets = TRect{c.Left - b.Left, c.Top - b.Top, b.Right - c.Right, b.Bottom - c.Bottom};
    return b;
  }
  insets = FormFrameInsets(r);
  return TRect{c.Left - insets.Left, c.Top - insets.Top, c.Right + insets.Right, c.Bottom + insets.Bottom};
}

}  // namespace

void TLayerFilter::Geometry(QObject* object, bool fromSystem) {
  if (!object->isWidgetType()) return;
  TWindowRecord* r = RecordOfObject(object);
  if (!r || r->Destroying) return;
  if (r->Applying || !r->Created) {
    // The layer's own placing tells nothing new; the window manager's geometry that comes meanwhile
    // (it maximized the window as the layer placed it) waits until the layer is done.
    if (fromSystem) r->GeometryMissed = true;
    return;
  }
  auto* widget = static_cast<QWidget*>(object);
  if (r->Kind == TWindowKind::MDIChild && r->Frame && widget == r->Host) {
    // The MDI area lays the client out inside the frame after the frame's own resize event.
    if (r->Minimized) return;
    TDeliveryScope scope;
    ClientPlacedOutside(r);
    return;
  }
  if (widget != OuterWidget(r)) return;
  TRect bounds = r->Bounds;
  TRect insets = r->Insets;
  const QRect g = widget->geometry();
  switch (r->Kind) {
    case TWindowKind::Form: {
      bounds = r->DrawnFrame ? FromQRect(g) : FramedFormBounds(r, g, insets);
      break;
    }
    case TWindowKind::MDIChild:
    case TWindowKind::Popup:
      bounds = FromQRect(g);
      break;
    default:
      return;
  }
  if (bounds == r->Bounds && insets == r->Insets) return;
  TDeliveryScope scope;
  BoundsChangedOutside(r, bounds, insets);
}

bool TLayerFilter::WhilePolling(QObject* object, QEvent* event) {
  TLayerState& s = State();
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      // Keys go: only the key state follows, and a press of the polled key is noted.
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool release = event->type() == QEvent::KeyRelease;
      const auto vk = static_cast<int>(VirtualKeyOf(*key));
      FollowKeyState(*key, true);
      if (vk > 0 && vk <= 255) {
        if (!release && static_cast<UINT>(vk) == s.PollKey) s.PollKeyHit = true;
        TraceKey("discarded by a poll", release ? WM_KEYUP : WM_KEYDOWN, static_cast<WPARAM>(vk),
                 RecordOfObject(object) ? RecordOfObject(object)->Handle : 0);
      }
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // The release of a press whose window holds the capture reaches it from the loop (no hit test
      // runs for it), so that a drag ends; all other mouse input goes.
      if (event->type() == QEvent::MouseButtonRelease && s.Capture && RecordOfObject(object))
        return Mouse(object, mouse);
      const QPoint global = mouse->globalPosition().toPoint();
      SetInputCursorPos(TPoint{global.x(), global.y()});
      const Qt::MouseButtons buttons = mouse->buttons();
      SetKeyDown(VK_LBUTTON, buttons & Qt::LeftButton);
      SetKeyDown(VK_RBUTTON, buttons & Qt::RightButton);
      SetKeyDown(VK_MBUTTON, buttons & Qt::MiddleButton);
      return true;
    }
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::InputMethod:
      return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationStateChange:
      if (!OffscreenPlatform()) ScheduleActivationSync();
      return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      // The toolkit's focus is put right by the layer's own from the loop.
      if (!OffscreenPlatform() && RecordOfObject(object)) ScheduleActivationSync();
      return false;
    case QEvent::Close: {
      TWindowRecord* r = RecordOfObject(object);
      if (!r || !object->isWidgetType() || object != OuterWidget(r)) return false;
      event->ignore();
      const HWND handle = r->Handle;
      DeferToLoop([handle] {
        if (IsWindow(handle)) SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE);
      });
      return true;
    }
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::WindowStateChange:
    case QEvent::Leave: {
      if (object->isWindowType()) {
        // What the window manager says of a window waits too; only the state it reports is heard.
        if (event->type() != QEvent::WindowStateChange || !event->spontaneous() ||
            !RecordOfToolkitWindow(object))
          return false;
        DeferToLoop([target = QPointer<QObject>(object)] {
          if (target && gFilter) gFilter->ManagerState(target);
        });
        return false;
      }
      if (!RecordOfObject(object)) return false;
      const QEvent::Type type = event->type();
      DeferToLoop([target = QPointer<QObject>(object), type, fromSystem = event->spontaneous()] {
        if (!target || !gFilter) return;
        if (type == QEvent::WindowStateChange) {
          gFilter->WindowState(target);
        } else if (type == QEvent::Leave) {
          gFilter->Leave(target);
        } else {
          gFilter->Geometry(target, fromSystem);
        }
      });
      return false;
    }
    default:
      return false;
  }
}

void ScheduleActivationSync() {
  TLayerState& s = State();
  if (s.ActivationSyncPending) return;
  s.ActivationSyncPending = true;
  DeferToLoop(SyncActivation);
}

bool TLayerFilter::Close(QObject* object, QCloseEvent* event) {
  TWindowRecord* r = RecordOfObject(object);
  if (!r || !object->isWidgetType()) return false;
  if (object != OuterWidget(r)) return false;
  event->ignore();
  TDeliveryScope scope;
  SendMessage(r->Handle, WM_SYSCOMMAND, SC_CLOSE);
  return true;
}

void TLayerFilter::Leave(QObject* object) {
  if (!object->isWidgetType() || !static_cast<QWidget*>(object)->isWindow()) return;
  TWindowRecord* r = RecordOfObject(object);
  if (!r || State().Capture) return;
  TDeliveryScope scope;
  // The mouse left a top-level window: unless it is over another of the program's windows now.
  TPoint point;
  GetCursorPos(point);
  if (const QPoint global = QCursor::pos(); !OffscreenPlatform()) point = TPoint{global.x(), global.y()};
  if (WindowFromPoint(point)) return;
  NoteMouseWindow(0, false);
  MouseLeftAll();
}

void TLayerFilter::ManagerState(QObject* window) {
  TWindowRecord* r = RecordOfToolkitWindow(window);
  if (r && (static_cast<QWindow*>(window)->windowStates() & Qt::WindowMaximized)) r->ManagerMaximized = true;
}

void TLayerFilter::WindowState(QObject* object) {
  if (!object->isWidgetType()) return;
  TWindowRecord* r = RecordOfObject(object);
  if (!r || r->Applying || object != OuterWidget(r)) return;
  const Qt::WindowStates states = static_cast<QWidget*>(object)->windowState();
  const bool minimized = states & Qt::WindowMinimized;
  // A minimised window is not maximised; the window manager's maximised state of a minimised window is
  // the state it restores to.
  const bool maximized = !minimized && (states & Qt::WindowMaximized);
  const bool form = r->Kind == TWindowKind::Form;
  // A form the layer maximised that the window manager has not said it maximised is reported in the
  // state it had before the request (or in the one a window manager that does not maximise keeps):
  // the layer keeps it maximised over the work area. So is a form minimised from maximised whose
  // native window the window manager has not taken up yet (one made anew, shown minimised): the
  // layer keeps it minimised.
  if (form && HeldMaximized(r) && !r->ManagerMaximized && !maximized && !minimized) return;
  if (minimized && !r->Minimized) r->RestoreMaximized = r->Maximized || (states & Qt::WindowMaximized);
  if (minimized == r->Minimized && maximized == r->Maximized) return;
  if (!r->Minimized && !r->Maximized) r->NormalBounds = r->Bounds;
  const bool restored = r->Maximized && !maximized && !minimized;
  r->Minimized = minimized;
  r->Maximized = maximized;
  if (!minimized) r->RestoreMaximized = false;
  if (!(states & Qt::WindowMaximized)) r->ManagerMaximized = false;
  if (form && restored && !OffscreenPlatform()) {
    // The window manager restored a form it maximised: the form takes its normal place, as when the
    // program restores it (the window manager's own is the work area the layer placed it over first).
    DeferToLoop([handle = r->Handle] {
      const TWindowRecord* w = Record(handle);
      if (!w || w->Maximized || w->Minimized) return;
      const TRect normal = w->NormalBounds;
      SetWindowPos(handle, 0, normal.Left, normal.Top, normal.Width(), normal.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    });
  }
  if (r->Kind == TWindowKind::MDIChild) {
    // The toolkit's MDI frame changed the state (its title-bar buttons): the layer puts the child in
    // that state its own way once the toolkit is done.
    const HWND handle = r->Handle;
    DeferToLoop([handle] {
      if (TWindowRecord* child = Record(handle)) ApplyMDIState(child);
    });
    return;
  }
  TDeliveryScope scope;
  TRect client;
  GetClientRect(r->Handle, client);
  SendMessage(r->Handle, WM_SIZE,
              minimized   ? SIZE_MINIMIZED
              : maximized ? SIZE_MAXIMIZED
                          : SIZE_RESTORED,
              MakeLParam(client.Width(), client.Height()));
}

// ---------------------------------------------------------------------------------------------
// MDI children's states

void ApplyMDIState(TWindowRecord* r) {
  auto* sub = qobject_cast<QMdiSubWindow*>(r->Frame.data());
  if (!sub) return;
  const HWND handle = r->Handle;
  const bool maximize = r->Maximized;
  const bool minimize = r->Minimized;
  // A maximised child has no frame of its own: its caption joins the frame's.
  r->Applying = true;
  {
    // The toolkit activates a sub-window whose state it changes (a minimised one among them), and
    // gives it its focus. Which child is active and where the focus is stay the layer's decisions:
    // neither is heard, and afterwards the toolkit's active sub-window is the layer's active child
    // again and its focus the layer's focus.
    QMdiArea* area = sub->mdiArea();
    const QSignalBlocker quiet(area);
    const TRestore syncing(State().SyncingFocus, true);
    if (maximize) {
      sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
      sub->showMaximized();
    } else if (minimize) {
      sub->setWindowFlags(Qt::SubWindow);
      sub->showMinimized();
    } else {
      sub->setWindowFlags(Qt::SubWindow);
      sub->showNormal();
    }
    if (!r->Visible) sub->hide();
    const auto active = static_cast<HWND>(SendMessage(r->Parent, WM_MDIGETACTIVE));
    TWindowRecord* activeRecord = Record(active);
    auto* activeSub = activeRecord ? qobject_cast<QMdiSubWindow*>(activeRecord->Frame.data()) : nullptr;
    if (area && activeSub && activeRecord->Visible && area->activeSubWindow() != activeSub)
      area->setActiveSubWindow(activeSub);
    if (TWindowRecord* focus = Record(State().Focus)) {
      QWidget* widget = focus->Native ? focus->Native.data() : focus->Host.data();
      if (widget && QApplication::focusWidget() != widget) widget->setFocus(Qt::OtherFocusReason);
    }
  }
  if (!(r = Record(handle))) return;
  r->Applying = false;
  const int frameWidth = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
  const int titleHeight = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
  r->Insets = maximize ? TRect{} : TRect{frameWidth, titleHeight, frameWidth, frameWidth};
  TRect bounds = r->NormalBounds;
  if (maximize) {
    TRect client;
    GetClientRect(r->Parent, client);
    bounds = client;
  } else if (minimize) {
    const QRect g = sub->geometry();
    bounds = FromQRect(g);
  }
  r->Applying = true;
  sub->setGeometry(ToQRect(bounds));
  r->Applying = false;
  r->Bounds = TRect{};
  BoundsChangedOutside(r, bounds);
  if ((r = Record(handle)) && r->Host) {
    r->Applying = true;
    r->Host->setGeometry(r->Insets.Left, r->Insets.Top,
                         std::max(bounds.Width() - r->Insets.Left - r->Insets.Right, 0),
                         std::max(bounds.Height() - r->Insets.Top - r->Insets.Bottom, 0));
    r->Host->setVisible(!minimize && r->Visible);
    r->Applying = false;
  }
  // A child that changed its state tells so, as one that was moved or sized does.
  if (Record(handle)) SendMessage(handle, WM_CHILDACTIVATE);
}

// ---------------------------------------------------------------------------------------------
// Bounds changed from outside (the window manager, the MDI area)

void ClientPlacedOutside(TWindowRecord* r) {
  const HWND handle = r->Handle;
  const QRect inner = r->Host->geometry();
  const TRect b = r->Bounds;
  const TRect old = r->Insets;
  const TRect insets{inner.left(), inner.top(), std::max(b.Width() - inner.right() - 1, 0),
                     std::max(b.Height() - inner.bottom() - 1, 0)};
  const bool sized = b.Width() - old.Left - old.Right != inner.width() ||
                     b.Height() - old.Top - old.Bottom != inner.height();
  const QSize image = ImageSize(inner.size());
  const bool pictureFits = !r->Picture || r->Picture->Image().size() == image;
  if (insets == old && pictureFits) return;
  r->Insets = insets;
  if (r->Picture) r->Picture->Resize(image.width(), image.height());
  RecalcFrame(r);
  if (!(r = Record(handle))) return;
  PlaceNative(r);
  PlaceChildren(r);
  InvalidateRect(handle, nullptr, true);
  // The frame stayed where it was; a new client size is told as the window's change of size.
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE;
  if (!sized && pictureFits) flags |= SWP_NOSIZE;
  TWindowPos pos{handle, 0, b.Left, b.Top, b.Width(), b.Height(), flags};
  SendMessage(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

void TakeUpMissedGeometry(HWND handle) {
  TWindowRecord* r = Record(handle);
  if (!r || !r->GeometryMissed || r->Applying || !r->Created || r->Destroying || !gFilter) return;
  r->GeometryMissed = false;
  // The widget has the geometry the window system gave it last.
  if (QWidget* outer = OuterWidget(r)) gFilter->Geometry(outer, false);
}

void BoundsChangedOutside(TWindowRecord* r, const TRect& bounds) {
  BoundsChangedOutside(r, bounds, r->Insets);
}

void BoundsChangedOutside(TWindowRecord* r, const TRect& bounds, const TRect& insets) {
  const HWND handle = r->Handle;
  const TRect old = r->Bounds;
  const bool sized = old.Width() != bounds.Width() || old.Height() != bounds.Height() ||
                     r->Insets.Left + r->Insets.Right != insets.Left + insets.Right ||
                     r->Insets.Top + r->Insets.Bottom != insets.Top + insets.Bottom;
  r->Bounds = bounds;
  r->Insets = insets;
  if (r->Picture && r->Host) {
    const QSize image = ImageSize(r->Host->size());
    r->Picture->Resize(image.width(), image.height());
  }
  if (r->Kind == TWindowKind::MDIChild && r->Host && r->Frame) {
    // The toolkit lays the client out inside its frame.
    const QRect inner = r->Host->geometry();
    r->Insets = TRect{inner.left(), inner.top(), std::max(bounds.Width() - inner.right() - 1, 0),
                      std::max(bounds.Height() - inner.bottom() - 1, 0)};
  }
  RecalcFrame(r);
  if (!(r = Record(handle))) return;
  PlaceNative(r);
  PlaceChildren(r);
  if (sized) InvalidateRect(handle, nullptr, true);
  TWindowPos pos{
      handle, 0, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), SWP_NOZORDER | SWP_NOACTIVATE};
  if (old.Left == bounds.Left && old.Top == bounds.Top) pos.flags |= SWP_NOMOVE;
  if (!sized) pos.flags |= SWP_NOSIZE;
  SendMessage(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

}  // namespace winlayer
