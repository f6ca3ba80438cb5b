// The about box, and the routine that opens web addresses and documents through the desktop.
#pragma once

#include <string>

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// The product's home page, which the about box opens.
extern const char* const HomePageAddress;

// Opens a fixed web address or an existing document through the desktop; false when it could not.
// Nothing passes through a command line, and no parameters are given to the program that opens it.
bool ExecuteFile(const std::string& fileOrAddress);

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
  void HomePageStaticTextClick(TObject* sender);
  void OKButtonClick(TObject* sender);
};
