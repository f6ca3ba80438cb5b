// Tells pressed drop-down controls that a mouse button was pressed anywhere in the program, or that
// the program lost the activation, so that they can close.
#pragma once

#include <vector>

#include "platform/Classes.h"
#include "platform/Controls.h"
#include "platform/WinApi.h"

// The notifications the registered controls receive through Perform; only the number counts.
constexpr UINT WM_MOUSEMANAGER_MOUSEDOWN = WM_USER + 1;   // a mouse button was pressed
constexpr UINT WM_MOUSEMANAGER_DEACTIVATE = WM_USER + 2;  // the program lost the activation

class TMouseManager {
 public:
  // The one manager, made (with its hooks) on first use.
  static TMouseManager& Instance();
  // Frees the manager and removes its hooks; the next Instance() makes a new one.
  static void FreeInstance();
  static bool HasInstance();

  TMouseManager(const TMouseManager&) = delete;
  TMouseManager& operator=(const TMouseManager&) = delete;
  ~TMouseManager();

  // Adds the control at the end unless it is registered already.
  void Register(TControl* control);
  void Unregister(TControl* control);
  bool IsRegistered(const TControl* control) const;
  int Count() const { return static_cast<int>(FControls.size()); }

 private:
  TMouseManager();
  // Tells every control registered at this moment, from the last to the first; a control that a
  // handler unregistered or freed meanwhile is skipped.
  void Broadcast(UINT message);

  std::vector<TGuardedPtr<TControl>> FControls;
  HHOOK FMouseHook = 0;
  HHOOK FActivationHook = 0;
};
