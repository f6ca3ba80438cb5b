// The main window: the frame of the document windows with the program's commands, its menu bar,
// toolbars and status bar, the dock panels of the tool windows, the recent files, and the services
// the lower layers ask of it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/Records.h"
#include "platform/ActnList.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TApplicationEvents;
class TBar;
class TBarButton;
class TBarCombo;
class TBarImageCombo;
class TBarItem;
class TBarListItem;
class TBarManager;
class TBarPopupMenu;
class TBarStatic;
class TBarSubItem;
class TCustomImageList;
class TGraph;
class TGraphManager;
class TImageList;
class TMDIChild;
class TMainWindowServices;
class TOpenDialog;
class TPageSetupDialog;
class TPanel;
class TSaveDialog;
class TBarDockControl;

// The main window's private messages: the graph lists are refreshed (posted by the last document
// window that goes), and the document named on the command line is opened (posted at the first show).
constexpr UINT WM_OPENCOMMANDLINEFILE = 1624;

// The most entries the recent-files list keeps.
constexpr int MaxRecentFiles = 8;

// The style of a graph shown by a style picker of the Graph toolbar: the picker's entry of a graph
// record, and the record field an entry gives, for each of the six pickers.
enum class TStylePicker { LineWidth, Brush, LineStyle, PointWidth, PointStyle, Color };
// The number of entries of a picker.
int StylePickerCount(TStylePicker picker);
// The entry that shows the graph's value, clamped to the picker's entries: a value a picker cannot
// show selects its nearest entry (an unknown colour the default colour's).
int StylePickerIndex(TStylePicker picker, const TGraphStyle& style);
// The entry of a picker with no graph to show.
int StylePickerDefault(TStylePicker picker);
// Stores the value of an entry into the style.
void SetStyleFromPicker(TStylePicker picker, int index, TGraphStyle& style);

// "Untitled" + n + ".cvg" for the smallest n from 1 whose name no caption holds, letter case aside.
std::string NewDocumentName(const std::vector<std::string>& captions);
// The document name of a command line given as arguments after the program: the arguments joined by
// single blanks and trimmed are one name, blanks included; a name in double quotes ends at its closing
// quote; a "file://" address becomes its local path. Empty when there is none.
std::string CommandLineDocument(const std::vector<std::string>& arguments);
// The colour for a new graph: the palette index that the fewest graphs use, visiting 1..15 and then
// 0, skipping the background's index; ties keep the default colour's index.
TColor PickNewGraphColor(const std::vector<TColor>& graphColors, TColor defaultColor, TColor background);

class TMainForm : public TForm {
 public:
  explicit TMainForm(TComponent* owner);
  ~TMainForm() override;

  // ---- Components ----

  TOpenDialog* OpenDialog = nullptr;
  TSaveDialog* SaveDialog = nullptr;
  TSaveDialog* SaveAsBitmapDialog = nullptr;
  TOpenDialog* TableOpenDialog = nullptr;
  TImageList* MainImageList = nullptr;
  TActionList* ActionList = nullptr;
  TBarManager* BarManager = nullptr;
  TApplicationEvents* ApplicationEvents = nullptr;
  TImageList* GraphPropCombosImageList = nullptr;
  TImageList* GraphImageList = nullptr;
  TBarPopupMenu* MDIChildPopupMenu = nullptr;
  TBarPopupMenu* AnnotationPopupMenu = nullptr;
  TBarPopupMenu* RecentFilesPopupMenu = nullptr;
  TPanel* LeftDockPanel = nullptr;
  TPanel* RightDockPanel = nullptr;
  TPanel* BottomDockPanel = nullptr;
  TBarDockControl* StatusBarDockControl = nullptr;
  // The status texts: the state ("Ready") and the hint of the command under the mouse.
  TBarStatic* BarStatic1 = nullptr;
  TBarStatic* BarStatic2 = nullptr;
  TBarListItem* MRUFilesListItem = nullptr;
  TBarButton* EmptyRecentFilesItem = nullptr;
  TBarListItem* WindowListItem = nullptr;
  TBarListItem* LanguageListItem = nullptr;

