// The trace tool's walk along the computed points of a graph: which points there are, the
// coordinates of each (and the parameter of polar and parametric graphs), and their label texts. The
// "Trace" dialog shows them and moves the document's cross-hair.
#pragma once

#include <cstdint>
#include <string>

#include "document/Graph.h"
#include "formula/Extended.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// What the dialog shows for a graph before any point.
struct TTraceSetup {
  bool Ready = false;   // points can be walked: the scroll bar runs from 1 to Count
  int Count = 0;        // curves of 65535 steps have 65536 points
  std::string Message;  // the X label's text when not ready (translated)
  bool ShowAT = false;  // the angle of polar graphs, the parameter of parametric graphs
  bool ShowR = false;   // the radius of polar graphs
};

// The points of the graph: none when it is not computed or its step count gives no nodes, none of an
// inequality or direction field; of a table its complete rows.
TTraceSetup SetupTrace(const TGraph& graph, const TDocPropsRecord& settings);

// Point `index` (1 .. Count): X and Y as shown (divided by the settings' coefficients; +infinity where
// the graph has no value), the argument A (a polar angle in units of pi, a parameter) and the signed
// radius R of a polar point. False for an index outside the points.
struct TTracePoint {
  Extended X = 0;
  Extended Y = 0;
  Extended A = 0;
  Extended R = 0;
};
bool GetTracePoint(const TGraph& graph, const TDocPropsRecord& settings, int index, TTracePoint& point);

// The label texts of a point: "X=...", or "X: " and the translated "Error"; likewise Y, "A=... Pi" or
// "T=...", and R. The cross-hair moves to (X, Y) exactly when both are finite.
struct TTraceTexts {
  std::string X;
  std::string Y;
  std::string AT;
  std::string R;
  bool MovePointer = false;
};
TTraceTexts TracePointTexts(int kind, const TTracePoint& point);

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
