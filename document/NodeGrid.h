// The nodes at which a curve graph is sampled: computing, drawing and tracing all walk them this way.
#pragma once

#include "formula/Extended.h"

// Nodes of an interval a .. b split into N steps. The first node is a itself, or with point alignment
// the smallest multiple of the step that is not below a; every further node is the previous one plus
// the step, by repeated addition (never by multiplication), so that every walk sees the same values.
// Comparisons use the normalized images of the values.
class TNodeGrid {
 public:
  // steps must be positive.
  TNodeGrid(Extended a, Extended b, int steps, bool pointsAlign);

  // The normalized interval ends.
  Extended Start() const { return FStart; }
  Extended End() const { return FEnd; }
  // (b - a) / N.
  Extended Step() const { return FStep; }
  int StepCount() const { return FSteps; }
  // Node 1.
  Extended First() const { return FFirst; }
  // The node after x.
  Extended Next(Extended x) const { return x + FStep; }
  // Node k (from 1), walked from the first node by k - 1 additions.
  Extended Node(int k) const;
  // A node beyond the end of the interval: x > End - Step and its normalized image above End. Such a
  // node gets no value.
  bool BeyondEnd(Extended x) const;

 private:
  Extended FStart;
  Extended FEnd;
  Extended FStep;
  Extended FFirst;
  int FSteps;
};
