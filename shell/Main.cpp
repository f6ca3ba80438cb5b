// The main window: creation and end, the accessors of the active document, the documents and the
// recent files, the status texts and the private messages.
#include "shell/Main.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "bars/Bar.h"
#include "bars/BarItem.h"
#include "bars/BarManager.h"
#include "bars/BarStatic.h"
#include "bars/DockControl.h"
#include "calculus/BoxCalcForm.h"
#include "controls/DkDock.h"
#include "document/Childwin.h"
#include "document/GraphManager.h"
#include "document/Options.h"
#include "document/Utilities.h"
#include "localization/ExtUnit.h"
#include "localization/TransUnit.h"
#include "platform/CommonDialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/ImgList.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/Restore.h"
#include "platform/SysUtils.h"
#include "platform/WinApi.h"
#include "shell/GraphList.h"
#include "shell/MainServices.h"
#include "shell/ProgramStart.h"
#include "shell/StdProps.h"

TMainForm* MainForm = nullptr;

namespace {

constexpr const char* kToolbarsKey = "\\Software\\Curvella\\Toolbars";
constexpr TCursor kHandCursor = 5;

// The bar captions, set again after a stored layout was read so that it cannot rename them.
constexpr const char* kBarCaptions[] = {"Main Menu", "Standard", "Graph", "Calculus", "Status bar"};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The local path of a "file:" address: the host part (empty or "localhost") is dropped and escapes
// are decoded; an address of another host, or one that decodes to a NUL, gives an empty text.
std::string LocalPathOfFileUrl(std::string_view url) {
  std::string_view rest = url.substr(7);  // after "file://"
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return {};
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && !SameText(host, "localhost")) return {};
  rest = rest.substr(slash);
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size()) {
      const int high = HexDigit(rest[i + 1]);
      const int low = HexDigit(rest[i + 2]);
      if (high >= 0 && low >= 0) {
        const char c = static_cast<char>(high * 16 + low);
        if (c == '\0') return {};
        path += c;
        i += 2;
        continue;
      }
    }
    path += rest[i];
  }
  return path;
}

// The full path of a file name (relative names are taken from the current folder).
std::string AbsolutePath(const std::string& fileName) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(fileName), error);
  if (error) return fileName;
  return path.lexically_normal().string();
}

