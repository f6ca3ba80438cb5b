// The windowing layer's calls by window handle: sending and posting messages, the message queue,
// window placement and state, painting, focus, activation, mouse capture, timers, thread hooks,
// cursors and the state of the keyboard and mouse.
//
// The queue: posted messages and the mouse and keyboard input of the program's windows wait in one
// queue of the GUI thread, in the order they arrived. GetMessage and PeekMessage take them out
// (with a window and a range of numbers as filter), TranslateMessage adds the character messages of
// a key, DispatchMessage hands a message to its window. WM_TIMER is made when a timer is due and the
// queue holds nothing else that matches. Nothing posted is ever dropped; a message for a window that
// is gone is dispatched to nobody. When no loop of the layer runs (tests that send input directly,
// or a dialog of the toolkit running its own loop), input and posted messages are dispatched at once.
//
// Hooks (SetWindowsHookEx) see input when it is taken from the queue, the most recently installed
// hook first; a hook that returns non-zero eats the message. The call-window-procedure hook sees every
// message delivered through SendMessage, including the ones the layer sends itself (activation,
// destruction, MDI activation, window position changes).
//
// Capture: SetCapture makes one window receive all mouse input; the window that loses the capture
// (to another window, by ReleaseCapture, when the application is deactivated or when it is
// destroyed) gets WM_CAPTURECHANGED with the new capture window in LParam.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Messages.h"
#include "platform/Theme.h"
#include "platform/Types.h"

// A device context is a canvas: GetDC gives the canvas of a window's client area.
using HDC = TCanvas*;
using HCURSOR = std::intptr_t;
using HHOOK = std::intptr_t;
using UINT_PTR = std::uintptr_t;

// ---------------------------------------------------------------------------------------------
// Messages and the queue

// Delivers the message to the window's procedure at once (the call-window-procedure hooks first)
// and returns its result; 0 for a window that does not exist.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Queues the message for the window (0: a message of the thread, dispatched to nobody unless a loop
// looks at it). False when hwnd is not 0 and names no window.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Queues WM_QUIT with the exit code in WParam.
void PostQuitMessage(int exitCode);
// Takes the first queued message for hwnd (0: any window and the thread's own messages) whose number
// lies in first..last (both 0: any) when there is one; PM_REMOVE removes it from the queue. Pending
// input of the toolkit is queued first, so a key pressed during a long computation is seen.
bool PeekMessage(TMsg& msg, HWND hwnd, UINT first, UINT last, UINT removeFlags);
// Waits for a matching message and removes it; false when it is WM_QUIT.
bool GetMessage(TMsg& msg, HWND hwnd, UINT first, UINT last);
// For a key-down message with a character: queues WM_CHAR (WM_SYSCHAR with Alt) for it, to be
// taken next. True when a character was queued.
bool TranslateMessage(const TMsg& msg);
// Hands the message to its window's procedure (WM_TIMER of a timer with a procedure calls it).
LRESULT DispatchMessage(const TMsg& msg);
// Waits until the queue holds a message or a timer is due.
void WaitMessage();
// The poll of long computations and paintings: takes the key and mouse input that waits for the
// program out of the way without dispatching anything (no hook, no command, no activation or focus
// change, no painting of windows, nothing posted) and tells whether a press of the key was among it.
// Everything else the toolkit reports meanwhile (activation, focus, closing, moves and sizes) waits
// for the next loop; windows show the pictures they have. A mouse button's release still reaches the
// window that holds the capture.
bool PollKeyPress(UINT virtualKey);
// The default processing of a window (what a window procedure leaves unhandled).
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The time and cursor position of the last message taken from the queue.
std::uint32_t GetMessageTime();
TPoint GetMessagePos();

// ---------------------------------------------------------------------------------------------
// Windows

