// The main window's command table: every command as an action with its caption, shortcut, image and
// update rule; the bar items that show them in the menu bar, the toolbars and the pop-up menus; the
// enabled-state rules; and the commands of the View, Calculus, Window and language menus.
#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "bars/Bar.h"
#include "bars/BarContainerItems.h"
#include "bars/BarExtItems.h"
#include "bars/BarImageCombo.h"
#include "bars/BarItem.h"
#include "bars/BarItemLinks.h"
#include "bars/BarManager.h"
#include "bars/BarPopupMenu.h"
#include "bars/BarStatic.h"
#include "bars/DockControl.h"
#include "calculus/BoxCalcForm.h"
#include "document/Childwin.h"
#include "document/GraphManager.h"
#include "document/LineBox.h"
#include "document/Options.h"
#include "localization/ExtUnit.h"
#include "localization/LangSetup.h"
#include "localization/TransUnit.h"
#include "platform/ExtCtrls.h"
#include "platform/ImgList.h"
#include "platform/ListView.h"
#include "shell/DocumentProps.h"
#include "shell/GraphList.h"
#include "shell/Main.h"
#include "shell/ProgramStart.h"
#include "shell/StandardProps.h"

namespace {

// Bar categories, in their order; the last two are hidden from the customizing lists.
enum : int {
  // Each constant is the index of its name in kCategories, so the enum and the array must keep the
  // same order. NewAction indexes the array with these values, and CreateBars adds the names to
  // the bar manager in this order, so a bar item's category number and an action's category name
  // refer to the same entry.
  catFile,
  catEdit,
  catView,
  catGraphs,
  catCalculus,
  catWindow,
  catHelp,
  catMenus,
  catIntervals,
  catProperties,
  catDiffer,
  catStatusBar
};
// These strings are also what an action's Category() returns. CreateBars maps each one back to its
// index by comparing text, so renaming an entry here renames it everywhere at once.
constexpr std::array<const char*, 12> kCategories = {"File",      "Edit",       "View",   "Graphs",
                                                     "Calculus",  "Window",     "Help",   "Menus",
                                                     "Intervals", "Properties", "Differ", "Status bar"};

// Puts the key's code under the scCtrl flag; for example, Ctrl('N') gives scCtrl | 'N'. The cast
// goes through unsigned char so that a char with its high bit set cannot sign-extend into the flag
// bits.
constexpr TShortCut Ctrl(char key) {
  return static_cast<TShortCut>(scCtrl | static_cast<unsigned char>(key));
}

// The bar button of an action: its item name is the action's with "Item" for "Action".
std::string ItemName(const std::string& actionName) {
  // The suffix is replaced only when it ends the name and something stands before it. For example,
  // "UndoAction" gives "UndoItem", a bare "Action" gives "ActionItem", and "Foo" gives "FooItem".
  const std::string suffix = "Action";
  if (actionName.size() > suffix.size() && actionName.ends_with(suffix))
    return actionName.substr(0, actionName.size() - suffix.size()) + "Item";
  return actionName + "Item";
}

}  // namespace

// Makes one command owned by the form and registers it in ActionList, so ActionList must already
// exist. An empty TNotifyEvent means the action has no update rule or no execute handler. The
// image index points into the images of the action list, which come from MainImageList; -1 shows
// no image.
TAction* TMainForm::NewAction(const std::string& name, int category, const std::string& caption,
                              TShortCut shortCut, int imageIndex, TNotifyEvent update, TNotifyEvent execute) {
  auto* action = new TAction(this);
  action->SetName(name);
  action->SetActionList(ActionList);
  // The category is an index into the twelve names and is not range-checked; it must be one of the
  // cat constants.
  action->SetCategory(kCategories[static_cast<std::size_t>(category)]);
  action->SetCaption(caption);
  action->SetShortCut(shortCut);
  action->SetImageIndex(imageIndex);
  action->OnUpdate = std::move(update);
  action->OnExecute = std::move(execute);
  return action;
}