std::string NameWithoutFolder(const std::string& fileName) {
  return std::filesystem::path(fileName).filename().string();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pure helpers

std::string NewDocumentName(const std::vector<std::string>& captions) {
  for (int n = 1;; ++n) {
    const std::string name = "Untitled" + std::to_string(n) + ".cvg";
    const bool taken = std::any_of(captions.begin(), captions.end(),
                                   [&](const std::string& caption) { return AnsiSameText(caption, name); });
    if (!taken) return name;
  }
}

std::string CommandLineDocument(const std::vector<std::string>& arguments) {
  std::string joined;
  for (std::size_t i = 0; i < arguments.size(); ++i) joined += (i == 0 ? "" : " ") + arguments[i];
  std::string name = Trim(joined);
  // A name in double quotes ends at its closing quote.
  if (!name.empty() && name.front() == '"') {
    const std::size_t closing = name.find('"', 1);
    name = Trim(std::string_view(name).substr(1, closing == std::string::npos ? closing : closing - 1));
  }
  if (name.size() >= 7 && SameText(std::string_view(name).substr(0, 7), "file://"))
    return LocalPathOfFileUrl(name);
  return name;
}

// ---------------------------------------------------------------------------------------------
// Creation and end

TMainForm::TMainForm(TComponent* owner) : TForm(owner) {
  MainForm = this;
  FServices = std::make_unique<TMainWindowServices>(*this);
  SetName("MainForm");
  SetTag(TagOwnTextsKept);
  SetCaption("Curvella");
  SetColor(clAppWorkSpace);
  SetFormStyle(fsMDIForm);
  Font().SetName("MS Sans Serif");
  Font().SetSize(8);
  SetBounds(Left(), Top(), 576, 400);

  const std::string documentFilter = "Curvella files (*.cvg)|*.cvg|All files (*.*)|*.*";
  const TOpenOptions fileOptions{ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing};
  OpenDialog = new TOpenDialog(this);
  OpenDialog->SetName("OpenDialog");
  OpenDialog->SetDefaultExt("cvg");
  OpenDialog->SetFilter(documentFilter);
  OpenDialog->SetOptions(fileOptions);
  SaveDialog = new TSaveDialog(this);
  SaveDialog->SetName("SaveDialog");
  SaveDialog->SetDefaultExt("cvg");
  SaveDialog->SetFilter(documentFilter);
  SaveDialog->SetOptions(fileOptions);
  SaveAsBitmapDialog = new TSaveDialog(this);
  SaveAsBitmapDialog->SetName("SaveAsBitmapDialog");
  SaveAsBitmapDialog->SetTitle("Save As Picture");
  SaveAsBitmapDialog->SetFilter("Bitmap files (*.bmp)|*.bmp|EMF files (*.emf)|*.emf|All files (*.*)|*.*");
  TableOpenDialog = new TOpenDialog(this);
  TableOpenDialog->SetName("TableOpenDialog");
  TableOpenDialog->SetTitle("Import Table");
  TableOpenDialog->SetDefaultExt("txt");
  TableOpenDialog->SetFilter("Text files (*.txt;*.csv)|*.txt;*.csv|All files (*.*)|*.*");

  MainImageList = new TImageList(this);
  MainImageList->SetName("MainImageList");
  MainImageList->SetSize(16, 16);
  TBitmap images;
  if (platform::LoadBuiltInPicture("CommandImages", images)) MainImageList->AddMasked(images, clFuchsia);
  GraphPropCombosImageList = new TImageList(this);
  GraphPropCombosImageList->SetName("GraphPropCombosImageList");
  GraphPropCombosImageList->SetSize(16, 14);
  GraphImageList = new TImageList(this);
  GraphImageList->SetName("GraphImageList");
  GraphImageList->SetSize(52, 14);

  // The dock panels of the tool windows; they take the size of what is docked in them.
  auto dockPanel = [this](const char* name, TAlign align) {
    auto* panel = new TPanel(this);
    panel->SetName(name);
    panel->SetCaption("");
    panel->SetShowCaption(false);
    panel->SetBevelOuter(bvNone);
    panel->SetAlign(align);
    if (align == alBottom)
      panel->SetHeight(0);
    else
      panel->SetWidth(0);
    panel->SetParent(this);
    panel->SetDockSite(true);
    panel->SetUseDockManager(true);
    panel->SetAutoSize(true);
    panel->OnGetSiteInfo = [this](TObject* sender, TControl* client, TRect& influence, TPoint mouse,
                                  bool& canDock) {
      CommonGetSiteInfo(sender, client, influence, mouse, canDock);
    };
    return panel;
  };
  LeftDockPanel = dockPanel("LeftDockPanel", alLeft);
  RightDockPanel = dockPanel("RightDockPanel", alRight);
  BottomDockPanel = dockPanel("BottomDockPanel", alBottom);

  ApplicationEvents = new TApplicationEvents(this);
  ApplicationEvents->SetName("ApplicationEvents");
  ApplicationEvents->OnHint = [this](TObject* sender) { ApplicationEventsHint(sender); };

  CreateCommands();
  CreateOutputCommands();
  GraphDialog = ExecuteGraphDialog;

  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
  FServices->Install();
}

TMainForm::~TMainForm() {
  FServices->Uninstall();
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::FormCreate(TObject* /*sender*/) {
  SetBarStringHook(
      [](const std::string& text, std::string& translated) { translated = TranslateString(text); });
  Application->SetHelpFile(platform::JoinPath(platform::ProgramDir(), "Quadrel.chm"));
  Application->OnDeactivate = [this](TObject* sender) { FormDeactivate(sender); };
  TBitmap hand;
  if (platform::LoadBuiltInPicture("HandCursor", hand))
    Screen->SetCursors(kHandCursor, CreateCursorFromBitmap(hand, clFuchsia, 6, 0));
  // Numbers are read and written with a point everywhere: the number routines never follow the
  // process's locale.
  GraphListForm = CreateForm<TGraphListForm>(Application);
  ChildServices().ZoomBand().Selecting = false;
  Application->SetHintShortCuts(false);
  FOpening = false;
  BarStatic1->SetWidth(Screen->PixelsPerInch() * 32 * 3 / 96);
  // A panel without text would be as tall as a button: both keep the height of a line of the bars'
  // text, so that the status bar keeps its height while hints come and go.
  TBitmap scratch(1, 1);
  scratch.Canvas().Font().Assign(&BarManager->MenuFont());
  const int panelHeight = scratch.Canvas().TextHeight("0") + 6 + 2 * BarStatic1->BorderWidth();
  BarStatic1->SetHeight(panelHeight);
  BarStatic2->SetHeight(panelHeight);
  InitStyleCombos();
  InitGraphImageList();
  LoadDefaultDocProps();
  LoadOptions();
  UpdateRecentFilesItem();
  RefreshGraphList();
  if (RegistryKeyExists(kToolbarsKey)) BarManager->LoadFromRegistry(kToolbarsKey);
  for (int i = 0; i < 5 && i < BarManager->Bars().Count(); ++i)
    BarManager->Bars().Items(i)->SetCaption(kBarCaptions[i]);
  if (ProgramOptions.FlatInterface) {
    BarManager->SetLockUpdate(true);
    BarManager->SetStyle(bmsFlat);
    BarManager->SetLockUpdate(false);
  }
}

void TMainForm::FormShow(TObject* /*sender*/) {
  if (!FFirstShow) return;
  FFirstShow = false;
  // The first document window shows at once maximized, never at its normal size first.
  TUpdatesLock lock(Handle());
  PostMessage(Handle(), WM_OPENCOMMANDLINEFILE);
  if (ChildCount() == 0) NewDocumentWindow("Untitled1.cvg");
  MaximizeActiveChild();
  UpdateAllActions();
}

bool TMainForm::QueryCloseDocuments() {
  for (int i = 0; i < ChildCount(); ++i) {
    TMDIChild* child = MDIChild(i);
    TGraphManager* manager = child ? child->Manager() : nullptr;
    if (!manager || !manager->Modified()) continue;
    TGuardedPtr<TMDIChild> guard(child);
    const int answer = ExtMessageDlg(Format(TranslateString("Save changes to %s?"), {child->Caption()}),
                                     mtConfirmation, {mbYes, mbNo, mbCancel}, 0);
    if (answer == mrCancel) return false;
    if (answer == mrYes) {
      if (!guard || !child->Manager() || !child->Manager()->Save()) return false;
    }
  }
  return true;
}

void TMainForm::FormCloseQuery(TObject* /*sender*/, bool& canClose) {
  canClose = QueryCloseDocuments();
  if (!canClose) return;
  // The program closes now: the documents' own close questions would only repeat what was answered.
  for (int i = 0; i < ChildCount(); ++i)
    if (TGraphManager* manager = MDIChild(i)->Manager()) manager->SetModified(false);
}

void TMainForm::WMQueryEndSession(TMessage& message) {
  // The session may still be kept going by another program: nothing is cleared here, so a cancelled
  // logout leaves every document as it was.
  message.Result = QueryCloseDocuments() ? 1 : 0;
}

void TMainForm::FormClose(TObject* /*sender*/, TCloseAction& /*action*/) {
  // The program ends: the options, the bars and then the docked windows (EndProgram) are stored, and
  // the settings file is written once, by EndProgram. A close that fails goes on writing as before.
  TRegistryUpdate hold;
  SaveOptions();
  BarManager->SaveToRegistry(kToolbarsKey);
  HoldSettingsUntilEnd(std::move(hold));
}

void TMainForm::FormDestroy(TObject* /*sender*/) {
  Screen->OnActiveFormChange = nullptr;
}

void TMainForm::FormDeactivate(TObject* /*sender*/) {
  if (TMDIChild* child = ActiveChild()) child->EraseRubberBands();
}

void TMainForm::ApplicationEventsHint(TObject* /*sender*/) {
  const std::string hint = Application->Hint();
  const std::string trimmed = Trim(hint);
  const std::size_t colon = trimmed.find(':');
  if (!trimmed.empty() && colon != std::string::npos && colon + 1 < trimmed.size())
    SetStatusText(1, hint);
  else
    ClearStatusPanel2();
}

void TMainForm::ClearStatusPanel2() {
  SetStatusText(1, "");
}

std::string TMainForm::StatusText(int panel) const {
  return (panel == 0 ? BarStatic1 : BarStatic2)->Caption();
}

void TMainForm::SetStatusText(int panel, const std::string& text) {
  (panel == 0 ? BarStatic1 : BarStatic2)->SetCaption(text);
}

void TMainForm::UpdateStatusBar() {
  if (!StatusBarDockControl || !StatusBarDockControl->HandleAllocated()) return;
  StatusBarDockControl->Update();
  for (int i = 0; i < StatusBarDockControl->ControlCount(); ++i)
    if (auto* bar = dynamic_cast<TWinControl*>(StatusBarDockControl->Controls(i))) bar->Update();
}

// ---------------------------------------------------------------------------------------------
// Accessors

int TMainForm::ChildCount() const {
  int count = 0;
  for (int i = 0; i < MDIChildCount(); ++i)
    if (dynamic_cast<TMDIChild*>(MDIChildren(i))) ++count;
  return count;
}

TMDIChild* TMainForm::MDIChild(int index) const {
  int n = 0;
  for (int i = 0; i < MDIChildCount(); ++i) {
    auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i));
    if (!child) continue;
    if (n++ == index) return child;
  }
  return nullptr;
}

