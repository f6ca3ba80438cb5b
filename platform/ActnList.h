// Actions: commands with a caption, hint, image, shortcut and enabled/checked/visible state, shown
// by the controls and bar items linked to them, updated at idle time by their OnUpdate handlers, and
// collected in action lists.
//
// A client (a control, a bar item) links to an action through a link object derived from
// TBasicActionLink: the action calls the link's setters whenever one of its properties changes and
// the link passes the value on to its client. Executing a client runs the action's Execute.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Classes.h"
#include "platform/Controls.h"
#include "platform/KeyCodes.h"

class TBasicAction;
class TCustomActionList;
class TCustomImageList;

// The link between an action and one client.
class TBasicActionLink : public TObject {
 public:
  explicit TBasicActionLink(TObject* client) : FClient(client) {}
  ~TBasicActionLink() override;

  TObject* Client() const { return FClient; }
  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* value);
  // Runs the action for the client; true when a handler ran.
  virtual bool Execute(TComponent* target = nullptr);
  virtual bool Update();

  // What the action passes on; the defaults do nothing (a link forwards what its client shows).
  virtual void SetCaption(const std::string& /*value*/) {}
  virtual void SetChecked(bool /*value*/) {}
  virtual void SetEnabled(bool /*value*/) {}
  virtual void SetHelpContext(int /*value*/) {}
  virtual void SetHint(const std::string& /*value*/) {}
  virtual void SetImageIndex(int /*value*/) {}
  virtual void SetShortCut(TShortCut /*value*/) {}
  virtual void SetVisible(bool /*value*/) {}
  virtual void SetGroupIndex(int /*value*/) {}

  // Called when the action changed in any way (after the setters).
  TNotifyEvent OnChange;

 protected:
  virtual void Change();

 private:
  friend class TBasicAction;
  TObject* FClient;
  TBasicAction* FAction = nullptr;
};

// A command that runs its OnExecute handler and reports its state through OnUpdate.
class TBasicAction : public TComponent {
 public:
  explicit TBasicAction(TComponent* owner);
  ~TBasicAction() override;

  // Runs the command; true when a handler ran.
  virtual bool Execute();
  // Runs the update handlers; true when one ran.
  virtual bool Update();
  // The component whose click runs the action now (set by the link for the duration).
  TComponent* ActionComponent() const { return FActionComponent; }
  void SetActionComponent(TComponent* value) { FActionComponent = value; }

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

  int ClientCount() const { return static_cast<int>(FClients.size()); }
  TBasicActionLink* Clients(int index) const { return FClients.at(static_cast<std::size_t>(index)); }

 protected:
  // Tells every link that something changed.
  void Change();
  template <class F>
  void ForEachLink(F&& f) {
    const std::vector<TBasicActionLink*> clients = FClients;
    for (TBasicActionLink* link : clients) f(link);
  }

 private:
  friend class TBasicActionLink;
  void RegisterChanges(TBasicActionLink* link);
  void UnRegisterChanges(TBasicActionLink* link);

  std::vector<TBasicActionLink*> FClients;
  TComponent* FActionComponent = nullptr;
};

// An action that belongs to an action list, which may handle its execution and update first.
class TContainedAction : public TBasicAction {
 public:
  explicit TContainedAction(TComponent* owner) : TBasicAction(owner) {}
  ~TContainedAction() override;

  TCustomActionList* ActionList() const { return FActionList; }
  void SetActionList(TCustomActionList* value);
  const std::string& Category() const { return FCategory; }
  void SetCategory(const std::string& value) { FCategory = value; }
  int Index() const;

  bool Execute() override;
  bool Update() override;

 private:
  TCustomActionList* FActionList = nullptr;
  std::string FCategory;
};

// The action with the properties controls and bar items show.
class TCustomAction : public TContainedAction {
 public:
  explicit TCustomAction(TComponent* owner) : TContainedAction(owner) {}

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  bool Checked() const { return FChecked; }
  // Checking an action of a group (GroupIndex > 0) unchecks the others of the group in its list.
  void SetChecked(bool value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value);
  // "Short hint|Long hint".
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value);
  // Execute toggles Checked first.
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool value) { FAutoCheck = value; }

  // Updates, then runs the command when the action is enabled (toggling Checked with AutoCheck).
  bool Execute() override;

  TNotifyEvent OnHint;

 private:
  std::string FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  int FHelpContext = 0;
  std::string FHint;
  int FImageIndex = -1;
  TShortCut FShortCut = 0;
  bool FVisible = true;
  int FGroupIndex = 0;
  bool FAutoCheck = false;
};

class TAction : public TCustomAction {
 public:
  explicit TAction(TComponent* owner) : TCustomAction(owner) {}
};

using TActionEvent = std::function<void(TBasicAction* action, bool& handled)>;

// A list of actions (owned by its form; the actions are components of the form too).
class TCustomActionList : public TComponent {
 public:
  explicit TCustomActionList(TComponent* owner) : TComponent(owner) {}
  ~TCustomActionList() override;

  int ActionCount() const { return static_cast<int>(FActions.size()); }
  TContainedAction* Actions(int index) const { return FActions.at(static_cast<std::size_t>(index)); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value) { FImages = value; }

  // OnExecute of the list; true when it handled the action.
  virtual bool ExecuteAction(TBasicAction* action);
  virtual bool UpdateAction(TBasicAction* action);
  // Runs the update of every action.
  void UpdateActions();
  // The enabled action with the shortcut is executed; true when there was one.
  bool IsShortCut(std::uint16_t key, TShiftState shift);

  TActionEvent OnExecute;
  TActionEvent OnUpdate;
  TNotifyEvent OnChange;

 private:
  friend class TContainedAction;
  std::vector<TContainedAction*> FActions;
  TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
 public:
  explicit TActionList(TComponent* owner) : TCustomActionList(owner) {}
};

// The link of a control to its action: caption, enabled, hint, visible and help context go to the
// control, and the control's ActionChange can take more (checked state of buttons).
class TControlActionLink : public TBasicActionLink {
 public:
  explicit TControlActionLink(TControl* client) : TBasicActionLink(client), FControl(client) {}

  void SetCaption(const std::string& value) override;
  void SetEnabled(bool value) override;
  void SetHint(const std::string& value) override;
  void SetVisible(bool value) override;
  void SetHelpContext(int value) override;
  void SetChecked(bool value) override;

 private:
  TControl* FControl;
};
