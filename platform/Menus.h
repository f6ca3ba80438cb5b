// Menus that pop up at a screen point and run until they close. The program's menus (those of its
// toolbar framework among them) derive from TPopupMenu, so that controls below that framework can
// drop them down.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Classes.h"

enum TPopupAlignment : std::uint8_t { paLeft, paRight, paCenter };

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner) : TComponent(owner) {}

  // Which of the menu's corners the popup point gives: its left, right or the middle of its top edge.
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment value) { FAlignment = value; }
  // The control the menu was dropped down from.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* value) { FPopupComponent = value; }

  // Shows the menu at the screen point and returns when it has closed.
  virtual void Popup(int x, int y) = 0;

  std::function<void(TObject* sender)> OnPopup;

 private:
  TPopupAlignment FAlignment = paLeft;
  TComponent* FPopupComponent = nullptr;
};
