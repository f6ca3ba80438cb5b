// The about box.
#pragma once

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// Draws the program's icon (a curve over axes) into the bitmap, size x size pixels.
void DrawProgramIcon(TBitmap& bitmap, int size);

class TAboutForm : public TForm {
 public:
  explicit TAboutForm(TComponent* owner);

  TPanel* Panel = nullptr;
  TImage* IconImage = nullptr;
  TLabel* ProductName = nullptr;
  TLabel* Version = nullptr;
  TLabel* HomePageStaticText = nullptr;
  TButton* OKButton = nullptr;

  void FormCreate(TObject* sender);
  void FormActivate(TObject* sender);
  void HomePageStaticTextMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void HomePageStaticTextMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  // The product's pages are its help: the link opens the help's front page.
  void HomePageStaticTextClick(TObject* sender);
  void OKButtonClick(TObject* sender);
};
