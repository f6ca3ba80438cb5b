// The program's message dialog: a form of ours with every text translated, the message font and an icon
// drawn for each dialog type.
#include "localization/ExtUnit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "localization/TransUnit.h"
#include "platform/ExtCtrls.h"
#include "platform/Restore.h"
#include "platform/StdCtrls.h"
#include "platform/TextDraw.h"
#include "platform/Theme.h"
#include "platform/WinApi.h"

namespace {

// The average width of the 52 letters in the canvas's font and the font's height: the unit dialogs
// are laid out in.
TSize AverageCharSize(const TCanvas& canvas) {
  std::string letters;
  for (char c = 'A'; c <= 'Z'; ++c) letters += c;
  for (char c = 'a'; c <= 'z'; ++c) letters += c;
  const TSize extent = canvas.TextExtent(letters);
  // Integer division truncates, so a 52-letter extent 370 pixels wide gives an average of 7. The
  // width is the quarter unit and the height the eighth unit of the sizes in
  // ExtCreateMessageDialog.
  return TSize{extent.cx / 52, extent.cy};
}

// mtWarning falls through to the error caption. mtCustom leaves the switch and takes the
// application's title, or an empty caption when there is no Application.
std::string DialogCaption(TMsgDlgType dlgType) {
  switch (dlgType) {
    case mtWarning:  // a warning is captioned as an error
    case mtError:
      return TranslateString("Error");
    case mtInformation:
      return TranslateString("Information");
    case mtConfirmation:
      return TranslateString("Confirm");
    case mtCustom:
      break;
  }
  return Application ? Application->Title() : std::string();
}

// ---------------------------------------------------------------------------------------------
// Icons

// The icons are drawn this many times larger, then each block of pixels is averaged into one.
constexpr int kIconSize = 32;
// The icon is drawn on a 128 x 128 bitmap. Each 4 x 4 block of 16 pixels becomes one pixel of the
// 32 x 32 icon.
constexpr int kScale = 4;

struct TRgb {
  int R;
  int G;
  int B;
};

// Splits the value from ColorToRGB by bytes: red in the low byte, then green, then blue. FromRgb
// packs the same layout, so a round trip gives a plain RGB colour.
TRgb ToRgb(TColor color) {
  const auto c = static_cast<std::uint32_t>(ColorToRGB(color));
  return TRgb{static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
              static_cast<int>((c >> 16) & 0xFF)};
}

// Each argument must stay within 0 to 255; a larger one would spill into the next channel's byte.
TColor FromRgb(int r, int g, int b) {
  return static_cast<TColor>(static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
                             (static_cast<std::uint32_t>(b) << 16));
}

// Points given in icon pixels (fractions allowed) at the drawing scale.
TPoint At(double x, double y) {
  // Rounds to the nearest large pixel, with halves going away from zero. At(14.3, 22.2) gives (57,
  // 89), since 57.2 rounds down and 88.8 rounds up.
  return TPoint{static_cast<int>(std::lround(x * kScale)), static_cast<int>(std::lround(y * kScale))};
}

// Pen and brush take the same colour, so each Ellipse or Polygon that follows is filled and
// outlined alike, with no edge of another colour.
void Fill(TCanvas& canvas, TColor color) {
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(color);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetColor(color);
  canvas.Pen().SetWidth(1);
}

void Disc(TCanvas& canvas, double left, double top, double right, double bottom, TColor color) {
  Fill(canvas, color);
  const TPoint a = At(left, top);
  const TPoint b = At(right, bottom);
  canvas.Ellipse(a.X, a.Y, b.X, b.Y);
}

void Shape(TCanvas& canvas, std::initializer_list<TPoint> points, TColor color) {
  Fill(canvas, color);
  const std::vector<TPoint> list(points);
  canvas.Polygon(list);
}

// A bar of the width from one point to another, with square ends.
void Bar(TCanvas& canvas, double x1, double y1, double x2, double y2, double width, TColor color) {
  // (nx, ny) is the segment's unit normal scaled to half the width, and the corners lie that far
  // on either side of each end. From 10.5,10.5 to 21.5,21.5 with width 3.6, the length is about
  // 15.56 and the normal is about (-1.27, 1.27).
  const double length = std::hypot(x2 - x1, y2 - y1);
  const double nx = -(y2 - y1) / length * width / 2;
  const double ny = (x2 - x1) / length * width / 2;
  Shape(canvas, {At(x1 + nx, y1 + ny), At(x2 + nx, y2 + ny), At(x2 - nx, y2 - ny), At(x1 - nx, y1 - ny)},
        color);
}

// A disc with a darker rim.
void RimmedDisc(TCanvas& canvas, TColor rim, TColor face) {
  // The face is one icon pixel smaller on each side and is drawn over the rim, which leaves a
  // one-pixel ring; in the other order the rim would cover the face.
  Disc(canvas, 1, 1, 31, 31, rim);
  Disc(canvas, 2, 2, 30, 30, face);
}

// Draws in icon coordinates through At onto the large canvas. Each shape paints over the earlier
// ones, so the order of the calls is the order of the layers.
void DrawLarge(TCanvas& canvas, TMsgDlgType dlgType) {
  const TColor white = FromRgb(255, 255, 255);
  switch (dlgType) {
    case mtWarning:
      Shape(canvas, {At(16, 1.5), At(31, 29), At(1, 29)}, FromRgb(150, 110, 0));
      Shape(canvas, {At(16, 3.8), At(29.2, 27.8), At(2.8, 27.8)}, FromRgb(255, 204, 0));
      Shape(canvas, {At(14.4, 10), At(17.6, 10), At(16.9, 20.5), At(15.1, 20.5)}, FromRgb(30, 30, 30));
      Disc(canvas, 14.3, 22.2, 17.7, 25.6, FromRgb(30, 30, 30));
      break;
    case mtError:
      RimmedDisc(canvas, FromRgb(150, 20, 20), FromRgb(215, 45, 40));
      Bar(canvas, 10.5, 10.5, 21.5, 21.5, 3.6, white);
      Bar(canvas, 21.5, 10.5, 10.5, 21.5, 3.6, white);
      break;
    case mtInformation:
      RimmedDisc(canvas, FromRgb(20, 70, 150), FromRgb(40, 110, 210));
      Disc(canvas, 14.1, 6.6, 17.9, 10.4, white);
      Shape(canvas, {At(14.3, 13), At(17.7, 13), At(17.7, 25.5), At(14.3, 25.5)}, white);
      break;
    case mtConfirmation: {
      RimmedDisc(canvas, FromRgb(20, 70, 150), FromRgb(40, 110, 210));
      // The question mark: an open arc of a thick ring, a stem and a dot.
      const double cx = 16;
      const double cy = 12.2;
      const double outer = 6.3;
      const double inner = 3.1;
      std::vector<TPoint> arc;
      const double pi = std::acos(-1.0);
      const double from = pi * 1.05;  // left, slightly below the centre
      const double to = pi * 2.45;    // round the top to the lower right
      constexpr int kSteps = 40;
      // The outer edge runs forward in 40 steps (41 points) and the inner edge runs back in the
      // next loop, so the polygon outlines the ring segment without crossing itself. The sweep is
      // 1.4 pi; screen y grows downward, so 1.5 pi lies at the top.
      for (int i = 0; i <= kSteps; ++i) {
        const double a = from + (to - from) * i / kSteps;
        arc.push_back(At(cx + outer * std::cos(a), cy + outer * std::sin(a)));
      }
      for (int i = kSteps; i >= 0; --i) {
        const double a = from + (to - from) * i / kSteps;
        arc.push_back(At(cx + inner * std::cos(a), cy + inner * std::sin(a)));
      }
      // Polygon is called directly because the arc is a vector, which Shape does not take.
      Fill(canvas, white);
      canvas.Polygon(arc);
      Shape(canvas, {At(14.3, 16.5), At(17.7, 16.5), At(17.7, 21), At(14.3, 21)}, white);
      Disc(canvas, 14.2, 22.4, 17.8, 26.2, white);
      break;
    }
    case mtCustom:
      break;
  }
}

}  // namespace

