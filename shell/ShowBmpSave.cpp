// The window that shows the picture export, clipboard copy or printing at work.
#include "shell/ShowBmpSave.h"

namespace {

// The background the pictures are drawn on, replaced in FormCreate by the window's colour; no
// drawing in DrawOutputWorkPicture uses this colour, so only the background is replaced.
constexpr TColor kKeyColor = clFuchsia;

}  // namespace

// Cleared by the destructor, so it is null once the window is gone.
TShowBitmapSaveForm* ShowBitmapSaveForm = nullptr;

void DrawOutputWorkPicture(TBitmap& bitmap, TOutputWork work, TColor key) {
  // The whole 32 x 32 area is filled with the key colour first, so every pixel the switch below
  // leaves untouched, (0, 0) included, stays key.
  bitmap.SetSize(32, 32);
  TCanvas& c = bitmap.Canvas();
  c.Brush().SetColor(key);
  c.FillRect(Rect(0, 0, 32, 32));
  c.Pen().SetColor(clBlack);
  switch (work) {
    case TOutputWork::SavePicture: {
      // A framed landscape: sky, a hill and the sun.
      c.Brush().SetColor(clAqua);
      c.Rectangle(3, 5, 29, 27);
      c.Brush().SetColor(clGreen);
      c.Pen().SetColor(clGreen);
      const TPoint hill[] = {{4, 26}, {12, 15}, {18, 21}, {22, 18}, {28, 26}};
      c.Polygon(hill);
      c.Brush().SetColor(clYellow);
      c.Pen().SetColor(clOlive);
      c.Ellipse(20, 7, 27, 14);
      break;
    }
    case TOutputWork::Print: {
      // A printer with a sheet coming out.
      c.Brush().SetColor(clWhite);
      c.Rectangle(9, 3, 23, 14);
      c.Brush().SetColor(clSilver);
      c.Rectangle(3, 12, 29, 24);
      c.Brush().SetColor(clWhite);
      c.Rectangle(8, 20, 24, 30);
      c.Pen().SetColor(clGray);
      // Three grey lines at y = 23, 25 and 27 stand for the printed text on the sheet.
      for (int y : {23, 25, 27}) {
        c.MoveTo(10, y);
        c.LineTo(22, y);
      }
      c.Brush().SetColor(clLime);
      c.Pen().SetColor(clGreen);
      c.Rectangle(24, 15, 27, 18);
      break;
    }
    case TOutputWork::CopyPicture: {
      // A clipboard holding a small picture.
      c.Brush().SetColor(clOlive);
      c.Rectangle(5, 4, 27, 30);
      c.Brush().SetColor(clSilver);
      c.Rectangle(11, 2, 21, 7);
      c.Brush().SetColor(clWhite);
      c.Rectangle(8, 9, 24, 27);
      c.Pen().SetColor(clRed);
      c.Pen().SetWidth(2);
      c.MoveTo(10, 22);
      c.LineTo(14, 15);
      c.LineTo(18, 19);
      c.LineTo(22, 12);
      // The pen goes back to width 1 so that later drawing on this canvas starts with a thin pen.
      c.Pen().SetWidth(1);
      break;
    }
  }
  bitmap.Changed();
}

TShowBitmapSaveForm::TShowBitmapSaveForm(TComponent* owner) : TForm(owner) {
  SetName("ShowBitmapSaveForm");
  SetBorderStyle(bsDialog);
  SetBorderIcons(0);
  SetPosition(poScreenCenter);
  SetClientSize(280, 56);

  // All three images share one place (12, 12, 32 x 32) and start hidden; ShowWork makes the one
  // for the work visible.
  auto image = [this](const char* name, TOutputWork work) {
    auto* result = new TImage(this);
    result->SetName(name);
    result->SetParent(this);
    result->SetBounds(12, 12, 32, 32);
    result->SetAutoSize(true);
    result->SetTransparent(true);
    result->SetVisible(false);
    DrawOutputWorkPicture(result->Picture().Bitmap(), work, kKeyColor);
    return result;
  };
  BmpSaveImage = image("BmpSaveImage", TOutputWork::SavePicture);
  PrintImage = image("PrintImage", TOutputWork::Print);
  CopyImage = image("CopyImage", TOutputWork::CopyPicture);

  InfoLabel = new TLabel(this);
  InfoLabel->SetName("InfoLabel");
  InfoLabel->SetParent(this);
  InfoLabel->SetLeft(60);
  InfoLabel->SetTop(21);

  // The key replacement waits for OnCreate; the pictures are already drawn by then.
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
}

TShowBitmapSaveForm::~TShowBitmapSaveForm() {
  // The global is cleared only when it points to this window, so destroying any other instance
  // leaves it alone.
  if (ShowBitmapSaveForm == this) ShowBitmapSaveForm = nullptr;
}

void TShowBitmapSaveForm::FormCreate(TObject* /*sender*/) {
  TBitmap& first = BmpSaveImage->Picture().Bitmap();
  // The key is read back from the first picture's pixel (0, 0), which no drawing reaches.
  // ColorToRGB turns the window's colour into a plain RGB value that can be written into the
  // bitmaps.
  const TColor key = first.Canvas().Pixels(0, 0);
  const TColor face = ColorToRGB(Color());
  for (TImage* image : {BmpSaveImage, PrintImage, CopyImage}) {
    TBitmap& bitmap = image->Picture().Bitmap();
    // Compares each of the 32 x 32 = 1024 pixels of each picture with the key; only exact matches
    // are replaced.
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x)
        if (bitmap.Canvas().Pixels(x, y) == key) bitmap.Canvas().SetPixels(x, y, face);
    bitmap.Changed();
  }
}

void TShowBitmapSaveForm::ShowWork(TOutputWork work, const std::string& caption, const std::string& info) {
  // Exactly one of the three pictures is visible for any of the three works.
  BmpSaveImage->SetVisible(work == TOutputWork::SavePicture);
  PrintImage->SetVisible(work == TOutputWork::Print);
  CopyImage->SetVisible(work == TOutputWork::CopyPicture);
  InfoLabel->SetCaption(info);
  SetCaption(caption);
  Show();
  Update();
}

void TShowBitmapSaveForm::SetInfo(const std::string& info) {
  InfoLabel->SetCaption(info);
  Update();
}

void TShowBitmapSaveForm::EndWork() {
  CopyImage->SetVisible(false);
  Close();
}
