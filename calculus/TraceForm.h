// The "Trace" dialog, which walks the points of a graph and moves the document's cross-hair.
#pragma once

#include <cstdint>

#include "calculus/Trace.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// The "Trace" dialog: a scroll bar walks the points of a graph of the active document, the labels show
// the point, and the document's cross-hair jumps to it. Modal; Esc or the close box ends it and takes
// the cross-hair off.
class TTraceForm : public TForm {
 public:
  explicit TTraceForm(TComponent* owner);

  TComboBox* GraphComboBox;
  TScrollBar* TraceScrollBar;
  TGroupBox* TraceGroupBox;
  TLabel* XLabel;
  TLabel* YLabel;
  TLabel* ATLabel;
  TLabel* RLabel;

  // Once per showing: lists the graphs of the active document, selects the main window's current
  // graph and shows its first point.
  void FormActivate(TObject* sender);
  void GraphComboBoxChange(TObject* sender);
  void TraceScrollBarChange(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void FormKeyDown(TObject* sender, std::uint16_t& key, TShiftState shift);
  // The labels and the scroll range for the graph at the index in the active document; with no such
  // graph (no document, no graph) the labels are hidden and the scroll bar disabled. The cross-hair
  // is taken off.
  void SetupTrace(int graphIndex);
  // Shows the point at the scroll bar's position and moves the cross-hair there; nothing while the
  // scroll bar is disabled.
  void ShowTracePoint();

 private:
  // The graph selected in the list, when it still belongs to the active document.
  TGraph* SelectedGraph() const;
  void HidePointer();

  bool FSettingUp = false;
};

// The Trace command: the dialog is created, translated, shown modally and freed.
void ExecuteTraceForm(TComponent* owner);