void DrawMessageIcon(TBitmap& bitmap, TMsgDlgType dlgType, TColor background) {
  // Returning before SetSize leaves the bitmap untouched for mtCustom.
  if (dlgType == mtCustom) return;
  bitmap.SetSize(kIconSize, kIconSize);
  const TRgb back = ToRgb(background);
  TBitmap large(kIconSize * kScale, kIconSize * kScale);
  // The background goes through ToRgb and FromRgb to become a plain RGB value. The whole large
  // bitmap is filled with it first, so edge blocks average against the real background.
  Fill(large.Canvas(), FromRgb(back.R, back.G, back.B));
  large.Canvas().FillRect(TRect{0, 0, kIconSize * kScale, kIconSize * kScale});
  DrawLarge(large.Canvas(), dlgType);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      int r = 0;
      int g = 0;
      int b = 0;
      for (int dy = 0; dy < kScale; ++dy) {
        for (int dx = 0; dx < kScale; ++dx) {
          const TRgb p = ToRgb(large.Canvas().Pixels(x * kScale + dx, y * kScale + dy));
          r += p.R;
          g += p.G;
          b += p.B;
        }
      }
      // Each channel is the rounded mean of the 16 pixels: 6 white and 10 black pixels give (1530
      // + 8) / 16 = 96.
      constexpr int kCount = kScale * kScale;
      bitmap.Canvas().SetPixels(
          x, y, FromRgb((r + kCount / 2) / kCount, (g + kCount / 2) / kCount, (b + kCount / 2) / kCount));
    }
  }
  bitmap.Changed();
}

