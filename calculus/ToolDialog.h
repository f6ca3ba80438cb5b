// The common ground of the calculus tool dialogs: a fixed dialog frame centred on the screen, the
// controls placed in code, input faults shown with the focus put back on their field, the work a
// dialog does when it is shown, and the road through the main window's Add Graph.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "calculus/InputChecks.h"
#include "calculus/ToolServices.h"
#include "platform/ComCtrls.h"
#include "platform/CommonDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/StdCtrls.h"

// The program's message dialog as the tools use it: help context 0, the application's help file.
int ToolMessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons);
// The same at a screen position (x, y; -1 centres it), which becomes where the dialog was when it
// closed, so that a question asked in a loop opens where the user moved it.
int ToolMessageDlgPos(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int& x, int& y);
// A warning with one OK button.
void ToolWarning(const std::string& msg);

class TToolDialog : public TForm {
 public:
  explicit TToolDialog(TComponent* owner);

 protected:
  // A control of the dialog: owned by the dialog, named, placed in parent.
  template <class T>
  T* Make(TWinControl* parent, const char* name, int left, int top, int width, int height) {
    T* control = new T(this);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
  }
  // A label of its own size; its accelerator focuses focusControl.
  TLabel* MakeLabel(TWinControl* parent, const char* name, const std::string& caption, int left, int top,
                    TWinControl* focusControl = nullptr);
  TButton* MakeButton(TWinControl* parent, const char* name, const std::string& caption, int left, int top,
                      int modalResult = mrNone, int width = 75, int height = 25);
  TCheckBox* MakeCheckBox(TWinControl* parent, const char* name, const std::string& caption, int left,
                          int top, int width);
  TRadioButton* MakeRadioButton(TWinControl* parent, const char* name, const std::string& caption, int left,
                                int top, int width);
  TGroupBox* MakeGroupBox(TWinControl* parent, const char* name, const std::string& caption, int left,
                          int top, int width, int height);
  // The labelled fields of a scan over an interval of X, one below the other in group: its bounds,
  // the number of steps and the accuracy in decimal signs.
  void MakeScanParameters(TGroupBox* group, TEdit*& minX, TEdit*& maxX, TEdit*& steps, TEdit*& digits);

  // What the dialog does each time it is shown (fills its lists, runs its computation). It runs once
  // per showing: a message box over the dialog does not run it again, nor does showing the dialog
  // again after the user cancelled the graph it offered to Add Graph.
  virtual void FormActivate() {}

  // Shows the fault's message as a warning and gives its field the focus.
  void ShowFault(const TInputFault& fault, TWinControl* field);

  // The road of a tool that adds a graph: at the graph limit the record goes to Add Graph, which
  // reports the limit, and the dialog stays. Otherwise the dialog hides itself, Add Graph opens the
  // graph properties dialog on the record, and the dialog closes when the document gained the graph
  // or shows itself again, as it was, when the user cancelled. True when the graph was added.
  bool AddGraphFromDialog(TGraphRecord& record);

  void DoShow() override;
  void Activate() override;

 private:
  bool FShowingAgain = false;
  bool FActivationDue = false;
};

// Translates the form and what it owns with the program's translator (nothing without one).
void TranslateToolForm(TComponent* form);

// Creates a tool dialog and translates it (the texts it is built with are English).
template <class T, class... Args>
T* CreateToolForm(TComponent* owner, Args&&... args) {
  T* form = CreateForm<T>(owner, std::forward<Args>(args)...);
  TranslateToolForm(form);
  return form;
}

// The progress of a dialog's long computation: its progress bar moves, what was found so far is shown
// (refresh), and the dialog and the main window are repainted; the hourglass and Esc as in the main
// window.
class TDialogProgress : public TMainWindowProgress {
 public:
  TDialogProgress(TCustomForm* dialog, TProgressBar* bar, std::function<void()> refresh = nullptr)
      : FDialog(dialog), FBar(bar), FRefresh(std::move(refresh)) {}
  void Begin() override;
  void Progress(int percent) override;

 private:
  TCustomForm* FDialog;
  TProgressBar* FBar;
  std::function<void()> FRefresh;
};

// The result grids of the tool dialogs: a header row and no header column, rows of the default
// height, lines between the cells and a vertical scroll bar.
void SetupResultGrid(TStringGrid* grid, int colCount, int rowHeight);
// Every row height and column width of the grid scaled from 96 pixels per inch to pixelsPerInch
// (integer arithmetic); above 96 the listed columns are then made a pixel narrower.
void ScaleGrid(TStringGrid* grid, int pixelsPerInch, std::initializer_list<int> narrowerColumns);
// The width the cells of the grid have: its client width less the vertical scroll bar when the rows
// need it.
int GridClientWidth(TStringGrid* grid);
// The grid's result rows (from row 1): as many as there are, at least one (empty when there are none).
void SetGridRows(TStringGrid* grid, const std::vector<std::vector<std::string>>& rows);
