// Tells pressed drop-down controls of mouse presses anywhere in the program and of its deactivation.
#include "controls/MouseManager.h"

#include <algorithm>
#include <memory>

#include "platform/Forms.h"

namespace {

std::unique_ptr<TMouseManager> gInstance;

}  // namespace

TMouseManager& TMouseManager::Instance() {
  if (!gInstance) gInstance.reset(new TMouseManager());
  return *gInstance;
}

void TMouseManager::FreeInstance() {
  gInstance.reset();
}

bool TMouseManager::HasInstance() {
  return gInstance != nullptr;
}

TMouseManager::TMouseManager() {
  // The hook handles are read before broadcasting: a handler may free the manager.
  FMouseHook = SetWindowsHookEx(WH_MOUSE, [this](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
    const HHOOK hook = FMouseHook;
    switch (static_cast<UINT>(wParam)) {
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
        Broadcast(WM_MOUSEMANAGER_MOUSEDOWN);
        break;
      default:
        break;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
  });
  // The application's window hears of the program losing the activation (WM_ACTIVATEAPP with 0).
  FActivationHook =
      SetWindowsHookEx(WH_CALLWNDPROC, [this](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const HHOOK hook = FActivationHook;
        const TCWPStruct* call = CWPStructOf(lParam);
        if (code == HC_ACTION && call && call->message == WM_ACTIVATEAPP && call->wParam == 0 &&
            Application && call->hwnd == Application->Handle())
          Broadcast(WM_MOUSEMANAGER_DEACTIVATE);
        return CallNextHookEx(hook, code, wParam, lParam);
      });
}

TMouseManager::~TMouseManager() {
  if (FActivationHook) UnhookWindowsHookEx(FActivationHook);
  if (FMouseHook) UnhookWindowsHookEx(FMouseHook);
}

bool TMouseManager::IsRegistered(const TControl* control) const {
  return control &&
         std::any_of(FControls.begin(), FControls.end(),
                     [control](const TGuardedPtr<TControl>& entry) { return entry.Get() == control; });
}

void TMouseManager::Register(TControl* control) {
  if (!control || IsRegistered(control)) return;
  // Entries of controls that went without unregistering are dropped on the way.
  std::erase_if(FControls, [](const TGuardedPtr<TControl>& entry) { return !entry; });
  FControls.emplace_back(control);
}

void TMouseManager::Unregister(TControl* control) {
  std::erase_if(FControls,
                [control](const TGuardedPtr<TControl>& entry) { return !entry || entry.Get() == control; });
}

void TMouseManager::Broadcast(UINT message) {
  const std::vector<TGuardedPtr<TControl>> snapshot = FControls;
  for (auto entry = snapshot.rbegin(); entry != snapshot.rend(); ++entry) {
    TControl* control = entry->Get();
    // The manager itself may be freed by a handler.
    if (!control || gInstance.get() != this || !IsRegistered(control)) continue;
    control->Perform(message);
  }
}
