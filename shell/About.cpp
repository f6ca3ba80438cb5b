// The about box.
#include "shell/About.h"

#include <cmath>

#include "document/Utilities.h"
#include "localization/TransUnit.h"
#include "shell/HelpError.h"

// Paints a white square framed in navy, grey axes through the centre and one red sine period; for
// size 32 the axes sit at 16 and run from 2 to 30.
void DrawProgramIcon(TBitmap& bitmap, int size) {
  bitmap.SetSize(size, size);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.Pen().SetColor(clNavy);
  canvas.Rectangle(0, 0, size, size);
  // The axes through the middle.
  canvas.Pen().SetColor(clGray);
  canvas.MoveTo(2, size / 2);
  canvas.LineTo(size - 2, size / 2);
  canvas.MoveTo(size / 2, 2);
  canvas.LineTo(size / 2, size - 2);
  // A period of a sine wave in two pixels' width.
  canvas.Pen().SetColor(clRed);
  canvas.Pen().SetWidth(2);
  const double amplitude = size * 0.3;
  // x runs over 3 .. size-4, so t goes from 0 to exactly 2π: for size 32, t = (x-3)·2π/25, and
  // with amplitude 9.6 y swings from 16 up to 6 and down to 26.
  for (int x = 3; x < size - 3; ++x) {
    const double t = (x - 3) * 2 * 3.14159265358979 / (size - 7);
    const int y = size / 2 - static_cast<int>(std::lround(amplitude * std::sin(t)));
    // The first point only moves the pen, so no stray line runs from the end of the vertical axis
    // drawn above.
    if (x == 3) {
      canvas.MoveTo(x, y);
    } else {
      canvas.LineTo(x, y);
    }
  }
  // Width goes back to 1 so later drawing with this pen is thin again.
  canvas.Pen().SetWidth(1);
  bitmap.Changed();
}

TAboutForm::TAboutForm(TComponent* owner) : TForm(owner) {
  SetName("AboutForm");
  SetCaption("About");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetTag(TagNotTranslated);
  SetClientSize(298, 150);

  Panel = new TPanel(this);
  Panel->SetName("Panel");
  Panel->SetParent(this);
  Panel->SetCaption("");
  Panel->SetBevelOuter(bvLowered);
  Panel->SetBounds(8, 8, 282, 102);

  IconImage = new TImage(this);
  IconImage->SetName("IconImage");
  IconImage->SetParent(Panel);
  IconImage->SetBounds(12, 12, 32, 32);
  // AutoSize lets the image take the size of the bitmap drawn into it in FormCreate.
  IconImage->SetAutoSize(true);

  // Every label is owned by the form but placed on Panel.
  auto label = [this](const char* name, const char* caption, int left, int top) {
    auto* result = new TLabel(this);
    result->SetName(name);
    result->SetParent(Panel);
    result->SetCaption(caption);
    result->SetLeft(left);
    result->SetTop(top);
    return result;
  };
  ProductName = label("ProductName", "Curvella", 64, 14);
  ProductName->Font().SetStyle(fsBold);
  ProductName->Font().SetSize(12);
  Version = label("Version", "Version 2.0", 64, 40);
  HomePageStaticText = label("HomePageStaticText", "Curvella Home Page", 64, 72);
  HomePageStaticText->SetShowHint(false);

  OKButton = new TButton(this);
  OKButton->SetName("OKButton");
  OKButton->SetParent(this);
  OKButton->SetCaption("OK");
  OKButton->SetDefault(true);
  // Both Default and Cancel, so Enter and Escape each press OK, which closes the box.
  OKButton->SetCancel(true);
  OKButton->SetBounds(112, 118, 75, 25);

  // The handlers below are bound through lambdas capturing this, each forwarding to the member of
  // the same name.
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnActivate = [this](TObject* sender) { FormActivate(sender); };
  HomePageStaticText->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                                           int y) {
    HomePageStaticTextMouseDown(sender, button, shift, x, y);
  };
  HomePageStaticText->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                                         int y) { HomePageStaticTextMouseUp(sender, button, shift, x, y); };
  HomePageStaticText->OnClick = [this](TObject* sender) { HomePageStaticTextClick(sender); };
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
}

void TAboutForm::FormCreate(TObject* /*sender*/) {
  HomePageStaticText->SetCursor(HandCursorNumber);
  DrawProgramIcon(IconImage->Picture().Bitmap(), 32);
}

void TAboutForm::FormActivate(TObject* /*sender*/) {
  HomePageStaticText->Font().SetColor(clNavy);
}

void TAboutForm::HomePageStaticTextMouseDown(TObject* /*sender*/, TMouseButton button, TShiftState /*shift*/,
                                             int /*x*/, int /*y*/) {
  // Only the left button turns the text purple while it is held; MouseUp and FormActivate bring
  // back navy.
  if (button == mbLeft) HomePageStaticText->Font().SetColor(clPurple);
}

void TAboutForm::HomePageStaticTextMouseUp(TObject* /*sender*/, TMouseButton button, TShiftState /*shift*/,
                                           int /*x*/, int /*y*/) {
  if (button == mbLeft) HomePageStaticText->Font().SetColor(clNavy);
}

void TAboutForm::HomePageStaticTextClick(TObject* /*sender*/) {
  ShowHelpTopic("");
}

void TAboutForm::OKButtonClick(TObject* /*sender*/) {
  Close();
}