TMDIChild* TMainForm::ActiveChild() const {
  return dynamic_cast<TMDIChild*>(ActiveMDIChild());
}

TGraphManager* TMainForm::ActiveManager() const {
  TMDIChild* child = ActiveChild();
  if (!child || child->Closing()) return nullptr;
  return child->Manager();
}

TGraph* TMainForm::CurrentGraph() const {
  TGraphManager* manager = ActiveManager();
  if (!manager || manager->GraphCount() < 1) return nullptr;
  const int index = CurrentGraphIndex();
  if (index < 0 || index >= manager->GraphCount()) return nullptr;
  return manager->GetGraph(index);
}

// ---------------------------------------------------------------------------------------------
// Documents

void TMainForm::NewDocumentWindow(const std::string& caption) {
  FOpening = true;
  const TScopeExit openingEnds([this]() noexcept { FOpening = false; });
  auto* child = CreateForm<TMDIChild>(Application);
  child->SetCaption(caption);
  child->Show();
  if (TGraphManager* manager = child->Manager()) {
    manager->SetFileName(caption);
    manager->SetHasFileName(false);
    manager->SetModified(false);
  }
  RefreshGraphList();
}

bool TMainForm::OpenDocument(const std::string& fileName, bool maximize) {
  const std::string path = AbsolutePath(fileName);
  FOpening = true;
  bool opened = false;
  {
    const TScopeExit openingEnds([this]() noexcept { FOpening = false; });
    // The new window appears in its final place and size; the reading and computing below paint.
    TUpdatesLock lock(Handle());
    auto* child = CreateForm<TMDIChild>(Application);
    TGuardedPtr<TMDIChild> guard(child);
    child->SetCaption(NameWithoutFolder(path));
    child->Show();
    if (maximize) MaximizeActiveChild();
    lock.Unlock();
    TGraphManager* manager = child->Manager();
    manager->SetFileName(path);
    manager->SetHasFileName(true);
    manager->SetModified(false);
    if (!manager->LoadFromFile(path)) {
      // The reader has told why; no window stays behind, and the graph lists keep the document before
      // with its current graph.
      if (guard) child->Free();
      return false;
    }
    // Only a file that could be read joins the recent files.
    AddRecentFile(path);
    CurrentDocProps = manager->Settings();
    manager->RunCalculation([child] { child->Repaint(); });
    if (guard && child->Manager()) child->Invalidate();
    RefreshGraphList();
    opened = true;
  }
  // An untouched new document gives way to the opened file.
  if (ChildCount() == 2) {
    TMDIChild* other = MDIChild(1);
    TGraphManager* manager = other ? other->Manager() : nullptr;
    if (manager && !manager->Modified() && !manager->HasFileName()) other->Close();
  }
  return opened;
}

