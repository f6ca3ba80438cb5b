// Conversions between Qt's key and mouse events and our virtual-key codes and shift states. Only for
// the platform's own sources: it brings in Qt.
#pragma once

#include <QKeyEvent>
#include <Qt>

#include "platform/KeyCodes.h"

// The virtual-key code of a Qt key. Keys of the keypad (keypad modifier set) get their keypad codes.
// Characters that are neither Latin letters nor digits (other layouts, shifted symbols) are mapped by
// the key's X11 key code when one is given (nativeScanCode, 0 offscreen), so that Ctrl+O is the same
// shortcut on a Cyrillic layout; otherwise by the reference (US) layout. 0 when the key has no code.
unsigned VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode = 0);

// The virtual-key code of a key event.
unsigned VirtualKeyOf(const QKeyEvent& event);

// The Qt key and keypad flag that produce a virtual-key code (for events the layer synthesizes);
// Qt::Key_unknown for a code without a Qt key.
int QtKeyFromVirtualKey(unsigned key, bool& keypad);

// Shift, Ctrl and Alt from the modifiers; left, right and middle from the buttons.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// Shift, Ctrl and Alt of a shift state as Qt's modifiers.
Qt::KeyboardModifiers QtModifiersFromShiftState(TShiftState shift);
