// The "Tangent or Normal" dialog.
#pragma once

#include <string>

#include "calculus/Tangent.h"
#include "calculus/ToolDialog.h"

// The last point text and the tangent-or-normal choice, kept for the rest of the program run.
extern std::string TangentPointText;
extern bool TangentNormalChosen;

// The "Tangent or Normal" dialog: the tangent or the normal line of the chosen graph at a point,
// added as a y=f(x) or x=f(y) graph.
class TTangentForm : public TToolDialog {
 public:
  explicit TTangentForm(TComponent* owner);

  void GraphComboBoxChange(TObject* sender);
  void AddGraphButtonClick(TObject* sender);
  // The point label, field and Pi label for the chosen graph, and whether a line can be added.
  void SetupTangent();

  TComboBox* GraphComboBox;
  TGroupBox* PointGroupBox;
  TLabel* VarLabel;
  TEdit* VarEdit;
  TLabel* PiLabel;
  TGroupBox* FindGroupBox;
  TRadioButton* TangentRadioButton;
  TRadioButton* NormalRadioButton;
  TButton* AddGraphButton;
  TButton* CancelButton;

 protected:
  // Lists the graphs, chooses the current one, and brings back the last point and choice.
  void FormActivate() override;
  // Keeps the point and the choice for the next time.
  void DoClose(TCloseAction& action) override;

 private:
  const TGraph* SelectedGraph() const;
};