void TMainForm::MaximizeActiveChild() {
  TMDIChild* child = ActiveChild();
  if (!child) return;
  const bool animation = GetMinMaxAnimation();
  SetMinMaxAnimation(false);
  if (child->WindowState() != wsMaximized) child->SetWindowState(wsMaximized);
  SetMinMaxAnimation(animation);
}

void TMainForm::OpenFromCommandLine(const std::vector<std::string>& arguments) {
  const std::string name = CommandLineDocument(arguments);
  if (!name.empty()) OpenDocument(name, true);
}

void TMainForm::NewFileActionExecute(TObject* /*sender*/) {
  LoadDefaultDocProps();
  std::vector<std::string> captions;
  for (int i = 0; i < ChildCount(); ++i) captions.push_back(MDIChild(i)->Caption());
  NewDocumentWindow(NewDocumentName(captions));
}

void TMainForm::OpenFileActionExecute(TObject* /*sender*/) {
  if (OpenDialog->Execute()) OpenDocument(OpenDialog->FileName(), false);
}

void TMainForm::MRUFilesListItemClick(TObject* /*sender*/) {
  const int index = MRUFilesListItem->ItemIndex();
  if (index < 0 || index >= MRUFilesListItem->Items().Count()) return;
  const std::string fileName = MRUFilesListItem->Items().Strings(index);
  OpenDocument(fileName, false);
}

