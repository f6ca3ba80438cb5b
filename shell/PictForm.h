// The "Save As Picture" dialog: the picture's size in pixels, its scale factor, its file and its
// format; and the ground it shares with the clipboard copy's dialog.
#pragma once

#include <string>

#include "platform/CommonDialogs.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// Sizes and factors a picture may have.
constexpr int MinPictureSize = 100;
constexpr int MaxPictureSize = 3000;
constexpr int MinScaleFactor = 1;
constexpr int MaxScaleFactor = 10;

// The controls and rules both picture dialogs have: the size edits, the scale factor box and edit,
// the format buttons and OK and Cancel. The options are read when the dialog is activated and
// stored by OK once every field is valid.
class TPictureOptionsForm : public TForm {
 public:
  TGroupBox* SizeGroupBox = nullptr;
  TLabel* WidthLabel = nullptr;
  TEdit* WidthEdit = nullptr;
  TLabel* HeightLabel = nullptr;
  TEdit* HeightEdit = nullptr;
  TCheckBox* ResolCheckBox = nullptr;
  TEdit* ResolEdit = nullptr;
  TGroupBox* FormatGroupBox = nullptr;
  TRadioButton* BMPRadioButton = nullptr;
  TRadioButton* EMFRadioButton = nullptr;
  TButton* OKButton = nullptr;
  TButton* CancelButton = nullptr;

  // Unchecked, the factor is 1 and cannot be edited.
  void ResolCheckBoxClick(TObject* sender);
  void OKButtonClick(TObject* sender);

  // The values of the fields (valid after OK).
  int PictureWidth() const;
  int PictureHeight() const;
  bool BitmapChosen() const { return BMPRadioButton->Checked(); }

 protected:
  // The controls, with the size group's caption; the format group and buttons go below the size
  // group at formatTop, the buttons at buttonsTop.
  TPictureOptionsForm(TComponent* owner, const std::string& sizeCaption, int buttonsTop);

  // The fields from the options; bitmapChosen picks the format.
  void LoadOptions(bool bitmapChosen);
  // What a dialog checks after the common fields; false keeps it open.
  virtual bool CheckMore() { return true; }
  // Stores the common fields and the dialog's own ones.
  virtual void StoreOptions();

  template <class T>
  T* Make(TWinControl* parent, const char* name, int left, int top, int width, int height) {
    T* control = new T(this);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
  }
  TLabel* MakeLabel(TWinControl* parent, const char* name, const std::string& caption, int left, int top);
};

class TBitmapPropsForm : public TPictureOptionsForm {
 public:
  explicit TBitmapPropsForm(TComponent* owner);
  ~TBitmapPropsForm() override;

  TLabel* FileNameLabel = nullptr;
  TEdit* FileNameEdit = nullptr;
  TButton* BrowseButton = nullptr;

  // The main window's picture save dialog, which Browse runs (not owned).
  TSaveDialog* BrowseDialog = nullptr;

  void FormActivate(TObject* sender);
  void BMPRadioButtonClick(TObject* sender);
  void EMFRadioButtonClick(TObject* sender);
  void BrowseButtonClick(TObject* sender);

  // The file to write: the name with the chosen format's extension when it had none.
  std::string FileName() const;

 protected:
  bool CheckMore() override;
  void StoreOptions() override;
};

// The dialog made at start.
extern TBitmapPropsForm* BitmapPropsForm;

// The extension of a picture format, with its dot.
const char* PictureExtension(bool bitmap);
// The name with the picture format's extension appended when its last component has none.
std::string WithPictureExtension(const std::string& fileName, bool bitmap);
