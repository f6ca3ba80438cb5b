// The nodes at which a curve graph is sampled: computing, drawing and tracing all walk them this way.
#include "document/NodeGrid.h"

#include <cmath>

#include "formula/Ipunit.h"

TNodeGrid::TNodeGrid(Extended a, Extended b, int steps, bool pointsAlign) : FSteps(steps) {
  FStep = (b - a) / steps;
  Extended x = pointsAlign ? (std::trunc(a / FStep) - 1) * FStep : a;
  FStart = NormalizeNumber(a);
  FEnd = NormalizeNumber(b);
  // Aligned, the first node lies at most two steps below a. The walk stops where an addition no
  // longer moves x upwards (a step below the spacing of numbers near x, or not positive).
  while (NormalizeNumber(x) < FStart) {
    const Extended next = x + FStep;
    if (!(next > x)) break;
    x = next;
  }
  FFirst = x;
}

Extended TNodeGrid::Node(int k) const {
  Extended x = FFirst;
  for (int i = 1; i < k; ++i) x += FStep;
  return x;
}

bool TNodeGrid::BeyondEnd(Extended x) const {
  return x > FEnd - FStep && NormalizeNumber(x) > FEnd;
}