bool IsWindow(HWND hwnd);
bool IsWindowVisible(HWND hwnd);  // the window and its parents are shown
bool IsWindowEnabled(HWND hwnd);
// Enables or disables input to the window; WM_ENABLE tells it. Returns whether it was disabled.
bool EnableWindow(HWND hwnd, bool enable);
// The parent of a child window, the owner of a top-level one.
HWND GetParent(HWND hwnd);
bool IsChild(HWND parent, HWND hwnd);
// Moves a child window into another parent (0: makes it top-level); returns the old parent.
HWND SetParent(HWND hwnd, HWND newParent);
// The top-level window that contains hwnd.
HWND GetRootWindow(HWND hwnd);
std::string GetClassName(HWND hwnd);
std::string GetWindowText(HWND hwnd);
bool SetWindowText(HWND hwnd, const std::string& text);
std::uint32_t GetWindowStyle(HWND hwnd);
std::uint32_t GetWindowExStyle(HWND hwnd);
void SetWindowStyle(HWND hwnd, std::uint32_t style);
void SetWindowExStyle(HWND hwnd, std::uint32_t exStyle);
// Destroys the window and its children and owned windows (each gets WM_DESTROY).
bool DestroyWindow(HWND hwnd);

// Places: window rectangles in screen coordinates; client rectangles from (0, 0).
bool GetWindowRect(HWND hwnd, TRect& rect);
bool GetClientRect(HWND hwnd, TRect& rect);
bool ClientToScreen(HWND hwnd, TPoint& point);
bool ScreenToClient(HWND hwnd, TPoint& point);
// Converts client points of one window to another's (0: the screen).
void MapWindowPoints(HWND from, HWND to, TPoint* points, int count);
void MapWindowRect(HWND from, HWND to, TRect& rect);
// x, y are in the parent's client coordinates (screen for top-level windows). Sends
// WM_WINDOWPOSCHANGING (which may change the place), then moves, then WM_WINDOWPOSCHANGED,
// WM_MOVE and WM_SIZE as things changed.
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);
bool ShowWindow(HWND hwnd, int command);
bool BringWindowToTop(HWND hwnd);
bool IsIconic(HWND hwnd);
bool IsZoomed(HWND hwnd);
// A minimised window that is restored comes back maximised (a window minimised from maximised).
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;
// Where a window is and how it is shown: rcNormalPosition is its rectangle when it is neither
// minimised nor maximised (the same coordinates as its window rectangle), showCmd the SW_ command of
// its state (SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED or SW_SHOWNORMAL), flags WPF_RESTORETOMAXIMIZED for
// a minimised window that restores maximised.
struct TWindowPlacement {
  UINT flags = 0;
  int showCmd = SW_SHOWNORMAL;
  TRect rcNormalPosition;
};
bool GetWindowPlacement(HWND hwnd, TWindowPlacement& placement);
// Sets the normal rectangle, then the state of showCmd (0 or SW_SHOWNORMAL: normal); a window shown
// minimised restores maximised when flags has WPF_RESTORETOMAXIMIZED.
bool SetWindowPlacement(HWND hwnd, const TWindowPlacement& placement);
// The deepest visible, enabled-or-not window of the program at the screen point, skipping windows
// that answer HTTRANSPARENT and input-transparent ones; 0 when none.
HWND WindowFromPoint(TPoint screenPoint);
// The child of parent at the client point (the parent itself when no child is there).
HWND ChildWindowFromPoint(HWND parent, TPoint clientPoint);

// ---------------------------------------------------------------------------------------------
// Painting

// Marks a part of the client area (all of it without rect) to be repainted; with erase the
// background is erased first (WM_ERASEBKGND).
bool InvalidateRect(HWND hwnd, const TRect* rect, bool erase);
bool ValidateRect(HWND hwnd, const TRect* rect);
// The bounds of the part waiting to be repainted; false when nothing waits.
bool GetUpdateRect(HWND hwnd, TRect& rect);
// Repaints what waits, now.
bool UpdateWindow(HWND hwnd);
enum : UINT {
  RDW_INVALIDATE = 0x0001,
  RDW_ERASE = 0x0004,
  RDW_VALIDATE = 0x0008,
  RDW_FRAME = 0x0400,
  RDW_UPDATENOW = 0x0100,
  RDW_ALLCHILDREN = 0x0080,
};
bool RedrawWindow(HWND hwnd, const TRect* rect, UINT flags);
// Freezes the painting of a window and the windows inside it around a bulk change: what is
// invalidated meanwhile waits and the screen keeps the last picture; 0 unlocks, and what waited is
// painted. One window at a time: locking another window while one is locked fails (false) and
// changes nothing; so does a handle that names no window. A locked window that is destroyed unlocks.
bool LockWindowUpdate(HWND hwnd);