// The action list is made here, before any NewAction call, because each new action registers
// itself in it. Every action is created before CreateBars runs at the end, since CreateBars looks
// up each action's button and would fail on any action not yet made.
void TMainForm::CreateCommands() {
  ActionList = new TActionList(this);
  ActionList->SetName("ActionList");
  ActionList->SetImages(MainImageList);

  using H = void (TMainForm::*)(TObject*);
  // Turns a member function pointer into a TNotifyEvent that calls it on this form. The actions
  // are owned by the form, so the captured pointer lives as long as they do.
  auto on = [this](H handler) -> TNotifyEvent {
    return [this, handler](TObject* sender) { (this->*handler)(sender); };
  };
  // Default-constructed and empty, so an action given it has no update rule or no execute handler.
  const TNotifyEvent none;
  // The shared update rules are held once here and given to many actions. D enables an action
  // while any document window exists.
  const TNotifyEvent D = on(&TMainForm::FileActionsUpdate);
  // G enables an action only when the active document has at least one graph.
  const TNotifyEvent G = on(&TMainForm::GraphNumActionUpdate);
  const TNotifyEvent I = on(&TMainForm::IntervalActionsUpdate);
  // W sets all five Window commands at once, whichever one of them triggered the update.
  const TNotifyEvent W = on(&TMainForm::WindowActionsUpdate);
  const TNotifyEvent P = on(&TMainForm::DocPropsActionUpdate);
  const TNotifyEvent U = on(&TMainForm::UndoRedoActionUpdate);
  // S is the rule of the Graph toolbar's visibility buttons and style pickers.
  const TNotifyEvent S = on(&TMainForm::StyleActionsUpdate);
  // M sets only the check marks of the grid-line and legend commands in the document pop-up menu;
  // it never changes whether they are enabled.
  const TNotifyEvent M = on(&TMainForm::MDIPopupActionsUpdate);

  // File
  NewFileAction =
      NewAction("NewFileAction", catFile, "&New", Ctrl('N'), 0, none, on(&TMainForm::NewFileActionExecute));
  // Open has no update rule, so it stays enabled when no document is open.
  OpenFileAction = NewAction("OpenFileAction", catFile, "&Open...", Ctrl('O'), 1, none,
                             on(&TMainForm::OpenFileActionExecute));
  // The import, picture, page setup, print, full screen, standard sets, options, help, about and
  // interval commands get no execute handler here. The header declares CreateOutputCommands as the
  // place for the handlers of the view, output, import, help and small dialog commands.
  OpenTableAction = NewAction("OpenTableAction", catFile, "I&mport Table...", 0, -1, D, none);
  SaveFileAction =
      NewAction("SaveFileAction", catFile, "&Save", Ctrl('S'), 2, D, on(&TMainForm::SaveFileActionExecute));
  SaveAsFileAction = NewAction("SaveAsFileAction", catFile, "Save &As...", 0, -1, D,
                               on(&TMainForm::SaveAsFileActionExecute));
  SaveAsPictureAction = NewAction("SaveAsPictureAction", catFile, "Save As Pict&ure...", 0, -1, D, none);
  SaveTableAction = NewAction("SaveTableAction", catFile, "E&xport Table...", 0, -1, D,
                              on(&TMainForm::SaveTableActionExecute));
  // Page Setup has no update rule, so it stays enabled even with no document.
  PageSetupAction = NewAction("PageSetupAction", catFile, "Pa&ge Setup...", 0, -1, none, none);
  PrintAction = NewAction("PrintAction", catFile, "&Print...", Ctrl('P'), 3, D, none);
  ExitAction = NewAction("ExitAction", catFile, "&Exit", 0, -1, none, on(&TMainForm::ExitActionExecute));
  // Edit
  UndoAction = NewAction("UndoAction", catEdit, "&Undo", Ctrl('Z'), 4, U, on(&TMainForm::UndoActionExecute));
  RedoAction = NewAction("RedoAction", catEdit, "&Redo", Ctrl('Y'), 5, U, on(&TMainForm::RedoActionExecute));
  // Ctrl+C is bound to copying the picture as a form-level shortcut, so it is reached through this
  // action.
  CopyAsPictureAction =
      NewAction("CopyAsPictureAction", catEdit, "&Copy As Picture...", Ctrl('C'), 26, D, none);
  AnnotationAction = NewAction("AnnotationAction", catEdit, "Draw &Labels", 0, 25, D,
                               on(&TMainForm::AnnotationActionExecute));
  CommonOptionsAction = NewAction("CommonOptionsAction", catEdit, "&Options...", 0, 48, none, none);
  // View
  FullScreenAction = NewAction("FullScreenAction", catView, "&Full Screen", VK_F5, 6, D, none);
  // This check command has its own update rule, which mirrors whether GraphListForm is visible
  // instead of enabling or disabling the command.
  GraphListAction = NewAction("GraphListAction", catView, "&Graph List", VK_F4, 8,
                              on(&TMainForm::GraphListActionUpdate), on(&TMainForm::GraphListActionExecute));
  FlatInterfaceAction =
      NewAction("FlatInterfaceAction", catView, "&Flat Interface", 0, -1,
                on(&TMainForm::FlatInterfaceActionUpdate), on(&TMainForm::FlatInterfaceActionExecute));
  // Graphs
  AddGraphAction =
      NewAction("AddGraphAction", catGraphs, "&Add Graph...", 0, 7, D, on(&TMainForm::AddGraphActionExecute));
  AddTableGraphAction = NewAction("AddTableGraphAction", catGraphs, "Add &Table Graph...", 0, 24, D,
                                  on(&TMainForm::AddTableGraphActionExecute));
  FinishCalcAction = NewAction("FinishCalcAction", catGraphs, "&Finish Calculating", 0, -1, D,
                               on(&TMainForm::FinishCalcActionExecute));
  // P gives the same result as D (at least one document window) but goes through its own handler,
  // DocPropsActionUpdate.
  DocPropsAction = NewAction("DocPropsAction", catGraphs, "&Document Properties...", 0, 18, P,
                             on(&TMainForm::DocPropsActionExecute));
  StandardOptionsAction =
      NewAction("StandardOptionsAction", catGraphs, "Standard &Properties", 0, -1, D, none);
  StandardIntervalsAction =
      NewAction("StandardIntervalsAction", catGraphs, "&Standard Intervals", 0, -1, D, none);
  TrigonometricalSetAction =
      NewAction("TrigonometricalSetAction", catGraphs, "&Trigonometrical Set", 0, -1, D, none);
  DefGraphPropsAction = NewAction("DefGraphPropsAction", catGraphs, "Default &Graph Properties...", 0, -1, D,
                                  on(&TMainForm::DefGraphPropsActionExecute));
  // Delete, Duplicate, Derivative, Tangent, Regression and the Properties group use G. They need a
  // graph in the active document, not just an open window.
  DeleteGraphAction = NewAction("DeleteGraphAction", catGraphs, "Delete Graph", 0, 21, G,
                                on(&TMainForm::DeleteGraphActionExecute));
  DoubleGraphAction = NewAction("DoubleGraphAction", catGraphs, "Duplicate Graph", 0, 42, G,
                                on(&TMainForm::DoubleGraphActionExecute));
  // Calculus
  BoxCalcAction = NewAction("BoxCalcAction", catCalculus, "Calc&ulator", 0, 47,
                            on(&TMainForm::BoxCalcActionUpdate), on(&TMainForm::BoxCalcActionExecute));
  // The hint is set apart from the caption, which carries the "&" accelerator and, for some
  // commands, an ellipsis.
  BoxCalcAction->SetHint("Calculator");
  CalcAction = NewAction("CalcAction", catCalculus, "&Function Calculator...", 0, 9,
                         on(&TMainForm::CalcActionUpdate), on(&TMainForm::CalcActionExecute));
  // Value Table, Analyze Function, Intersections and Integration have no update rule, so they stay
  // enabled whether or not a document is open.
  ValueTableAction = NewAction("ValueTableAction", catCalculus, "&Value Table...", 0, 10, none,
                               on(&TMainForm::ValueTableActionExecute));
  AnalyzeFuncAction = NewAction("AnalyzeFuncAction", catCalculus, "&Analyze function...", 0, 11, none,
                                on(&TMainForm::AnalyzeFuncActionExecute));
  AnalyzeFuncAction->SetHint("Analyze Function");
  IntersectionAction = NewAction("IntersectionAction", catCalculus, "Inter&sections...", 0, 12, none,
                                 on(&TMainForm::IntersectionActionExecute));
  DerivativeAction = NewAction("DerivativeAction", catCalculus, "&Derivative...", 0, 13, G,
                               on(&TMainForm::DerivativeActionExecute));
  TangentAction = NewAction("TangentAction", catCalculus, "&Tangent or Normal...", 0, 14, G,
                            on(&TMainForm::TangentActionExecute));
  IntegrationAction = NewAction("IntegrationAction", catCalculus, "&Integration...", 0, 15, none,
                                on(&TMainForm::IntegrationActionExecute));
  RegressionAction = NewAction("RegressionAction", catCalculus, "&Regression...", 0, 16, G,
                               on(&TMainForm::RegressionActionExecute));
  // Window
  CascadeAction =
      NewAction("CascadeAction", catWindow, "&Cascade", 0, 27, W, on(&TMainForm::CascadeActionExecute));
  // Tiling sets the tile mode first; the execute handlers below then call Tile.
  TileHorAction = NewAction("TileHorAction", catWindow, "Tile &Horizontally", 0, 28, W,
                            on(&TMainForm::TileHorActionExecute));
  TileVertAction = NewAction("TileVertAction", catWindow, "Tile &Vertically", 0, 29, W,
                             on(&TMainForm::TileVertActionExecute));
  ArrangeIconsAction = NewAction("ArrangeIconsAction", catWindow, "&Arrange Icons", 0, -1, W,
                                 on(&TMainForm::ArrangeIconsActionExecute));
  MinimizeAllAction = NewAction("MinimizeAllAction", catWindow, "&Minimize All", 0, -1, W,
                                on(&TMainForm::MinimizeAllActionExecute));
  // Help
  HelpContentsAction = NewAction("HelpContentsAction", catHelp, "&Contents", 0, 20, none, none);
  HelpContentsAction->SetHint("Help Contents");
  AboutAction = NewAction("AboutAction", catHelp, "&About...", 0, -1, none, none);
  AboutAction->SetHint("About");
  // Intervals
  IncreaseXYAction = NewAction("IncreaseXYAction", catIntervals, "Zoom Out X and Y", 0, 35, I, none);
  // The twelve interval commands share rule I, which enables them while a document window exists.
  IncreaseYAction = NewAction("IncreaseYAction", catIntervals, "Zoom Out Y", 0, 36, I, none);
  IncreaseXAction = NewAction("IncreaseXAction", catIntervals, "Zoom Out X", 0, 34, I, none);
  DecreaseXYAction = NewAction("DecreaseXYAction", catIntervals, "Zoom In X and Y", 0, 32, I, none);
  DecreaseYAction = NewAction("DecreaseYAction", catIntervals, "Zoom In Y", 0, 33, I, none);
  DecreaseXAction = NewAction("DecreaseXAction", catIntervals, "Zoom In X", 0, 31, I, none);
  MoveLeftAction = NewAction("MoveLeftAction", catIntervals, "Move to the Left", 0, 37, I, none);
  MoveRightAction = NewAction("MoveRightAction", catIntervals, "Move to the Right", 0, 39, I, none);
  MoveUpAction = NewAction("MoveUpAction", catIntervals, "Move Upwards", 0, 38, I, none);
  MoveDownAction = NewAction("MoveDownAction", catIntervals, "Move Downwards", 0, 41, I, none);
  // Select Interval is a check command; its update rule also clears the check when the last
  // document window goes.
  SelectIntervalAction = NewAction("SelectIntervalAction", catIntervals, "Select Interval", 0, 30, I, none);
  CenterIntervalAction = NewAction("CenterIntervalAction", catIntervals, "Center View", 0, 40, I, none);
  // Properties
  GraphPropsAction = NewAction("GraphPropsAction", catProperties, "Properties", 0, 22, G,
                               on(&TMainForm::GraphPropsActionExecute));
  // The hint names the command fully, while the caption "Properties" relies on the Graph toolbar
  // it sits on.
  GraphPropsAction->SetHint("Graph Properties");
  TraceAction =
      NewAction("TraceAction", catProperties, "Trace", 0, 43, G, on(&TMainForm::TraceActionExecute));
  // This action has no execute handler. It carries the enabled state of the graph selector, whose
  // own OnChange does the work.
  GraphComboAction = NewAction("GraphComboAction", catProperties, "Graph List", 0, -1, G, none);
  GraphVisibleAction = NewAction("GraphVisibleAction", catProperties, "Draw Graph", 0, 44, S,
                                 on(&TMainForm::GraphVisibleActionExecute));
  GraphLinesVisibleAction = NewAction("GraphLinesVisibleAction", catProperties, "Draw with Lines", 0, 45, S,
                                      on(&TMainForm::GraphLinesVisibleActionExecute));
  // The six picker actions likewise only carry enabled state and caption for their combo items; a
  // choice reaches GraphStyleComboItemChange through the combo's OnChange.
  GraphLineWidthAction = NewAction("GraphLineWidthAction", catProperties, "Line Width", 0, -1, S, none);
  GraphBrushAction = NewAction("GraphBrushAction", catProperties, "Style of Shading", 0, -1, S, none);
  GraphLineStyleAction = NewAction("GraphLineStyleAction", catProperties, "Line Style", 0, -1, S, none);
  GraphPointsVisibleAction = NewAction("GraphPointsVisibleAction", catProperties, "Draw with Points", 0, 46,
                                       S, on(&TMainForm::GraphPointsVisibleActionExecute));
  GraphPointWidthAction = NewAction("GraphPointWidthAction", catProperties, "Point Size", 0, -1, S, none);
  GraphPointStyleAction = NewAction("GraphPointStyleAction", catProperties, "Point Style", 0, -1, S, none);
  GraphColorAction = NewAction("GraphColorAction", catProperties, "Graph Color", 0, -1, S, none);
  // F1 on a command's item opens the help of the dialog the command runs.
  for (const auto& [action, context] :
       {std::pair{OpenTableAction, 220}, std::pair{SaveAsPictureAction, 208},
        std::pair{SaveTableAction, 1510}, std::pair{PrintAction, 215}, std::pair{CopyAsPictureAction, 218},
        std::pair{CommonOptionsAction, 204}, std::pair{GraphListAction, 205}, std::pair{CalcAction, 212},
        std::pair{ValueTableAction, 219}, std::pair{AnalyzeFuncAction, 209},
        std::pair{IntersectionAction, 1550}, std::pair{DerivativeAction, 213}, std::pair{TangentAction, 214},
        std::pair{IntegrationAction, 216}, std::pair{RegressionAction, 211}, std::pair{TraceAction, 210}})
    action->SetHelpContext(context);
  // The graph and style actions are disabled until the first update finds a graph.
  for (TAction* action :
       {GraphPropsAction, TraceAction, GraphComboAction, GraphVisibleAction, GraphLinesVisibleAction,
        GraphLineWidthAction, GraphBrushAction, GraphLineStyleAction, GraphPointsVisibleAction,
        GraphPointWidthAction, GraphPointStyleAction, GraphColorAction, DeleteGraphAction, DoubleGraphAction,
        DerivativeAction, TangentAction, RegressionAction})
    action->SetEnabled(false);
  // Differ
  HorGridLinesAction = NewAction("HorGridLinesAction", catDiffer, "Horizontal Grid Lines", 0, -1, M, none);
  // These three check commands have rule M and no execute handler here; their check marks come
  // from CurrentDocProps on every update.
  VertGridLinesAction = NewAction("VertGridLinesAction", catDiffer, "Vertical Grid Lines", 0, -1, M, none);
  LegendAction = NewAction("LegendAction", catDiffer, "Legend", 0, -1, M, none);
  // The label commands have no update rule. Each execute handler forwards to the active document
  // window and does nothing without one.
  AnnPropertiesAction = NewAction("AnnPropertiesAction", catDiffer, "Properties", 0, 22, none,
                                  on(&TMainForm::AnnPropertiesActionExecute));
  AnnPropertiesAction->SetHint("Label Properties");
  AnnTransparentAction = NewAction("AnnTransparentAction", catDiffer, "Transparent", 0, -1, none,
                                   on(&TMainForm::AnnTransparentActionExecute));
  AnnDeleteAction =
      NewAction("AnnDeleteAction", catDiffer, "Delete", 0, 21, none, on(&TMainForm::AnnDeleteActionExecute));
  AnnDeleteAction->SetHint("Delete the Label");
  // The "(Empty)" entry of the recent-files menu. Its update rule disables it on every update, so
  // it stays disabled even if something else enables it.
  EmptyAction = NewAction(
      "EmptyAction", catDiffer, "(Empty)", 0, -1,
      [](TObject* sender) { static_cast<TAction*>(sender)->SetEnabled(false); }, none);
  // Disabled at once as well, for the time before the first update runs.
  EmptyAction->SetEnabled(false);
  // This action has an empty caption, and CreateBars skips it, so it appears on no bar or menu. It
  // exists so that each action update also sets whether the graph list view is enabled.
  GraphListFormAction =
      NewAction("GraphListFormAction", catDiffer, "", 0, -1, on(&TMainForm::GraphListFormActionUpdate), none);

  // CreateBars looks up each action's button with map::at, so it must run only after every action
  // above exists.
  CreateBars();
}