  // The graph selector and the style pickers of the Graph toolbar.
  TBarImageCombo* GraphComboItem = nullptr;
  TBarCombo* GraphLineWidthComboItem = nullptr;
  TBarCombo* GraphBrushComboItem = nullptr;
  TBarCombo* GraphLineStyleComboItem = nullptr;
  TBarCombo* GraphPointWidthComboItem = nullptr;
  TBarCombo* GraphPointStyleComboItem = nullptr;
  TBarCombo* GraphColorComboItem = nullptr;
  TBarButton* GraphVisibleItem = nullptr;
  TBarButton* GraphLinesVisibleItem = nullptr;
  TBarButton* GraphPointsVisibleItem = nullptr;

  // File
  TAction* NewFileAction = nullptr;
  TAction* OpenFileAction = nullptr;
  TAction* OpenTableAction = nullptr;
  TAction* SaveFileAction = nullptr;
  TAction* SaveAsFileAction = nullptr;
  TAction* SaveAsPictureAction = nullptr;
  TAction* SaveTableAction = nullptr;
  TAction* PageSetupAction = nullptr;
  TAction* PrintAction = nullptr;
  TAction* ExitAction = nullptr;
  // Edit
  TAction* UndoAction = nullptr;
  TAction* RedoAction = nullptr;
  TAction* CopyAsPictureAction = nullptr;
  TAction* AnnotationAction = nullptr;
  TAction* CommonOptionsAction = nullptr;
  // View
  TAction* FullScreenAction = nullptr;
  TAction* GraphListAction = nullptr;
  TAction* FlatInterfaceAction = nullptr;
  // Graphs
  TAction* AddGraphAction = nullptr;
  TAction* AddTableGraphAction = nullptr;
  TAction* FinishCalcAction = nullptr;
  TAction* DocPropsAction = nullptr;
  TAction* StandardOptionsAction = nullptr;
  TAction* StandardIntervalsAction = nullptr;
  TAction* TrigonometricalSetAction = nullptr;
  TAction* DefGraphPropsAction = nullptr;
  TAction* DeleteGraphAction = nullptr;
  TAction* DoubleGraphAction = nullptr;
  // Calculus
  TAction* BoxCalcAction = nullptr;
  TAction* CalcAction = nullptr;
  TAction* ValueTableAction = nullptr;
  TAction* AnalyzeFuncAction = nullptr;
  TAction* IntersectionAction = nullptr;
  TAction* DerivativeAction = nullptr;
  TAction* TangentAction = nullptr;
  TAction* IntegrationAction = nullptr;
  TAction* RegressionAction = nullptr;
  // Window
  TAction* CascadeAction = nullptr;
  TAction* TileHorAction = nullptr;
  TAction* TileVertAction = nullptr;
  TAction* ArrangeIconsAction = nullptr;
  TAction* MinimizeAllAction = nullptr;
  // Help
  TAction* HelpContentsAction = nullptr;
  TAction* AboutAction = nullptr;
  // Intervals
  TAction* IncreaseXYAction = nullptr;
  TAction* IncreaseYAction = nullptr;
  TAction* IncreaseXAction = nullptr;
  TAction* DecreaseXYAction = nullptr;
  TAction* DecreaseYAction = nullptr;
  TAction* DecreaseXAction = nullptr;
  TAction* MoveLeftAction = nullptr;
  TAction* MoveRightAction = nullptr;
  TAction* MoveUpAction = nullptr;
  TAction* MoveDownAction = nullptr;
  TAction* SelectIntervalAction = nullptr;
  TAction* CenterIntervalAction = nullptr;
  // Properties
  TAction* GraphPropsAction = nullptr;
  TAction* TraceAction = nullptr;
  TAction* GraphComboAction = nullptr;
  TAction* GraphVisibleAction = nullptr;
  TAction* GraphLinesVisibleAction = nullptr;
  TAction* GraphLineWidthAction = nullptr;
  TAction* GraphBrushAction = nullptr;
  TAction* GraphLineStyleAction = nullptr;
  TAction* GraphPointsVisibleAction = nullptr;
  TAction* GraphPointWidthAction = nullptr;
  TAction* GraphPointStyleAction = nullptr;
  TAction* GraphColorAction = nullptr;
  // Differ
  TAction* HorGridLinesAction = nullptr;
  TAction* VertGridLinesAction = nullptr;
  TAction* LegendAction = nullptr;
  TAction* AnnPropertiesAction = nullptr;
  TAction* AnnTransparentAction = nullptr;
  TAction* AnnDeleteAction = nullptr;
  TAction* EmptyAction = nullptr;
  TAction* GraphListFormAction = nullptr;

