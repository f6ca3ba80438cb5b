// The sample of a graph's style that the graph list, the graph selector and the legend show.
#pragma once

#include "document/Records.h"
#include "platform/Graphics.h"

// Draws the sample into the box of the width and height whose left edge is left and whose vertical
// centre is middle: point markers (count of them, spread over the box) and a line in the graph's
// style, or for an inequality its shading. fill paints the background first: the document's background colour
// when the settings are given and the program shows backgrounds, the window colour otherwise.
void DrawGraphListSample(TCanvas& canvas, int left, bool fill, const TGraphRecord& record,
                         const TDocPropsRecord* settings, int markers, int width, int height, int middle);
