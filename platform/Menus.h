// Menus that pop up at a screen point and run until they close. The program's menus (those of its
// toolbar framework among them) derive from TPopupMenu, so that controls below that framework can
// drop them down.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/Types.h"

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

// An entry of a TItemPopupMenu: a caption ("&" marks the accelerator; "-" makes a separator line; a
// text after a tab character, a shortcut, stands at the right end) and what its click does.
class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner) : TComponent(owner) {}

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value) { FCaption = value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  bool IsLine() const { return FCaption == "-"; }

  // Runs OnClick.
  virtual void Click();

  TNotifyEvent OnClick;

 private:
  std::string FCaption;
  bool FEnabled = true;
};

class TPopupMenuWindow;

// A popup menu of plain items. Popup shows them in a window that takes neither the activation nor
// the focus and runs a local loop until an item is chosen (a click on it, or Enter or its accelerator
// key) or the menu is dismissed (Esc, a press elsewhere, the capture taken by another window, the
// program's end). The chosen item's click runs after the window has gone.
class TItemPopupMenu : public TPopupMenu {
 public:
  explicit TItemPopupMenu(TComponent* owner);
  ~TItemPopupMenu() override;

  // The items in menu order; the menu holds them (they belong to their owner).
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
  void Add(TMenuItem* item);

  void Popup(int x, int y) override;
  // Popup that keeps off the rectangle: a menu that does not fit below the point opens above it. A
  // menu opened by keys (byKeys) opens with its first item that can be chosen selected.
  void Popup(int x, int y, const TRect& exclude, bool byKeys = false);
  // The index of the item the last Popup chose; -1 when it was dismissed.
  int ChosenIndex() const { return FChosen; }
  // The window of a menu being shown; nullptr otherwise.
  TPopupMenuWindow* Window() const { return FWindow; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::vector<TMenuItem*> FItems;
  TPopupMenuWindow* FWindow = nullptr;
  int FChosen = -1;
};

// Makes the layer's menus known by handle (a window's window menu, TrackPopupMenu) show as popup menus
// of plain items. A program calls it at start: before, such a menu shows nothing.
void InitPopupMenus();
