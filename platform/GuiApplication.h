// Makes sure the Qt application object that fonts, images and windows need exists.
#pragma once

// Creates the process's Qt application object when there is none yet; does nothing otherwise. The
// object lives until the process ends. Without a display and without QT_QPA_PLATFORM set, Qt's
// offscreen platform is chosen so that drawing into images works anywhere.
//
// The object keeps the painting rule of the layer: nothing paints while a painting is on the stack.
// A request to paint a window (the toolkit's update request, an exposure or a resize of a window, a
// synchronous repaint) that arrives while a painting runs (a long drawing polls Esc, a painting
// writes the status bar) waits until the outermost painting has ended and is then posted again.
//
// It also installs the toolkit's message handler: warnings are written to the standard error as
// before, but with CURVELLA_STRICT=1 in the environment (every test sets it) a warning of the
// toolkit's widget, painting or backing-store code aborts the process with the message.
void EnsureGuiApplication();

// True while the toolkit paints a window of the program (a painting is on the stack).
bool ToolkitPainting();

// How many requests to paint waited for a painting to end since the process started (for tests).
int DeferredPaintRequests();

// Whether a message of the toolkit is one that CURVELLA_STRICT=1 turns into an abort.
bool IsStrictToolkitWarning(const char* message);
