// The one table of window metrics, system colours and interface fonts.
#include "platform/Theme.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <array>
#include <utility>

#include "platform/GuiApplication.h"

namespace {

// Metrics at 96 pixels per inch, by index.
constexpr std::pair<int, int> kMetrics[] = {
    {SM_CXVSCROLL, 16},   {SM_CYHSCROLL, 16},    {SM_CYCAPTION, 19},   {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},     {SM_CXDLGFRAME, 3},    {SM_CYDLGFRAME, 3},   {SM_CYVTHUMB, 16},
    {SM_CXHTHUMB, 16},    {SM_CXICON, 32},       {SM_CYICON, 32},      {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},    {SM_CYMENU, 19},       {SM_MOUSEPRESENT, 1}, {SM_CYVSCROLL, 16},
    {SM_CXHSCROLL, 16},   {SM_SWAPBUTTON, 0},    {SM_CXMIN, 112},      {SM_CYMIN, 27},
    {SM_CXSIZE, 18},      {SM_CYSIZE, 18},       {SM_CXFRAME, 4},      {SM_CYFRAME, 4},
    {SM_CXMINTRACK, 112}, {SM_CYMINTRACK, 27},   {SM_CXDOUBLECLK, 4},  {SM_CYDOUBLECLK, 4},
    {SM_CXEDGE, 2},       {SM_CYEDGE, 2},        {SM_CXSMICON, 16},    {SM_CYSMICON, 16},
    {SM_CYSMCAPTION, 16}, {SM_CXSMSIZE, 15},     {SM_CYSMSIZE, 15},    {SM_CXMENUSIZE, 18},
    {SM_CYMENUSIZE, 18},  {SM_CXMINIMIZED, 160}, {SM_CYMINIMIZED, 24}, {SM_CXDRAG, 4},
    {SM_CYDRAG, 4},       {SM_CXMENUCHECK, 13},  {SM_CYMENUCHECK, 13}, {SM_CMONITORS, 1},
};

// The screen and work area set by SetScreenRects; while a rectangle is empty, the functions below
// ask Qt for the real one instead.
TRect gScreenOverride;
TRect gWorkAreaOverride;

// Converts Qt's origin-and-size rectangle to edges, with Right and Bottom one past the last pixel:
// a screen at left 0 and 1920 wide gives Right 1920 (QRect::right() would give 1919).
TRect FromQRect(const QRect& rect) {
  return TRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// The GUI application must exist before Qt can report screens; callers fall back to a default when
// the result is null.
QScreen* PrimaryScreen() {
  EnsureGuiApplication();
  return QGuiApplication::primaryScreen();
}

}  // namespace

// The screen-derived metrics are worked out on each call, so a later SetScreenRects changes them;
// for example, SM_CYFULLSCREEN on a work area 1040 high gives 1040 - 19 = 1021.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return ScreenRect().Width();
    case SM_CYSCREEN:
      return ScreenRect().Height();
    case SM_CXFULLSCREEN:
      return WorkAreaRect().Width();
    case SM_CYFULLSCREEN:
      return WorkAreaRect().Height() - GetSystemMetrics(SM_CYCAPTION);
    case SM_CXMAXTRACK:
      // The largest tracking size is the screen plus one sizing frame on each side: 1024 + 2 * 4 =
      // 1032.
      return ScreenRect().Width() + 2 * GetSystemMetrics(SM_CXFRAME);
    case SM_CYMAXTRACK:
      return ScreenRect().Height() + 2 * GetSystemMetrics(SM_CYFRAME);
    default:
      break;
  }
  // Linear search of the table; an index in neither the switch nor the table gives 0.
  for (const auto& [metric, value] : kMetrics)
    if (metric == index) return value;
  return 0;
}

TColor GetSysColor(int index) {
  // Only the low byte of the index is passed on, so higher bits of the index are ignored.
  return ColorToRGB(SystemColor(index & 0xFF));
}

