// The framework's input hooks, shared by all bar managers: keys reach bars and menus only through
// them (Alt, F10, Shift+F10 and the context-menu key, Esc, shortcuts, accelerators, the keys of an open
// menu); a click outside closes the open menus; right clicks open the context menus bound to
// controls; the owner forms' messages reach their managers.
#pragma once

#include "bars/Bars.h"
#include "platform/WinApi.h"

// Installed with the first manager, removed with the last.
void InstallBarHooks();
void RemoveBarHooks();
bool BarHooksInstalled();

// The keyboard hook procedure (in-place editors hand system keys to it).
LRESULT BarKeyboardHookProc(int code, WPARAM key, LPARAM keyData);

// While set, the keyboard hook eats every key (bar windows set it during their drag loops).
void SetBarKeysBlocked(bool value);
// While set, the keyboard hook does not call the next hook (the drop-down list box sets it).
void SetBarNoChaining(bool value);

// The manager that a key goes to: that of the active form (an MDI frame's active child first; a
// child without a main menu bar uses the frame's; a form without a manager the main form's when it
// allows calls from another form).
TBarManager* BarManagerForKeys();

// An in-place editor hands on an Alt key: its release alone opens the menu bar.
void SetBarAltPressed(bool value);

// The menu animation of a menu is running (the mouse hook does not close menus on a release then).
void SetMenuAnimationRunning(bool value);