struct TPaintStruct {
  HDC hdc = nullptr;
  bool fErase = false;
  TRect rcPaint;
};
// Starts painting in WM_PAINT: the canvas is clipped to the part to repaint, which counts as
// repainted; the background is erased first when that was asked for.
HDC BeginPaint(HWND hwnd, TPaintStruct& paint);
void EndPaint(HWND hwnd, const TPaintStruct& paint);
// The canvas of the client area (hwnd 0: the screen, drawn on an overlay above every window), or of
// the whole window with its frame. What is drawn stays until the window is repainted.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// ---------------------------------------------------------------------------------------------
// Focus, activation and capture

HWND GetFocus();
// Gives the keyboard focus to the window (WM_KILLFOCUS to the old one, WM_SETFOCUS to the new);
// returns the window that had it.
HWND SetFocus(HWND hwnd);
// The active top-level window of the program; 0 when the program is not active.
HWND GetActiveWindow();
// Activates the top-level window (WM_NCACTIVATE and WM_ACTIVATE to both windows, WM_ACTIVATEAPP
// when the program becomes active); returns the window that was active.
HWND SetActiveWindow(HWND hwnd);
HWND GetForegroundWindow();
bool SetForegroundWindow(HWND hwnd);
HWND GetCapture();
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();

// ---------------------------------------------------------------------------------------------
// Timers and time

using TIMERPROC = std::function<void(HWND hwnd, UINT msg, UINT_PTR id, std::uint32_t time)>;
// A window timer (hwnd not 0) sends WM_TIMER with WParam id to the window every elapse ms; setting
// an existing id restarts it. A thread timer (hwnd 0) gets a new id and calls proc. Returns the id
// (0 on failure).
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
bool KillTimer(HWND hwnd, UINT_PTR id);
// Milliseconds since the layer started (the test clock's time when it runs).
std::uint32_t GetTickCount();
UINT GetDoubleClickTime();

// ---------------------------------------------------------------------------------------------
// Keyboard and mouse state

// Bit 0x8000: the key or mouse button (VK_LBUTTON...) is down; bit 1: the key is toggled. GetKeyState
// tells the state as it was when the input last taken from the queue came (what a handler of that
// input asks for: Ctrl+O typed faster than the program takes it is still Ctrl+O); GetAsyncKeyState
// tells the state now.
std::int16_t GetKeyState(int virtualKey);
std::int16_t GetAsyncKeyState(int virtualKey);
bool GetCursorPos(TPoint& point);
bool SetCursorPos(int x, int y);

enum : std::uint32_t { TME_HOVER = 0x1, TME_LEAVE = 0x2, TME_NONCLIENT = 0x10, TME_CANCEL = 0x80000000 };
struct TTrackMouseEvent {
  std::uint32_t dwFlags = 0;
  HWND hwndTrack = 0;
  std::uint32_t dwHoverTime = 400;
};
// Asks for WM_MOUSELEAVE (WM_NCMOUSELEAVE with TME_NONCLIENT) when the mouse leaves the window, or
// WM_MOUSEHOVER when it rests there; TME_CANCEL withdraws the request. Each request serves once.
bool TrackMouseEvent(TTrackMouseEvent& track);

// ---------------------------------------------------------------------------------------------
// Thread hooks

enum : int { WH_KEYBOARD = 2, WH_CALLWNDPROC = 4, WH_MOUSE = 7 };
enum : int { HC_ACTION = 0 };

// Keyboard hook: wParam the virtual key, lParam the key data (bit 31 set for a release).
// Mouse hook: wParam the message number, lParam the address of a TMouseHookStruct.
// Call-window-procedure hook: lParam the address of a TCWPStruct.
using HOOKPROC = std::function<LRESULT(int code, WPARAM wParam, LPARAM lParam)>;

