// The document properties dialog: the view, axes, ticks, labels, titles, legend and grids of the
// active document, on pages chosen in a tree; OK and Apply hand them to the document, "Save as
// default" writes them to the default settings file.
#pragma once

#include <array>

#include "document/Records.h"
#include "document/ScaledComboBox.h"
#include "platform/ComCtrls.h"
#include "platform/CommonDialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/ImgList.h"
#include "platform/Spin.h"
#include "platform/StdCtrls.h"
#include "platform/TreeView.h"
#include "shell/PropsDialog.h"

class TGraphManager;
class THdOutHeader;

// The page shown when the dialog last closed (0 at program start).
extern int LastDocPropsPage;

// The pages, by their index in the hidden page control (the tree nodes carry it as state index).
enum TDocPropsPage : int {
  dpPlot,
  dpAxes,
  dpAxesStyle,
  dpTicks,
  dpLabels,
  dpTitles,
  dpLegend,
  dpCartesianGrid,
  dpPolarGrid,
  DocPropsPageCount
};

// The working fonts, by their place in Fonts.
enum TDocPropsFont : int {
  dfAxisXName,
  dfAxisYName,
  dfNumsX,
  dfNumsY,
  dfLeftTitle,
  dfRightTitle,
  dfTopTitle,
  dfBottomTitle,
  dfLegend,
  DocPropsFontCount
};

class TDocPropsForm : public TPropsDialog {
 public:
  explicit TDocPropsForm(TComponent* owner);

  // The document that OK and Apply hand the settings to (none: they are only stored).
  TGraphManager* Document = nullptr;
  // Working copies of the fonts, stored with the other values.
  std::array<TFontRecord, DocPropsFontCount> Fonts;
  // The page shown in PropsPanel; -1 before the first.
  int CurrentPage = -1;

  // Moves the controls of the page into PropsPanel (those of the page shown before back to their
  // sheet), selects its tree node and sets the header.
  void ShowPage(int index);
  // Fills the controls from CurrentDocProps.
  void LoadProps();
  // Writes the controls into CurrentDocProps; with apply the grid steps follow the new bounds and the
  // document gets the settings (an undo step when they differ).
  void StoreProps(bool apply);
  // The input checks in their order; the first failure shows its page, focuses its field and shows
  // its message. Nothing is stored.
  bool ValidateProps();

  void OKButtonClick(TObject* sender);
  void ApplyButtonClick(TObject* sender);
  // Writes the dialog's values, with everything else of CurrentDocProps, to the default settings
  // file; CurrentDocProps is the same afterwards, whatever happened.
  void DefaultButtonClick(TObject* sender);
  void PropsTreeViewChange(TObject* sender, TTreeNode* node);
  // Runs a font dialog on a working font.
  void EditFont(TFontDialog* dialog, int font);

  // ---- Components ----
  TTreeView* PropsTreeView;
  TImageList* PropsImageList;
  THdOutHeader* PropsHeader;
  TPanel* PropsPanel;
  TPageControl* PageControl;
  std::array<TTabSheet*, DocPropsPageCount> Sheets{};
  TFontDialog* FontDialog;
  TFontDialog* FontDialogWysiwyg;
  TButton* OKButton;
  TButton* CancelButton;
  TButton* ApplyButton;
  TButton* DefaultButton;

