// The default graph, document and label properties dialogs: what they show of the settings, what OK,
// Apply and "Save as default" store, their input checks, and the graph dialog they borrow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "controls/HdOutPanel.h"
#include "document/GraphManager.h"
#include "document/NumberText.h"
#include "document/Options.h"
#include "document/Records.h"
#include "localization/TransUnit.h"
#include "platform/Paths.h"
#include "platform/TestDriver.h"
#include "shell/AnnotationProps.h"
#include "shell/DocumentProps.h"
#include "shell/StandardProps.h"
#include "shell/StdProps.h"
#include "shell/ViewCommands.h"
#include "tests/common/TestSupport.h"
#include "tests/document/PngSupport.h"

namespace props_dialogs_test {

// Fixture for the properties-dialog tests. Each test starts from the built-in settings with the
// first document page remembered, and Driver stands in for the user: it answers modal forms and
// common dialogs, records message boxes, and clicks and presses keys.
class PropsDialogs : public testing::Test {
 protected:
  // Resetting the global settings and the remembered page matters because the dialogs read
  // CurrentDocProps when they load and open on LastDocPropsPage; a page left over from an earlier
  // test would break the expectation that a fresh document dialog opens on dpPlot.
  void SetUp() override {
    SetDefaultDocProps();
    LastDocPropsPage = 0;
  }
  // StdPropsForm is the shared graph dialog that the kind-defaults paths show and leave alive. It
  // is freed once here, after the test, rather than in each test that reaches it.
  void TearDown() override {
    if (StdPropsForm) StdPropsForm->Free();
  }

  // Shows the form modally; answer runs while it is shown, and Cancel ends what it left open.
  int Run(TCustomForm* form, const std::function<void()>& answer) {
    // The answer runs while the form is modal. If the answer closed nothing, Cancel is set so
    // ShowModal has a result to return on. Capturing by reference holds because ShowModal does not
    // return before the answer has run.
    Driver.AnswerNextModal([&](TCustomForm*) {
      answer();
      if (form->ModalResult() == mrNone) form->SetModalResult(mrCancel);
    });
    // The return value is the form's modal result: mrOk when the answer's OK passed every check,
    // otherwise mrCancel from the line above or from the answer itself.
    return form->ShowModal();
  }

