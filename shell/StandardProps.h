// The default graph properties dialog: the kind and the style that new graphs of the active document
// get, and the options of each kind, edited with the graph properties dialog reduced to its second
// page.
#pragma once

#include "document/Records.h"
#include "document/ScaledComboBox.h"
#include "platform/StdCtrls.h"
#include "shell/PropsDialog.h"

class TGraphManager;

// Stores the options of the record's kind into the settings' defaults of that kind: the reverse of
// CopyKindDefaults (for kinds 0 to 3 the part after the formulas, for 4 and 5 the part after the
// formula and the relation or orientation, for 6 the table options).
void StoreKindDefaults(const TGraphRecord& record, TDocPropsRecord& props);

class TStandardPropsForm : public TPropsDialog {
 public:
  explicit TStandardPropsForm(TComponent* owner);

  // The working copy: the caller fills it before showing the dialog; OK stores the controls into it,
  // and the kind buttons store the options of their kind into it at once.
  TDocPropsRecord DocProps;

  // Loads the controls from DocProps (each showing does).
  void LoadControls();
  // Stores the controls into DocProps and closes with OK. Nothing is checked.
  void OKButtonClick(TObject* sender);
  // Edits the defaults of one kind with the graph properties dialog showing only its second page;
  // its OK stores them into DocProps. The dialog is left as it was found, also when this fails.
  void EditKindDefaults(int kind);

  // ---- Components ----
  TLabel* GraphStyleLabel;
  TComboBox* GraphStyleComboBox;
  TCheckBox* DrawGraphicCheckBox;
  TGroupBox* GraphGroupBox;
  TCheckBox* LinesCheckBox;
  TLabel* LineWidthLabel;
  TLineWidthComboBox* LineWidthComboBox;
  TLabel* LineStyleLabel;
  TLineComboBox* LineStyleComboBox;
  TCheckBox* PointsCheckBox;
  TLabel* PointWidthLabel;
  TPointWidthComboBox* PointWidthComboBox;
  TLabel* PointStyleLabel;
  TPointStyleComboBox* PointStyleComboBox;
  TLabel* BrushLabel;
  TBrushComboBox* BrushComboBox;
  TLabel* ColorLabel;
  TColorComboBox* ColorComboBox;
  TGroupBox* KindsGroupBox;
  TButton* YFromXButton;
  TButton* XFromYButton;
  TButton* PolarButton;
  TButton* ParamButton;
  TButton* TableButton;
  TButton* EquationButton;
  TButton* DifFieldButton;
  TButton* OKButton;
  TButton* CancelButton;

 protected:
  void Activate() override;

 private:
  void UpdateStyleControls();
};

// The default-graph command: the dialog on a copy of CurrentDocProps; OK copies it back. Either way
// the document (when there is one) then gets CurrentDocProps, which records an undo step only when
// they differ from its own. True when OK changed CurrentDocProps.
bool ExecuteDefaultGraphProps(TGraphManager* document);