  // Plot
  TEdit* MinXEdit;
  TEdit* MaxXEdit;
  TEdit* MinYEdit;
  TEdit* MaxYEdit;
  TEdit* StepsNumEdit;
  TEdit* MaxGapEdit;
  TCheckBox* PointsAlignCheckBox;
  TEdit* CoeffXEdit;
  TEdit* CoeffYEdit;
  TCheckBox* LogXCheckBox;
  TEdit* LogXEdit;
  TCheckBox* LogYCheckBox;
  TEdit* LogYEdit;
  // Axes
  TRadioButton* CrossedRadioButton;
  TRadioButton* BoxedRadioButton;
  TCheckBox* ConstructedCheckBox;
  TColorComboBox* BackColorComboBox;
  // Axes style
  TCheckBox* DrawAxisXCheckBox;
  TComboBox* AxisXDirectionComboBox;
  TCheckBox* AxisXNameCheckBox;
  TLineComboBox* AxisXLineComboBox;
  TCheckBox* ArrowXCheckBox;
  TColorComboBox* ColorXLineComboBox;
  TEdit* AxisXNameEdit;
  TCheckBox* AxisXColAsAxisCheckBox;
  TButton* AxisXFontButton;
  TLineWidthComboBox* WidthXLineComboBox;
  TCheckBox* DrawAxisYCheckBox;
  TComboBox* AxisYDirectionComboBox;
  TCheckBox* AxisYNameCheckBox;
  TLineComboBox* AxisYLineComboBox;
  TCheckBox* ArrowYCheckBox;
  TColorComboBox* ColorYLineComboBox;
  TEdit* AxisYNameEdit;
  TCheckBox* AxisYColAsAxisCheckBox;
  TButton* AxisYFontButton;
  TLineWidthComboBox* WidthYLineComboBox;
  // Ticks
  TCheckBox* NumLinesXCheckBox;
  TRadioButton* AxesColXRadioButton;
  TRadioButton* NewXColRadioButton;
  TEdit* NumLinesXStepEdit;
  TColorComboBox* ColorXNumLineComboBox;
  TSpinEdit* LengthXSpinEdit;
  TCheckBox* NumLinesYCheckBox;
  TRadioButton* AxesColYRadioButton;
  TRadioButton* NewYColRadioButton;
  TEdit* NumLinesYStepEdit;
  TColorComboBox* ColorYNumLineComboBox;
  TSpinEdit* LengthYSpinEdit;
  // Labels
  TCheckBox* NumsXCheckBox;
  TCheckBox* NumsXColAsAxisCheckBox;
  TCheckBox* NumsXDirectCheckBox;
  TEdit* NumsXStepEdit;
  TEdit* AddNameXEdit;
  TButton* NumsXFontButton;
  TCheckBox* NumsYCheckBox;
  TCheckBox* NumsYColAsAxisCheckBox;
  TCheckBox* NumsYDirectCheckBox;
  TEdit* NumsYStepEdit;
  TEdit* AddNameYEdit;
  TButton* NumsYFontButton;
  // Titles
  TCheckBox* TopTitleCheckBox;
  TEdit* TopTitleEdit;
  TButton* TopTitleFontButton;
  TCheckBox* BottomTitleCheckBox;
  TEdit* BottomTitleEdit;
  TButton* BottomTitleFontButton;
  TCheckBox* LeftTitleCheckBox;
  TEdit* LeftTitleEdit;
  TButton* LeftTitleFontButton;
  TCheckBox* RightTitleCheckBox;
  TEdit* RightTitleEdit;
  TButton* RightTitleFontButton;
  // Legend
  TCheckBox* LegendCheckBox;
  TCheckBox* LegendSamplesCheckBox;
  TCheckBox* LegendColorAsGraphsCheckBox;
  TRadioButton* LegendLeftRadioButton;
  TRadioButton* LegendCenterRadioButton;
  TRadioButton* LegendRightRadioButton;
  TButton* LegendFontButton;
  // Cartesian grid
  TCheckBox* DrawHorLinesBox;
  TEdit* StepHorEdit;
  TLineComboBox* LineComboBox1;
  TLineWidthComboBox* LineWidthComboBox1;
  TColorComboBox* ColorComboBox1;
  TCheckBox* DrawVertLinesBox;
  TEdit* StepVertEdit;
  TLineComboBox* LineComboBox2;
  TLineWidthComboBox* LineWidthComboBox2;
  TColorComboBox* ColorComboBox2;
  // Polar grid
  TCheckBox* RadiusCheckBox;
  TEdit* RadiusStepEdit;
  TLineWidthComboBox* LineWidthComboBox1P;
  TColorComboBox* ColorComboBox1P;
  TCheckBox* AngleCheckBox;
  TEdit* AngleStepEdit;
  TLineWidthComboBox* LineWidthComboBox2P;
  TColorComboBox* ColorComboBox2P;

 protected:
  void DoClose(TCloseAction& action) override;

 private:
  // The input fault of a page: the page is shown, the field focused, the message shown.
  bool Fault(int page, TWinControl* field, const std::string& message);
};

// The document-properties command: the dialog on CurrentDocProps for the active document (none:
// the settings are only stored). True when the dialog changed CurrentDocProps (OK or Apply).
bool ExecuteDocumentProps(TGraphManager* document);
