// The document properties dialog.
#include "shell/DocumentProps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calculus/InputChecks.h"
#include "controls/HdOutPanel.h"
#include "document/GraphManager.h"
#include "document/NumberText.h"
#include "document/Options.h"
#include "document/Utilities.h"
#include "localization/ExtUnit.h"
#include "localization/TransUnit.h"
#include "platform/Restore.h"
#include "platform/SysUtils.h"
#include "shell/ViewCommands.h"

// DoClose writes the page on every close, OK or Cancel, and the next dialog's constructor opens on
// it through ShowPage. ShowPage turns any value outside the pages into the plot page.
int LastDocPropsPage = 0;

namespace {

// The panel that shows one page at a time, and the sheets that keep the others (96 pixels per inch).
constexpr int PanelWidth = 330;
constexpr int PanelHeight = 310;

// A byte flag as a check box shows it.
bool Flag(Byte value) {
  // Any nonzero byte shows as checked. For example, a stored 2 shows checked and comes back
  // through FlagOf as 1.
  return value != 0;
}

Byte FlagOf(const TCheckBox* box) {
  return box->Checked() ? 1 : 0;
}

// A stored width (1 and up) as the width picker's index, and back.
int WidthIndex(std::int32_t width) {
  // Width 1 maps to index 0, so a stored width of 3 selects the third item. StoreProps adds the 1
  // back. A stored width of 0 or less gives a negative index, which is handed to SetClampedIndex.
  return width - 1;
}

// A stored colour as the palette picker's index: a colour outside the palette selects nothing and is
// kept unless the user picks one.
void ShowColor(TColorComboBox* picker, TColor color) {
  picker->SetItemIndex(ColorToColorIndex(color, -1));
}

TColor PickedColor(const TColorComboBox* picker, TColor stored) {
  // The stored colour is passed as the fallback. With no item selected (index -1), that is the
  // colour that comes back.
  return ColorIndexToColor(picker->ItemIndex(), stored);
}

// Every combo box inside the control, at any depth.
void CollectComboBoxes(TControl* control, std::vector<TCustomComboBox*>& boxes) {
  // A combo box that is also a container passes both tests: it is collected, and its children are
  // searched too.
  if (auto* box = dynamic_cast<TCustomComboBox*>(control)) boxes.push_back(box);
  // The recursion goes down through group boxes. This finds the pickers inside a page's groups as
  // well as the page's direct children.
  if (auto* parent = dynamic_cast<TWinControl*>(control))
    for (int i = 0; i < parent->ControlCount(); ++i) CollectComboBoxes(parent->Controls(i), boxes);
}

// Moves every control of one parent to another, the selected item of each combo box kept.
void MoveControls(TWinControl* from, TWinControl* to) {
  std::vector<TControl*> controls;
  // The children are listed before any of them moves. SetParent takes a control out of from's
  // list, so a loop over the live list would skip every other control.
  for (int i = 0; i < from->ControlCount(); ++i) controls.push_back(from->Controls(i));
  std::vector<TCustomComboBox*> boxes;
  for (TControl* control : controls) CollectComboBoxes(control, boxes);
  // Kept aside rather than in the boxes' tags, which steer the translation.
  std::vector<int> items;
  // Every selection is read before any control moves and written back only after all have moved.
  // This undoes whatever reparenting does to a box's selected item.
  for (TCustomComboBox* box : boxes) items.push_back(box->ItemIndex());
  for (TControl* control : controls) control->SetParent(to);
  // boxes and items line up by position because both were filled in the same order.
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->SetItemIndex(items[i]);
}

// The pictures of the page tree, 16 by 16, drawn here: 0 none, 1 the plot (a wave over a base
// line), 2 the axes (a cross with arrow heads), 3 the grid, 4 the legend (three coloured samples).
void DrawPageImages(TImageList* list) {
  // Fuchsia fills each square and is also the mask colour given to AddMasked, so it turns
  // transparent. No picture may draw in this colour itself.
  constexpr TColor transparent = clFuchsia;
  list->SetSize(16, 16);
  // Pictures are added in loop order, so the loop index becomes each picture's index in the list.
  // The tree nodes near the end of the constructor use these indices.
  for (int image = 0; image <= 4; ++image) {
    // A fresh bitmap for each picture, so nothing drawn for one picture carries into the next.
    TBitmap bitmap;
    bitmap.SetSize(16, 16);
    TCanvas& c = bitmap.Canvas();
    c.Brush().SetColor(transparent);
    c.FillRect(TRect{0, 0, 16, 16});
    c.Pen().SetColor(clBlack);
    switch (image) {
      case 1: {
        c.MoveTo(1, 14);
        c.LineTo(15, 14);
        c.Pen().SetColor(Palette[12]);
        const TPoint wave[] = {{1, 9}, {3, 4}, {5, 2}, {7, 4}, {9, 9}, {11, 12}, {13, 10}, {15, 5}};
        c.Polyline(wave);
        break;
      }
      case 2: {
        c.MoveTo(2, 8);
        c.LineTo(15, 8);
        c.MoveTo(7, 14);
        c.LineTo(7, 1);
        const TPoint right[] = {{12, 6}, {14, 8}, {12, 10}};
        const TPoint up[] = {{5, 3}, {7, 1}, {9, 3}};
        c.Polyline(right);
        c.Polyline(up);
        break;
      }
      case 3:
        c.Pen().SetColor(Palette[8]);
        // i takes the values 1, 8 and 15. That gives three vertical and three horizontal lines, 7
        // pixels apart, across the 16-pixel square.
        for (int i = 1; i <= 15; i += 7) {
          c.MoveTo(i, 1);
          c.LineTo(i, 16);
          c.MoveTo(1, i);
          c.LineTo(16, i);
        }
        break;
      case 4:
        c.Brush().SetColor(clWhite);
        // The white brush fills the box from y 1 to 15, and the black pen set before the switch
        // draws its frame.
        c.Rectangle(0, 1, 16, 15);
        for (int row = 0; row < 3; ++row) {
          // Rows 0, 1 and 2 use Palette[9], Palette[10] and Palette[12], at y 4, 8 and 12. Each
          // row has a coloured sample from x 2 to 7, then a Palette[8] line from 9 to 14.
          c.Pen().SetColor(Palette[row == 0 ? 9 : row == 1 ? 10 : 12]);
          c.MoveTo(2, 4 + 4 * row);
          c.LineTo(7, 4 + 4 * row);
          c.Pen().SetColor(Palette[8]);
          c.MoveTo(9, 4 + 4 * row);
          c.LineTo(14, 4 + 4 * row);
        }
        break;
      default:
        break;
    }
    list->AddMasked(bitmap, transparent);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

TDocPropsForm::TDocPropsForm(TComponent* owner) : TPropsDialog(owner) {
  SetName("DocPropsForm");
  SetCaption("Document Properties");
  // The client area is 504 by 392 before scaling. The buttons' right edge further down is measured
  // against this 504.
  SetClientSize(Scaled(504), Scaled(392));

  PropsImageList = new TImageList(this);
  PropsImageList->SetName("PropsImageList");
  DrawPageImages(PropsImageList);
  // Read-only keeps node captions from being edited in place. HideSelection off keeps the current
  // page highlighted after focus leaves the tree.
  PropsTreeView = Make<TTreeView>(this, "PropsTreeView", 8, 8, 150, 341);
  PropsTreeView->SetReadOnly(true);
  PropsTreeView->SetShowButtons(false);
  PropsTreeView->SetHideSelection(false);
  PropsTreeView->SetImages(PropsImageList);
  PropsHeader = Make<THdOutHeader>(this, "PropsHeader", 166, 8, PanelWidth, 26);
  PropsHeader->SetImageList(PropsImageList);
  // The header and the panel share left 166 and PanelWidth. The panel starts at 39, which is the
  // header's 8 + 26 plus a 5-pixel gap.
  PropsPanel = Make<TPanel>(this, "PropsPanel", 166, 39, PanelWidth, PanelHeight);
  PropsPanel->SetBevelOuter(bvNone);
  PropsPanel->SetCaption("");
  // The sheets only keep the controls of the pages not shown.
  PageControl = Make<TPageControl>(this, "PageControl", 166, 39, PanelWidth, PanelHeight);
  PageControl->SetVisible(false);
  // Sheets[i] is made from row i, and the page constants (dpPlot, dpAxes and so on) index Sheets
  // further down. Moving a row here changes which page a constant reaches.
  static const char* const sheetNames[DocPropsPageCount][2] = {
      {"IntervalsTabSheet", "Plot"},
      {"TabSheet1", "Axes"},
      {"AxesTabSheet", "Axes Style"},
      {"TicksTabSheet", "Ticks"},
      {"TabSheet2", "Labels"},
      {"ViewTabSheet", "Titles"},
      {"LegendTabSheet", "Legend"},
      {"GridTabSheet", "Cartesian Grid"},
      {"PolarGridTabSheet", "Polar Grid"},
  };
  for (int i = 0; i < DocPropsPageCount; ++i) {
    Sheets[i] = new TTabSheet(this);
    Sheets[i]->SetName(sheetNames[i][0]);
    Sheets[i]->SetCaption(sheetNames[i][1]);
    Sheets[i]->SetPageControl(PageControl);
  }
  FontDialog = new TFontDialog(this);
  FontDialog->SetName("FontDialog");
  FontDialogWysiwyg = new TFontDialog(this);
  FontDialogWysiwyg->SetName("FontDialogWysiwyg");
  // Only the four title buttons use this dialog, limited to TrueType fonts with effects. Every
  // other font button uses FontDialog.
  FontDialogWysiwyg->SetOptions(TFontDialogOptions{fdEffects, fdTrueTypeOnly});

  // A group box with a check box on its frame in place of a caption.
  auto checkedGroup = [this](TWinControl* page, const char* boxName, const char* groupName,
                             const char* caption, int top, int height, int checkWidth, TCheckBox*& check) {
    auto* group = MakeGroupBox(page, groupName, "", 0, top, PanelWidth, height);
    check = MakeCheckBox(page, boxName, caption, 8, top - 1, checkWidth);
    check->BringToFront();
    return group;
  };
  // Takes any control already made and scales its bounds itself, with a fixed unscaled height of
  // 22, because it does not go through the Make helpers.
  auto picker = [this](auto* made, TWinControl* parent, const char* name, int left, int top, int width) {
    made->SetName(name);
    made->SetParent(parent);
    made->SetBounds(Scaled(left), Scaled(top), Scaled(width), Scaled(22));
    return made;
  };
  // Captures by reference so it can reuse picker. Each colour drop-down opens showing 16 rows.
  auto colorPicker = [&](TWinControl* parent, const char* name, int left, int top, int width) {
    TColorComboBox* box = picker(new TColorComboBox(this), parent, name, left, top, width);
    box->SetDropDownCount(16);
    return box;
  };
  // The dialog and the font index are captured into the click. The index picks the entry in Fonts
  // that EditFont changes, so each button edits exactly one of the record's fonts.
  auto fontButton = [this](TWinControl* parent, const char* name, int left, int top, TFontDialog* dialog,
                           int font) {
    TButton* button = MakeButton(parent, name, "Font...", left, top);
    button->OnClick = [this, dialog, font](TObject*) { EditFont(dialog, font); };
    return button;
  };

  // Plot
  TWinControl* page = Sheets[dpPlot];
  // Coordinates are relative to the sheet. The wide groups span the full PanelWidth, so they fill
  // the panel once moved onto it.
  TWinControl* group = MakeGroupBox(page, "IntervalsGroupBox", "Intervals", 0, 0, PanelWidth, 78);
  MakeLabel(group, "MinXLabel", "Minimum of X", 10, 22);
  MinXEdit = MakeEdit(group, "MinXEdit", 94, 18, 70);
  MakeLabel(group, "MaxXLabel", "Maximum of X", 172, 22);
  MaxXEdit = MakeEdit(group, "MaxXEdit", 252, 18, 70);
  MakeLabel(group, "MinYLabel", "Minimum of Y", 10, 50);
  MinYEdit = MakeEdit(group, "MinYEdit", 94, 46, 70);
  MakeLabel(group, "MaxYLabel", "Maximum of Y", 172, 50);
  MaxYEdit = MakeEdit(group, "MaxYEdit", 252, 46, 70);
  group = MakeGroupBox(page, "PlotGroupBox", "Plot Parameters", 0, 86, PanelWidth, 78);
  MakeLabel(group, "StepsNumLabel", "Number of steps", 10, 22);
  StepsNumEdit = MakeEdit(group, "StepsNumEdit", 110, 18, 60);
  MakeLabel(group, "MaxGapLabel", "Maximum gap", 10, 50);
  MaxGapEdit = MakeEdit(group, "MaxGapEdit", 110, 46, 60);
  PointsAlignCheckBox = MakeCheckBox(group, "PointsAlignCheckBox", "Point align", 180, 20, 146);
  group = MakeGroupBox(page, "CoeffGroupBox", "Coefficients", 0, 172, 140, 78);
  MakeLabel(group, "CoeffXLabel", "X", 12, 22);
  CoeffXEdit = MakeEdit(group, "CoeffXEdit", 30, 18, 100);
  MakeLabel(group, "CoeffYLabel", "Y", 12, 50);
  CoeffYEdit = MakeEdit(group, "CoeffYEdit", 30, 46, 100);
  group = MakeGroupBox(page, "LogGroupBox", "Logarithmic Scale", 148, 172, 182, 78);
  LogXCheckBox = MakeCheckBox(group, "LogXCheckBox", "X", 10, 20, 36);
  MakeRightLabel(group, "LogXBaseLabel", "Base", 50, 108, 22);
  LogXEdit = MakeEdit(group, "LogXEdit", 112, 18, 60);
  LogYCheckBox = MakeCheckBox(group, "LogYCheckBox", "Y", 10, 48, 36);
  MakeRightLabel(group, "LogYBaseLabel", "Base", 50, 108, 50);
  LogYEdit = MakeEdit(group, "LogYEdit", 112, 46, 60);

  // Axes
  page = Sheets[dpAxes];
  group = MakeGroupBox(page, "AxesGroupBox", "Axes", 0, 0, PanelWidth, 74);
  CrossedRadioButton = MakeRadioButton(group, "CrossedRadioButton", "Crossed", 10, 20, 300);
  BoxedRadioButton = MakeRadioButton(group, "BoxedRadioButton", "Boxed", 10, 44, 300);
  ConstructedCheckBox = MakeCheckBox(page, "ConstructedCheckBox", "Equal scale of marks", 0, 86, PanelWidth);
  MakeLabel(page, "BackColorLabel", "Background color", 0, 118);
  BackColorComboBox = colorPicker(page, "BackColorComboBox", 140, 114, 125);

  // Axes style, ticks and labels: the same controls for either axis.
  struct TAxisNames {
    const char* Letter;
    const char* DrawCaption;
    const char* Forward;
    const char* Backward;
    const char* ColAsAxis;
    const char* Ticks;
    const char* Labels;
    const char* Direct;
    int Font;
    int NumsFont;
  };
  // Font and NumsFont index Fonts, so each axis's name and label buttons edit that axis's own
  // fonts.
  static const TAxisNames axes[2] = {
      {"X", "X-Axis", "Left -> Right", "Right -> Left", "Color like X-Axis", "Ticks Along X-Axis",
       "Labels Along X-Axis", "To the top of X-Axis", dfAxisXName, dfNumsX},
      {"Y", "Y-Axis", "Bottom -> Top", "Top -> Bottom", "Color like Y-Axis", "Ticks Along Y-Axis",
       "Labels Along Y-Axis", "To the left of Y-Axis", dfAxisYName, dfNumsY},
  };
  for (int a = 0; a < 2; ++a) {
    const TAxisNames& n = axes[a];
    const bool x = a == 0;
    // Replaces the first '@' with the axis letter, so "DrawAxis@CheckBox" becomes
    // "DrawAxisXCheckBox" for X. Every pattern must contain '@': without one, find returns npos
    // and replace throws.
    auto name = [&](const char* pattern) {
      std::string text = pattern;
      text.replace(text.find('@'), 1, n.Letter);
      return text;
    };
    // Axes style.
    page = Sheets[dpAxesStyle];
    // A reference to the chosen member, so checkedGroup's TCheckBox*& parameter writes the form's
    // field directly.
    TCheckBox*& draw = x ? DrawAxisXCheckBox : DrawAxisYCheckBox;
    // The X group sits at top 0 and the Y group at 156. Each is 150 high, leaving a 6-pixel gap.
    group = checkedGroup(page, name("DrawAxis@CheckBox").c_str(), name("Axis@GroupBox").c_str(),
                         n.DrawCaption, a * 156, 150, 80, draw);
    TComboBox* direction = Make<TComboBox>(group, name("Axis@DirectionComboBox").c_str(), 10, 18, 140, 21);
    direction->SetStyle(csDropDownList);
    // Item 0 is the forward direction and item 1 the backward one. LoadProps and StoreProps
    // translate between these items and the stored byte.
    direction->Items().Add(TranslateString(n.Forward));
    direction->Items().Add(TranslateString(n.Backward));
    (x ? AxisXDirectionComboBox : AxisYDirectionComboBox) = direction;
    (x ? ArrowXCheckBox : ArrowYCheckBox) =
        MakeCheckBox(group, name("Arrow@CheckBox").c_str(), "Arrow", 170, 20, 150);
    MakeRightLabel(group, name("Axis@LineLabel").c_str(), "Style", 4, 56, 50);
    (x ? AxisXLineComboBox : AxisYLineComboBox) =
        picker(new TLineComboBox(this), group, name("Axis@LineComboBox").c_str(), 60, 46, 90);
    MakeRightLabel(group, name("Width@LineLabel").c_str(), "Width", 150, 206, 50);
    (x ? WidthXLineComboBox : WidthYLineComboBox) =
        picker(new TLineWidthComboBox(this), group, name("Width@LineComboBox").c_str(), 210, 46, 60);
    MakeRightLabel(group, name("Color@LineLabel").c_str(), "Color", 4, 56, 78);
    (x ? ColorXLineComboBox : ColorYLineComboBox) =
        colorPicker(group, name("Color@LineComboBox").c_str(), 60, 74, 110);
    (x ? AxisXNameCheckBox : AxisYNameCheckBox) =
        MakeCheckBox(group, name("Axis@NameCheckBox").c_str(), "Name", 10, 106, 88);
    (x ? AxisXNameEdit : AxisYNameEdit) = MakeEdit(group, name("Axis@NameEdit").c_str(), 100, 104, 104, 255);
    (x ? AxisXFontButton : AxisYFontButton) =
        fontButton(group, name("Axis@FontButton").c_str(), 210, 102, FontDialog, n.Font);
    (x ? AxisXColAsAxisCheckBox : AxisYColAsAxisCheckBox) =
        MakeCheckBox(group, name("Axis@ColAsAxisCheckBox").c_str(), n.ColAsAxis, 100, 128, 220);

    // Ticks.
    page = Sheets[dpTicks];
    TCheckBox*& ticks = x ? NumLinesXCheckBox : NumLinesYCheckBox;
    // The tick groups sit at tops 0 and 130, each 120 high.
    group = checkedGroup(page, name("NumLines@CheckBox").c_str(), name("NumLines@GroupBox").c_str(), n.Ticks,
                         a * 130, 120, 150, ticks);
    MakeRightLabel(group, name("NumLines@StepLabel").c_str(), "Step", 4, 56, 24);
    (x ? NumLinesXStepEdit : NumLinesYStepEdit) =
        MakeEdit(group, name("NumLines@StepEdit").c_str(), 60, 20, 90);
    MakeRightLabel(group, name("Length@Label").c_str(), "Length", 150, 216, 24);
    // The 1 to 10 range matches what ValidateProps accepts for tick lengths. The starting 3 is
    // replaced when LoadProps runs.
    TSpinEdit* length = Make<TSpinEdit>(group, name("Length@SpinEdit").c_str(), 220, 20, 60, 22);
    length->SetMinValue(1);
    length->SetMaxValue(10);
    length->SetValue(3);
    // The spin edit keeps Enter and Esc from the form: they act on the dialog here.
    length->OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) {
      if (key == VK_RETURN) {
        key = 0;
        OKButtonClick(this);
      } else if (key == VK_ESCAPE) {
        key = 0;
        SetModalResult(mrCancel);
      }
    };
    (x ? LengthXSpinEdit : LengthYSpinEdit) = length;
    (x ? AxesColXRadioButton : AxesColYRadioButton) =
        MakeRadioButton(group, name("AxesCol@RadioButton").c_str(), "Axis color", 10, 52, 150);
    (x ? NewXColRadioButton : NewYColRadioButton) =
        MakeRadioButton(group, name("New@ColRadioButton").c_str(), "Custom color", 10, 78, 120);
    (x ? ColorXNumLineComboBox : ColorYNumLineComboBox) =
        colorPicker(group, name("Color@NumLineComboBox").c_str(), 140, 76, 110);

    // Labels.
    page = Sheets[dpLabels];
    TCheckBox*& nums = x ? NumsXCheckBox : NumsYCheckBox;
    // The label groups sit at tops 0 and 150, each 140 high.
    group = checkedGroup(page, name("Nums@CheckBox").c_str(), name("Nums@GroupBox").c_str(), n.Labels,
                         a * 150, 140, 150, nums);
    MakeRightLabel(group, name("Nums@StepLabel").c_str(), "Step", 4, 56, 24);
    (x ? NumsXStepEdit : NumsYStepEdit) = MakeEdit(group, name("Nums@StepEdit").c_str(), 60, 20, 90);
    (x ? NumsXFontButton : NumsYFontButton) =
        fontButton(group, name("Nums@FontButton").c_str(), 240, 18, FontDialog, n.NumsFont);
    MakeLabel(group, name("AddName@Label").c_str(), "Additional string", 10, 52);
    (x ? AddNameXEdit : AddNameYEdit) = MakeEdit(group, name("AddName@Edit").c_str(), 140, 48, 100, 20);
    (x ? NumsXColAsAxisCheckBox : NumsYColAsAxisCheckBox) =
        MakeCheckBox(group, name("Nums@ColAsAxisCheckBox").c_str(), n.ColAsAxis, 10, 80, 300);
    (x ? NumsXDirectCheckBox : NumsYDirectCheckBox) =
        MakeCheckBox(group, name("Nums@DirectCheckBox").c_str(), n.Direct, 10, 106, 300);
  }

  // Titles
  page = Sheets[dpTitles];
  struct TTitleRow {
    // Pointers to members let one loop create all four title rows and store each control in its
    // own field.
    TCheckBox* TDocPropsForm::*Check;
    TEdit* TDocPropsForm::*Edit;
    TButton* TDocPropsForm::*Button;
    const char* Name;
    const char* Caption;
    int Font;
  };
  static const TTitleRow titles[] = {
      {&TDocPropsForm::TopTitleCheckBox, &TDocPropsForm::TopTitleEdit, &TDocPropsForm::TopTitleFontButton,
       "Top", "Top", dfTopTitle},
      {&TDocPropsForm::BottomTitleCheckBox, &TDocPropsForm::BottomTitleEdit,
       &TDocPropsForm::BottomTitleFontButton, "Bottom", "Bottom", dfBottomTitle},
      {&TDocPropsForm::LeftTitleCheckBox, &TDocPropsForm::LeftTitleEdit, &TDocPropsForm::LeftTitleFontButton,
       "Left", "Left", dfLeftTitle},
      {&TDocPropsForm::RightTitleCheckBox, &TDocPropsForm::RightTitleEdit,
       &TDocPropsForm::RightTitleFontButton, "Right", "Right", dfRightTitle},
  };
  // Rows are 34 apart, so the edits sit at tops 8, 42, 76 and 110. Each check box is 2 lower and
  // each button 2 higher to line up with its edit.
  int top = 8;
  for (const TTitleRow& row : titles) {
    const std::string base = row.Name;
    this->*row.Check = MakeCheckBox(page, (base + "TitleCheckBox").c_str(), row.Caption, 0, top + 2, 72);
    this->*row.Edit = MakeEdit(page, (base + "TitleEdit").c_str(), 76, top, 170, 250);
    this->*row.Button =
        fontButton(page, (base + "TitleFontButton").c_str(), 254, top - 2, FontDialogWysiwyg, row.Font);
    top += 34;
  }

  // Legend
  page = Sheets[dpLegend];
  LegendCheckBox = MakeCheckBox(page, "LegendCheckBox", "Show legend", 0, 4, 300);
  LegendSamplesCheckBox = MakeCheckBox(page, "LegendSamplesCheckBox", "Show samples", 0, 28, 300);
  LegendColorAsGraphsCheckBox =
      MakeCheckBox(page, "LegendColorAsGraphsCheckBox", "Text color as graphs", 0, 52, 300);
  group = MakeGroupBox(page, "LegendPositionGroupBox", "Position", 0, 82, 200, 96);
  LegendLeftRadioButton = MakeRadioButton(group, "LegendLeftRadioButton", "Left", 10, 20, 180);
  LegendCenterRadioButton = MakeRadioButton(group, "LegendCenterRadioButton", "Center", 10, 44, 180);
  LegendRightRadioButton = MakeRadioButton(group, "LegendRightRadioButton", "Right", 10, 68, 180);
  LegendFontButton = fontButton(page, "LegendFontButton", 0, 190, FontDialog, dfLegend);

  // Cartesian grid
  page = Sheets[dpCartesianGrid];
  // The Cartesian groups sit at tops 0 and 96, 84 high; the polar page uses the same layout.
  group = checkedGroup(page, "DrawHorLinesBox", "HorLinesGroupBox", "Horizontal Lines", 0, 84, 120,
                       DrawHorLinesBox);
  MakeRightLabel(group, "StepHorLabel", "Step", 4, 56, 24);
  StepHorEdit = MakeEdit(group, "StepHorEdit", 60, 20, 90);
  MakeRightLabel(group, "ColorLabel1", "Color", 150, 206, 24);
  ColorComboBox1 = colorPicker(group, "ColorComboBox1", 210, 20, 110);
  MakeRightLabel(group, "LineLabel1", "Style", 4, 56, 54);
  LineComboBox1 = picker(new TLineComboBox(this), group, "LineComboBox1", 60, 50, 90);
  MakeRightLabel(group, "LineWidthLabel1", "Width", 150, 206, 54);
  LineWidthComboBox1 = picker(new TLineWidthComboBox(this), group, "LineWidthComboBox1", 210, 50, 60);
  group = checkedGroup(page, "DrawVertLinesBox", "VertLinesGroupBox", "Vertical Lines", 96, 84, 110,
                       DrawVertLinesBox);
  MakeRightLabel(group, "StepVertLabel", "Step", 4, 56, 24);
  StepVertEdit = MakeEdit(group, "StepVertEdit", 60, 20, 90);
  MakeRightLabel(group, "ColorLabel2", "Color", 150, 206, 24);
  ColorComboBox2 = colorPicker(group, "ColorComboBox2", 210, 20, 110);
  MakeRightLabel(group, "LineLabel2", "Style", 4, 56, 54);
  LineComboBox2 = picker(new TLineComboBox(this), group, "LineComboBox2", 60, 50, 90);
  MakeRightLabel(group, "LineWidthLabel2", "Width", 150, 206, 54);
  LineWidthComboBox2 = picker(new TLineWidthComboBox(this), group, "LineWidthComboBox2", 210, 50, 60);

  // Polar grid
  page = Sheets[dpPolarGrid];
  group = checkedGroup(page, "RadiusCheckBox", "RadiusGroupBox", "Radial Grid", 0, 84, 100, RadiusCheckBox);
  MakeRightLabel(group, "RadiusStepLabel", "Step", 4, 56, 24);
  RadiusStepEdit = MakeEdit(group, "RadiusStepEdit", 60, 20, 90);
  MakeRightLabel(group, "ColorLabel1P", "Color", 150, 206, 24);
  ColorComboBox1P = colorPicker(group, "ColorComboBox1P", 210, 20, 110);
  MakeRightLabel(group, "LineWidthLabel1P", "Width", 150, 206, 54);
  LineWidthComboBox1P = picker(new TLineWidthComboBox(this), group, "LineWidthComboBox1P", 210, 50, 60);
  group = checkedGroup(page, "AngleCheckBox", "AngleGroupBox", "Angular Grid", 96, 84, 100, AngleCheckBox);
  MakeRightLabel(group, "AngleStepLabel", "Step", 4, 56, 24);
  AngleStepEdit = MakeEdit(group, "AngleStepEdit", 60, 20, 70);
  // The angle step is entered in multiples of Pi. ValidateProps accepts values above 0 up to 2, so
  // 0.5 stands for Pi/2.
  MakeLabel(group, "AnglePiLabel", "Pi", 134, 24);
  MakeRightLabel(group, "ColorLabel2P", "Color", 150, 206, 24);
  ColorComboBox2P = colorPicker(group, "ColorComboBox2P", 210, 20, 110);
  MakeRightLabel(group, "LineWidthLabel2P", "Width", 150, 206, 54);
  LineWidthComboBox2P = picker(new TLineWidthComboBox(this), group, "LineWidthComboBox2P", 210, 50, 60);

  // The buttons sit at top 359 with lefts 94, 175, 256 and 337, 81 apart. The default button's
  // width of 159 ends at 496, 8 short of the 504 client width.
  OKButton = MakeButton(this, "OKButton", "OK", 94, 359);
  OKButton->SetDefault(true);
  OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
  // Cancel closes through mrCancel alone. OK has no modal result and closes only after its checks
  // pass.
  CancelButton = MakeButton(this, "CancelButton", "Cancel", 175, 359, mrCancel);
  CancelButton->SetCancel(true);
  // Apply has no modal result, so the dialog stays open after it stores.
  ApplyButton = MakeButton(this, "ApplyButton", "Apply", 256, 359);
  ApplyButton->OnClick = [this](TObject* sender) { ApplyButtonClick(sender); };
  DefaultButton = MakeButton(this, "DefaultButton", "Save as default", 337, 359);
  DefaultButton->SetWidth(Scaled(159));
  DefaultButton->OnClick = [this](TObject* sender) { DefaultButtonClick(sender); };

  // The tree of pages; each node carries its page as state index.
  TTreeNodes& nodes = PropsTreeView->Items();
  // Texts are translated as the nodes are made. The state index carries the page that
  // PropsTreeViewChange shows. Child nodes get image -1, and the header shows the parent's picture
  // for them.
  auto node = [&](TTreeNode* parent, const char* text, int pageIndex, int image) {
    TTreeNode* made =
        parent ? nodes.AddChild(parent, TranslateString(text)) : nodes.Add(nullptr, TranslateString(text));
    made->SetStateIndex(pageIndex);
    made->SetImageIndex(image);
    made->SetSelectedIndex(image);
    return made;
  };
  // Some pages have two nodes: "Axes" and "View" both show dpAxes, and "Grid" and "Cartesian" both
  // show dpCartesianGrid.
  node(nullptr, "Plot", dpPlot, 1);
  TTreeNode* axesNode = node(nullptr, "Axes", dpAxes, 2);
  node(axesNode, "View", dpAxes, -1);
  node(axesNode, "Style", dpAxesStyle, -1);
  node(axesNode, "Ticks", dpTicks, -1);
  node(axesNode, "Labels", dpLabels, -1);
  node(axesNode, "Titles", dpTitles, -1);
  node(nullptr, "Legend", dpLegend, 4);
  TTreeNode* gridNode = node(nullptr, "Grid", dpCartesianGrid, 3);
  node(gridNode, "Cartesian", dpCartesianGrid, -1);
  node(gridNode, "Polar", dpPolarGrid, -1);
  // With the expand buttons turned off above, expanding here makes every child node visible from
  // the start.
  PropsTreeView->FullExpand();
  PropsTreeView->OnChange = [this](TObject* sender, TTreeNode* changed) {
    PropsTreeViewChange(sender, changed);
  };

  // Runs only after every control and node exists, so all the captions made above get translated.
  // With no translator, the English captions stay.
  if (TTranslator* translator = Translator()) translator->TranslateComponent(this);

  // -1 means no page is on the panel yet, so the first ShowPage moves nothing back to a sheet.
  CurrentPage = -1;
  ShowPage(LastDocPropsPage);
  // The controls are filled from the shared CurrentDocProps, not from the document.
  // ExecuteDocumentProps compares that record before and after the dialog.
  LoadProps();
}

void TDocPropsForm::DoClose(TCloseAction& action) {
  // Recorded on every close, so the next dialog opens on this page even after Cancel.
  LastDocPropsPage = CurrentPage;
  TPropsDialog::DoClose(action);
}

// ---------------------------------------------------------------------------------------------
// Pages

void TDocPropsForm::ShowPage(int index) {
  // For example, a remembered 9 (equal to DocPropsPageCount) or a -1 opens the plot page.
  if (index < 0 || index >= DocPropsPageCount) index = dpPlot;
  if (index != CurrentPage) {
    // The page being left gets its controls back on its own sheet before the new page's controls
    // move out. This keeps every sheet holding all of its controls.
    if (CurrentPage != -1) MoveControls(PropsPanel, Sheets[CurrentPage]);
    CurrentPage = index;
    MoveControls(Sheets[index], PropsPanel);
  }
  // Selecting a node shows its page: the page is current by now, so that does nothing more.
  TTreeNode* selected = PropsTreeView->Selected();
  if (!selected || selected->StateIndex() != index) {
    TTreeNodes& nodes = PropsTreeView->Items();
    // The loop does not stop at the first match. When two nodes share the page, the last of them
    // in item order ends up selected. Each SetSelected re-enters ShowPage through OnChange with
    // the same index.
    for (int i = 0; i < nodes.Count(); ++i)
      if (nodes.Item(i)->StateIndex() == index) PropsTreeView->SetSelected(nodes.Item(i));
    selected = PropsTreeView->Selected();
  }
  // With no node for the page, the header keeps whatever it showed before.
  if (!selected) return;
  TTreeNode* parent = selected->Level() > 0 ? selected->Parent() : nullptr;
  // A top-level node without children, such as Plot or Legend, shows its own picture and text.
  if (!parent && !selected->HasChildren()) {
    PropsHeader->SetImageIndex(selected->ImageIndex());
    PropsHeader->SetCaption(selected->Text());
    PropsHeader->SetRightCaption("");
  } else if (!parent) {
    PropsHeader->SetImageIndex(selected->ImageIndex());
    PropsHeader->SetCaption(selected->GetFirstChild()->Text());
    PropsHeader->SetRightCaption(selected->Text());
  } else {
    PropsHeader->SetImageIndex(parent->ImageIndex());
    PropsHeader->SetCaption(selected->Text());
    PropsHeader->SetRightCaption(parent->Text());
  }
}

void TDocPropsForm::PropsTreeViewChange(TObject* /*sender*/, TTreeNode* node) {
  // A null node, for example when the selection is cleared, leaves the page as it is.
  if (node) ShowPage(node->StateIndex());
}

// ---------------------------------------------------------------------------------------------
// Loading and storing

void TDocPropsForm::LoadProps() {
  // Fills every control from the shared record. The constructor calls it, and so does Apply after
  // storing, so the fields show the values as stored.
  const TDocPropsRecord& p = CurrentDocProps;
  MinXEdit->SetText(FormatNumber(p.MinX));
  MaxXEdit->SetText(FormatNumber(p.MaxX));
  MinYEdit->SetText(FormatNumber(p.MinY));
  MaxYEdit->SetText(FormatNumber(p.MaxY));
  StepsNumEdit->SetText(IntToStr(p.StepsNum));
  MaxGapEdit->SetText(IntToStr(p.MaxGap));
  PointsAlignCheckBox->SetChecked(Flag(p.PointsAlign));
  CoeffXEdit->SetText(FormatNumber(p.CoeffX));
  CoeffYEdit->SetText(FormatNumber(p.CoeffY));
  LogXCheckBox->SetChecked(Flag(p.LogX));
  LogXEdit->SetText(FormatNumber(p.LogBaseX));
  LogYCheckBox->SetChecked(Flag(p.LogY));
  LogYEdit->SetText(FormatNumber(p.LogBaseY));

  BoxedRadioButton->SetChecked(Flag(p.BoxedAxes));
  // Both radio buttons are set from the one flag, so exactly one of them ends checked.
  CrossedRadioButton->SetChecked(!Flag(p.BoxedAxes));
  ConstructedCheckBox->SetChecked(Flag(p.EqualScale));
  ShowColor(BackColorComboBox, p.BackgroundColor);

  // The stored direction is 1 for the usual one, the first item.
  DrawAxisXCheckBox->SetChecked(Flag(p.AxisXShown));
  // Any nonzero byte selects item 0. StoreProps writes the item index XOR 1, so item 0 stores 1
  // and item 1 stores 0.
  AxisXDirectionComboBox->SetItemIndex(p.AxisXDirection != 0 ? 0 : 1);
  AxisXNameCheckBox->SetChecked(Flag(p.AxisXNameShown));
  AxisXLineComboBox->SetClampedIndex(p.AxisXStyle);
  // The box shows an arrow, while the byte records its absence, so the flag is inverted in both
  // directions.
  ArrowXCheckBox->SetChecked(!Flag(p.AxisXNoArrow));
  ShowColor(ColorXLineComboBox, p.AxisXColor);
  AxisXNameEdit->SetText(p.AxisXName.Text());
  AxisXColAsAxisCheckBox->SetChecked(Flag(p.AxisXNameColAsAxis));
  WidthXLineComboBox->SetClampedIndex(WidthIndex(p.AxisXWidth));
  DrawAxisYCheckBox->SetChecked(Flag(p.AxisYShown));
  AxisYDirectionComboBox->SetItemIndex(p.AxisYDirection != 0 ? 0 : 1);
  AxisYNameCheckBox->SetChecked(Flag(p.AxisYNameShown));
  AxisYLineComboBox->SetClampedIndex(p.AxisYStyle);
  ArrowYCheckBox->SetChecked(!Flag(p.AxisYNoArrow));
  ShowColor(ColorYLineComboBox, p.AxisYColor);
  AxisYNameEdit->SetText(p.AxisYName.Text());
  AxisYColAsAxisCheckBox->SetChecked(Flag(p.AxisYNameColAsAxis));
  WidthYLineComboBox->SetClampedIndex(WidthIndex(p.AxisYWidth));

  NumLinesXCheckBox->SetChecked(Flag(p.TicksXShown));
  AxesColXRadioButton->SetChecked(Flag(p.TicksXColAsAxis));
  NewXColRadioButton->SetChecked(!Flag(p.TicksXColAsAxis));
  NumLinesXStepEdit->SetText(FormatNumber(p.TickStepX));
  ShowColor(ColorXNumLineComboBox, p.TickColorX);
  // Clamped into the spin edit's range: a stored 0 shows 1, and a stored 25 shows 10.
  LengthXSpinEdit->SetValue(std::clamp(p.TickLengthX, 1, 10));
  NumLinesYCheckBox->SetChecked(Flag(p.TicksYShown));
  AxesColYRadioButton->SetChecked(Flag(p.TicksYColAsAxis));
  NewYColRadioButton->SetChecked(!Flag(p.TicksYColAsAxis));
  NumLinesYStepEdit->SetText(FormatNumber(p.TickStepY));
  ShowColor(ColorYNumLineComboBox, p.TickColorY);
  LengthYSpinEdit->SetValue(std::clamp(p.TickLengthY, 1, 10));

  // The X labels' flag holds "below the axis"; the box says "to the top".
  NumsXCheckBox->SetChecked(Flag(p.NumsXShown));
  NumsXColAsAxisCheckBox->SetChecked(Flag(p.NumsXColAsAxis));
  NumsXDirectCheckBox->SetChecked(!Flag(p.NumsXBelow));
  NumsXStepEdit->SetText(FormatNumber(p.NumStepX));
  AddNameXEdit->SetText(p.AddNameX.Text());
  NumsYCheckBox->SetChecked(Flag(p.NumsYShown));
  NumsYColAsAxisCheckBox->SetChecked(Flag(p.NumsYColAsAxis));
  // Unlike the X labels, the Y flag maps straight across: NumsYLeft set checks "to the left".
  NumsYDirectCheckBox->SetChecked(Flag(p.NumsYLeft));
  NumsYStepEdit->SetText(FormatNumber(p.NumStepY));
  AddNameYEdit->SetText(p.AddNameY.Text());

  TopTitleCheckBox->SetChecked(Flag(p.TopTitle.Shown));
  TopTitleEdit->SetText(p.TopTitle.Text.Text());
  BottomTitleCheckBox->SetChecked(Flag(p.BottomTitle.Shown));
  BottomTitleEdit->SetText(p.BottomTitle.Text.Text());
  LeftTitleCheckBox->SetChecked(Flag(p.LeftTitle.Shown));
  LeftTitleEdit->SetText(p.LeftTitle.Text.Text());
  RightTitleCheckBox->SetChecked(Flag(p.RightTitle.Shown));
  RightTitleEdit->SetText(p.RightTitle.Text.Text());

  LegendCheckBox->SetChecked(Flag(p.LegendShown));
  LegendSamplesCheckBox->SetChecked(Flag(p.LegendSamples));
  LegendColorAsGraphsCheckBox->SetChecked(Flag(p.LegendColorAsGraphs));
  // Out-of-range positions are clamped: 5 shows Right, and -1 shows Left.
  const int position = std::clamp(p.LegendPosition, 0, 2);
  LegendLeftRadioButton->SetChecked(position == 0);
  LegendCenterRadioButton->SetChecked(position == 1);
  LegendRightRadioButton->SetChecked(position == 2);

  DrawHorLinesBox->SetChecked(Flag(p.HorLinesShown));
  StepHorEdit->SetText(FormatNumber(p.HorLinesStep));
  LineComboBox1->SetClampedIndex(p.HorLinesStyle);
  LineWidthComboBox1->SetClampedIndex(WidthIndex(p.HorLinesWidth));
  ShowColor(ColorComboBox1, p.HorLinesColor);
  DrawVertLinesBox->SetChecked(Flag(p.VertLinesShown));
  StepVertEdit->SetText(FormatNumber(p.VertLinesStep));
  LineComboBox2->SetClampedIndex(p.VertLinesStyle);
  LineWidthComboBox2->SetClampedIndex(WidthIndex(p.VertLinesWidth));
  ShowColor(ColorComboBox2, p.VertLinesColor);

  RadiusCheckBox->SetChecked(Flag(p.CirclesShown));
  RadiusStepEdit->SetText(FormatNumber(p.RadiusStep));
  LineWidthComboBox1P->SetClampedIndex(WidthIndex(p.CirclesWidth));
  ShowColor(ColorComboBox1P, p.CirclesColor);
  AngleCheckBox->SetChecked(Flag(p.RaysShown));
  AngleStepEdit->SetText(FormatNumber(p.AngleStep));
  LineWidthComboBox2P->SetClampedIndex(WidthIndex(p.RaysWidth));
  ShowColor(ColorComboBox2P, p.RaysColor);

  // Fonts is a working copy. The font buttons edit only these entries, and only StoreProps writes
  // them back, so Cancel leaves the record's fonts unchanged.
  Fonts[dfAxisXName] = p.AxisXNameFont;
  Fonts[dfAxisYName] = p.AxisYNameFont;
  Fonts[dfNumsX] = p.NumsXFont;
  Fonts[dfNumsY] = p.NumsYFont;
  Fonts[dfLeftTitle] = p.LeftTitle.Font;
  Fonts[dfRightTitle] = p.RightTitle.Font;
  Fonts[dfTopTitle] = p.TopTitle.Font;
  Fonts[dfBottomTitle] = p.BottomTitle.Font;
  Fonts[dfLegend] = p.LegendFont;
}

void TDocPropsForm::StoreProps(bool apply) {
  // Writes into the shared record at once, even when apply is false. DefaultButtonClick depends on
  // its TRestore to undo that.
  TDocPropsRecord& p = CurrentDocProps;
  // The checks have passed: every number field holds a number and every whole-number field its
  // whole number.
  auto number = [](const TEdit* edit) { return StrToNumber(edit->Text()); };
  // The grid and polar steps are read trimmed, as ValidateProps read them before passing them.
  auto trimmedNumber = [](const TEdit* edit) { return StrToNumber(Trim(edit->Text())); };
  // Used for the spin edits' text as well. Text that does not read as an integer keeps the stored
  // value.
  auto whole = [](const TWinControl* field, std::int32_t stored) {
    int value = 0;
    return ReadIntegerField(field->Text(), value) ? value : stored;
  };
  p.MinX = number(MinXEdit);
  p.MaxX = number(MaxXEdit);
  p.MinY = number(MinYEdit);
  p.MaxY = number(MaxYEdit);
  p.StepsNum = whole(StepsNumEdit, p.StepsNum);
  p.MaxGap = whole(MaxGapEdit, p.MaxGap);
  p.PointsAlign = FlagOf(PointsAlignCheckBox);
  p.CoeffX = number(CoeffXEdit);
  p.CoeffY = number(CoeffYEdit);
  p.LogX = FlagOf(LogXCheckBox);
  p.LogBaseX = number(LogXEdit);
  p.LogY = FlagOf(LogYCheckBox);
  p.LogBaseY = number(LogYEdit);

  p.BoxedAxes = BoxedRadioButton->Checked() ? 1 : 0;
  p.EqualScale = FlagOf(ConstructedCheckBox);
  p.BackgroundColor = PickedColor(BackColorComboBox, p.BackgroundColor);

  p.AxisXShown = FlagOf(DrawAxisXCheckBox);
  // XOR 1 reverses the mapping in LoadProps: item 0 stores 1, and item 1 stores 0.
  p.AxisXDirection = static_cast<Byte>(AxisXDirectionComboBox->ItemIndex() ^ 1);
  p.AxisXNameShown = FlagOf(AxisXNameCheckBox);
  p.AxisXStyle = static_cast<Byte>(AxisXLineComboBox->ItemIndex());
  p.AxisXNoArrow = ArrowXCheckBox->Checked() ? 0 : 1;
  p.AxisXColor = PickedColor(ColorXLineComboBox, p.AxisXColor);
  p.AxisXName.SetText(AxisXNameEdit->Text());
  p.AxisXNameColAsAxis = FlagOf(AxisXColAsAxisCheckBox);
  // Adding 1 reverses WidthIndex: the third item, index 2, stores width 3.
  p.AxisXWidth = WidthXLineComboBox->ItemIndex() + 1;
  p.AxisYShown = FlagOf(DrawAxisYCheckBox);
  p.AxisYDirection = static_cast<Byte>(AxisYDirectionComboBox->ItemIndex() ^ 1);
  p.AxisYNameShown = FlagOf(AxisYNameCheckBox);
  p.AxisYStyle = static_cast<Byte>(AxisYLineComboBox->ItemIndex());
  p.AxisYNoArrow = ArrowYCheckBox->Checked() ? 0 : 1;
  p.AxisYColor = PickedColor(ColorYLineComboBox, p.AxisYColor);
  p.AxisYName.SetText(AxisYNameEdit->Text());
  p.AxisYNameColAsAxis = FlagOf(AxisYColAsAxisCheckBox);
  p.AxisYWidth = WidthYLineComboBox->ItemIndex() + 1;

  p.TicksXShown = FlagOf(NumLinesXCheckBox);
  // Only the axis-colour button is read; the custom-colour button is the other state of the same
  // byte.
  p.TicksXColAsAxis = AxesColXRadioButton->Checked() ? 1 : 0;
  p.TickStepX = number(NumLinesXStepEdit);
  p.TickColorX = PickedColor(ColorXNumLineComboBox, p.TickColorX);
  p.TickLengthX = whole(LengthXSpinEdit, p.TickLengthX);
  p.TicksYShown = FlagOf(NumLinesYCheckBox);
  p.TicksYColAsAxis = AxesColYRadioButton->Checked() ? 1 : 0;
  p.TickStepY = number(NumLinesYStepEdit);
  p.TickColorY = PickedColor(ColorYNumLineComboBox, p.TickColorY);
  p.TickLengthY = whole(LengthYSpinEdit, p.TickLengthY);

  p.NumsXShown = FlagOf(NumsXCheckBox);
  p.NumsXColAsAxis = FlagOf(NumsXColAsAxisCheckBox);
  p.NumsXBelow = NumsXDirectCheckBox->Checked() ? 0 : 1;
  p.NumStepX = number(NumsXStepEdit);
  p.AddNameX.SetText(AddNameXEdit->Text());
  p.NumsYShown = FlagOf(NumsYCheckBox);
  p.NumsYColAsAxis = FlagOf(NumsYColAsAxisCheckBox);
  p.NumsYLeft = FlagOf(NumsYDirectCheckBox);
  p.NumStepY = number(NumsYStepEdit);
  p.AddNameY.SetText(AddNameYEdit->Text());

  p.TopTitle.Shown = FlagOf(TopTitleCheckBox);
  p.TopTitle.Text.SetText(TopTitleEdit->Text());
  p.BottomTitle.Shown = FlagOf(BottomTitleCheckBox);
  p.BottomTitle.Text.SetText(BottomTitleEdit->Text());
  p.LeftTitle.Shown = FlagOf(LeftTitleCheckBox);
  p.LeftTitle.Text.SetText(LeftTitleEdit->Text());
  p.RightTitle.Shown = FlagOf(RightTitleCheckBox);
  p.RightTitle.Text.SetText(RightTitleEdit->Text());

  p.LegendShown = FlagOf(LegendCheckBox);
  p.LegendSamples = FlagOf(LegendSamplesCheckBox);
  p.LegendColorAsGraphs = FlagOf(LegendColorAsGraphsCheckBox);
  // Center is tested before Right, and with neither checked the position is 0, Left.
  p.LegendPosition = LegendCenterRadioButton->Checked() ? 1 : LegendRightRadioButton->Checked() ? 2 : 0;

  p.HorLinesShown = FlagOf(DrawHorLinesBox);
  p.HorLinesStep = trimmedNumber(StepHorEdit);
  p.HorLinesStyle = static_cast<Byte>(LineComboBox1->ItemIndex());
  p.HorLinesWidth = LineWidthComboBox1->ItemIndex() + 1;
  p.HorLinesColor = PickedColor(ColorComboBox1, p.HorLinesColor);
  p.VertLinesShown = FlagOf(DrawVertLinesBox);
  p.VertLinesStep = trimmedNumber(StepVertEdit);
  p.VertLinesStyle = static_cast<Byte>(LineComboBox2->ItemIndex());
  p.VertLinesWidth = LineWidthComboBox2->ItemIndex() + 1;
  p.VertLinesColor = PickedColor(ColorComboBox2, p.VertLinesColor);

  p.CirclesShown = FlagOf(RadiusCheckBox);
  p.RadiusStep = trimmedNumber(RadiusStepEdit);
  p.CirclesWidth = LineWidthComboBox1P->ItemIndex() + 1;
  p.CirclesColor = PickedColor(ColorComboBox1P, p.CirclesColor);
  p.RaysShown = FlagOf(AngleCheckBox);
  p.AngleStep = trimmedNumber(AngleStepEdit);
  p.RaysWidth = LineWidthComboBox2P->ItemIndex() + 1;
  p.RaysColor = PickedColor(ColorComboBox2P, p.RaysColor);

  p.AxisXNameFont = Fonts[dfAxisXName];
  p.AxisYNameFont = Fonts[dfAxisYName];
  p.NumsXFont = Fonts[dfNumsX];
  p.NumsYFont = Fonts[dfNumsY];
  p.LeftTitle.Font = Fonts[dfLeftTitle];
  p.RightTitle.Font = Fonts[dfRightTitle];
  p.TopTitle.Font = Fonts[dfTopTitle];
  p.BottomTitle.Font = Fonts[dfBottomTitle];
  p.LegendFont = Fonts[dfLegend];

  // Only Apply and OK reach the document. Grid steps are scaled against the document's settings,
  // depending on the ChangeSteps option, before ApplyOptions hands the record to the document.
  if (apply && Document) {
    ::ScaleGridSteps(CurrentDocProps, Document->Settings(), ProgramOptions.ChangeSteps);
    Document->ApplyOptions(CurrentDocProps);
  }
}

// ---------------------------------------------------------------------------------------------
// Checks

bool TDocPropsForm::Fault(int page, TWinControl* field, const std::string& message) {
  // Brings up the page that holds the field, so ShowFault points at a visible control. It returns
  // false so that callers can write return Fault(...).
  if (page != CurrentPage) ShowPage(page);
  ShowFault(message, field);
  return false;
}

// Checks the fields in page order and stops at the first failure, which switches to that failure's
// page. It returns true only when every check passes, and StoreProps reads the fields assuming it
// did.
bool TDocPropsForm::ValidateProps() {
  auto rangeMessage = [](const char* low, const char* high) {
    return Format(TranslateString("This value must be a number\rfrom %s up to %s"), {low, high});
  };
  auto naturalMessage = [](const char* limit) {
    return Format(TranslateString("This value must be a natural\rnumber up to %s"), {limit});
  };
  auto positiveMessage = [](const char* limit) {
    return Format(TranslateString("This value must be a positive\rnumber up to %s"), {limit});
  };
  auto orderMessage = [](const char* letter) {
    return Format(TranslateString("Maximum of %s must be more\rthan minimum of %s"), {letter, letter});
  };
  // A number in the program's notation, or nothing.
  auto read = [](const TEdit* edit, bool trim, Extended& value) {
    int code = 0;
    value = ValNumber(trim ? Trim(edit->Text()) : edit->Text(), code);
    // value is written even when parsing fails; only the return value says whether the text was a
    // number.
    return code == 0;
  };
  // A whole number within the range; text beyond the integers is no number at all.
  auto natural = [](const TWinControl* field, int limit) {
    int value = 0;
    // For example, 0 and 20001 both fail for a limit of 20000.
    return ReadIntegerField(field->Text(), value) && value >= 1 && value <= limit;
  };
  // Read untrimmed and limited in magnitude to MaxFieldMagnitude. The message states the limit as
  // 10^100.
  auto bound = [&](TEdit* edit) {
    Extended value = 0;
    return read(edit, false, value) && std::fabs(value) <= MaxFieldMagnitude;
  };
  // Read trimmed, limited like bound, and additionally required to be above 0.
  auto positive = [&](TEdit* edit) {
    Extended value = 0;
    return read(edit, true, value) && std::fabs(value) <= MaxFieldMagnitude && value > 0;
  };
  Extended value = 0;

  // The plot page.
  for (TEdit* edit : {MinXEdit, MaxXEdit}) {
    if (!bound(edit)) return Fault(dpPlot, edit, rangeMessage("-1*10^100", "1*10^100"));
  }
  // Runs only after both bounds have read as numbers. Equal values fail too, so a minimum and
  // maximum of 5 both reject.
  if (!(StrToNumber(MaxXEdit->Text()) > StrToNumber(MinXEdit->Text())))
    return Fault(dpPlot, MaxXEdit, orderMessage("X"));
  for (TEdit* edit : {MinYEdit, MaxYEdit}) {
    if (!bound(edit)) return Fault(dpPlot, edit, rangeMessage("-1*10^100", "1*10^100"));
  }
  if (!(StrToNumber(MaxYEdit->Text()) > StrToNumber(MinYEdit->Text())))
    return Fault(dpPlot, MaxYEdit, orderMessage("Y"));
  for (TEdit* edit : {CoeffXEdit, CoeffYEdit}) {
    // A coefficient must be nonzero and at most 1E50 in magnitude.
    if (!read(edit, false, value) || std::fabs(value) > 1E50L || value == 0)
      return Fault(dpPlot, edit, rangeMessage("-1*10^50", "1*10^50"));
  }
  if (!natural(StepsNumEdit, 20000)) return Fault(dpPlot, StepsNumEdit, naturalMessage("20000"));
  if (!natural(MaxGapEdit, 1000000)) return Fault(dpPlot, MaxGapEdit, naturalMessage("1000000"));
  // The bases are checked whether or not their scale is on.
  for (TEdit* edit : {LogXEdit, LogYEdit}) {
    // A base must be above 1 and at most 1000: 1 fails, 10 passes. Because the bases are checked
    // here, the log bound test below always reads a valid base.
    if (!read(edit, false, value) || std::fabs(value) > 1000 || !(value > 1))
      return Fault(dpPlot, edit, rangeMessage("1", "1000"));
  }
  struct TLogBound {
    TCheckBox* Scale;
    TEdit* Max;
    TEdit* Base;
  };
  for (const TLogBound& log :
       {TLogBound{LogXCheckBox, MaxXEdit, LogXEdit}, TLogBound{LogYCheckBox, MaxYEdit, LogYEdit}}) {
    // The bound test runs only for an axis whose logarithmic scale is checked. It uses that axis's
    // maximum, passed through ZeroIfTiny first.
    if (!log.Scale->Checked()) continue;
    Extended max = StrToNumber(log.Max->Text());
    ZeroIfTiny(max);
    if (IsLogBoundTooLarge(max, StrToNumber(log.Base->Text())))
      return Fault(dpPlot, log.Max, TranslateString(TooLargeLogBoundText));
  }

  // The axes pages.
  for (TEdit* edit : {NumLinesXStepEdit, NumLinesYStepEdit}) {
    if (!positive(edit)) return Fault(dpTicks, edit, positiveMessage("1*10^100"));
  }
  for (TSpinEdit* edit : {LengthXSpinEdit, LengthYSpinEdit}) {
    if (!natural(edit, 10)) return Fault(dpTicks, edit, naturalMessage("10"));
  }
  for (TEdit* edit : {NumsXStepEdit, NumsYStepEdit}) {
    if (!positive(edit)) return Fault(dpLabels, edit, positiveMessage("1*10^100"));
  }

  // The grid pages.
  for (TEdit* edit : {StepHorEdit, StepVertEdit}) {
    if (!positive(edit)) return Fault(dpCartesianGrid, edit, positiveMessage("1*10^100"));
  }
  if (!positive(RadiusStepEdit)) return Fault(dpPolarGrid, RadiusStepEdit, positiveMessage("1*10^100"));
  // Read trimmed: 0 fails, 2 passes, 2.5 fails.
  if (!read(AngleStepEdit, true, value) || value > 2 || !(value > 0))
    return Fault(dpPolarGrid, AngleStepEdit, positiveMessage("2*Pi"));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Buttons

void TDocPropsForm::OKButtonClick(TObject* /*sender*/) {
  // Nothing is written unless every check passes. The dialog closes only after the document has
  // the new record.
  if (!ValidateProps()) return;
  StoreProps(true);
  SetModalResult(mrOk);
}

void TDocPropsForm::ApplyButtonClick(TObject* /*sender*/) {
  if (!ValidateProps()) return;
  StoreProps(true);
  // Reloads so that the fields show the record as stored, including number formatting and any step
  // changes from ScaleGridSteps.
  LoadProps();
}

void TDocPropsForm::DefaultButtonClick(TObject* /*sender*/) {
  // The document's own settings come back whatever happens here.
  const TRestore settings(CurrentDocProps);
  if (!ValidateProps()) return;
  StoreProps(false);
  SaveDefaultDocProps();
}

void TDocPropsForm::EditFont(TFontDialog* dialog, int font) {
  // The font index comes from the button that was pressed; the dialog edits that entry of the
  // working copy.
  EditFontRecord(dialog, Fonts[static_cast<std::size_t>(font)]);
}

bool ExecuteDocumentProps(TGraphManager* document) {
  // The constructor has already loaded the record and chosen the page by the time Document is set;
  // Document is first needed when storing.
  TDocPropsForm* form = CreateForm<TDocPropsForm>(Application);
  // Frees the form on every way out, including an exception from ShowModal.
  const TScopeExit freeForm([form]() noexcept { form->Free(); });
  form->Document = document;
  const TDocPropsRecord before = CurrentDocProps;
  form->ShowModal();
  // Compares the record, not how the dialog closed. Apply followed by Cancel returns true, and OK
  // with nothing changed returns false. Saving as default is undone and does not count.
  return !SameDocProps(before, CurrentDocProps);
}
