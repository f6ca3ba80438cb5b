// The default graph properties dialog.
#include "shell/StandardProps.h"

#include "document/GraphKinds.h"
#include "document/GraphManager.h"
#include "document/Utilities.h"
#include "localization/TransUnit.h"
#include "platform/ComCtrls.h"
#include "platform/Restore.h"
#include "shell/StdProps.h"

// VisitGraphKind picks the kind object for record.Kind, and the defaults slot of that kind in
// props receives the settings that kind takes from the record. EditKindDefaults uses this to store
// the edited values, after CopyKindDefaults has loaded the current ones.
void StoreKindDefaults(const TGraphRecord& record, TDocPropsRecord& props) {
  VisitGraphKind(record.Kind, [&](const auto& kind) { kind.Defaults(props) = kind.SettingsOf(record); });
}

namespace {

// The graph dialog shows only its second page while a kind's defaults are edited; this puts back its
// first page and the page that was active, however the editing ends.
class TSecondPageOnly {
 public:
  // The active page is saved before the first tab is hidden, so the destructor can return to it.
  explicit TSecondPageOnly(TStdPropsForm* dialog)
      : FDialog(dialog), FActivePage(dialog->PropsPageControl->ActivePage()) {
    FDialog->PropsTabSheet->SetTabVisible(false);
    FDialog->PropsPageControl->SetActivePage(FDialog->OtherPropsTabSheet);
  }
  ~TSecondPageOnly() {
    FDialog->PropsTabSheet->SetTabVisible(true);
    // When no page was active, the first page becomes the active one.
    FDialog->PropsPageControl->SetActivePage(FActivePage ? FActivePage : FDialog->PropsTabSheet);
  }
  // Copying is deleted so that the pages are put back only once, by a single destructor.
  TSecondPageOnly(const TSecondPageOnly&) = delete;
  TSecondPageOnly& operator=(const TSecondPageOnly&) = delete;

 private:
  TStdPropsForm* FDialog;
  TTabSheet* FActivePage;
};

}  // namespace