// Every font but FrameTitle shares one face and height and differs only in style and colour.
TFontData ThemeFont(TThemeFont font) {
  TFontData data;
  data.Name = "MS Sans Serif";
  data.Height = -11;
  data.Color = clWindowText;
  switch (font) {
    case TThemeFont::Caption:
    case TThemeFont::SmallCaption:
      data.Style = fsBold;
      data.Color = clCaptionText;
      break;
    case TThemeFont::Menu:
      data.Color = clMenuText;
      break;
    case TThemeFont::Hint:
      data.Color = clInfoText;
      break;
    case TThemeFont::FrameTitle:
      // The desktop's sans serif in bold at the size window managers draw titles in: wider than the
      // caption font, so that what is measured in it fits their titles.
      data.Name = "DejaVu Sans";
      data.Height = -12;
      data.Style = fsBold;
      data.Color = clCaptionText;
      break;
    case TThemeFont::Status:
    case TThemeFont::Message:
    case TThemeFont::Icon:
      break;
  }
  return data;
}

TRect ScreenRect() {
  // A set screen takes precedence over the real one; without a screen the fallback is 1024 by 768.
  if (!gScreenOverride.IsEmpty()) return gScreenOverride;
  QScreen* screen = PrimaryScreen();
  return screen ? FromQRect(screen->geometry()) : TRect{0, 0, 1024, 768};
}

TRect WorkAreaRect() {
  // Without a set work area, a set screen serves as its own work area, so tests that set only the
  // screen see no desktop panels.
  if (!gWorkAreaOverride.IsEmpty()) return gWorkAreaOverride;
  if (!gScreenOverride.IsEmpty()) return gScreenOverride;
  QScreen* screen = PrimaryScreen();
  return screen ? FromQRect(screen->availableGeometry()) : TRect{0, 0, 1024, 768};
}

TRect MonitorWorkArea(TPoint point) {
  // With a set screen every point maps to the one set work area, so a test sees a single monitor.
  if (!gScreenOverride.IsEmpty()) return WorkAreaRect();
  EnsureGuiApplication();
  if (QScreen* screen = QGuiApplication::screenAt(QPoint(point.X, point.Y)))
    return FromQRect(screen->availableGeometry());
  return WorkAreaRect();
}

TSize MaxWindowImageSize() {
  const TRect screen = ScreenRect();
  TSize size{screen.Width(), screen.Height()};
  if (QScreen* primary = PrimaryScreen()) {
    const QRect desktop = primary->virtualGeometry();
    size.cx = std::max(size.cx, desktop.width());
    size.cy = std::max(size.cy, desktop.height());
  }
  // Example: one 1920 by 1080 screen in a 3840 by 1080 desktop gives 7680 by 2160.
  return TSize{2 * size.cx, 2 * size.cy};
}

void SetScreenRects(const TRect& screen, const TRect& workArea) {
  gScreenOverride = screen;
  gWorkAreaOverride = workArea;
}

int ScreenPixelsPerInch() {
  return 96;
}

void DrawWindowIcon(TCanvas& canvas, const TRect& rect) {
  const int w = rect.Width();
  const int h = rect.Height();
  if (w < 4 || h < 4) return;
  // Positions on a 16 by 16 grid scaled to the rectangle: in a rectangle 32 wide, x(10) is Left +
  // 20.
  auto x = [&](int v) { return rect.Left + v * w / 16; };
  auto y = [&](int v) { return rect.Top + v * h / 16; };
  canvas.Pen().SetColor(clGray);
  canvas.Brush().SetColor(clWhite);
  canvas.Brush().SetStyle(bsSolid);
  // The page outline, its top-right corner cut off between grid points (10,1) and (13,4); the two
  // lines after it draw the fold.
  const TPoint page[] = {Point(x(3), y(1)), Point(x(10), y(1)), Point(x(13), y(4)), Point(x(13), y(15)),
                         Point(x(3), y(15))};
  canvas.Polygon(page);
  canvas.MoveTo(x(10), y(1));
  canvas.LineTo(x(10), y(4));
  canvas.LineTo(x(13), y(4));
  canvas.Pen().SetColor(clNavy);
  // Three text lines, at grid rows 6, 9 and 12.
  for (int line = 6; line <= 12; line += 3) {
    canvas.MoveTo(x(5), y(line));
    canvas.LineTo(x(11), y(line));
  }
}