// ---------------------------------------------------------------------------------------------
// TMessageForm

TMessageForm::TMessageForm(TComponent* owner) : TForm(owner) {
  Font().SetData(ThemeFont(TThemeFont::Message));
}

void TMessageForm::HelpButtonClick(TObject* /*sender*/) {
  if (!Application) return;
  // The application's help file stands for the form's while the topic is asked for.
  const std::string applicationFile = Application->HelpFile();
  if (!FHelpFile.empty()) Application->SetHelpFile(FHelpFile);
  // The application's file is saved before it is replaced, and the guard restores it even when
  // HelpContext throws. An empty form file leaves the application's file in use.
  const TScopeExit helpFileBack([&]() noexcept { Application->SetHelpFile(applicationFile); });
  Application->HelpContext(HelpContext());
}

// ---------------------------------------------------------------------------------------------
// Building and showing the dialog

TMessageForm* ExtCreateMessageDialog(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons) {
  // Application owns the form, and the caller frees it. poDesigned places the form by its own Left
  // and Top, which are set below.
  auto* form = new TMessageForm(Application);
  form->SetBorderStyle(bsDialog);
  form->SetBorderIcons(biSystemMenu);
  form->SetPosition(poDesigned);

  // Measures with the form's font, as the form's canvas would.
  TBitmap scratch(1, 1);
  TCanvas& canvas = scratch.Canvas();
  canvas.Font().Assign(&form->Font());
  const TSize charSize = AverageCharSize(canvas);
  // Horizontal units are quarters of the average letter width and vertical units eighths of the
  // font height. With 7 x 16 letters, the margins are 14 and 16, a button is 88 x 28 (MulDiv
  // rounds 87.5 up), and buttons are 7 apart.
  const int horzMargin = MulDiv(8, charSize.cx, 4);
  const int vertMargin = MulDiv(8, charSize.cy, 8);
  const int horzSpacing = MulDiv(10, charSize.cx, 4);
  const int vertSpacing = MulDiv(10, charSize.cy, 8);
  const int buttonWidth = MulDiv(50, charSize.cx, 4);
  const int buttonHeight = MulDiv(14, charSize.cy, 8);
  const int buttonSpacing = MulDiv(4, charSize.cx, 4);

  // The message wraps at half the screen width. "&" is shown as it is: messages name files and
  // formulas, which may hold one.
  const std::string text = TranslateString(msg);
  // DT_CALCRECT only measures. The right edge is the wrap width, and DrawText sets Right and
  // Bottom to the size of the wrapped text, which the label then gets exactly.
  TRect textRect{0, 0, Screen->Width() / 2, 0};
  DrawText(canvas, text, textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);

  const bool hasIcon = dlgType != mtCustom;
  int iconTextWidth = textRect.Right;
  int iconTextHeight = textRect.Bottom;
  if (hasIcon) {
    iconTextWidth += horzSpacing + kIconSize;
    iconTextHeight = std::max(iconTextHeight, kIconSize);
  }
  // The count covers the same enumeration range as the loop that creates the buttons. Two buttons
  // 88 wide and 7 apart make a group 183 wide; no buttons give width 0.
  int buttonCount = 0;
  for (int i = mbYes; i <= mbHelp; ++i)
    if (buttons.Contains(static_cast<TMsgDlgBtn>(i))) ++buttonCount;
  const int buttonGroupWidth =
      buttonCount == 0 ? 0 : buttonCount * buttonWidth + (buttonCount - 1) * buttonSpacing;
  form->SetCaption(DialogCaption(dlgType));
  // At least as wide as the title bar needs to show the caption whole.
  form->SetClientSize(std::max(std::max(iconTextWidth, buttonGroupWidth) + 2 * horzMargin,
                               CaptionNeededClientWidth(*form)),
                      iconTextHeight + buttonHeight + vertSpacing + 2 * vertMargin);
  form->SetLeft(Screen->Width() / 2 - form->Width() / 2);
  form->SetTop(Screen->Height() / 2 - form->Height() / 2);

  if (hasIcon) {
    // The image belongs to the form. The icon is smoothed against the form's colour so that its
    // edges blend into the dialog.
    auto* image = new TImage(form);
    image->SetName("Image");
    image->SetParent(form);
    image->SetBounds(horzMargin, vertMargin, kIconSize, kIconSize);
    DrawMessageIcon(image->Picture().Bitmap(), dlgType, form->Color());
  }

  auto* label = new TLabel(form);
  label->SetName("Message");
  label->SetParent(form);
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  label->SetShowAccelChar(false);
  label->SetCaption(text);
  // iconTextWidth - textRect.Right is horzSpacing plus 32 with an icon and 0 without one, so the
  // text starts right of the icon or at the margin.
  label->SetBounds(iconTextWidth - textRect.Right + horzMargin, vertMargin, textRect.Right, textRect.Bottom);

  TMsgDlgBtn defaultButton{};
  // Each call fills its variable and returns whether the set holds a button for that role; without
  // one, no button gets Default or Cancel.
  const bool hasDefault = MsgDlgDefaultButton(buttons, defaultButton);
  TMsgDlgBtn cancelButton{};
  const bool hasCancel = MsgDlgCancelButton(buttons, cancelButton);
  // The group is centred in the client width, vertSpacing below the icon and text row, and the
  // buttons go left to right in enumeration order.
  int x = (form->ClientWidth() - buttonGroupWidth) / 2;
  const int y = iconTextHeight + vertMargin + vertSpacing;
  for (int i = mbYes; i <= mbHelp; ++i) {
    const auto kind = static_cast<TMsgDlgBtn>(i);
    if (!buttons.Contains(kind)) continue;
    auto* button = new TButton(form);
    button->SetName(MsgDlgButtonName(kind));
    button->SetParent(form);
    button->SetCaption(TranslateString(MsgDlgButtonCaption(kind)));
    button->SetModalResult(MsgDlgButtonResult(kind));
    if (hasDefault && kind == defaultButton) {
      button->SetDefault(true);
      form->SetActiveControl(button);
    }
    if (hasCancel && kind == cancelButton) button->SetCancel(true);
    button->SetBounds(x, y, buttonWidth, buttonHeight);
    // Only the Help button gets a handler; the other buttons end the modal loop through their
    // modal result.
    if (kind == mbHelp) button->OnClick = [form](TObject* sender) { form->HelpButtonClick(sender); };
    x += buttonWidth + buttonSpacing;
  }
  form->AfterConstruction();
  return form;
}

