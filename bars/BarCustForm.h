// The customizing form of a bar manager: its toolbars page (show, hide, create, rename, delete and
// reset toolbars), its commands page (commands by category, dragged from the list onto bars and
// menus) and its options page (menus and hints); the lists it is made of; and the routines through
// which the manager, its bars and its items keep an open form up to date.
#pragma once

#include <string>
#include <vector>

#include "bars/Bars.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TPanel;
class TBevel;
class TLabel;
class TButton;
class TCheckBox;
class TComboBox;
class TPageControl;
class TTabSheet;

// Numbers of the customizing form's texts.
enum : int {
  sBarOKButton = 39210,
  sBarCancelButton = 39211,
  sBarAddCategory = 39314,
  sBarInsertCategory = 39315,
  sBarRenameCategory = 39316,
  sBarCustomToolbarName = 39317,
  sBarRenameToolbar = 39318,
  sBarCategoryNameLabel = 39324,
  sBarToolbarNameLabel = 39325,
  sBarToolbarsPage = 39219,
  sBarCommandsPage = 39220,
  sBarOptionsPage = 39221,
  sBarToolbarsLabel = 39222,
  sBarNewButton = 39223,
  sBarRenameButton = 39224,
  sBarDeleteButton = 39225,
  sBarResetButton = 39226,
  sBarCloseButton = 39227,
  sBarCustomizeCaption = 39228,
  sBarCategoriesLabel = 39229,
  sBarCommandsLabel = 39230,
  sBarDescriptionLabel = 39231,
  sBarPersonalizedLabel = 39340,
  sBarRecentFirst = 39341,
  sBarFullMenusAfterDelay = 39342,
  sBarResetUsageButton = 39343,
  sBarOtherLabel = 39344,
  sBarLargeIconsBox = 39345,
  sBarShowToolTips = 39346,
  sBarShortCutsInToolTips = 39347,
  sBarMenuAnimationsLabel = 39348,
  sBarAnimationNone = 39349,
};

namespace barcust {

// The list of toolbars: a check box before each caption shows and hides its bar.
class TCheckListBox : public TListBox {
 public:
  explicit TCheckListBox(TComponent* owner);

  TBarManager* BarManager() const { return FBarManager; }
  void SetBarManager(TBarManager* manager) { FBarManager = manager; }
  TBar* Bars(int index) const;
  int IndexOfBar(const TBar* bar) const;
  int CheckWidth() const { return FCheckWidth; }
  // Shows or hides the row's bar; a bar that may not be closed only beeps.
  void Toggle(int index);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;

 private:
  bool PressOnCheck(TMessage& message);

  int FCheckWidth = 0;
  TBarManager* FBarManager = nullptr;
};

}  // namespace barcust

// The commands of a category, each drawn as the command looks on a bar; a command dragged from the
// list onto a bar or menu gets a link there.
class TCommandsListBox : public TListBox {
 public:
  TCommandsListBox(TComponent* owner, TBarManager* manager);

  // The command of a row (nullptr outside the list).
  TBarItem* Item(int index) const;

  void Dispatch(TMessage& message) override;

 protected:
  void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;

 private:
  TBarManager* FBarManager;
};

class TBarCustomizingForm : public TForm {
 public:
  TBarCustomizingForm(TComponent* owner, TBarManager* manager);
  ~TBarCustomizingForm() override;

  TBarManager* BarManager() const { return FBarManager; }

  TPanel* Panel1;
  TButton* BHelp;
  TButton* BClose;
  TPanel *Panel2, *Panel3, *Panel4;
  TPageControl* PageControl;
  TTabSheet *TabSheet1, *TabSheet2, *TabSheet3;
  TLabel* LabelToobars;
  barcust::TCheckListBox* BarsListBox;
  TButton *BBarNew, *BBarRename, *BBarDelete, *BBarReset;
  TPanel *Panel6, *Panel7, *Panel9;
  TLabel *LabelCategories, *LabelCommands, *LabelDescription, *DescriptionLabel;
  TBevel* BevelDescription;
  TListBox* LCategories;
  TCommandsListBox* LCommands;
  TPanel *StandardOptionsPanel, *EnhancedOptionsPanel;
  TCheckBox *CBLargeIcons, *CBHint1, *CBHint2;
  TLabel* LabelMenuAnimations;
  TComboBox* ComboBoxMenuAnimations;
  TLabel *Label3, *Label2, *Label1;
  TBevel *Bevel3, *Bevel2;
  TCheckBox *CBMenusShowRecentItemsFirst, *CBShowFullMenusAfterDelay;
  TButton* BResetUsageData;
  TCheckBox *CBLargeIconsEx, *CBHint1Ex, *CBHint2Ex;
  TComboBox* ComboBoxMenuAnimationsEx;

  // The toolbar buttons follow the selected bar.
  void BarsListBoxClick(TObject* sender);
  void BBarNewClick(TObject* sender);
  void BBarRenameClick(TObject* sender);
  void BBarDeleteClick(TObject* sender);
  void BBarResetClick(TObject* sender);
  void LCategoriesClick(TObject* sender);
  void LCommandsClick(TObject* sender);
  void PageControlChange(TObject* sender);
  void LoadOptions();
  void Restyle();
  // The commands of the selected category, by the manager's category number (-1 when none).
  int SelectedCategory() const;

 protected:
  void CreateParams(TCreateParams& params) override;
  void DoClose(TCloseAction& action) override;

 private:
  void BuildToolbarsPage();
  void BuildCommandsPage();
  void BuildOptionsPages();
  void CaptionOptions();
  void FillBars();
  void FillCategories();
  TCheckBox* NewCheckBox(TWinControl* parent, const std::string& name, int left, int top, int id);
  void OptionClick(TObject* sender);

  TBarManager* FBarManager;
  bool FUpdating = false;
  bool FLoadingOptions = false;
};

// The open customizing form, or nullptr.
TBarCustomizingForm* GetCustomizingForm();
// Opens the form of the manager (when none is open) or frees it; the manager's customize mode calls
// this.
void ShowCustomizingForm(TBarManager* manager, bool show);
// Keeping an open form up to date (each does nothing while no form is open).
void CustFormRefreshStyle();
void CustFormRefreshHelpButton();
void CustFormRefreshBar(TBar* bar);
void CustFormRefreshItems();
void CustFormSelectItem(TBarItem* item, bool force);
void CustFormRefreshCommands();
void CustFormRefreshOptions();
// Installs the form as the manager's customizing form (the framework's start does).
void InstallCustomizingForm();
// The caption width of a text in the form's font, accelerator marks left out.
int CustFormCaptionWidth(const TFont& font, const std::string& caption);