  // ---- Accessors of the active document ----

  TMDIChild* ActiveChild() const;
  // Null when there is no active document window or it is closing.
  TGraphManager* ActiveManager() const;
  // The document windows, the most recently activated first.
  int ChildCount() const;
  TMDIChild* MDIChild(int index) const;
  // The graph selector's entry: the current graph of the active document.
  int CurrentGraphIndex() const;
  TGraph* CurrentGraph() const;
  // True while a document window is made or a file is read into it.
  bool Opening() const { return FOpening; }

  // ---- Documents ----

  void NewDocumentWindow(const std::string& caption);
  // Opens the file in a new window; false when it could not be read (nothing is left then).
  bool OpenDocument(const std::string& fileName, bool maximize);
  void MaximizeActiveChild();
  void OpenFromCommandLine(const std::vector<std::string>& arguments);
  void UpdateRecentFilesItem();
  void ClearStatusPanel2();
  // The recent-files list, newest first.
  std::vector<std::string> RecentFiles() const;
  void AddRecentFile(const std::string& fileName);
  // Asks "Save changes to %s?" for each modified document; false when the user cancelled or a save
  // failed. Nothing else changes.
  bool QueryCloseDocuments();

  // The texts of the status bar.
  std::string StatusText(int panel) const;
  void SetStatusText(int panel, const std::string& text);
  // Paints the status bar at once (long computations show their progress while they run).
  void UpdateStatusBar();

  // ---- Graphs ----

  // The Add Graph road: the graph dialog opens as "Add Graph" on a copy of the record; on OK the
  // active document gains the graph (listed, undoable, computed and painted). Nothing without an
  // active document or at the graph limit (with its warning).
  void AddGraph(const TGraphRecord& record);
  void NewGraphRecord(TGraphRecord& record);
  TColor PickNewGraphColor() const;
  void EditGraphProperties();
  void RefreshGraphList();
  void ClearGraphList();
  void AddGraphListItem(TGraph* graph);
  void QuickAddGraphListItem(TGraph* graph);
  void InsertGraphListItem(int index, TGraph* graph);
  void SetGraphListItem(int index, TGraph* graph);
  void SetGraphListItemIndex(int index);
  void DeleteGraphListItem(int index);
  void UpdateGraphImages();
  void LockBars(bool lock);
  void SetBarsLock(bool lock, bool whole);
  void SetStyleItemVisible(TBarItem* item, bool visible);
  bool BarsLocked() const { return FBarsLocked; }
  // The number of entries of the graph selector and the description of one.
  int GraphComboCount() const;
  std::string GraphComboText(int index) const;

  // Runs the graph properties dialog on the record under the caption: true on OK with the record
  // edited. The program's dialog (ExecuteGraphDialog) unless a test answers in its place.
  std::function<bool(TGraphRecord& record, const std::string& caption)> GraphDialog;

  // ---- Handlers ----

  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void FormCloseQuery(TObject* sender, bool& canClose);
  void FormClose(TObject* sender, TCloseAction& action);
  void FormDestroy(TObject* sender);
  void FormDeactivate(TObject* sender);
  void ApplicationEventsHint(TObject* sender);

