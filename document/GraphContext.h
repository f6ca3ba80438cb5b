// What a graph computes and draws with: the contexts its document (or a tool, test or benchmark)
// hands it.
#pragma once

#include "document/AxisPixels.h"
#include "document/CalcProgress.h"
#include "document/Records.h"
#include "formula/Extended.h"

class TCanvas;

// One computation of a graph.
struct TComputeContext {
  // The settings the points are computed under.
  const TDocPropsRecord& Settings;
  // The status text, percentage and Esc poll of the computation, and its warnings.
  TCalcProgress& Progress;
  // False when an earlier computation of the same run was interrupted: the graph is then left without
  // points and reports the run interrupted.
  bool RunComplete = true;
};

// One drawing of a graph.
struct TDrawContext {
  // The canvas drawn on; nothing is drawn without one.
  TCanvas* Canvas;
  // The settings the points were computed under (the view, its axes and defaults).
  const TDocPropsRecord& Settings;
  // Axis coordinates to the canvas's columns and rows.
  TAxisPixels Columns;
  TAxisPixels Rows;
  // Pixels per axis unit in X and Y.
  Extended XScale;
  Extended YScale;
  // Graph line widths are multiplied by this integer pen scale (1 on the screen).
  int PenScale;
  // The output device's X and Y scales (1 on the screen), which direction-field segments keep their
  // length under.
  Extended DeviceScaleX;
  Extended DeviceScaleY;
  // Esc ends the drawing.
  TCalcProgress& Progress;
  // Inequality regions filled rectangle by rectangle, a run of whole cells or a sub-cell at a time,
  // instead of column by column in merged strips: the reference the merged fill matches pixel for pixel.
  bool RegionCellByCell = false;
};