void TMainForm::CreateBars() {
  // Both initializers run before the bar manager and any bar item are created.
  InitBars();
  InitBarExtItems();
  BarManager = new TBarManager(this);
  BarManager->SetName("BarManager");
  BarManager->SetImages(MainImageList);
  // The enhanced style is the starting look; the Flat Interface command switches between it and
  // bmsFlat.
  BarManager->SetStyle(bmsEnhanced);
  BarManager->SetUseSystemFont(true);
  BarManager->SetMenusShowRecentItemsFirst(false);
  TBarManagerCategories& categories = BarManager->Categories();
  // The list is cleared and refilled in kCategories order so that each category's number equals
  // its cat constant, which SetCategory and SetCategoryVisible below rely on.
  categories.Clear();
  for (const char* name : kCategories) categories.Add(name);
  BarManager->SetCategoryVisible(catDiffer, false);
  BarManager->SetCategoryVisible(catStatusBar, false);

  // One button per action shown on a bar or in a menu; check commands are check buttons.
  const std::vector<TAction*> checked = {AnnotationAction,
                                         GraphListAction,
                                         FlatInterfaceAction,
                                         BoxCalcAction,
                                         CalcAction,
                                         SelectIntervalAction,
                                         GraphVisibleAction,
                                         GraphLinesVisibleAction,
                                         GraphPointsVisibleAction,
                                         HorGridLinesAction,
                                         VertGridLinesAction,
                                         LegendAction,
                                         AnnTransparentAction};
  // Maps an action's category name back to its index. An unknown name falls back to 0 (File), but
  // every action's category comes from kCategories, so each name is found.
  auto categoryOf = [](const std::string& name) {
    for (std::size_t i = 0; i < kCategories.size(); ++i)
      if (name == kCategories[i]) return static_cast<int>(i);
    return 0;
  };
  // Maps each action to its button. item() and the named button fields are read from it, so each
  // action gets exactly one button.
  std::map<TAction*, TBarButton*> buttons;
  // Every action becomes a TBarButton except eight: the graph selector action, the six picker
  // actions, which are shown by the combo items CreateStyleCombos makes, and the graph list form
  // action, which is shown nowhere.
  for (int i = 0; i < ActionList->ActionCount(); ++i) {
    auto* action = static_cast<TAction*>(ActionList->Actions(i));
    if (action == GraphComboAction || action == GraphListFormAction || action == GraphLineWidthAction ||
        action == GraphBrushAction || action == GraphLineStyleAction || action == GraphPointWidthAction ||
        action == GraphPointStyleAction || action == GraphColorAction)
      continue;
    auto* button = new TBarButton(this);
    // ItemName would give "EmptyItem" here; the special name makes the button match its field,
    // EmptyRecentFilesItem.
    button->SetName(action == EmptyAction ? "EmptyRecentFilesItem" : ItemName(action->Name()));
    button->SetCategory(categoryOf(action->Category()));
    // Commands in the checked list become check buttons, so their Checked state shows as a pressed
    // button or a menu check.
    if (std::find(checked.begin(), checked.end(), action) != checked.end()) button->SetButtonStyle(bsChecked);
    button->SetAction(action);
    buttons[action] = button;
  }
  // at() throws std::out_of_range for any of the eight skipped actions, so item(GraphComboAction),
  // for example, cannot be used.
  auto item = [&](TAction* action) -> TBarItem* { return buttons.at(action); };
  EmptyRecentFilesItem = buttons.at(EmptyAction);
  GraphVisibleItem = buttons.at(GraphVisibleAction);
  GraphLinesVisibleItem = buttons.at(GraphLinesVisibleAction);
  GraphPointsVisibleItem = buttons.at(GraphPointsVisibleAction);

  // The graph selector and picker items must exist before the Graph toolbar links them below;
  // until then their fields are null.
  CreateStyleCombos();

  // Lists: the recent files, the document windows and the languages.
  MRUFilesListItem = new TBarListItem(this);
  // Its OnClick opens the chosen recent file through MRUFilesListItemClick.
  MRUFilesListItem->SetName("MRUFilesListItem");
  MRUFilesListItem->SetCaption("List of Recently Used Files");
  MRUFilesListItem->SetCategory(catFile);
  MRUFilesListItem->SetOnClick([this](TObject* sender) { MRUFilesListItemClick(sender); });
  WindowListItem = new TBarListItem(this);
  WindowListItem->SetName("WindowListItem");
  WindowListItem->SetCaption("List of Current Windows");
  WindowListItem->SetCategory(catWindow);
  // The window list shows a check beside the active window and no numbers. Its entries are
  // supplied on demand by WindowListItemGetData through OnGetData.
  WindowListItem->SetShowCheck(true);
  WindowListItem->SetShowNumbers(false);
  WindowListItem->OnGetData = [this](TObject* sender) { WindowListItemGetData(sender); };
  WindowListItem->SetOnClick([this](TObject* sender) { WindowListItemClick(sender); });
  LanguageListItem = new TBarListItem(this);
  LanguageListItem->SetName("LanguageListItem");
  LanguageListItem->SetCaption("Languages");
  // The same TagNotTranslated tag as the language menu below, so the list's caption stays the same
  // in every language.
  LanguageListItem->SetTag(TagNotTranslated);
  LanguageListItem->SetCategory(catView);
  LanguageListItem->SetShowCheck(true);
  LanguageListItem->SetShowNumbers(false);
  LanguageListItem->SetOnClick([this](TObject* sender) { LanguageListItemClick(sender); });

  // Adds the entries in order; the bool of each pair puts a group separator before that entry.
  auto links = [&](TBarItemLinks& target, std::initializer_list<std::pair<TBarItem*, bool>> entries) {
    for (const auto& [entry, beginGroup] : entries) target.AddItem(entry, beginGroup);
  };
  // Makes a submenu in the Menus category. The language menu and the sets menu are moved to their
  // own categories after being made.
  auto subItem = [&](const char* name, const std::string& caption,
                     std::initializer_list<std::pair<TBarItem*, bool>> entries) {
    auto* sub = new TBarSubItem(this);
    sub->SetName(name);
    sub->SetCaption(caption);
    sub->SetCategory(catMenus);
    links(sub->ItemLinks(), entries);
    return sub;
  };
  const bool g = true;  // the entry begins a group
  TBarSubItem* fileMenu = subItem("FileMenu", "&File",
                                  {{item(NewFileAction), false},
                                   {item(OpenFileAction), false},
                                   {item(OpenTableAction), false},
                                   {item(SaveFileAction), g},
                                   {item(SaveAsFileAction), false},
                                   {item(SaveAsPictureAction), false},
                                   {item(SaveTableAction), false},
                                   {item(PageSetupAction), g},
                                   {item(PrintAction), false},
                                   {item(ExitAction), g}});
  TBarSubItem* editMenu = subItem("EditMenu", "&Edit",
                                  {{item(UndoAction), false},
                                   {item(RedoAction), false},
                                   {item(CopyAsPictureAction), g},
                                   {item(AnnotationAction), false},
                                   {item(CommonOptionsAction), g}});
  // The language menu holds only the language list and is nested in the View menu, not placed on
  // the main menu bar.
  TBarSubItem* languageMenu = subItem("LanguageMenuItem", "&Language", {{LanguageListItem, false}});
  // The language menu keeps its caption in every language, as its list keeps the entries.
  languageMenu->SetTag(TagNotTranslated);
  languageMenu->SetCategory(catView);
  // The menu and its list share one help context, so F1 on either opens the same help page.
  languageMenu->SetHelpContext(221);
  LanguageListItem->SetHelpContext(221);
  // The Toolbars entry of the View menu is a list item of its own type, made here rather than from
  // an action.
  auto* toolbarsList = new TBarToolbarsListItem(this);
  toolbarsList->SetName("ToolbarsListItem");
  toolbarsList->SetCaption("&Toolbars");
  toolbarsList->SetCategory(catView);
  TBarSubItem* viewMenu = subItem("ViewMenu", "&View",
                                  {{item(GraphListAction), false},
                                   {toolbarsList, false},
                                   {item(FlatInterfaceAction), g},
                                   {languageMenu, false},
                                   {item(FullScreenAction), g}});
  // Nested in the Graphs menu, so it is recategorized as Graphs instead of Menus.
  TBarSubItem* setsMenu = subItem("SetsOfPropertiesMenu", "&Sets of Properties",
                                  {{item(StandardOptionsAction), false},
                                   {item(StandardIntervalsAction), false},
                                   {item(TrigonometricalSetAction), false}});
  setsMenu->SetCategory(catGraphs);
  TBarSubItem* graphsMenu = subItem("GraphsMenu", "&Graphs",
                                    {{item(AddGraphAction), false},
                                     {item(AddTableGraphAction), false},
                                     {item(FinishCalcAction), false},
                                     {item(DocPropsAction), g},
                                     {setsMenu, false},
                                     {item(DefGraphPropsAction), g}});
  TBarSubItem* calculusMenu = subItem("CalculusMenu", "&Calculus",
                                      {{item(BoxCalcAction), false},
                                       {item(CalcAction), false},
                                       {item(ValueTableAction), false},
                                       {item(AnalyzeFuncAction), false},
                                       {item(IntersectionAction), false},
                                       {item(DerivativeAction), false},
                                       {item(TangentAction), false},
                                       {item(IntegrationAction), false},
                                       {item(RegressionAction), false}});
  // The list of open windows follows the five window commands after a separator.
  TBarSubItem* windowMenu = subItem("WindowMenu", "&Window",
                                    {{item(CascadeAction), false},
                                     {item(TileHorAction), false},
                                     {item(TileVertAction), false},
                                     {item(ArrangeIconsAction), false},
                                     {item(MinimizeAllAction), false},
                                     {WindowListItem, g}});
  TBarSubItem* helpMenu =
      subItem("HelpMenu", "&Help", {{item(HelpContentsAction), false}, {item(AboutAction), g}});

  // Pop-up menus.
  auto popup = [&](const char* name, std::initializer_list<std::pair<TBarItem*, bool>> entries) {
    // Each pop-up menu is tied to the bar manager, so it uses the same items, images and style as
    // the bars.
    auto* menu = new TBarPopupMenu(this);
    menu->SetName(name);
    menu->SetBarManager(BarManager);
    links(menu->ItemLinks(), entries);
    return menu;
  };
  // The document window's pop-up: its three check marks are refreshed by rule M each time the
  // actions update.
  MDIChildPopupMenu = popup("MDIChildPopupMenu", {{item(HorGridLinesAction), false},
                                                  {item(VertGridLinesAction), false},
                                                  {item(LegendAction), false},
                                                  {item(DocPropsAction), g}});
  AnnotationPopupMenu = popup(
      "AnnotationPopupMenu",
      {{item(AnnPropertiesAction), false}, {item(AnnTransparentAction), false}, {item(AnnDeleteAction), g}});
  // The drop-down of the Open button: the disabled "(Empty)" entry followed by the list of recent
  // files.
  RecentFilesPopupMenu =
      popup("RecentFilesPopupMenu", {{EmptyRecentFilesItem, false}, {MRUFilesListItem, false}});
  // item() returns a TBarItem pointer, but every button in the map was created as a TBarButton, so
  // the cast gives that type back.
  auto* openButton = static_cast<TBarButton*>(item(OpenFileAction));
  // The drop-down style replaces the plain button style set in the loop, and lets the Open button
  // also offer the recent-files menu.
  openButton->SetButtonStyle(bsDropDown);
  openButton->SetDropDownMenu(RecentFilesPopupMenu);

  // The bars.
  TBar* mainMenu = BarManager->Bars().Add();
  mainMenu->SetName("MainMenuBar");
  mainMenu->SetCaption("Main Menu");
  // The main menu bar takes a whole row of its own at row 0, wraps its entries over several lines
  // when narrow, and offers no quick customizing.
  mainMenu->SetIsMainMenu(true);
  mainMenu->SetDockingStyle(dsTop);
  mainMenu->SetRow(0);
  mainMenu->SetWholeRow(true);
  mainMenu->SetOneOnRow(true);
  mainMenu->SetMultiLine(true);
  mainMenu->SetAllowQuickCustomizing(false);
  // These are the client sizes the bar uses when it floats.
  mainMenu->SetFloatClientWidth(1000);
  mainMenu->SetFloatClientHeight(19);
  for (TBarItem* menu : std::initializer_list<TBarItem*>{fileMenu, editMenu, viewMenu, graphsMenu,
                                                         calculusMenu, windowMenu, helpMenu})
    mainMenu->ItemLinks().AddItem(menu);
  mainMenu->SetVisible(true);

  // The Standard bar starts row 1 at the left edge; the Calculus bar shares that row further to
  // the right.
  TBar* standard = BarManager->Bars().Add();
  standard->SetName("StandardBar");
  standard->SetCaption("Standard");
  standard->SetDockingStyle(dsTop);
  standard->SetRow(1);
  standard->SetDockedLeft(0);
  standard->SetFloatClientWidth(1000);
  standard->SetFloatClientHeight(22);
  links(standard->ItemLinks(), {{item(NewFileAction), false},    {item(OpenFileAction), false},
                                {item(SaveFileAction), false},   {item(PrintAction), false},
                                {item(UndoAction), g},           {item(RedoAction), false},
                                {item(GraphListAction), g},      {item(DocPropsAction), false},
                                {item(IncreaseXYAction), g},     {item(IncreaseYAction), false},
                                {item(IncreaseXAction), false},  {item(DecreaseXYAction), g},
                                {item(DecreaseYAction), false},  {item(DecreaseXAction), false},
                                {item(MoveLeftAction), g},       {item(MoveRightAction), false},
                                {item(MoveUpAction), false},     {item(MoveDownAction), false},
                                {item(SelectIntervalAction), g}, {item(CenterIntervalAction), false},
                                {item(AnnotationAction), g}});
  standard->SetVisible(true);

  TBar* graph = BarManager->Bars().Add();
  graph->SetName("GraphBar");
  graph->SetCaption("Graph");
  graph->SetDockingStyle(dsTop);
  graph->SetRow(2);
  // The Graph bar stays alone on row 2.
  graph->SetOneOnRow(true);
  graph->SetFloatClientWidth(1000);
  graph->SetFloatClientHeight(22);
  links(graph->ItemLinks(), {{GraphComboItem, false},
                             {GraphVisibleItem, g},
                             {GraphLinesVisibleItem, false},
                             {GraphLineWidthComboItem, false},
                             {GraphBrushComboItem, false},
                             {GraphLineStyleComboItem, false},
                             {GraphPointsVisibleItem, false},
                             {GraphPointWidthComboItem, false},
                             {GraphPointStyleComboItem, false},
                             {GraphColorComboItem, false},
                             {item(GraphPropsAction), g},
                             {item(AddGraphAction), g},
                             {item(AddTableGraphAction), false},
                             {item(DeleteGraphAction), false},
                             {item(DoubleGraphAction), false},
                             {item(TraceAction), g}});
  graph->SetVisible(true);

  TBar* calculus = BarManager->Bars().Add();
  calculus->SetName("CalculusBar");
  calculus->SetCaption("Calculus");
  calculus->SetDockingStyle(dsTop);
  calculus->SetRow(1);
  // This offset places the Calculus bar to the right of the Standard bar on the same row.
  calculus->SetDockedLeft(452);
  calculus->SetFloatClientWidth(1000);
  calculus->SetFloatClientHeight(22);
  for (TAction* action : {BoxCalcAction, CalcAction, ValueTableAction, AnalyzeFuncAction, IntersectionAction,
                          DerivativeAction, TangentAction, IntegrationAction, RegressionAction})
    calculus->ItemLinks().AddItem(item(action));
  calculus->SetVisible(true);

  // The status bar gets its own dock control along the bottom of the form. Docking is not allowed
  // there, so no other bar can be dropped into it.
  StatusBarDockControl = new TBarDockControl(this);
  StatusBarDockControl->SetName("StatusBarDockControl");
  StatusBarDockControl->SetDockAlign(dalBottom);
  StatusBarDockControl->SetAllowDocking(false);
  StatusBarDockControl->SetHeight(20);
  StatusBarDockControl->SetParent(this);
  StatusBarDockControl->SetBarManager(BarManager);
  TBar* status = BarManager->Bars().Add();
  status->SetName("StatusBar");
  status->SetCaption("Status bar");
  status->SetDockControl(StatusBarDockControl);
  status->SetWholeRow(true);
  status->SetBorderStyle(bbsNone);
  // Together with the settings below, these flags keep the status bar from being hidden by the
  // user, closed, customized, reset or docked elsewhere.
  status->SetHidden(true);
  status->SetAllowClose(false);
  status->SetAllowCustomizing(false);
  status->SetAllowQuickCustomizing(false);
  status->SetAllowReset(false);
  status->SetShowMark(false);
  // All five docking styles are listed, so the status bar cannot be dragged to any dock or float
  // free.
  status->SetNotDocking({dsNone, dsLeft, dsTop, dsRight, dsBottom});
  // The state panel has a fixed width of 96 and starts as "Ready".
  BarStatic1 = new TBarStatic(this);
  BarStatic1->SetName("BarStatic1");
  BarStatic1->SetCategory(catStatusBar);
  BarStatic1->SetAlignment(taLeftJustify);
  BarStatic1->SetBorderStyle(sbsLowered);
  BarStatic1->SetWidth(96);
  BarStatic1->SetCaption("Ready");
  BarStatic2 = new TBarStatic(this);
  BarStatic2->SetName("BarStatic2");
  BarStatic2->SetCategory(catStatusBar);
  BarStatic2->SetAlignment(taLeftJustify);
  BarStatic2->SetBorderStyle(sbsLowered);
  BarStatic2->SetLeftIndent(2);
  // The hint panel fills whatever width the state panel leaves.
  BarStatic2->SetAlign(iaClient);
  status->ItemLinks().AddItem(BarStatic1);
  status->ItemLinks().AddItem(BarStatic2);
  status->SetVisible(true);
}