  void NewFileActionExecute(TObject* sender);
  void OpenFileActionExecute(TObject* sender);
  void SaveFileActionExecute(TObject* sender);
  void SaveAsFileActionExecute(TObject* sender);
  void ExitActionExecute(TObject* sender);
  void MRUFilesListItemClick(TObject* sender);
  void UndoActionExecute(TObject* sender);
  void RedoActionExecute(TObject* sender);
  void AnnotationActionExecute(TObject* sender);
  void GraphListActionExecute(TObject* sender);
  void FlatInterfaceActionExecute(TObject* sender);
  void AddGraphActionExecute(TObject* sender);
  void AddTableGraphActionExecute(TObject* sender);
  void FinishCalcActionExecute(TObject* sender);
  void DeleteGraphActionExecute(TObject* sender);
  void DoubleGraphActionExecute(TObject* sender);
  void GraphPropsActionExecute(TObject* sender);
  void DocPropsActionExecute(TObject* sender);
  void DefGraphPropsActionExecute(TObject* sender);
  void TraceActionExecute(TObject* sender);
  void SaveTableActionExecute(TObject* sender);
  void BoxCalcActionExecute(TObject* sender);
  void CalcActionExecute(TObject* sender);
  void ValueTableActionExecute(TObject* sender);
  void AnalyzeFuncActionExecute(TObject* sender);
  void IntersectionActionExecute(TObject* sender);
  void DerivativeActionExecute(TObject* sender);
  void TangentActionExecute(TObject* sender);
  void IntegrationActionExecute(TObject* sender);
  void RegressionActionExecute(TObject* sender);
  void CascadeActionExecute(TObject* sender);
  void TileHorActionExecute(TObject* sender);
  void TileVertActionExecute(TObject* sender);
  void ArrangeIconsActionExecute(TObject* sender);
  void MinimizeAllActionExecute(TObject* sender);
  void AnnPropertiesActionExecute(TObject* sender);
  void AnnTransparentActionExecute(TObject* sender);
  void AnnDeleteActionExecute(TObject* sender);
  void GraphVisibleActionExecute(TObject* sender);
  void GraphLinesVisibleActionExecute(TObject* sender);
  void GraphPointsVisibleActionExecute(TObject* sender);
  void GraphComboItemChange(TObject* sender);
  // A style picker of the Graph toolbar chose an entry.
  void GraphStyleComboItemChange(TStylePicker picker, int index);
  void WindowListItemGetData(TObject* sender);
  void WindowListItemClick(TObject* sender);
  void LanguageListItemClick(TObject* sender);
  void CommonGetSiteInfo(TObject* sender, TControl* dockClient, TRect& influenceRect, TPoint mousePos,
                         bool& canDock);

  // Update handlers (the rules of the command table).
  void FileActionsUpdate(TObject* sender);
  void GraphNumActionUpdate(TObject* sender);
  void IntervalActionsUpdate(TObject* sender);
  void WindowActionsUpdate(TObject* sender);
  void DocPropsActionUpdate(TObject* sender);
  void UndoRedoActionUpdate(TObject* sender);
  void StyleActionsUpdate(TObject* sender);
  void MDIPopupActionsUpdate(TObject* sender);
  void GraphListActionUpdate(TObject* sender);
  void CalcActionUpdate(TObject* sender);
  void BoxCalcActionUpdate(TObject* sender);
  void FlatInterfaceActionUpdate(TObject* sender);
  void GraphListFormActionUpdate(TObject* sender);

  // Runs every action's update handler.
  void UpdateAllActions();

  // ---- Default dock layout ----

  void ApplyDefaultDockLayout();

  // ---- View, pictures, printing, table import, help and the small dialogs ----
  // (MainView.cpp and MainOutput.cpp)

  // The margins and printer of the next print.
  TPageSetupDialog* PageSetupDialog = nullptr;

  // Zooms (modes 1, 2) or moves (3 to 6) the active document's view; a view that fails its checks
  // is refused with its warning.
  void ChangeView(int xMode, int yMode);
  // The view of a rectangle between two pixel columns and rows of the active document window.
  void ZoomToRect(int x1, int y1, int x2, int y2);
  // The steps of newProps follow its changed intervals (when the option "ChangeSteps" is set).
  void ScaleGridSteps(TDocPropsRecord& newProps, const TDocPropsRecord& oldProps);
  // The active document as a picture file, respectively on the clipboard; failures are reported.
  void SavePicture(const std::string& fileName, int width, bool bitmap, int height);
  void CopyPicture(int width, int height, bool metafile);
  // Reads the text file into a new table graph, which goes through the Add Graph road.
  void ImportTable(const std::string& fileName, bool pointPerLine);

