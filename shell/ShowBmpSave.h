// The small window that shows what the picture export, the clipboard copy or the printing is doing
// while it runs.
#pragma once

#include <string>

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// Which work the window shows: its picture.
enum class TOutputWork { SavePicture, Print, CopyPicture };

class TShowBitmapSaveForm : public TForm {
 public:
  explicit TShowBitmapSaveForm(TComponent* owner);
  ~TShowBitmapSaveForm() override;

  TImage* BmpSaveImage = nullptr;
  TImage* PrintImage = nullptr;
  TImage* CopyImage = nullptr;
  TLabel* InfoLabel = nullptr;

  // The pictures' background colour (their top-left pixel) becomes the window's colour.
  void FormCreate(TObject* sender);

  // Shows the window (without taking the activation's place of work) with the picture of the work,
  // the caption and the text, painted at once.
  void ShowWork(TOutputWork work, const std::string& caption, const std::string& info);
  // A new text, painted at once.
  void SetInfo(const std::string& info);
  // Hides the window; the copy picture is hidden again.
  void EndWork();
};

// The window made at start.
extern TShowBitmapSaveForm* ShowBitmapSaveForm;

// Draws the picture of a work (32 x 32) on a background of the key colour.
void DrawOutputWorkPicture(TBitmap& bitmap, TOutputWork work, TColor key);
