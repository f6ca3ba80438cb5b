// The name entry of the customizing form: the name of a new toolbar, a toolbar's new caption, or a
// category name.
#pragma once

#include <string>

#include "bars/Bars.h"
#include "platform/Forms.h"

class TLabel;
class TEdit;
class TButton;

// What the name entry is asked for.
enum TBarNameKind : int {
  bnkNew = 0,     // a new toolbar, or a category to add
  bnkRename = 1,  // a toolbar's new caption, or a category to insert
  bnkRenameCategory = 2,
};

class TBarNameEd : public TForm {
 public:
  TBarNameEd(TComponent* owner, bool category, TBarNameKind kind, TBar* bar, TBarManager* manager,
             const std::string& name);

  TLabel* LName;
  TEdit* EName;
  TButton* BOK;
  TButton* BCancel;

 private:
  void ENameChange(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& canClose);

  bool FCategory;
  TBarManager* FBarManager;
  TBar* FBar;
};

// Asks for a name; true when confirmed with OK, the name then holding the text. A toolbar name that
// another toolbar already has as its caption is refused (39011) and the entry stays open; an empty
// name cannot be confirmed.
bool BarEditName(std::string& name, bool category, TBarNameKind kind, TBar* bar, TBarManager* manager);