// The graph selector is an image combo that draws each graph's picture from GraphImageList. The
// six pickers are plain combos, and each is bound to its action, which only controls whether it is
// enabled.
void TMainForm::CreateStyleCombos() {
  // Makes one picker combo in the Properties category with the given width and action.
  auto combo = [this](const char* name, TAction* action, int width) {
    auto* item = new TBarCombo(this);
    item->SetName(name);
    item->SetCategory(catProperties);
    item->SetWidth(width);
    item->SetAction(action);
    return item;
  };
  GraphComboItem = new TBarImageCombo(this);
  GraphComboItem->SetName("GraphComboItem");
  GraphComboItem->SetCategory(catProperties);
  GraphComboItem->SetWidth(190);
  GraphComboItem->SetAction(GraphComboAction);
  GraphComboItem->SetImages(GraphImageList);
  // The selector shows up to 15 graphs before it scrolls.
  GraphComboItem->SetDropDownCount(15);
  GraphComboItem->OnChange = [this](TObject* sender) { GraphComboItemChange(sender); };
  GraphLineWidthComboItem = combo("GraphLineWidthComboItem", GraphLineWidthAction, 79);
  GraphBrushComboItem = combo("GraphBrushComboItem", GraphBrushAction, 79);
  GraphLineStyleComboItem = combo("GraphLineStyleComboItem", GraphLineStyleAction, 79);
  GraphPointWidthComboItem = combo("GraphPointWidthComboItem", GraphPointWidthAction, 39);
  GraphPointStyleComboItem = combo("GraphPointStyleComboItem", GraphPointStyleAction, 39);
  GraphColorComboItem = combo("GraphColorComboItem", GraphColorAction, 80);
  // The colour picker opens sixteen rows at once, one more than the selector.
  GraphColorComboItem->SetDropDownCount(16);
  // Each picker gets its handlers through a capture of its own TStylePicker, so one shared handler
  // serves all six combos.
  for (TStylePicker picker : {TStylePicker::LineWidth, TStylePicker::Brush, TStylePicker::LineStyle,
                              TStylePicker::PointWidth, TStylePicker::PointStyle, TStylePicker::Color}) {
    // The combo passes its ItemIndex, which is -1 when no entry is selected.
    StyleCombo(picker)->OnChange = [this, picker](TObject* sender) {
      GraphStyleComboItemChange(picker, static_cast<TBarCombo*>(sender)->ItemIndex());
    };
    // Drawing goes through DrawStyleComboItem, which paints the sample of the entry's value
    // instead of text.
    StyleCombo(picker)->OnDrawItem = [this, picker](TObject*, int index, const TRect& rect,
                                                    TOwnerDrawState state) {
      DrawStyleComboItem(picker, index, rect, state);
    };
    // Every entry has the height of the box's text.
    StyleCombo(picker)->OnMeasureItem = [](TObject*, int, int& height) { height = std::max(height, 14); };
  }
}