namespace {

int ShowMessageForm(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx, int* x,
                    int* y, const std::string& helpFileName) {
  // With a hook installed, no form is built, x and y are left unchanged, and the hook's value is
  // returned.
  if (const TMessageDlgHook& hook = MessageDlgHook())
    return hook(TranslateString(msg), dlgType, buttons, helpCtx);
  TMessageForm* form = ExtCreateMessageDialog(msg, dlgType, buttons);
  // freeForm frees the form on every exit, including an exception from ShowModal, but only while
  // guard still reports it. The position is read back under the same test.
  TGuardedPtr<TMessageForm> guard(form);
  int result = mrCancel;
  const TScopeExit freeForm([&]() noexcept {
    if (guard) form->Free();
  });
  form->SetHelpContext(helpCtx);
  form->SetHelpFile(helpFileName);
  // A negative coordinate keeps the centred position from ExtCreateMessageDialog.
  if (*x >= 0) form->SetLeft(*x);
  if (*y >= 0) form->SetTop(*y);
  result = form->ShowModal();
  if (guard) {
    *x = form->Left();
    *y = form->Top();
  }
  return result;
}

}  // namespace

int ExtMessageDlgPosHelp(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx,
                         int x, int y, const std::string& helpFileName) {
  // x and y are copies, so the position written back stays inside this function.
  return ShowMessageForm(msg, dlgType, buttons, helpCtx, &x, &y, helpFileName);
}

int ExtMessageDlg(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx) {
  return ExtMessageDlgPosHelp(msg, dlgType, buttons, helpCtx, -1, -1, std::string());
}

void ExtWarning(const std::string& msg) {
  ExtMessageDlg(msg, mtWarning, {mbOK}, 0);
}

void ExtRefuseField(const std::string& msg, TWinControl* field) {
  ExtWarning(msg);
  // field must not be null. The focus moves only after the warning has closed, and only when
  // CanFocus allows it.
  if (field->CanFocus()) field->SetFocus();
}

int ExtMessageDlgPosVar(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx,
                        int& x, int& y, const std::string& helpFileName) {
  return ShowMessageForm(msg, dlgType, buttons, helpCtx, &x, &y, helpFileName);
}