void TMainForm::SaveFileActionExecute(TObject* /*sender*/) {
  if (TGraphManager* manager = ActiveManager()) manager->Save();
}

void TMainForm::SaveAsFileActionExecute(TObject* /*sender*/) {
  if (TGraphManager* manager = ActiveManager()) manager->SaveAs();
}

void TMainForm::ExitActionExecute(TObject* /*sender*/) {
  Close();
}

// ---------------------------------------------------------------------------------------------
// Recent files

std::vector<std::string> TMainForm::RecentFiles() const {
  std::vector<std::string> files;
  for (int i = 0; i < MRUFilesListItem->Items().Count(); ++i)
    files.push_back(MRUFilesListItem->Items().Strings(i));
  return files;
}

void TMainForm::AddRecentFile(const std::string& fileName) {
  TStringList& items = MRUFilesListItem->Items();
  // File names differ by letter case on this system: only the same name moves to the top.
  for (int i = 0; i < items.Count(); ++i) {
    if (items.Strings(i) == fileName) {
      items.Delete(i);
      break;
    }
  }
  items.Insert(0, fileName);
  while (items.Count() > MaxRecentFiles) items.Delete(items.Count() - 1);
  UpdateRecentFilesItem();
}

void TMainForm::UpdateRecentFilesItem() {
  // Through the entry's action: every change of the action (its caption translated) gives the entry
  // the action's visibility again.
  EmptyAction->SetVisible(MRUFilesListItem->Items().Count() == 0);
}

