// Control containers: items that place a window control of the form into a bar or a menu, on a
// borderless hosting form of their own.
#pragma once

#include <memory>

#include "bars/BarItem.h"
#include "bars/BarItemControl.h"
#include "platform/Controls.h"

class TForm;

class TBarControlContainerItem : public TBarItem {
 public:
  explicit TBarControlContainerItem(TComponent* owner);
  ~TBarControlContainerItem() override;

  TControl* Control() const { return FControl; }
  // EBarError when another container of the manager holds the control (the control stays there).
  void SetControl(TControl* value);
  // The borderless form the control stands on while a bar shows it.
  TForm* HostForm() const { return FHostForm; }
  // The control's size as last seen (its changes re-lay the bars out).
  int ControlWidth() const { return FControlWidth; }
  int ControlHeight() const { return FControlHeight; }

  // Without a control the bars show the item's name as a placeholder.
  void SetName(const std::string& name) override;

  // For the controls: the control is being positioned by the item's controls, not by the user.
  void BeginPositioning() { ++FPositioning; }
  void EndPositioning() { --FPositioning; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The hosted control's own window procedure runs first; then a size of its own is recorded and
  // the bars re-lay out.
  void ControlWndProc(TMessage& message);

  TControl* FControl = nullptr;
  // Freed with the item (or earlier by the application's end).
  TGuardedPtr<TForm> FHostForm;
  TWndMethod FSavedWndProc;
  int FControlWidth = 0;
  int FControlHeight = 0;
  int FPositioning = 0;
};

class TBarControlContainerControl : public TBarItemControl {
 public:
  explicit TBarControlContainerControl(TBarItemLink* link);
  ~TBarControlContainerControl() override;

  TBarControlContainerItem* ContainerItem() const;

  void Changed() override;
  int GetDefaultHeight() const override;
  int GetDefaultWidth() const override;
  int GetMinStretchedLength() const override { return GetDefaultWidth(); }
  int GetStretchedHeight() const override { return GetDefaultHeight(); }
  void Draw(TCanvas& canvas, const TRect& rect, TBarDrawKind kind) override;
  void ReleaseWindows() override;

  // The text of the placeholder drawn without a control.
  std::string PlaceholderText() const;

 private:
  // The host form leaves this window (when it stands in it).
  void ReleaseHosting();
};