TStandardPropsForm::TStandardPropsForm(TComponent* owner) : TPropsDialog(owner) {
  SetName("StandardPropsForm");
  SetCaption("Default Graph Properties");
  // The client size is scaled here because it does not go through Make.
  SetClientSize(Scaled(473), Scaled(283));

  GraphStyleLabel = MakeLabel(this, "GraphStyleLabel", "Type of new graphs", 8, 8);
  GraphStyleComboBox = Make<TComboBox>(this, "GraphStyleComboBox", 8, 24, 261, 21);
  GraphStyleComboBox->SetStyle(csDropDownList);
  GraphStyleComboBox->SetDropDownCount(7);

  DrawGraphicCheckBox = MakeCheckBox(this, "DrawGraphicCheckBox", "Graph", 16, 55, 64);
  // The check box is made before the group box, whose caption is empty, and brought to the front
  // so that it sits on the box's frame (top 55 against 60) as its caption.
  GraphGroupBox = MakeGroupBox(this, "GraphGroupBox", "", 8, 60, 261, 178);
  DrawGraphicCheckBox->BringToFront();
  TWinControl* style = GraphGroupBox;
  LinesCheckBox = MakeCheckBox(style, "LinesCheckBox", "Lines", 8, 18, 64);
  // Tab orders are given explicitly because the pickers below are placed between the check boxes
  // in the tab order.
  LinesCheckBox->SetTabOrder(0);
  LineWidthLabel = MakeRightLabel(style, "LineWidthLabel", "Width", 72, 125, 20);
  LineStyleLabel = MakeRightLabel(style, "LineStyleLabel", "Style", 72, 125, 48);
  PointsCheckBox = MakeCheckBox(style, "PointsCheckBox", "Points", 8, 79, 52);
  PointWidthLabel = MakeRightLabel(style, "PointWidthLabel", "Size", 60, 100, 81);
  PointStyleLabel = MakeRightLabel(style, "PointStyleLabel", "Style", 146, 189, 81);
  BrushLabel = MakeRightLabel(style, "BrushLabel", "Style of shading", 8, 100, 113);
  ColorLabel = MakeLabel(style, "ColorLabel", "Color", 8, 145);
  // The pickers, in their tab order; the line-style picker stands under the width picker.
  auto picker = [&](auto* made, const char* name, int left, int top, int width, int tabOrder) {
    made->SetName(name);
    made->SetParent(style);
    made->SetBounds(Scaled(left), Scaled(top), Scaled(width), Scaled(22));
    made->SetTabOrder(tabOrder);
    return made;
  };
  LineWidthComboBox = picker(new TLineWidthComboBox(this), "LineWidthComboBox", 129, 16, 103, 1);
  LineStyleComboBox = picker(new TLineComboBox(this), "LineStyleComboBox", 129, 44, 103, 2);
  // Set after the line pickers (1 and 2) so that the tab moves from the line pickers to Points and
  // then to the point pickers (4 and 5).
  PointsCheckBox->SetTabOrder(3);
  PointWidthComboBox = picker(new TPointWidthComboBox(this), "PointWidthComboBox", 104, 77, 39, 4);
  PointStyleComboBox = picker(new TPointStyleComboBox(this), "PointStyleComboBox", 193, 77, 39, 5);
  BrushComboBox = picker(new TBrushComboBox(this), "BrushComboBox", 104, 109, 109, 6);
  ColorComboBox = picker(new TColorComboBox(this), "ColorComboBox", 40, 141, 109, 7);
  ColorComboBox->SetDropDownCount(16);
  // Any of the three check boxes turns the dependent controls on or off at once.
  for (TCheckBox* box : {DrawGraphicCheckBox, LinesCheckBox, PointsCheckBox})
    box->OnClick = [this](TObject*) { UpdateStyleControls(); };

  KindsGroupBox = MakeGroupBox(this, "KindsGroupBox", "Add'l Properties", 277, 8, 188, 230);
  struct TKindButton {
    // A pointer to the member that receives the button, so one loop can make all seven buttons and
    // fill their fields.
    TButton* TStandardPropsForm::*Field;
    const char* Name;
    const char* Caption;
    int Kind;
  };
  static const TKindButton kindButtons[] = {
      {&TStandardPropsForm::YFromXButton, "YFromXButton", "Y(x)", gkYFromX},
      {&TStandardPropsForm::XFromYButton, "XFromYButton", "X(y)", gkXFromY},
      {&TStandardPropsForm::PolarButton, "PolarButton", "R(a)", gkPolar},
      {&TStandardPropsForm::ParamButton, "ParamButton", "X(t) and Y(t)", gkParam},
      {&TStandardPropsForm::TableButton, "TableButton", "Table", gkTable},
      {&TStandardPropsForm::EquationButton, "EquationButton", "Equation or Inequality", gkEquation},
      {&TStandardPropsForm::DifFieldButton, "DifFieldButton", "Slope Field", gkDifField},
  };
  // Each button is 30 apart: seven buttons at 20, 50, up to 200; the last one ends at 225 inside
  // the box's height of 230 (all before scaling).
  int top = 20;
  for (const TKindButton& entry : kindButtons) {
    TButton* button = MakeButton(KindsGroupBox, entry.Name, entry.Caption, 10, top);
    // Widens the button beyond the 75 that MakeButton gives it.
    button->SetWidth(Scaled(168));
    // The kind is copied so that each button's click captures its own number by value.
    const int kind = entry.Kind;
    button->OnClick = [this, kind](TObject*) { EditKindDefaults(kind); };
    this->*entry.Field = button;
    top += 30;
  }

  // OK carries no modal result: OKButtonClick first writes the controls back into DocProps and
  // then sets mrOk.
  OKButton = MakeButton(this, "OKButton", "OK", 310, 250);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 391, 250, mrCancel);
  CancelButton->SetCancel(true);

  // One item for each kind from 0 to MaxGraphKind, in order, so an item index equals its kind
  // number; LoadControls and OKButtonClick rely on this.
  for (std::int32_t kind = 0; kind <= MaxGraphKind; ++kind)
    GraphStyleComboBox->Items().Add(GraphKindListText(kind));

  // The form is translated only when a translator exists.
  if (TTranslator* translator = Translator()) translator->TranslateComponent(this);
}

void TStandardPropsForm::Activate() {
  // The controls are filled from DocProps each time the form becomes active, so
  // ExecuteDefaultGraphProps must set DocProps before ShowModal.
  LoadControls();
  TPropsDialog::Activate();
}

void TStandardPropsForm::LoadControls() {
  const TGraphStyle& style = DocProps.NewGraphStyle;
  DrawGraphicCheckBox->SetChecked(style.Visible != 0);
  LinesCheckBox->SetChecked(style.LinesVisible != 0);
  PointsCheckBox->SetChecked(style.PointsVisible != 0);
  // Values a file may hold beyond what the pickers show are shown as the nearest item.
  LineWidthComboBox->SetClampedIndex(style.LineWidth - 1);
  LineStyleComboBox->SetClampedIndex(style.LineStyle);
  PointWidthComboBox->SetClampedIndex(style.PointWidth / 2);
  PointStyleComboBox->SetClampedIndex(style.PointStyle);
  // A colour outside the palette selects nothing and is kept unless the user picks one.
  ColorComboBox->SetItemIndex(ColorToColorIndex(style.Color, -1));
  BrushComboBox->SetClampedIndex(style.BrushStyle);
  // A stored kind outside 0 to MaxGraphKind shows as Y(x).
  const bool known = DocProps.NewGraphKind >= 0 && DocProps.NewGraphKind <= MaxGraphKind;
  GraphStyleComboBox->SetItemIndex(known ? DocProps.NewGraphKind : gkYFromX);
  UpdateStyleControls();
}