// Clears the entry's rectangle to the window colour and draws the value's sample inside it. It
// adds a focus rectangle when the entry is focused or selected. An index below 0 (no entry) gets
// only the background.
void TMainForm::DrawStyleComboItem(TStylePicker picker, int index, const TRect& rect, TOwnerDrawState state) {
  // Indexed by the picker's enum value, so this order must match the order of TStylePicker's
  // declaration: LineWidth, Brush, LineStyle, PointWidth, PointStyle, Color.
  static constexpr TStyleSample kSamples[] = {TStyleSample::LineWidth,  TStyleSample::Brush,
                                              TStyleSample::LineStyle,  TStyleSample::PointWidth,
                                              TStyleSample::PointStyle, TStyleSample::Color};
  TCanvas& canvas = *StyleCombo(picker)->GetCanvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWindow);
  canvas.FillRect(rect);
  if (index >= 0) {
    // The sample is inset by one pixel on every side. For example, rect (10,20)-(89,34) gives
    // (11,21)-(88,33), which leaves room for the focus rectangle.
    const TRect sample{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
    DrawStyleSample(canvas, kSamples[static_cast<int>(picker)], index, sample);
  }
  // The brush is set back to solid window colour after the sample, whatever DrawStyleSample left
  // in it, before the focus rectangle is drawn.
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWindow);
  // The state is a set of flags, tested here for either focus or selection.
  if (state & (odFocused | odSelected)) DrawFocusRect(canvas, rect);
}

