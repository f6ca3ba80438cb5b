// The trace tool's walk along the computed points of a graph: which points there are, the
// coordinates of each (and the parameter of polar and parametric graphs), and their label texts. The
// "Trace" dialog shows them and moves the document's cross-hair.
#pragma once

#include <string>

#include "document/Graph.h"
#include "formula/Extended.h"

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
