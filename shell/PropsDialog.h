// The common ground of the shell's property dialogs: a fixed dialog frame, controls placed in code
// at 96 pixels per inch and scaled to the screen, and input faults shown with the focus put back.
#pragma once

#include <initializer_list>
#include <string>

#include "document/Records.h"
#include "platform/CommonDialogs.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TPropsDialog : public TForm {
 public:
  explicit TPropsDialog(TComponent* owner);

  // A length at 96 pixels per inch on this screen.
  static int Scaled(int value);

 protected:
  // A control of the dialog: owned by the dialog, named, placed in parent (scaled).
  template <class T>
  T* Make(TWinControl* parent, const char* name, int left, int top, int width, int height) {
    T* control = new T(this);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
    return control;
  }
  // A label of its own size.
  TLabel* MakeLabel(TWinControl* parent, const char* name, const char* caption, int left, int top);
  // A label whose text ends at right, however long its translation is (it may start left of left).
  TLabel* MakeRightLabel(TWinControl* parent, const char* name, const char* caption, int left, int right,
                         int top);
  TEdit* MakeEdit(TWinControl* parent, const char* name, int left, int top, int width, int maxLength = 0);
  TCheckBox* MakeCheckBox(TWinControl* parent, const char* name, const char* caption, int left, int top,
                          int width);
  TRadioButton* MakeRadioButton(TWinControl* parent, const char* name, const char* caption, int left, int top,
                                int width);
  TGroupBox* MakeGroupBox(TWinControl* parent, const char* name, const char* caption, int left, int top,
                          int width, int height);
  TButton* MakeButton(TWinControl* parent, const char* name, const char* caption, int left, int top,
                      int modalResult = mrNone);

  // Shows the message as a warning with one OK button, makes the page holding the field the active
  // page of its page control, and gives the field the focus when it can take it.
  void ShowFault(const std::string& message, TWinControl* field);
};

void EnableControls(std::initializer_list<TControl*> controls, bool enabled);
void ShowControls(std::initializer_list<TControl*> controls, bool visible);

// Runs the font dialog on a stored font: the dialog starts with its colour, name, style and size, and
// whatever closed the dialog, its font is read back (the name cut to 32 characters). True on OK.
bool EditFontRecord(TFontDialog* dialog, TFontRecord& font);