// Maps each picker to its combo field. The result is null for a value outside the enum, and for
// every picker before CreateStyleCombos has run.
TBarCombo* TMainForm::StyleCombo(TStylePicker picker) const {
  switch (picker) {
    case TStylePicker::LineWidth:
      return GraphLineWidthComboItem;
    case TStylePicker::Brush:
      return GraphBrushComboItem;
    case TStylePicker::LineStyle:
      return GraphLineStyleComboItem;
    case TStylePicker::PointWidth:
      return GraphPointWidthComboItem;
    case TStylePicker::PointStyle:
      return GraphPointStyleComboItem;
    case TStylePicker::Color:
      return GraphColorComboItem;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Update rules

void TMainForm::UpdateAllActions() {
  // Makes the action list run every action's OnUpdate, so all enabled states and check marks are
  // refreshed in one call.
  ActionList->UpdateActions();
}

// Enables a command while at least one document window exists. When none is left, Draw Labels also
// loses its check, so label mode does not carry over to the next document.
void TMainForm::FileActionsUpdate(TObject* sender) {
  auto* action = static_cast<TAction*>(sender);
  const bool enabled = ChildCount() > 0;
  action->SetEnabled(enabled);
  if (action == AnnotationAction && !enabled) action->SetChecked(false);
}

// ActiveManager is null when there is no active window or it is closing, so the command is
// disabled in both cases as well as with zero graphs.
void TMainForm::GraphNumActionUpdate(TObject* sender) {
  TGraphManager* manager = ActiveManager();
  static_cast<TAction*>(sender)->SetEnabled(manager && manager->GraphCount() >= 1);
}

// Same rule as FileActionsUpdate, here clearing the Select Interval check instead.
void TMainForm::IntervalActionsUpdate(TObject* sender) {
  auto* action = static_cast<TAction*>(sender);
  const bool enabled = ChildCount() > 0;
  action->SetEnabled(enabled);
  if (action == SelectIntervalAction && !enabled) action->SetChecked(false);
}

// Sets all five window commands together, so the update of any one of them gives each the same
// state.
void TMainForm::WindowActionsUpdate(TObject* /*sender*/) {
  const bool enabled = ChildCount() > 0;
  for (TAction* action :
       {CascadeAction, TileHorAction, TileVertAction, ArrangeIconsAction, MinimizeAllAction})
    action->SetEnabled(enabled);
}

// Enables Document Properties while any document window exists.
void TMainForm::DocPropsActionUpdate(TObject* sender) {
  static_cast<TAction*>(sender)->SetEnabled(ChildCount() > 0);
}

// With an active document, its undo manager sets the state of both commands. Without one, both are
// disabled and their captions go back to the plain translated texts.
void TMainForm::UndoRedoActionUpdate(TObject* /*sender*/) {
  if (TGraphManager* manager = ActiveManager()) {
    manager->UndoManager().UpdateActions();
    return;
  }
  UndoAction->SetEnabled(false);
  UndoAction->SetCaption(TranslateString("&Undo"));
  RedoAction->SetEnabled(false);
  RedoAction->SetCaption(TranslateString("&Redo"));
}

// Each check follows the current document properties: a nonzero field gives a checked command. For
// example, HorLinesShown = 0 leaves Horizontal Grid Lines unchecked.
void TMainForm::MDIPopupActionsUpdate(TObject* /*sender*/) {
  HorGridLinesAction->SetChecked(CurrentDocProps.HorLinesShown != 0);
  VertGridLinesAction->SetChecked(CurrentDocProps.VertLinesShown != 0);
  LegendAction->SetChecked(CurrentDocProps.LegendShown != 0);
}

// GraphListForm may be null; the command is then shown unchecked.
void TMainForm::GraphListActionUpdate(TObject* sender) {
  static_cast<TAction*>(sender)->SetChecked(GraphListForm && GraphListForm->Visible());
}

// Checked only while the calculator form exists and is visible.
void TMainForm::BoxCalcActionUpdate(TObject* sender) {
  static_cast<TAction*>(sender)->SetChecked(BoxCalcForm && BoxCalcForm->Visible());
}

// Toggles the calculator's visibility; nothing happens while the form does not exist.
void TMainForm::BoxCalcActionExecute(TObject* /*sender*/) {
  if (BoxCalcForm) BoxCalcForm->SetVisible(!BoxCalcForm->Visible());
}

// Mirrors the program option, so the check stays correct however the option was changed.
void TMainForm::FlatInterfaceActionUpdate(TObject* sender) {
  static_cast<TAction*>(sender)->SetChecked(ProgramOptions.FlatInterface);
}

// The list view is enabled only while there is an active, not closing, document.
void TMainForm::GraphListFormActionUpdate(TObject* /*sender*/) {
  if (GraphListForm) GraphListForm->GraphListView->SetEnabled(ActiveManager() != nullptr);
}

// ---------------------------------------------------------------------------------------------
// Commands of this unit

void TMainForm::UndoActionExecute(TObject* /*sender*/) {
  // Undo and Redo act only on the active document's undo manager; they do nothing without one.
  if (TGraphManager* manager = ActiveManager()) manager->UndoManager().Undo();
}

void TMainForm::RedoActionExecute(TObject* /*sender*/) {
  if (TGraphManager* manager = ActiveManager()) manager->UndoManager().Redo();
}

// Only flips the check; nothing else happens here.
void TMainForm::AnnotationActionExecute(TObject* /*sender*/) {
  AnnotationAction->SetChecked(!AnnotationAction->Checked());
}

// Runs the document properties dialog on the active document's graph manager.
void TMainForm::DocPropsActionExecute(TObject* /*sender*/) {
  ExecuteDocumentProps(ActiveManager());
}

// Runs the default graph properties dialog with the active document's graph manager.
void TMainForm::DefGraphPropsActionExecute(TObject* /*sender*/) {
  ExecuteDefaultGraphProps(ActiveManager());
}

// Shows the graph list when it is hidden and closes it when it is shown; nothing happens when the
// form does not exist.
void TMainForm::GraphListActionExecute(TObject* /*sender*/) {
  if (!GraphListForm) return;
  if (!GraphListForm->Visible())
    GraphListForm->Show();
  else
    GraphListForm->Close();
}

// Flips the option and applies the matching bar style at once, so the look changes without a
// restart.
void TMainForm::FlatInterfaceActionExecute(TObject* /*sender*/) {
  ProgramOptions.FlatInterface = !ProgramOptions.FlatInterface;
  BarManager->SetStyle(ProgramOptions.FlatInterface ? bmsFlat : bmsEnhanced);
}

// Acts only on the active document's graph manager and does nothing without one.
void TMainForm::FinishCalcActionExecute(TObject* /*sender*/) {
  if (TGraphManager* manager = ActiveManager()) manager->FinishCalculation();
}

// Cascades the document windows.
void TMainForm::CascadeActionExecute(TObject* /*sender*/) {
  Cascade();
}

// The tile mode is set before Tile so that the windows are arranged in the requested direction.
void TMainForm::TileHorActionExecute(TObject* /*sender*/) {
  SetTileMode(tbHorizontal);
  Tile();
}

void TMainForm::TileVertActionExecute(TObject* /*sender*/) {
  SetTileMode(tbVertical);
  Tile();
}

// Arranges the minimized document windows.
void TMainForm::ArrangeIconsActionExecute(TObject* /*sender*/) {
  ArrangeIcons();
}

// Goes through the document windows from the last index down to 0, minimizing each.
void TMainForm::MinimizeAllActionExecute(TObject* /*sender*/) {
  for (int i = MDIChildCount() - 1; i >= 0; --i) MDIChildren(i)->SetWindowState(wsMinimized);
}

// Passes its sender on to the active document window's own handler.
void TMainForm::AnnPropertiesActionExecute(TObject* sender) {
  if (TMDIChild* child = ActiveChild()) child->AnnPropertiesItemClick(sender);
}

void TMainForm::AnnTransparentActionExecute(TObject* sender) {
  if (TMDIChild* child = ActiveChild()) child->AnnTransparentItemClick(sender);
}

void TMainForm::AnnDeleteActionExecute(TObject* sender) {
  if (TMDIChild* child = ActiveChild()) child->AnnDeleteItemClick(sender);
}

// Scans the active document's graphs and returns at the first table graph. For example, with three
// graphs of which the second is a table, it returns true after two checks. With no manager or no
// table graph, it shows the warning and returns false.
bool TMainForm::CheckTableGraphs() {
  TGraphManager* manager = ActiveManager();
  if (manager)
    for (int i = 0; i < manager->GraphCount(); ++i)
      if (manager->GetGraph(i)->Record().Kind == gkTable) return true;
  // The warning is shown both when there is no active document and when its graphs hold no table.
  ExtMessageDlg(TranslateString("There are no table graphs"), mtWarning, {mbOK}, 0);
  return false;
}

void TMainForm::LanguageListItemClick(TObject* /*sender*/) {
  // The entries: "English", the languages, a separator and "Setup...".
  const int index = LanguageListItem->ItemIndex();
  const int count = LanguageListItem->Items().Count();
  if (index < 0 || index == count - 2) return;
  // The deleter calls Free, so the dialog is freed on every way out of this function, exceptions
  // included.
  const std::unique_ptr<TLanguageForm, void (*)(TLanguageForm*)> form(CreateForm<TLanguageForm>(Application),
                                                                      [](TLanguageForm* f) { f->Free(); });
  // The dialog is translated before use, so both paths run it in the current language.
  if (Translator()) Translator()->TranslateComponent(form.get());
  if (index == count - 1) {
    form->ShowModal();
  } else {
    // The dialog stays hidden: it only chooses the entry and applies it.
    form->FormActivate(form.get());
    // The three calls run the dialog's own steps as if it were shown: activation, the choice of
    // this entry, and OK.
    form->Selected = index;
    form->OKButtonClick(form->OKButton);
  }
  // The menu is rebuilt after either path, so its entries and check mark follow the language now
  // in use.
  FillLanguageMenu();
}