// ---------------------------------------------------------------------------------------------
// Messages

void TMainForm::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_QUERYENDSESSION:
      WMQueryEndSession(message);
      return;
    case WM_OPENCOMMANDLINEFILE:
      WMOpenCommandLineFile(message);
      return;
    case WM_REFRESHGRAPHLIST:
      WMRefreshGraphList(message);
      return;
    default:
      break;
  }
  TForm::Dispatch(message);
}

void TMainForm::WMOpenCommandLineFile(TMessage& /*message*/) {
  std::vector<std::string> arguments;
  for (int i = 1; i <= ParamCount(); ++i) arguments.push_back(ParamStr(i));
  OpenFromCommandLine(arguments);
}

void TMainForm::WMRefreshGraphList(TMessage& /*message*/) {
  RefreshGraphList();
  if (GraphListForm) GraphListForm->RefreshList();
}

// ---------------------------------------------------------------------------------------------
// The window list

void TMainForm::AddWindowListItem(const std::string& caption, TMDIChild* child) {
  FWindowList.emplace_back(caption, child);
  if (WindowListItem) WindowListItem->Items().Add(caption);
}

void TMainForm::DeleteWindowListItem(TMDIChild* child) {
  for (std::size_t i = 0; i < FWindowList.size(); ++i) {
    if (FWindowList[i].second != child) continue;
    FWindowList.erase(FWindowList.begin() + static_cast<std::ptrdiff_t>(i));
    if (WindowListItem && static_cast<int>(i) < WindowListItem->Items().Count())
      WindowListItem->Items().Delete(static_cast<int>(i));
    return;
  }
}

void TMainForm::WindowListItemGetData(TObject* /*sender*/) {
  TStringList& items = WindowListItem->Items();
  TMDIChild* active = ActiveChild();
  for (std::size_t i = 0; i < FWindowList.size() && static_cast<int>(i) < items.Count(); ++i) {
    items.SetStrings(static_cast<int>(i), FWindowList[i].second->Caption());
    FWindowList[i].first = FWindowList[i].second->Caption();
    if (FWindowList[i].second == active) WindowListItem->SetItemIndex(static_cast<int>(i));
  }
}

void TMainForm::WindowListItemClick(TObject* /*sender*/) {
  const int index = WindowListItem->ItemIndex();
  if (index < 0 || index >= static_cast<int>(FWindowList.size())) return;
  TMDIChild* child = FWindowList[static_cast<std::size_t>(index)].second;
  if (child->WindowState() == wsMinimized) child->SetWindowState(wsNormal);
  child->Show();
  child->BringToFront();
}

// ---------------------------------------------------------------------------------------------
// Dock layout

void TMainForm::CommonGetSiteInfo(TObject* sender, TControl* /*dockClient*/, TRect& influenceRect,
                                  TPoint mousePos, bool& canDock) {
  influenceRect.Left -= 50;
  influenceRect.Top -= 50;
  influenceRect.Right += 50;
  influenceRect.Bottom += 50;
  DkDockGetSiteInfo(dynamic_cast<TWinControl*>(sender), mousePos, canDock);
}

void TMainForm::ApplyDefaultDockLayout() {
  if (GraphListForm) GraphListForm->ManualDock(LeftDockPanel, nullptr, alNone);
  if (BoxCalcForm) BoxCalcForm->ManualDock(LeftDockPanel, GraphListForm, alBottom);
  if (GraphListForm) GraphListForm->Show();
  if (BoxCalcForm) BoxCalcForm->Show();
  const int width = 620;
  const int height = 400;
  // A workspace that failed part-way may have left the window maximized: the centred size becomes
  // its normal size, and maximizing then takes effect.
  SetWindowState(wsNormal);
  SetBounds((Screen->Width() - width) / 2, (Screen->Height() - height) / 2, width, height);
  SetWindowState(wsMaximized);
}
