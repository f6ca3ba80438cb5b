// Makes sure the Qt application object that fonts, images and windows need exists.
#pragma once

// Creates the process's Qt application object when there is none yet; does nothing otherwise. The
// object lives until the process ends. Without a display and without QT_QPA_PLATFORM set, Qt's
// offscreen platform is chosen so that drawing into images works anywhere.
void EnsureGuiApplication();