  void IncreaseXYActionExecute(TObject* sender);
  void IncreaseYActionExecute(TObject* sender);
  void IncreaseXActionExecute(TObject* sender);
  void DecreaseXYActionExecute(TObject* sender);
  void DecreaseYActionExecute(TObject* sender);
  void DecreaseXActionExecute(TObject* sender);
  void MoveLeftActionExecute(TObject* sender);
  void MoveRightActionExecute(TObject* sender);
  void MoveUpActionExecute(TObject* sender);
  void MoveDownActionExecute(TObject* sender);
  void SelectIntervalActionExecute(TObject* sender);
  void CenterIntervalActionExecute(TObject* sender);
  void StandardOptionsActionExecute(TObject* sender);
  void StandardIntervalsActionExecute(TObject* sender);
  void TrigonometricalSetActionExecute(TObject* sender);
  void HorGridLinesActionExecute(TObject* sender);
  void VertGridLinesActionExecute(TObject* sender);
  void LegendActionExecute(TObject* sender);
  void SaveAsPictureActionExecute(TObject* sender);
  void CopyAsPictureActionExecute(TObject* sender);
  void PrintActionExecute(TObject* sender);
  void PageSetupActionExecute(TObject* sender);
  void OpenTableActionExecute(TObject* sender);
  void HelpContentsActionExecute(TObject* sender);
  void AboutActionExecute(TObject* sender);
  void FullScreenActionExecute(TObject* sender);
  void CommonOptionsActionExecute(TObject* sender);

  void Dispatch(TMessage& message) override;

  // The window list of the Window menu: captions and their windows.
  void AddWindowListItem(const std::string& caption, TMDIChild* child);
  void DeleteWindowListItem(TMDIChild* child);
  TMainWindowServices& Services() { return *FServices; }

 private:
  friend class TMainWindowServices;

  // Builds the action list, the bar manager's items, bars and menus (the command table).
  void CreateCommands();
  // The page setup component and the handlers of the view, output, import, help and small dialog
  // commands (MainOutput.cpp).
  void CreateOutputCommands();
  TAction* NewAction(const std::string& name, int category, const std::string& caption, TShortCut shortCut,
                     int imageIndex, TNotifyEvent update, TNotifyEvent execute);
  void CreateBars();
  void CreateStyleCombos();
  void InitStyleCombos();
  void InitGraphImageList();
  // The picker of a combo item of the Graph toolbar.
  TBarCombo* StyleCombo(TStylePicker picker) const;
  // Draws an entry of a style picker: the sample of its value on the window colour.
  void DrawStyleComboItem(TStylePicker picker, int index, const TRect& rect, TOwnerDrawState state);
  void UpdateStyleItems();
  // The current graph's record changes by the style edit, with an undo step, a repaint as the
  // graph's drawing needs, and new samples.
  void ChangeCurrentGraphStyle(const std::function<void(TGraphStyle&)>& edit, bool repaint, bool samples);
  // Computes a graph of the active document between two paints.
  void CalculateGraph(TGraphManager* manager, int index);
  void WMQueryEndSession(TMessage& message);
  void WMOpenCommandLineFile(TMessage& message);
  void WMRefreshGraphList(TMessage& message);
  // True when the active document has a table graph; otherwise warns "There are no table graphs".
  bool CheckTableGraphs();
  // Runs a tool form modally: created, translated, shown, freed.
  template <class TTool>
  void RunTool();

  std::unique_ptr<TMainWindowServices> FServices;
  bool FOpening = false;
  bool FBarsLocked = false;
  bool FWholeLocked = false;
  bool FFirstShow = true;
  bool FShowingStyle = false;
  std::vector<std::string> FCommandLine;
  std::vector<std::pair<std::string, TMDIChild*>> FWindowList;
  std::vector<TBar*> FLockedBars;
};

extern TMainForm* MainForm;
