// What the lower layers ask of the main window (the document layer, the document windows, the tools
// and the translator), answered by the main window; installed while the main window exists.
#pragma once

#include <string>
#include <vector>

#include "calculus/ToolServices.h"
#include "document/ChildServices.h"
#include "document/ShellServices.h"
#include "localization/TransUnit.h"

class TMainForm;

class TMainWindowServices : public TShellServices,
                            public TChildServices,
                            public TToolServices,
                            public TTranslatorServices {
 public:
  explicit TMainWindowServices(TMainForm& form) : FForm(form) {}

  // Installs these services as the program's, respectively removes them.
  void Install();
  void Uninstall();

  // ---- The document layer: recent files, status, graph lists and edit actions, save dialog ----
  int RecentFileCount() const override;
  int MaxRecentFileCount() const override;
  std::string RecentFile(int index) const override;
  void AppendRecentFile(const std::string& fileName) override;
  void AddRecentFile(const std::string& fileName) override;
  void UpdateRecentFilesItem() override;
  void SetStatusText1(const std::string& text) override;
  void SetStatusText2(const std::string& text) override;
  void ClearStatusPanel2() override;
  void Update() override;
  void SetHourglassCursor(bool on) override;
  void ShowWarning(const std::string& text) override;
  int GraphListIndex() const override;
  void SetGraphListItemIndex(int index) override;
  void AddGraphListItem(TGraph* graph) override;
  void InsertGraphListItem(int index, TGraph* graph) override;
  void SetGraphListItem(int index, TGraph* graph) override;
  void DeleteGraphListItem(int index) override;
  void UpdateGraphList() override;
  void SetActionEnabled(TEditAction action, bool enabled) override;
  std::string ActionCaption(TEditAction action) const override;
  void SetActionCaption(TEditAction action, const std::string& caption) override;
  bool ExecuteSaveDialog(std::string& fileName) override;

  // ---- The document windows ----
  bool OpeningFile() const override;
  bool ActionChecked(TChildAction action) const override;
  void SetActionChecked(TChildAction action, bool checked) override;
  void RefreshGraphList() override;
  void ZoomToRect(int x1, int y1, int x2, int y2) override;
  void AddWindowListItem(const std::string& caption, TMDIChild* child) override;
  void DeleteWindowListItem(TMDIChild* child) override;
  void PopupAnnotationMenu(TPoint screen) override;
  void PopupDocumentMenu(TPoint screen) override;
  bool EditAnnotation(const std::string& caption, TAnnotationRecord& record) override;

  // ---- The tools ----
  TGraphManager* ActiveManager() override;
  int MDIChildCount() const override;
  void AddGraph(TGraphRecord& record) override;
  void ClearPaintOnce() override;
  std::string ActiveChildCaption() const override;

  // ---- The translator ----
  void HideSplashWindow() override;
  void RedisplaySplashWindow() override;
  void SetLanguageMenu(const std::vector<std::string>& entries, int itemIndex) override;
  void LanguageApplied() override;

 private:
  TMainForm& FForm;
};