  TTestDriver Driver;
};

// ---------------------------------------------------------------------------------------------
// Default graph properties

TEST_F(PropsDialogs, DefaultStyleIsShownClampedAndStoredBackAsShown) {
  // Each row holds the style put into the form's copy of the settings, the item each picker must
  // show for it, and the kind, width and size that OK must store back.
  struct Case {
    std::int32_t Kind, LineWidth, LineStyle, PointWidth;
    Byte PointStyle;
    std::int32_t Brush;
    int KindIndex, WidthIndex, SizeIndex, MarkerIndex, BrushIndex;
    std::int32_t StoredKind, StoredWidth, StoredSize;
  };
  // Read across the rows: a stored line width is the shown item plus one (item 4 gives 5) and a
  // stored size is twice the item plus one (item 5 gives 11, item 2 gives 5). So an out-of-range
  // or even value comes back as the value its picker showed, not as it was put in.
  const Case cases[] = {
      {6, 2, 1, 5, 3, 2, 6, 1, 2, 3, 2, 6, 2, 5},        // a size of 5 is item 2 and stays 5
      {0, 0, 0, 0, 0, -5, 0, 0, 0, 0, 0, 0, 1, 1},       // below every item: the first
      {12, 9, 3, 255, 200, 7, 0, 4, 5, 7, 6, 0, 5, 11},  // beyond: the last, an unknown kind Y(x)
      {-1, 1, 0, 4, 1, 0, 0, 0, 2, 1, 0, 0, 1, 5},       // an even size shows the next odd one
  };
  for (const Case& c : cases) {
    // A fresh form per row means no picker keeps an index from the previous row; having no owner,
    // it is freed at the end of the row.
    TStandardPropsForm* form = CreateForm<TStandardPropsForm>(nullptr);
    // The whole record is copied first so every field the row does not set holds a valid built-in
    // value.
    form->DocProps = CurrentDocProps;
    form->DocProps.NewGraphKind = c.Kind;
    // A reference into the form's own copy: the checks after OK read exactly what OKButtonClick
    // wrote into form->DocProps.
    TGraphStyle& style = form->DocProps.NewGraphStyle;
    style.LineWidth = c.LineWidth;
    style.LineStyle = c.LineStyle;
    style.PointWidth = c.PointWidth;
    style.PointStyle = c.PointStyle;
    style.BrushStyle = c.Brush;
    style.Color = 0x123456;  // no colour of the palette: kept
    EXPECT_EQ(Run(form,
                  [&] {
                    // These run while the form is shown and before OK, so they see what loading
                    // produced, not what storing produced.
                    EXPECT_EQ(form->GraphStyleComboBox->ItemIndex(), c.KindIndex);
                    EXPECT_EQ(form->LineWidthComboBox->ItemIndex(), c.WidthIndex);
                    EXPECT_EQ(form->PointWidthComboBox->ItemIndex(), c.SizeIndex);
                    EXPECT_EQ(form->PointStyleComboBox->ItemIndex(), c.MarkerIndex);
                    EXPECT_EQ(form->BrushComboBox->ItemIndex(), c.BrushIndex);
                    form->OKButtonClick(form);
                  }),
              mrOk);
    EXPECT_EQ(form->DocProps.NewGraphKind, c.StoredKind);
    EXPECT_EQ(style.LineWidth, c.StoredWidth);
    EXPECT_EQ(style.PointWidth, c.StoredSize);
    // Marker and brush store the item index itself, so a marker of 200 comes back as 7 and a brush
    // of -5 as 0.
    EXPECT_EQ(style.PointStyle, c.MarkerIndex);
    EXPECT_EQ(style.BrushStyle, c.BrushIndex);
    EXPECT_EQ(style.Color, 0x123456u);
    form->Free();
  }
}

TEST_F(PropsDialogs, TableDefaultsChosenThroughTheKindButtonReachNewTableGraphs) {
  // The document is built from the current settings, so its Settings() and CurrentDocProps start
  // equal and can be compared with the same snapshot afterwards.
  TGraphManager document(CurrentDocProps);
  const TDocPropsRecord before = CurrentDocProps;
  // Answers are consumed in order of showing. This outer one answers the default graph dialog that
  // ExecuteDefaultGraphProps shows. The inner one is queued inside it, before the click, so it
  // answers the graph dialog that the table button opens.
  Driver.AnswerNextModal([&](TCustomForm* shown) {
    auto* form = dynamic_cast<TStandardPropsForm*>(shown);
    ASSERT_NE(form, nullptr);
    Driver.AnswerNextModal([&](TCustomForm*) {
      // Only the options of the kind are to be seen.
      EXPECT_FALSE(StdPropsForm->PropsTabSheet->TabVisible());
      EXPECT_EQ(StdPropsForm->PropsPageControl->ActivePage(), StdPropsForm->OtherPropsTabSheet);
      EXPECT_EQ(StdPropsForm->Caption(), "Graph Properties");
      // Y, smoothing on, and smoothing item 2 make up the table defaults that the flag expression
      // below spells out.
      StdPropsForm->YRadioButton->SetChecked(true);
      StdPropsForm->SmoothingCheckBox->SetChecked(true);
      StdPropsForm->SmoothingComboBox->SetItemIndex(2);
      StdPropsForm->OKButtonClick(StdPropsForm);
    });
    // The click returns only after the inner answer has pressed OK, so the outer form's copy
    // already holds the new table defaults.
    Driver.Click(form->TableButton);
    // Together with the checks on the stored value, this requires the flag expression to equal 1 +
    // 4 + 16, that is 21.
    EXPECT_EQ(form->DocProps.TableOptionsDefault, 1 + TableSmoothedBit + (2 << TableQualityShift));
    form->OKButtonClick(form);
  });
  // True because the outer answer pressed OK. The change then reaches both the global settings and
  // the document, as a single undo step.
  EXPECT_TRUE(ExecuteDefaultGraphProps(&document));
  EXPECT_EQ(CurrentDocProps.TableOptionsDefault, 1 + 4 + 16);
  EXPECT_EQ(document.Settings().TableOptionsDefault, 1 + 4 + 16);
  EXPECT_EQ(document.UndoManager().UndoCount(), 1);
  // Everything else is as it was.
  TDocPropsRecord expected = before;
  // Only the table defaults may differ from the snapshot taken before the dialog; any other field
  // the dialog touched would fail SameDocProps.
  expected.TableOptionsDefault = 21;
  EXPECT_TRUE(SameDocProps(CurrentDocProps, expected));
  // The graph dialog has its first page back.
  EXPECT_TRUE(StdPropsForm->PropsTabSheet->TabVisible());
  // A new table record filled by SetNewProps gets options 21, so the stored default reaches graphs
  // created afterwards.
  TGraphRecord table;
  table.Kind = gkTable;
  TStdPropsForm::SetNewProps(table);
  EXPECT_EQ(table.TableOptions, 21);
}

TEST_F(PropsDialogs, KindButtonsEditTheirOwnDefaultsAndCancelKeepsThem) {
  // Each case holds a kind, one edit made in the borrowed graph dialog, and a check that the edit
  // landed in that kind's own defaults.
  struct Case {
    int Kind;
    std::function<void(TStdPropsForm*)> Edit;
    std::function<bool(const TDocPropsRecord&)> Stored;
  };
  // Y(x) and X(y) share the XY edits, and polar and parametric share the AT edits. That is why
  // those four checks also require the sibling kind's defaults to stay untouched.
  const std::vector<Case> cases = {
      {gkYFromX, [](TStdPropsForm* f) { f->StepsNumEditXY->SetText("321"); },
       [](const TDocPropsRecord& p) {
         return p.YFromXDefaults.StepsNum == 321 && p.XFromYDefaults.StepsNum != 321;
       }},
      {gkXFromY, [](TStdPropsForm* f) { f->MaxGapEditXY->SetText("77"); },
       [](const TDocPropsRecord& p) {
         return p.XFromYDefaults.MaxGap == 77 && p.YFromXDefaults.MaxGap != 77;
       }},
      {gkPolar, [](TStdPropsForm* f) { f->MaxATEdit->SetText("3"); },
       [](const TDocPropsRecord& p) { return p.PolarDefaults.To == 3 && p.ParamDefaults.To != 3; }},
      {gkParam, [](TStdPropsForm* f) { f->StepsNumEditAT->SetText("999"); },
       [](const TDocPropsRecord& p) {
         return p.ParamDefaults.StepsNum == 999 && p.PolarDefaults.StepsNum != 999;
       }},
      {gkEquation, [](TStdPropsForm* f) { f->StepsNumYEditEq->SetText("150"); },
       [](const TDocPropsRecord& p) { return p.EquationDefaults.Rows == 150; }},
      {gkDifField, [](TStdPropsForm* f) { f->LinesLengthEditDF->SetValue(44); },
       [](const TDocPropsRecord& p) { return p.DifFieldDefaults.SegmentLength == 44; }},
  };
  for (const Case& c : cases) {
    // Both ways of closing are tried for every kind, Cancel first, each on a fresh form copied
    // from the unchanged global settings.
    for (bool ok : {false, true}) {
      TStandardPropsForm* form = CreateForm<TStandardPropsForm>(nullptr);
      form->DocProps = CurrentDocProps;
      Driver.AnswerNextModal([&](TCustomForm*) {
        // The borrowed dialog must have been switched to the kind asked for before it is shown.
        EXPECT_EQ(StdPropsForm->GraphRecord.Kind, c.Kind);
        c.Edit(StdPropsForm);
        if (ok)
          StdPropsForm->OKButtonClick(StdPropsForm);
        else
          StdPropsForm->SetModalResult(mrCancel);
      });
      // EditKindDefaults shows StdPropsForm modally itself, so the queued answer runs inside this
      // call and the call returns after it.
      form->EditKindDefaults(c.Kind);
      EXPECT_EQ(c.Stored(form->DocProps), ok) << "kind " << c.Kind << " ok " << ok;
      // Cancel must leave the form's whole copy as it was copied, not only the field the edit
      // touched.
      if (!ok) EXPECT_TRUE(SameDocProps(form->DocProps, CurrentDocProps)) << "kind " << c.Kind;
      // Whichever way the dialog closed, its first page is visible again, although it is hidden
      // while a kind's defaults are edited.
      EXPECT_TRUE(StdPropsForm->PropsTabSheet->TabVisible());
      form->Free();
    }
  }
}

TEST_F(PropsDialogs, AFailingCheckOfTheBorrowedDialogKeepsItOpenAndStoresNothing) {
  TStandardPropsForm* form = CreateForm<TStandardPropsForm>(nullptr);
  form->DocProps = CurrentDocProps;
  Driver.AnswerNextModal([&](TCustomForm*) {
    // With plotting on, a step count of 0 is out of the allowed range.
    StdPropsForm->PlotCheckBoxXY->SetChecked(true);
    StdPropsForm->StepsNumEditXY->SetText("0");
    StdPropsForm->OKButtonClick(StdPropsForm);
    // The failed OK neither closes the dialog nor stores anything, and the focus moves to the edit
    // that failed.
    EXPECT_EQ(StdPropsForm->ModalResult(), mrNone);
    EXPECT_EQ(StdPropsForm->ActiveControl(), StdPropsForm->StepsNumEditXY);
    // Run is not used here, because EditKindDefaults shows the form itself, so the answer must
    // close it explicitly.
    StdPropsForm->SetModalResult(mrCancel);
  });
  form->EditKindDefaults(gkYFromX);
  ASSERT_FALSE(Driver.MessageBoxes().empty());
  // The \r splits the message into two lines; the text must match exactly, break included.
  EXPECT_EQ(Driver.MessageBoxes().back(), "This value must be a natural\rnumber up to 20000");
  EXPECT_TRUE(SameDocProps(form->DocProps, CurrentDocProps));
  form->Free();
}

TEST_F(PropsDialogs, CancellingTheDefaultsDialogLeavesTheDocumentAsItWas) {
  TGraphManager document(CurrentDocProps);
  const TDocPropsRecord before = CurrentDocProps;
  Driver.AnswerNextModal([&](TCustomForm* shown) {
    auto* form = dynamic_cast<TStandardPropsForm*>(shown);
    // The inner OK stores 555 in the outer form's copy, which the check after the click confirms.
    Driver.AnswerNextModal([&](TCustomForm*) {
      StdPropsForm->StepsNumEditXY->SetText("555");
      StdPropsForm->OKButtonClick(StdPropsForm);
    });
    Driver.Click(form->YFromXButton);
    EXPECT_EQ(form->DocProps.YFromXDefaults.StepsNum, 555);
    // The kind is changed and then the outer dialog is cancelled. Even with 555 already in the
    // form's copy, neither the global settings nor the document may change.
    form->GraphStyleComboBox->SetItemIndex(gkPolar);
    form->SetModalResult(mrCancel);
  });
  EXPECT_FALSE(ExecuteDefaultGraphProps(&document));
  EXPECT_TRUE(SameDocProps(CurrentDocProps, before));
  EXPECT_TRUE(SameDocProps(document.Settings(), before));
  EXPECT_EQ(document.UndoManager().UndoCount(), 0);
  // A cancelled dialog adds no undo step and leaves the document unmodified.
  EXPECT_FALSE(document.Modified());
}

// ---------------------------------------------------------------------------------------------
// Document properties

TEST_F(PropsDialogs, ThePageShownLastIsShownAtTheNextOpening) {
  // The fixture has reset the remembered page, so a fresh form opens on the plot page.
  TDocPropsForm* form = CreateForm<TDocPropsForm>(nullptr);
  EXPECT_EQ(form->CurrentPage, dpPlot);
  // The answer only selects the Legend node, and Run then cancels. The page is remembered even
  // though the dialog was cancelled.
  Run(form, [&] {
    TTreeNodes& nodes = form->PropsTreeView->Items();
    for (int i = 0; i < nodes.Count(); ++i)
      if (nodes.Item(i)->Text() == "Legend") form->PropsTreeView->SetSelected(nodes.Item(i));
  });
  form->Free();
  // By the time the form is freed, LastDocPropsPage holds dpLegend, and the next form opens on
  // that page with its node selected.
  EXPECT_EQ(LastDocPropsPage, dpLegend);
  form = CreateForm<TDocPropsForm>(nullptr);
  EXPECT_EQ(form->CurrentPage, dpLegend);
  // The shown page's controls are moved onto PropsPanel. Controls of pages not shown stay on their
  // sheet: MinXEdit sits in a container directly on the plot sheet.
  EXPECT_EQ(form->LegendCheckBox->Parent(), form->PropsPanel);
  EXPECT_EQ(form->MinXEdit->Parent()->Parent(), form->Sheets[dpPlot]);
  EXPECT_EQ(form->PropsTreeView->Selected()->Text(), "Legend");
  form->Free();
}

TEST_F(PropsDialogs, EachTreeNodeShowsItsPageAndItsHeader) {
  struct Case {
    const char* Node;
    int Page;
    const char* Caption;
    const char* RightCaption;
    int Image;
  };
  // The parent nodes Axes and Grid show the page of their first child (View, Cartesian), whose own
  // name becomes the caption and the parent's name the right caption. Plot and Legend have no
  // parent, so their right caption is empty.
  const Case cases[] = {
      {"Plot", dpPlot, "Plot", "", 1},
      {"Axes", dpAxes, "View", "Axes", 2},
      {"View", dpAxes, "View", "Axes", 2},
      {"Style", dpAxesStyle, "Style", "Axes", 2},
      {"Ticks", dpTicks, "Ticks", "Axes", 2},
      {"Labels", dpLabels, "Labels", "Axes", 2},
      {"Titles", dpTitles, "Titles", "Axes", 2},
      {"Legend", dpLegend, "Legend", "", 4},
      {"Grid", dpCartesianGrid, "Cartesian", "Grid", 3},
      {"Cartesian", dpCartesianGrid, "Cartesian", "Grid", 3},
      {"Polar", dpPolarGrid, "Polar", "Grid", 3},
  };
  // A single form is reused for every case, so each selection also moves the previous page's
  // controls back to their sheet.
  TDocPropsForm* form = CreateForm<TDocPropsForm>(nullptr);
  // A picker keeps its item through the moves between its sheet and the panel.
  form->LineWidthComboBox2P->SetItemIndex(3);
  TTreeNodes& nodes = form->PropsTreeView->Items();
  for (const Case& c : cases) {
    for (int i = 0; i < nodes.Count(); ++i)
      if (nodes.Item(i)->Text() == c.Node) form->PropsTreeView->SetSelected(nodes.Item(i));
    EXPECT_EQ(form->CurrentPage, c.Page) << c.Node;
    EXPECT_EQ(form->PropsHeader->Caption(), c.Caption) << c.Node;
    EXPECT_EQ(form->PropsHeader->RightCaption(), c.RightCaption) << c.Node;
    EXPECT_EQ(form->PropsHeader->ImageIndex(), c.Image) << c.Node;
    // The panel holds the page's controls; the other sheets keep theirs.
    EXPECT_EQ(form->Sheets[c.Page]->ControlCount(), 0) << c.Node;
    for (int page = 0; page < DocPropsPageCount; ++page)
      if (page != c.Page) EXPECT_GT(form->Sheets[page]->ControlCount(), 0) << c.Node << " page " << page;
  }
  // Item 3 set before the first move must survive all eleven moves between sheet and panel.
  EXPECT_EQ(form->LineWidthComboBox2P->ItemIndex(), 3);
  form->Free();
}

TEST_F(PropsDialogs, OKStoresWhatLoadingShowed) {
  // Settings unlike the built-in ones in every field the dialog edits.
  TDocPropsRecord& p = CurrentDocProps;
  p.MinX = -3.5L, p.MaxX = 7, p.MinY = -2, p.MaxY = 9, p.StepsNum = 1234, p.MaxGap = 56;
  p.PointsAlign = 1, p.CoeffX = 2, p.CoeffY = 0.5L, p.LogX = 1, p.LogBaseX = 2, p.LogBaseY = 3;
  p.BoxedAxes = 1, p.EqualScale = 1, p.BackgroundColor = Palette[14];
  p.AxisXDirection = 0, p.AxisYNoArrow = 1, p.AxisXStyle = 2, p.AxisYWidth = 4, p.AxisXColor = Palette[4];
  p.AxisXName.SetText("time"), p.AxisYNameColAsAxis = 1, p.AxisXNameShown = 0;
  p.TicksXShown = 0, p.TicksYColAsAxis = 0, p.TickStepX = 0.25L, p.TickColorY = Palette[9], p.TickLengthY = 7;
  p.NumsXBelow = 0, p.NumsYLeft = 0, p.NumStepY = 5, p.AddNameX.SetText("s"), p.NumsXColAsAxis = 1;
  p.TopTitle.Shown = 1, p.TopTitle.Text.SetText("Title"), p.RightTitle.Text.SetText("Right");
  p.LegendShown = 1, p.LegendSamples = 0, p.LegendPosition = 1;
  p.HorLinesShown = 1, p.HorLinesStep = 2, p.VertLinesStyle = 3, p.HorLinesWidth = 2,
  p.VertLinesColor = Palette[2];
  p.CirclesShown = 1, p.RadiusStep = 3, p.RaysWidth = 5, p.AngleStep = 0.25L, p.RaysColor = Palette[5];
  p.LegendFont = MakeFontRecord("Arial", 12, Palette[1], fsBold);
  // Snapshot of the unusual settings: OK with no control touched must store exactly this. Each
  // field listed above is thus loaded and stored back unchanged.
  const TDocPropsRecord before = CurrentDocProps;
  TDocPropsForm* form = CreateForm<TDocPropsForm>(nullptr);
  EXPECT_EQ(Run(form, [&] { form->OKButtonClick(form); }), mrOk);
  EXPECT_TRUE(SameDocProps(CurrentDocProps, before));
  form->Free();
}

TEST_F(PropsDialogs, ControlsReachTheirFields) {
  struct Case {
    const char* What;
    std::function<void(TDocPropsForm*)> Set;
    std::function<bool(const TDocPropsRecord&)> Stored;
  };
  // Several controls store the opposite of what they show. Direction item 1 stores 0, and an
  // unchecked Y arrow stores NoArrow 1. The X labels box checked and the Y labels box unchecked
  // both store 0. Grid width item 2 stores 3, and blanks around a number are ignored.
  const std::vector<Case> cases = {
      {"direction right to left", [](TDocPropsForm* f) { f->AxisXDirectionComboBox->SetItemIndex(1); },
       [](const TDocPropsRecord& p) { return p.AxisXDirection == 0 && p.AxisYDirection == 1; }},
      {"no arrow on Y", [](TDocPropsForm* f) { f->ArrowYCheckBox->SetChecked(false); },
       [](const TDocPropsRecord& p) { return p.AxisYNoArrow == 1 && p.AxisXNoArrow == 0; }},
      {"X labels on top", [](TDocPropsForm* f) { f->NumsXDirectCheckBox->SetChecked(true); },
       [](const TDocPropsRecord& p) { return p.NumsXBelow == 0; }},
      {"Y labels right", [](TDocPropsForm* f) { f->NumsYDirectCheckBox->SetChecked(false); },
       [](const TDocPropsRecord& p) { return p.NumsYLeft == 0; }},
      {"boxed", [](TDocPropsForm* f) { f->BoxedRadioButton->SetChecked(true); },
       [](const TDocPropsRecord& p) { return p.BoxedAxes == 1; }},
      {"legend right", [](TDocPropsForm* f) { f->LegendRightRadioButton->SetChecked(true); },
       [](const TDocPropsRecord& p) { return p.LegendPosition == 2; }},
      {"ticks in a colour of their own", [](TDocPropsForm* f) { f->NewYColRadioButton->SetChecked(true); },
       [](const TDocPropsRecord& p) { return p.TicksYColAsAxis == 0 && p.TicksXColAsAxis == 1; }},
      {"grid width", [](TDocPropsForm* f) { f->LineWidthComboBox2->SetItemIndex(2); },
       [](const TDocPropsRecord& p) { return p.VertLinesWidth == 3; }},
      {"angle colour", [](TDocPropsForm* f) { f->ColorComboBox2P->SetItemIndex(12); },
       [](const TDocPropsRecord& p) { return p.RaysColor == Palette[12]; }},
      {"steps with blanks", [](TDocPropsForm* f) { f->StepsNumEdit->SetText(" 300 "); },
       [](const TDocPropsRecord& p) { return p.StepsNum == 300; }},
      {"grid step with blanks", [](TDocPropsForm* f) { f->StepHorEdit->SetText(" 2.5 "); },
       [](const TDocPropsRecord& p) { return p.HorLinesStep == 2.5L; }},
      {"left title", [](TDocPropsForm* f) { f->LeftTitleEdit->SetText("Left side"); },
       [](const TDocPropsRecord& p) { return p.LeftTitle.Text.Text() == "Left side"; }},
  };
  // Each case starts from the built-in settings, so its check sees only its own edit; the sibling
  // fields it checks hold their defaults.
  for (const Case& c : cases) {
    SetDefaultDocProps();
    TDocPropsForm* form = CreateForm<TDocPropsForm>(nullptr);
    Run(form, [&] {
      c.Set(form);
      form->OKButtonClick(form);
    });
    EXPECT_TRUE(c.Stored(CurrentDocProps)) << c.What;
    form->Free();
  }
}

TEST_F(PropsDialogs, ValuesBeyondThePickersAreShownAsTheNearestItem) {
  // Each value lies outside its control's range, some above it and some below.
  CurrentDocProps.AxisXWidth = 9;
  CurrentDocProps.AxisYWidth = -3;
  CurrentDocProps.HorLinesStyle = 200;
  CurrentDocProps.TickLengthX = 50;
  CurrentDocProps.LegendPosition = 7;
  CurrentDocProps.AxisXDirection = 5;
  TDocPropsForm* form = CreateForm<TDocPropsForm>(nullptr);
  // Width 9 shows the last item and -3 the first, style 200 the last of four, and length 50 the
  // spin maximum of 10. Legend 7 checks the right button, and direction 5 shows item 0.
  EXPECT_EQ(form->WidthXLineComboBox->ItemIndex(), 4);
  EXPECT_EQ(form->WidthYLineComboBox->ItemIndex(), 0);
  EXPECT_EQ(form->LineComboBox1->ItemIndex(), 3);
  EXPECT_EQ(form->LengthXSpinEdit->Value(), 10);
  EXPECT_TRUE(form->LegendRightRadioButton->Checked());
  EXPECT_EQ(form->AxisXDirectionComboBox->ItemIndex(), 0);
  Run(form, [&] { form->OKButtonClick(form); });
  // OK stores what was shown: item 4 becomes width 5, item 0 becomes 1, the spin gives 10, and
  // direction item 0 becomes 1, the reverse of the right-to-left case.
  EXPECT_EQ(CurrentDocProps.AxisXWidth, 5);
  EXPECT_EQ(CurrentDocProps.AxisYWidth, 1);
  EXPECT_EQ(CurrentDocProps.HorLinesStyle, 3);
  EXPECT_EQ(CurrentDocProps.TickLengthX, 10);
  EXPECT_EQ(CurrentDocProps.LegendPosition, 2);
  EXPECT_EQ(CurrentDocProps.AxisXDirection, 1);
  form->Free();
}

TEST_F(PropsDialogs, TheFirstFailingCheckShowsItsPageFocusesItsFieldAndStoresNothing) {
  // The \r in each message splits it into two lines, and the messages must match exactly.
  const std::string number100 = "This value must be a number\rfrom -1*10^100 up to 1*10^100";
  const std::string positive = "This value must be a positive\rnumber up to 1*10^100";
  struct Case {
    const char* What;
    std::function<TWinControl*(TDocPropsForm*)> Set;  // returns the field that must fail, or null
    std::string Message;
    int Page;
  };
  // Builds a case's setter from a pointer to one of the form's edits. The setter types the text
  // and returns that edit as the field that must fail and receive the focus.
  auto set = [](TEdit* TDocPropsForm::*field, const char* text) {
    return [field, text](TDocPropsForm* f) {
      (f->*field)->SetText(text);
      return static_cast<TWinControl*>(f->*field);
    };
  };
  // Cases whose setter returns null must pass with no message and close with mrOk. Equal bounds
  // works because MinX is set to -10 before each case. Reversed Y puts the focus on the maximum
  // edit, not the one just typed into. A 20-digit step count gets the same range message as 20001.
  const std::vector<Case> cases = {
      {"min X not a number", set(&TDocPropsForm::MinXEdit, "abc"), number100, dpPlot},
      {"max X twice the limit", set(&TDocPropsForm::MaxXEdit, "2*10^100"), number100, dpPlot},
      {"max X just above the named limit",
       [](TDocPropsForm* f) -> TWinControl* {
         f->MaxXEdit->SetText("1.0005*10^100");
         return nullptr;
       },
       "", dpPlot},
      {"equal bounds", set(&TDocPropsForm::MaxXEdit, "-10"), "Maximum of X must be more\rthan minimum of X",
       dpPlot},
      {"reversed Y",
       [](TDocPropsForm* f) -> TWinControl* {
         f->MinYEdit->SetText("20");
         return f->MaxYEdit;
       },
       "Maximum of Y must be more\rthan minimum of Y", dpPlot},
      {"coefficient 0", set(&TDocPropsForm::CoeffXEdit, "0"),
       "This value must be a number\rfrom -1*10^50 up to 1*10^50", dpPlot},
      {"coefficient too large", set(&TDocPropsForm::CoeffYEdit, "2*10^50"),
       "This value must be a number\rfrom -1*10^50 up to 1*10^50", dpPlot},
      {"steps 0", set(&TDocPropsForm::StepsNumEdit, "0"), "This value must be a natural\rnumber up to 20000",
       dpPlot},
      {"steps 20001", set(&TDocPropsForm::StepsNumEdit, "20001"),
       "This value must be a natural\rnumber up to 20000", dpPlot},
      {"steps beyond the integers", set(&TDocPropsForm::StepsNumEdit, "99999999999999999999"),
       "This value must be a natural\rnumber up to 20000", dpPlot},
      {"gap 1000001", set(&TDocPropsForm::MaxGapEdit, "1000001"),
       "This value must be a natural\rnumber up to 1000000", dpPlot},
      {"base 1 with the scale off", set(&TDocPropsForm::LogYEdit, "1"),
       "This value must be a number\rfrom 1 up to 1000", dpPlot},
      {"log X bound too large",
       [](TDocPropsForm* f) -> TWinControl* {
         // With the log scale on at base 10, a maximum of 101 is refused and 99 accepted. With the
         // scale off, as in the next two cases, the base is still range-checked, but a bound of
         // 1000 is not.
         f->LogXCheckBox->SetChecked(true);
         f->LogXEdit->SetText("10");
         f->MaxXEdit->SetText("101");
         return f->MaxXEdit;
       },
       TooLargeLogBoundText, dpPlot},
      {"log X bound within",
       [](TDocPropsForm* f) -> TWinControl* {
         f->LogXCheckBox->SetChecked(true);
         f->LogXEdit->SetText("10");
         f->MaxXEdit->SetText("99");
         return nullptr;
       },
       "", dpPlot},
      {"log Y off lets a large bound pass",
       [](TDocPropsForm* f) -> TWinControl* {
         f->LogYEdit->SetText("10");
         f->MaxYEdit->SetText("1000");
         return nullptr;
       },
       "", dpPlot},
      {"tick step 0", set(&TDocPropsForm::NumLinesYStepEdit, "0"), positive, dpTicks},
      {"label step negative", set(&TDocPropsForm::NumsXStepEdit, "-1"), positive, dpLabels},
      {"grid step empty", set(&TDocPropsForm::StepVertEdit, " "), positive, dpCartesianGrid},
      {"radius step 0", set(&TDocPropsForm::RadiusStepEdit, "0"), positive, dpPolarGrid},
      {"angle step 2",
       [](TDocPropsForm* f) -> TWinControl* {
         f->AngleStepEdit->SetText("2");
         return nullptr;
       },
       "", dpPolarGrid},
      {"angle step 2.5", set(&TDocPropsForm::AngleStepEdit, "2.5"),
       "This value must be a positive\rnumber up to 2*Pi", dpPolarGrid},
  };
  for (const Case& c : cases) {
    SetDefaultDocProps();
    // Gives the equal-bounds case its meaning: typing -10 as the maximum makes both bounds equal.
    CurrentDocProps.MinX = -10;
    const TDocPropsRecord before = CurrentDocProps;
    TDocPropsForm* form = CreateForm<TDocPropsForm>(nullptr);
    // Message boxes pile up over the whole test, so each case counts only the ones shown after
    // this point.
    const std::size_t shown = Driver.MessageBoxes().size();
    TWinControl* field = nullptr;
    Run(form, [&] {
      // Starting on the legend page, which holds none of the edits, proves that a failing check
      // switches to its own page.
      form->ShowPage(dpLegend);
      field = c.Set(form);
      form->OKButtonClick(form);
      // Passing cases stop here; their OK has closed the dialog with mrOk, so Run sets nothing.
      if (!field) return;
      EXPECT_EQ(form->ModalResult(), mrNone) << c.What;
      EXPECT_EQ(form->CurrentPage, c.Page) << c.What;
      EXPECT_EQ(form->ActiveControl(), field) << c.What;
    });
    if (field) {
      // Exactly one message for a failing case: the first failing check stops the others from
      // reporting.
      ASSERT_EQ(Driver.MessageBoxes().size(), shown + 1) << c.What;
      EXPECT_EQ(Driver.MessageBoxes().back(), c.Message) << c.What;
      EXPECT_TRUE(SameDocProps(CurrentDocProps, before)) << c.What;
    } else {
      EXPECT_EQ(Driver.MessageBoxes().size(), shown) << c.What;
      EXPECT_EQ(form->ModalResult(), mrOk) << c.What;
    }
    form->Free();
  }
}

TEST_F(PropsDialogs, EnterAndEscInTheTickLengthsActOnTheDialog) {
  struct Case {
    std::uint16_t Key;
    bool YAxis;
    int Result;
  };
  // Enter on either axis's spin closes the dialog as OK, and Esc as Cancel.
  const Case cases[] = {{VK_RETURN, false, mrOk}, {VK_ESCAPE, true, mrCancel}, {VK_RETURN, true, mrOk}};
  for (const Case& c : cases) {
    SetDefaultDocProps();
    TDocPropsForm* form = CreateForm<TDocPropsForm>(nullptr);
    const int result = Run(form, [&] {
      form->ShowPage(dpTicks);
      TSpinEdit* edit = c.YAxis ? form->LengthYSpinEdit : form->LengthXSpinEdit;
      edit->SetText("7");
      form->FocusControl(edit);
      // The key goes to the focused spin edit, yet acts on the dialog. OK stores 7, while Cancel
      // leaves the length at 2, the value the built-in settings hold.
      Driver.PressKey(c.Key);
    });
    EXPECT_EQ(result, c.Result) << c.Key;
    EXPECT_EQ(c.YAxis ? CurrentDocProps.TickLengthY : CurrentDocProps.TickLengthX, c.Result == mrOk ? 7 : 2);
    form->Free();
  }
}

TEST_F(PropsDialogs, ApplyHandsTheSettingsToTheDocumentAndCancelKeepsThem) {
  TGraphManager document(CurrentDocProps);
  Driver.AnswerNextModal([&](TCustomForm* shown) {
    auto* form = dynamic_cast<TDocPropsForm*>(shown);
    ASSERT_NE(form, nullptr);
    // Apply hands the settings to the document at once, while the dialog stays open.
    form->LegendCheckBox->SetChecked(true);
    form->TopTitleEdit->SetText("Applied");
    form->ApplyButtonClick(form);
    EXPECT_EQ(document.Settings().TopTitle.Text.Text(), "Applied");
    form->TopTitleEdit->SetText("Not applied");
    // The later edit is never applied. Cancel only stops it, and the applied change stays.
    Driver.Click(form->CancelButton);
  });
  // True although Cancel closed the dialog, because Apply already took effect: one undo step, a
  // modified document, and the applied title in the global settings.
  EXPECT_TRUE(ExecuteDocumentProps(&document));
  EXPECT_EQ(CurrentDocProps.TopTitle.Text.Text(), "Applied");
  EXPECT_EQ(document.Settings().LegendShown, 1);
  EXPECT_EQ(document.UndoManager().UndoCount(), 1);
  EXPECT_TRUE(document.Modified());
}

TEST_F(PropsDialogs, NewBoundsScaleTheGridStepsTheUserLeft) {
  // With ChangeSteps on, a grid step the user did not edit scales with the new bounds. Here the X
  // range grows from 20 to 200, ten times, so the vertical step of 1 becomes 10.
  ProgramOptions.ChangeSteps = true;
  CurrentDocProps.MinX = -10, CurrentDocProps.MaxX = 10, CurrentDocProps.VertLinesStep = 1;
  TGraphManager document(CurrentDocProps);
  Driver.AnswerNextModal([&](TCustomForm* shown) {
    auto* form = dynamic_cast<TDocPropsForm*>(shown);
    form->MinXEdit->SetText("-100");
    form->MaxXEdit->SetText("100");
    form->OKButtonClick(form);
  });
  EXPECT_TRUE(ExecuteDocumentProps(&document));
  EXPECT_EQ(document.Settings().MaxX, 100);
  EXPECT_EQ(document.Settings().VertLinesStep, 10);
}

TEST_F(PropsDialogs, SaveAsDefaultWritesTheDialogsValuesAndLeavesTheDocumentsSettings) {
  // The defaults file in the test configuration folder, which must not exist until a valid "Save
  // as default".
  const std::string file = platform::JoinPath(curvella::test::ConfigDir(), DefaultDocPropsFileName);
  CurrentDocProps.EquationDefaults.Rows = 123;  // not on the dialog: written as it is
  const TDocPropsRecord before = CurrentDocProps;
  TDocPropsForm* form = CreateForm<TDocPropsForm>(nullptr);
  Run(form, [&] {
    // Coefficient 0 fails its check, so "Save as default" writes no file and leaves the global
    // settings alone.
    form->CoeffXEdit->SetText("0");
    form->DefaultButtonClick(form);
    EXPECT_FALSE(platform::FileExists(file));
    EXPECT_TRUE(SameDocProps(CurrentDocProps, before));
    // With a valid coefficient the file is written, but the global settings still keep their
    // value. "Save as default" does not apply the dialog to the current settings.
    form->CoeffXEdit->SetText("4");
    form->DefaultButtonClick(form);
    EXPECT_TRUE(SameDocProps(CurrentDocProps, before));
  });
  form->Free();
  TDocPropsRecord saved;
  // The saved record is the snapshot with only the dialog's one change, including fields not on
  // the dialog, such as the equation rows, which are written as they were.
  ASSERT_TRUE(ReadDocPropsFile(file, saved));
  EXPECT_EQ(saved.CoeffX, 4);
  EXPECT_EQ(saved.EquationDefaults.Rows, 123);
  TDocPropsRecord expected = before;
  expected.CoeffX = 4;
  EXPECT_TRUE(SameDocProps(saved, expected));
}

TEST_F(PropsDialogs, FontButtonsEditTheirOwnFontWhateverClosesTheFontDialog) {
  TDocPropsForm* form = CreateForm<TDocPropsForm>(nullptr);
  // Each font button is on its own page, which a click on the page's node in the tree shows.
  auto showPage = [&](const std::string& node) {
    TTreeNodes& nodes = form->PropsTreeView->Items();
    for (int i = 0; i < nodes.Count(); ++i)
      if (nodes.Item(i)->Text() == node) {
        // Clicking the middle of the node's text goes through the tree's own mouse handling,
        // rather than setting the selection directly as the other tests do.
        const TRect r = nodes.Item(i)->DisplayRect(true);
        Driver.Click(form->PropsTreeView, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
      }
  };
  Run(form, [&] {
    showPage("Labels");
    // The first answer serves the Y labels font button: that dialog does not restrict the list to
    // TrueType fonts. The answer confirms a 40-character name in italics.
    Driver.AnswerNextCommonDialog([](TCommonDialogData& data) {
      EXPECT_FALSE(data.FontOptions.Contains(fdTrueTypeOnly));
      data.Font.Name = std::string(40, 'n');
      data.Font.Style = fsItalic;
      data.Font.Height = -16;  // 12 points
      return true;
    });
    Driver.Click(form->NumsYFontButton);
    // The second answer serves the bottom title's font button, which does ask for TrueType only.
    // It returns false, so that font must stay as it was.
    Driver.AnswerNextCommonDialog([](TCommonDialogData& data) {
      EXPECT_TRUE(data.FontOptions.Contains(fdTrueTypeOnly));
      data.Font.Name = "Changed";
      return false;  // Cancel
    });
    showPage("Titles");
    Driver.Click(form->BottomTitleFontButton);
    form->OKButtonClick(form);
  });
  form->Free();
  // The 40-character name is cut to 32 characters on storing, and the height of -16 is stored as
  // size 12.
  EXPECT_EQ(CurrentDocProps.NumsYFont.Name.Text(), std::string(32, 'n'));
  EXPECT_EQ(CurrentDocProps.NumsYFont.Style, fsItalic);
  EXPECT_EQ(CurrentDocProps.NumsYFont.Size, 12);
  TDocPropsRecord defaults;
  SetDefaultDocProps(defaults);
  // The X labels font is checked too: each button edits only its own font, and the cancelled one
  // edits none.
  EXPECT_EQ(CurrentDocProps.NumsXFont, defaults.NumsXFont);
  EXPECT_EQ(CurrentDocProps.BottomTitle.Font, defaults.BottomTitle.Font);
}

// ---------------------------------------------------------------------------------------------
// Label properties

TAnnotationRecord Label(const std::string& text) {
  TAnnotationRecord record;
  record.Text = text;
  record.Font = MakeFontRecord("Arial", 10, Palette[4], fsBold);
  record.BackgroundColor = Palette[14];
  record.X = 0.25L;
  record.Y = 0.75L;
  return record;
}

TEST_F(PropsDialogs, LabelTextIsTrimmedAtItsEndsOrRefusedWhenEmpty) {
  struct Case {
    const char* Typed;
    const char* Stored;  // null: refused
  };
  // Spaces, tabs and line breaks are cut from both ends only; blanks and breaks inside the text
  // stay. A text that is empty after cutting is refused.
  const Case cases[] = {
      {"  hello  ", "hello"},
      {"\r\n  two words\r\n second line \r\n\r\n", "two words\r\n second line"},
      {"\t x", "x"},
      {"   ", nullptr},
      {"\r\n \r\n\t\r\n", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    TAnnotationRecord record = Label("old");
    const std::size_t shown = Driver.MessageBoxes().size();
    Driver.AnswerNextModal([&](TCustomForm* f) {
      auto* form = dynamic_cast<TAnnotationPropsForm*>(f);
      ASSERT_NE(form, nullptr);
      form->TextEdit->SetText(c.Typed);
      Driver.Click(form->OKButton);
      // An accepted text has closed the dialog. A refused one keeps it open with the focus on the
      // text box, so the answer must cancel it itself.
      if (c.Stored) return;
      EXPECT_EQ(form->ModalResult(), mrNone);
      EXPECT_EQ(form->ActiveControl(), form->TextEdit);
      form->SetModalResult(mrCancel);
    });
    // The call reports true only when the text was accepted. On refusal the record keeps its old
    // text, and one "Empty text" message is shown.
    EXPECT_EQ(ExecuteAnnotationProps("", record), c.Stored != nullptr) << c.Typed;
    if (c.Stored) {
      EXPECT_EQ(record.Text, c.Stored);
      EXPECT_EQ(Driver.MessageBoxes().size(), shown);
    } else {
      EXPECT_EQ(record.Text, "old");
      ASSERT_EQ(Driver.MessageBoxes().size(), shown + 1);
      EXPECT_EQ(Driver.MessageBoxes().back(), "Empty text");
    }
  }
}

TEST_F(PropsDialogs, TransparencyDisablesTheColourThatIsStillStored) {
  TAnnotationRecord record = Label("text");
  Driver.AnswerNextModal([&](TCustomForm* f) {
    auto* form = dynamic_cast<TAnnotationPropsForm*>(f);
    EXPECT_EQ(form->Caption(), "New Label");
    // Background Palette[14] shows as item 14: a palette colour's item is its index in Palette.
    EXPECT_EQ(form->ColorComboBox->ItemIndex(), 14);
    EXPECT_TRUE(form->ColorComboBox->Enabled());
    form->ColorComboBox->SetItemIndex(3);
    // Transparency disables the colour picker and its label, but the colour picked just before is
    // still stored on OK.
    form->TransparencyCheckBox->SetChecked(true);
    EXPECT_FALSE(form->ColorComboBox->Enabled());
    EXPECT_FALSE(form->ColorLabel->Enabled());
    Driver.Click(form->OKButton);
  });
  EXPECT_TRUE(ExecuteAnnotationProps("New Label", record));
  EXPECT_EQ(record.Transparent, 1);
  EXPECT_EQ(record.BackgroundColor, Palette[3]);
  // The dialog leaves the position untouched.
  EXPECT_EQ(record.X, 0.25L);
  EXPECT_EQ(record.Y, 0.75L);
  // A transparent label opens with its colour disabled.
  Driver.AnswerNextModal([&](TCustomForm* f) {
    auto* form = dynamic_cast<TAnnotationPropsForm*>(f);
    EXPECT_FALSE(form->ColorComboBox->Enabled());
    // With an empty caption argument the dialog is titled "Label Properties"; a non-empty one, as
    // in the first call, becomes the title.
    EXPECT_EQ(form->Caption(), "Label Properties");
    form->SetModalResult(mrCancel);
  });
  EXPECT_FALSE(ExecuteAnnotationProps("", record));
}

TEST_F(PropsDialogs, TheLabelFontIsTakenOnOKAndCancelLeavesTheCallersLabel) {
  for (bool ok : {true, false}) {
    TAnnotationRecord record = Label("text");
    const TAnnotationRecord before = record;
    Driver.AnswerNextModal([&](TCustomForm* f) {
      auto* form = dynamic_cast<TAnnotationPropsForm*>(f);
      // The font dialog opens on the label's current font; the answer changes only the name and
      // style.
      Driver.AnswerNextCommonDialog([](TCommonDialogData& data) {
        EXPECT_EQ(data.Font.Name, "Arial");
        EXPECT_EQ(data.Font.Style, fsBold);
        data.Font.Name = "Times New Roman";
        data.Font.Style = fsUnderline;
        return true;
      });
      Driver.Click(form->FontButton);
      if (ok)
        Driver.Click(form->OKButton);
      else
        form->SetModalResult(mrCancel);
    });
    // The result follows the dialog's close alone, since the font dialog was confirmed in both
    // rounds.
    EXPECT_EQ(ExecuteAnnotationProps("", record), ok);
    EXPECT_EQ(record.Text, "text");
    if (ok) {
      EXPECT_EQ(record.Font.Name.Text(), "Times New Roman");
      EXPECT_EQ(record.Font.Style, fsUnderline);
      // Size and colour were not changed in the font dialog, so they keep the label's values.
      EXPECT_EQ(record.Font.Size, 10);
      EXPECT_EQ(record.Font.Color, Palette[4]);
    } else {
      // After Cancel the whole font is the caller's, although the font dialog was confirmed: the
      // font is taken only on OK.
      EXPECT_EQ(record.Font, before.Font);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Texts

void CollectTexts(TComponent* component, std::vector<std::string>& texts) {
  if (auto* control = dynamic_cast<TControl*>(component)) {
    const bool captioned = dynamic_cast<TCustomLabel*>(control) || dynamic_cast<TButton*>(control) ||
                           dynamic_cast<TCustomCheckBox*>(control) || dynamic_cast<TRadioButton*>(control) ||
                           dynamic_cast<TCustomGroupBox*>(control) || dynamic_cast<TCustomForm*>(control) ||
                           dynamic_cast<TTabSheet*>(control);
    if (captioned) texts.push_back(control->Caption());
  }
  for (int i = 0; i < component->ComponentCount(); ++i) CollectTexts(component->Components(i), texts);
}

TEST_F(PropsDialogs, EveryTextHasItsRussianTranslation) {
  // Texts that may read the same in both languages: names of axes, kinds and constants, OK, and
  // empty captions.
  const std::set<std::string> same = {"", "OK", "X", "Y", "Pi", "Y(x)", "X(y)", "R(a)"};
  TTranslator translator;
  translator.LoadFromResource("RusCVL");
  const std::vector<std::function<TCustomForm*()>> makers = {
      [] { return CreateForm<TStandardPropsForm>(nullptr); },
      [] { return CreateForm<TDocPropsForm>(nullptr); },
      [] { return CreateForm<TAnnotationPropsForm>(nullptr); },
  };
  for (const auto& make : makers) {
    TCustomForm* form = make();
    std::vector<std::string> english;
    CollectTexts(form, english);
    // Translates the form's captions in place, so the second walk reads the Russian texts from the
    // same controls.
    translator.TranslateComponent(form);
    std::vector<std::string> translated;
    CollectTexts(form, translated);
    ASSERT_EQ(english.size(), translated.size());
    for (std::size_t i = 0; i < english.size(); ++i)
      if (!same.count(english[i])) EXPECT_NE(translated[i], english[i]) << form->Name();
    form->Free();
  }
  // Texts set in code: tree nodes, list items and messages.
  for (const char* text : {"Plot",
                           "Axes",
                           "View",
                           "Style",
                           "Ticks",
                           "Labels",
                           "Titles",
                           "Legend",
                           "Grid",
                           "Cartesian",
                           "Polar",
                           "Left -> Right",
                           "Right -> Left",
                           "Bottom -> Top",
                           "Top -> Bottom",
                           "Empty text",
                           "New Label",
                           "Graph Properties",
                           "This value must be a positive\rnumber up to %s",
                           TooLargeLogBoundText})
    EXPECT_NE(translator.Translate(text), text) << text;
}

}  // namespace props_dialogs_test

namespace props_dialogs_test {

// ---------------------------------------------------------------------------------------------
// Pictures

// The dialogs as they are shown, for a look at them (CURVELLA_SHOT_DIR names a folder for the
// pictures): each page of the document dialog shows its header picture in front of its caption, and
// the colour pickers show their colours.
TEST_F(PropsDialogs, WhatTheDialogsShow) {
  // Pictures are written only when the variable is set, while the checks on them run every time.
  const char* dir = std::getenv("CURVELLA_SHOT_DIR");
  // Shows the form modally, lets before() arrange it, and takes the window picture while it is
  // still shown; Run then cancels it.
  auto shoot = [&](TCustomForm* form, const std::string& name, const std::function<void()>& before) {
    TBitmap bitmap;
    Run(form, [&] {
      before();
      Driver.WindowPicture(form, bitmap);
    });
    auto shot = curvella::test::CapturePicture(bitmap.Canvas(), bitmap.Width(), bitmap.Height());
    if (dir) curvella::test::WritePng(std::string(dir) + "/" + name + ".png", shot);
    return shot;
  };
  // Counts the pixels of exactly one colour within a control's rectangle. It maps the control's
  // origin into the form's client coordinates and takes the picture's origin to be the form's
  // client origin.
  auto count = [](const curvella::test::TPicture& shot, TCustomForm* form, TControl* control, TColor color) {
    const TPoint origin = form->ScreenToClient(control->ClientToScreen(TPoint{0, 0}));
    int found = 0;
    for (int y = 0; y < control->Height(); ++y)
      for (int x = 0; x < control->Width(); ++x) found += shot.At(origin.X + x, origin.Y + y) == color;
    return found;
  };
  // Distinct palette colours for the two grid pickers, so the pixel counts can find them.
  CurrentDocProps.HorLinesColor = Palette[9];
  CurrentDocProps.RaysColor = Palette[10];
  TDocPropsForm* form = CreateForm<TDocPropsForm>(nullptr);
  // One entry per page, in page order, matching the header image indexes that the tree test
  // expects: 1 for the plot, 2 for the axes pages, 4 for the legend, 3 for the grids.
  const int images[DocPropsPageCount] = {1, 2, 2, 2, 2, 2, 4, 3, 3};
  for (int page = 0; page < DocPropsPageCount; ++page) {
    const auto shot = shoot(form, "document-page" + std::to_string(page), [&] { form->ShowPage(page); });
    // The page's picture: the wave's blue, the axes' and legend's black, the grid's grey.
    const TColor ink = images[page] == 1 ? Palette[12] : images[page] == 3 ? Palette[8] : clBlack;
    // More than 8 pixels of the page's ink inside the header show that its picture was drawn.
    EXPECT_GT(count(shot, form, form->PropsHeader, ink), 8) << "page " << page;
    // Over 100 pixels of the set colour show that the picker draws its colour, not only its name.
    if (page == dpCartesianGrid) EXPECT_GT(count(shot, form, form->ColorComboBox1, Palette[9]), 100);
    if (page == dpPolarGrid) EXPECT_GT(count(shot, form, form->ColorComboBox2P, Palette[10]), 100);
  }
  form->Free();
  TStandardPropsForm* defaults = CreateForm<TStandardPropsForm>(nullptr);
  defaults->DocProps = CurrentDocProps;
  // The default graph dialog's colour picker must show the colour of the new graph style.
  defaults->DocProps.NewGraphStyle.Color = Palette[13];
  const auto shot = shoot(defaults, "default-graph", [] {});
  EXPECT_GT(count(shot, defaults, defaults->ColorComboBox, Palette[13]), 100);
  defaults->Free();
  // The graph dialog that edits a kind's defaults shows the whole of its options page.
  for (int kind : {gkYFromX, gkTable}) {
    defaults = CreateForm<TStandardPropsForm>(nullptr);
    defaults->DocProps = CurrentDocProps;
    TBitmap bitmap;
    // The picture is taken of StdPropsForm, not of the default graph form, which EditKindDefaults
    // never shows.
    Driver.AnswerNextModal([&](TCustomForm*) {
      Driver.WindowPicture(StdPropsForm, bitmap);
      StdPropsForm->SetModalResult(mrCancel);
    });
    defaults->EditKindDefaults(kind);
    const auto kindShot = curvella::test::CapturePicture(bitmap.Canvas(), bitmap.Width(), bitmap.Height());
    if (dir)
      curvella::test::WritePng(std::string(dir) + "/kind-defaults" + std::to_string(kind) + ".png", kindShot);
    TControl* last = kind == gkTable ? static_cast<TControl*>(StdPropsForm->SmoothingGroupBox)
                                     : static_cast<TControl*>(StdPropsForm->PlotGroupBoxXY);
    const TPoint corner =
        StdPropsForm->ScreenToClient(last->ClientToScreen(TPoint{last->Width(), last->Height()}));
    EXPECT_LE(corner.X, StdPropsForm->ClientWidth()) << kind;
    EXPECT_LE(corner.Y, StdPropsForm->OKButton->Top()) << kind;
    defaults->Free();
  }
  TAnnotationPropsForm* label = CreateForm<TAnnotationPropsForm>(nullptr);
  // A two-line text; the background picker must show Palette[14], the label's colour.
  label->SetAnnotation(Label("A label\r\non two lines"));
  const auto labelShot = shoot(label, "label", [] {});
  EXPECT_GT(count(labelShot, label, label->ColorComboBox, Palette[14]), 100);
  // A text longer than the text box holds: the note's lines show under the properties, left of the
  // buttons, which stand below it.
  label->SetAnnotation(Label(std::string(20000, 'W')));
  const auto longShot = shoot(label, "label-long", [] {});
  // The pixel near the top-left corner is taken as the dialog's face colour, and any other colour
  // counts as ink.
  const TColor face = longShot.At(2, 2);
  int noteInk = 0;
  // Counts ink in the strip below the properties group and left of the OK button, where the note's
  // lines appear.
  for (int y = label->PropsGroupBox->Top() + label->PropsGroupBox->Height(); y < label->ClientHeight(); ++y)
    for (int x = 0; x < label->OKButton->Left(); ++x) noteInk += longShot.At(x, y) != face;
  EXPECT_GT(noteInk, 300);
  // The OK button must start at or below the bottom of the note, so the buttons stand below the
  // note rather than beside it.
  EXPECT_GE(label->OKButton->Top(), label->LongTextLabel->Top() + label->LongTextLabel->Height());
  label->Free();
}

}  // namespace props_dialogs_test