struct TMouseHookStruct {
  TPoint pt;  // screen coordinates
  HWND hwnd = 0;
  int wHitTestCode = HTNOWHERE;
  std::uintptr_t dwExtraInfo = 0;
};
struct TCWPStruct {
  LPARAM lParam = 0;
  WPARAM wParam = 0;
  UINT message = 0;
  HWND hwnd = 0;
};
inline TMouseHookStruct* MouseHookStructOf(LPARAM lParam) {
  return reinterpret_cast<TMouseHookStruct*>(lParam);
}
inline TCWPStruct* CWPStructOf(LPARAM lParam) {
  return reinterpret_cast<TCWPStruct*>(lParam);
}

// Installs a hook of the GUI thread; it is called before the ones installed earlier.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc);
bool UnhookWindowsHookEx(HHOOK hook);
// Calls the hook after this one in the chain; 0 when there is none.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// Cursors

// The cursor of a standard cursor number (crArrow, crIBeam...).
HCURSOR LoadStandardCursor(int cursor);
// A cursor made from a picture: pixels of the transparent colour are not drawn; (hotX, hotY) is
// the point that clicks.
HCURSOR CreateCursorFromBitmap(TBitmap& image, TColor transparentColor, int hotX, int hotY);
// Sets the cursor shown now (over the window under the mouse, or everywhere while a window has the
// capture); returns the previous one. 0 hides nothing and shows the arrow.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// Sounds the system's beep (nothing in tests).
void MessageBeep(UINT type);

// ---------------------------------------------------------------------------------------------
// Arithmetic

// a * b / c through a 64-bit product, rounded to the nearest integer, halves away from zero; -1 when
// c is 0 or the quotient lies outside the range of int.
int MulDiv(int a, int b, int c);

// ---------------------------------------------------------------------------------------------
// Window menus

// A window's menu of system commands (restore, move, size, minimise, maximise, close), read entry by
// entry. Its entries follow the window's state each time GetSystemMenu is called.
using HMENU = std::intptr_t;
enum : UINT { MFT_STRING = 0x0000, MFT_BITMAP = 0x0004, MFT_SEPARATOR = 0x0800 };
enum : UINT { MFS_ENABLED = 0x0000, MFS_GRAYED = 0x0003, MFS_CHECKED = 0x0008, MFS_DEFAULT = 0x1000 };
struct TMenuItemInfo {
  UINT fType = MFT_STRING;
  UINT fState = MFS_ENABLED;
  UINT wID = 0;
  // The entry's sub-menu, 0 when none.
  HMENU hSubMenu = 0;
  // The text, with the shortcut after a tab character.
  std::string Text;
  // A standard menu-bar picture (8 close, 9 restore, 10 maximise, 11 minimise), 0 for none.
  int BitmapCode = 0;
};
// The window menu of a window with a system menu (WS_SYSMENU), else 0. revert is accepted for the
// usual call form; the menu is always the standard one.
HMENU GetSystemMenu(HWND hwnd, bool revert);
// The number of entries; -1 for a menu that no longer exists.
int GetMenuItemCount(HMENU menu);
bool GetMenuItemInfo(HMENU menu, int position, TMenuItemInfo& info);
// The command of the menu's default entry; (UINT)-1 when it has none.
UINT GetMenuDefaultItem(HMENU menu);
// Shows the menu at the screen point (its top-left corner) and runs until it closes: the command of
// the chosen entry, 0 when it was dismissed (or the popup menus were not set up to show it). A menu
// that does not fit on the screen below the point opens above the exclusion rectangle, when one is
// given, rather than over it (the caption whose icon opened it). A menu opened by keys (byKeys) opens
// with its first entry that can be chosen selected, so that Enter chooses it; one opened by the mouse
// opens with none selected.
UINT TrackPopupMenu(HMENU menu, int x, int y, const TRect& exclude = TRect{}, bool byKeys = false);
// What shows a menu's entries for TrackPopupMenu and runs it: the popup menus (platform/Menus) set
// it when the program starts (InitPopupMenus), as they are drawn above this layer.
using TPopupMenuTracker = std::function<UINT(const std::vector<TMenuItemInfo>& entries, int x, int y,
                                             const TRect& exclude, bool byKeys)>;
void SetPopupMenuTracker(TPopupMenuTracker tracker);
