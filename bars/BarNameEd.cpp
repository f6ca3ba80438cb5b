/*
 * Builds a small modal dialog, laid out in code, that asks for a toolbar or category name with a
 * label, an edit and OK/Cancel buttons. OK is enabled only while the edit holds text. When OK
 * closes the dialog, the close query refuses an empty name, and for a toolbar it also refuses a
 * name that the manager finds on a bar other than the one being renamed. BarEditName creates the
 * dialog, runs it modally, writes the text back only on OK and frees the form on every return
 * path.
 */
#include "bars/BarNameEd.h"

#include <memory>

#include "bars/Bar.h"
#include "bars/BarCustForm.h"
#include "bars/BarManager.h"
#include "platform/StdCtrls.h"
#include "platform/SysUtils.h"
#include "platform/TextFit.h"

TBarNameEd::TBarNameEd(TComponent* owner, bool category, TBarNameKind kind, TBar* bar, TBarManager* manager,
                       const std::string& name)
    : TForm(owner), FCategory(category), FBarManager(manager), FBar(bar) {
  SetName("BarNameEd");
  SetBorderStyle(bsDialog);
  SetBorderIcons(0);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetClientSize(266, 87);
  // The dialog takes the customizing form's font when that form exists; otherwise the default form
  // font stays.
  if (TBarCustomizingForm* form = GetCustomizingForm()) Font().Assign(&form->Font());

  LName = new TLabel(this);
  LName->SetName("LName");
  LName->SetParent(this);
  LName->SetBounds(8, 8, 250, 13);
  EName = new TEdit(this);
  EName->SetName("EName");
  EName->SetParent(this);
  EName->SetBounds(8, 27, 251, 21);
  EName->SetTabOrder(0);
  LName->SetFocusControl(EName);
  BOK = new TButton(this);
  BOK->SetName("BOK");
  BOK->SetParent(this);
  BOK->SetBounds(106, 58, 73, 23);
  BOK->SetDefault(true);
  BOK->SetModalResult(mrOk);
  BOK->SetTabOrder(1);
  BCancel = new TButton(this);
  BCancel->SetName("BCancel");
  BCancel->SetParent(this);
  BCancel->SetBounds(186, 58, 73, 23);
  BCancel->SetCancel(true);
  BCancel->SetModalResult(mrCancel);
  BCancel->SetTabOrder(2);

  // For toolbars only bnkNew and bnkRename set a form caption; for categories all three kinds do.
  if (!category) {
    if (kind == bnkNew) SetCaption(LoadBarString(sBarCustomToolbarName));
    if (kind == bnkRename) SetCaption(LoadBarString(sBarRenameToolbar));
    LName->SetCaption(LoadBarString(sBarToolbarNameLabel));
  } else {
    if (kind == bnkNew) SetCaption(LoadBarString(sBarAddCategory));
    if (kind == bnkRename) SetCaption(LoadBarString(sBarInsertCategory));
    if (kind == bnkRenameCategory) SetCaption(LoadBarString(sBarRenameCategory));
    LName->SetCaption(LoadBarString(sBarCategoryNameLabel));
  }
  EName->SetText(name);
  BOK->SetCaption(LoadBarString(sBarOKButton));
  BCancel->SetCaption(LoadBarString(sBarCancelButton));
  // Called by hand before the OnChange handler is attached, so OK starts disabled when the initial
  // name is empty.
  ENameChange(EName);
  // The texts are the translated ones: the form makes the room they need.
  FitControlsToTexts(this);
  SetActiveControl(EName);
  EName->OnChange = [this](TObject* sender) { ENameChange(sender); };
  OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
}

void TBarNameEd::ENameChange(TObject* /*sender*/) {
  BOK->SetEnabled(!EName->Text().empty());
}

void TBarNameEd::FormCloseQuery(TObject* /*sender*/, bool& canClose) {
  // Cancel or any other non-OK result closes without checks.
  if (ModalResult() != mrOk) return;
  // An empty name is never taken, whatever pressed OK.
  if (EName->Text().empty()) {
    canClose = false;
    return;
  }
  // Categories, and dialogs without a manager, skip the duplicate-caption check.
  if (FCategory || !FBarManager) return;
  TBar* other = FBarManager->BarByCaption(EName->Text());
  // The bar being renamed may keep its own caption; only a different bar found under that caption
  // keeps the dialog open.
  if (!other || other == FBar) return;
  canClose = false;
  Application->MessageBox(Format(LoadBarString(sBarToolbarExists), {EName->Text()}), Application->Title(),
                          MB_OK | MB_ICONERROR);
}

bool BarEditName(std::string& name, bool category, TBarNameKind kind, TBar* bar, TBarManager* manager) {
  // The custom deleter calls Free, so the form is released when the function returns, and also if
  // ShowModal throws.
  std::unique_ptr<TBarNameEd, void (*)(TBarNameEd*)> form(
      new TBarNameEd(Application, category, kind, bar, manager, name), [](TBarNameEd* f) { f->Free(); });
  form->AfterConstruction();
  if (form->ShowModal() != mrOk) return false;
  // Read before the unique_ptr frees the form at scope exit.
  name = form->EName->Text();
  return true;
}
