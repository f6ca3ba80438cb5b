// Makes room for the texts of a dialog's controls, so that a text fits its control in every language.
#pragma once

#include "platform/Types.h"

class TControl;
class TWinControl;

// The size a control needs to show its whole text in its font: a button's text within its face, a
// check box's or radio button's beside its box, a label's text (wrapped at its width when it wraps),
// a group box's caption on its frame, a page control's tabs. False for a control without such a text.
bool TextFitSize(TControl& control, TSize& size);

// Lays a form out again for the texts its controls now show (after a translation): each control
// whose text does not fit grows to the size it needs. The neighbours it would then run into move
// aside, and with them everything beyond them (the columns stay aligned): those on its right move
// right, those below it move down; frames and lists that span the place grow with it, and a line
// after a heading becomes shorter instead. Group boxes, panels and pages grow to hold what they hold,
// and the form at last, at least as wide as its title needs; what kept to the right or bottom edge of a
// container that grew keeps to it.
// A form whose texts fit stays as it is, and so does what its design lays on one another (controls
// shown in turn at one place): only what runs further into another than in the design is mended. What
// the fit changes is remembered: the next fit (or UnfitControls) takes it back first, so that the form
// has its designed layout again when its texts fit it again.
void FitControlsToTexts(TWinControl* form);

// Takes back what the last FitControlsToTexts of the form changed, before its texts change (a
// translation); the first time, the texts the form shows are taken as its design's. A form fitted
// without it has no design texts: none of its texts may run into another control.
void UnfitControls(TWinControl* form);