void TStandardPropsForm::UpdateStyleControls() {
  const bool drawn = DrawGraphicCheckBox->Checked();
  // The line and point pickers are enabled only when the graph itself is drawn and their own box
  // is checked.
  const bool lines = drawn && LinesCheckBox->Checked();
  const bool points = drawn && PointsCheckBox->Checked();
  EnableControls({LinesCheckBox, PointsCheckBox, BrushLabel, BrushComboBox, ColorLabel, ColorComboBox},
                 drawn);
  EnableControls({LineWidthLabel, LineWidthComboBox, LineStyleLabel, LineStyleComboBox}, lines);
  EnableControls({PointWidthLabel, PointWidthComboBox, PointStyleLabel, PointStyleComboBox}, points);
}

void TStandardPropsForm::OKButtonClick(TObject* /*sender*/) {
  TGraphStyle& style = DocProps.NewGraphStyle;
  style.Visible = DrawGraphicCheckBox->Checked() ? 1 : 0;
  style.LinesVisible = LinesCheckBox->Checked() ? 1 : 0;
  style.PointsVisible = PointsCheckBox->Checked() ? 1 : 0;
  // These are the inverse of the mappings in LoadControls: index 0 is line width 1, and a point
  // index i is width 2 * i + 1.
  style.LineWidth = LineWidthComboBox->ItemIndex() + 1;
  style.LineStyle = LineStyleComboBox->ItemIndex();
  style.PointWidth = 2 * PointWidthComboBox->ItemIndex() + 1;
  style.PointStyle = static_cast<Byte>(PointStyleComboBox->ItemIndex());
  style.Color = ColorIndexToColor(ColorComboBox->ItemIndex(), style.Color);
  style.BrushStyle = BrushComboBox->ItemIndex();
  // The item index is the kind number because of the order in which the constructor filled the
  // list.
  DocProps.NewGraphKind = GraphStyleComboBox->ItemIndex();
  SetModalResult(mrOk);
}

void TStandardPropsForm::EditKindDefaults(int kind) {
  // The graph dialog is created here when it does not exist yet, for example when the program
  // start has not reached its last step.
  if (!StdPropsForm) StdPropsForm = CreateForm<TStdPropsForm>(Application);
  TStdPropsForm* dialog = StdPropsForm;
  dialog->SetCaption(TranslateString("Graph Properties"));
  // Lives until the function returns, so the first page comes back after ShowModal, and also when
  // an exception leaves this function.
  const TSecondPageOnly secondPage(dialog);
  TGraphRecord& record = dialog->GraphRecord;
  record.Kind = kind;
  // The order matters: the new-graph properties come first, the kind's stored defaults are copied
  // over them, and only then is the result loaded into the controls.
  TStdPropsForm::SetNewProps(record);
  CopyKindDefaults(record, DocProps);
  dialog->SetPropsInForm(record);
  // Loading a table turns to the wide layout's first page; the options are the page to see.
  dialog->PropsPageControl->SetActivePage(dialog->OtherPropsTabSheet);
  // Only OK stores the edited defaults, and only into this form's DocProps; they reach
  // CurrentDocProps only if this dialog also closes with OK.
  if (dialog->ShowModal() == mrOk) StoreKindDefaults(dialog->GraphRecord, DocProps);
}

bool ExecuteDefaultGraphProps(TGraphManager* document) {
  TStandardPropsForm* form = CreateForm<TStandardPropsForm>(Application);
  // The form is freed on every way out of this function, an exception included.
  const TScopeExit freeForm([form]() noexcept { form->Free(); });
  form->DocProps = CurrentDocProps;
  bool changed = false;
  if (form->ShowModal() == mrOk) {
    // The comparison happens before the assignment; identical properties report no change, even
    // after OK.
    changed = !SameDocProps(form->DocProps, CurrentDocProps);
    CurrentDocProps = form->DocProps;
  }
  // The document gets the current options even after Cancel, whenever a document is given.
  if (document) document->ApplyOptions(CurrentDocProps);
  return changed;
}
