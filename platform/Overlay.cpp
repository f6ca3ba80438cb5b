// Windows above all others for feedback drawn across windows.
#include "platform/Overlay.h"

#include <QBitmap>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "platform/PainterTarget.h"
#include "platform/Theme.h"
#include "platform/WindowImpl.h"

namespace {

// A picture that tells its overlay when something was drawn.
class TOverlayTarget : public TImageTarget {
 public:
  TOverlayTarget(int width, int height, std::function<void()> changed)
      : TImageTarget(width, height), FChanged(std::move(changed)) {}

  // Each drawing call changes the pixels first and only then reports the change, so the repaint
  // that the callback queues always sees the new pixels.
  void SetPixel(const TDrawState& state, int x, int y, TColor color) override {
    TImageTarget::SetPixel(state, x, y, color);
    FChanged();
  }
  void Polyline(const TDrawState& state, std::span<const TPoint> points) override {
    TImageTarget::Polyline(state, points);
    FChanged();
  }
  void Polygon(const TDrawState& state, std::span<const TPoint> points) override {
    TImageTarget::Polygon(state, points);
    FChanged();
  }
  void Rectangle(const TDrawState& state, const TRect& rect) override {
    TImageTarget::Rectangle(state, rect);
    FChanged();
  }
  void Ellipse(const TDrawState& state, const TRect& rect) override {
    TImageTarget::Ellipse(state, rect);
    FChanged();
  }
  void FillRect(const TDrawState& state, const TRect& rect) override {
    TImageTarget::FillRect(state, rect);
    FChanged();
  }
  void TextOut(const TDrawState& state, int x, int y, std::string_view text) override {
    TImageTarget::TextOut(state, x, y, text);
    FChanged();
  }

 private:
  std::function<void()> FChanged;
};

// A top-level tool window with no frame that stays above others. The window flags and attributes
// let input pass through and keep it from being activated. It paints from the picture it points
// to, which it does not own.
class TOverlayWidget : public QWidget {
 public:
  explicit TOverlayWidget(TImageTarget* picture)
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::BypassWindowManagerHint | Qt::WindowTransparentForInput |
                             Qt::WindowDoesNotAcceptFocus),
        FPicture(picture) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The widget paints every pixel of each update region from the picture, so Qt need not clear
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // TImpl::Reset points this at each new picture, because the old one is destroyed when the
  // picture is replaced.
  TImageTarget* FPicture;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    const QImage& image = FPicture->Image();
    // The widget and the picture share origin and size, so each damaged rectangle is copied from
    // the same coordinates of the image.
    for (const QRect& rect : event->region()) painter.drawImage(rect.topLeft(), image, rect);
  }
};

}  // namespace

struct TOverlayWindow::TImpl {
  TRect Bounds;
  std::unique_ptr<TOverlayTarget> Picture;
  TCanvas Canvas;
  std::unique_ptr<TOverlayWidget> Widget;
  // True while a Show is queued, so many drawing calls before the event loop runs cost one mask
  // computation, not one each.
  bool UpdatePending = false;

  void Changed() {
    if (UpdatePending) return;
    UpdatePending = true;
    // A zero timer runs Show once control returns to the event loop. The widget is the call's
    // context object, so the call is tied to the widget's lifetime.
    QTimer::singleShot(0, Widget.get(), [this] { Show(); });
  }

  // Shows exactly the pixels that are not black.
  void Show() {
    // Cleared first, so drawing that happens after this point queues another Show.
    UpdatePending = false;
    const QImage& image = Picture->Image();
    // The mask comes from comparing every pixel of the picture with black. An empty region hides
    // the window instead of giving it an empty mask.
    const QBitmap mask = QBitmap::fromImage(image.createMaskFromColor(qRgb(0, 0, 0), Qt::MaskInColor));
    const QRegion region(mask);
    if (region.isEmpty()) {
      Widget->hide();
      return;
    }
    Widget->setMask(region);
    Widget->show();
    Widget->update();
  }

  void Reset(const TRect& bounds) {
    Bounds = bounds;
    // The image is at least 1 x 1, so a bounds of zero width or height still gets a picture. The
    // callback captures this TImpl, which owns the picture and so outlives it.
    Picture = std::make_unique<TOverlayTarget>(std::max(bounds.Width(), 1), std::max(bounds.Height(), 1),
                                               [this] { Changed(); });
    Canvas.SetTarget(Picture.get());
    // The black fill empties the overlay. The brush is then left white so that later fills show;
    // with pmXor, white over black gives white, and a second pass gives black again.
    Canvas.Brush().SetColor(clBlack);
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.FillRect(TRect{0, 0, bounds.Width(), bounds.Height()});
    Canvas.Brush().SetColor(clWhite);
    // The constructor calls Reset before the widget exists and sets the geometry itself.
    if (Widget) {
      Widget->FPicture = Picture.get();
      Widget->setGeometry(bounds.Left, bounds.Top, std::max(bounds.Width(), 1), std::max(bounds.Height(), 1));
      // The window stays hidden until the next drawing runs Show.
      Widget->hide();
    }
  }
};

TOverlayWindow::TOverlayWindow(const TRect& screenRect) : FImpl(std::make_unique<TImpl>()) {
  winlayer::EnsureLayer();
  FImpl->Reset(screenRect);
  FImpl->Widget = std::make_unique<TOverlayWidget>(FImpl->Picture.get());
  FImpl->Widget->setGeometry(screenRect.Left, screenRect.Top, std::max(screenRect.Width(), 1),
                             std::max(screenRect.Height(), 1));
  // Reset's black fill went through the picture's callback and set the flag. Clearing it lets the
  // first real drawing queue a Show.
  FImpl->UpdatePending = false;
}

TOverlayWindow::~TOverlayWindow() = default;

TCanvas& TOverlayWindow::Canvas() {
  return FImpl->Canvas;
}

TRect TOverlayWindow::BoundsRect() const {
  return FImpl->Bounds;
}

void TOverlayWindow::SetBoundsRect(const TRect& screenRect) {
  FImpl->Reset(screenRect);
}

void TOverlayWindow::Clear() {
  // A fresh picture at the same bounds drops everything drawn so far and hides the window.
  FImpl->Reset(FImpl->Bounds);
}

bool TOverlayWindow::Showing() const {
  return FImpl->Widget && FImpl->Widget->isVisible();
}

TOverlayWindow& DesktopOverlay() {
  // Created on first use over the screen rectangle of that moment, and never freed.
  static TOverlayWindow* overlay = new TOverlayWindow(ScreenRect());
  return *overlay;
}
