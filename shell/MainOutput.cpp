// The main window's commands of picture export, clipboard copy, printing and page setup, table import,
// help, the about box, the full-screen view and the options dialog, and the binding of these and the
// view commands to their actions.
#include <array>
#include <memory>

#include "calculus/OpenTableForm.h"
#include "calculus/ToolServices.h"
#include "document/Childwin.h"
#include "document/GraphManager.h"
#include "document/Options.h"
#include "document/Utilities.h"
#include "localization/ExtUnit.h"
#include "localization/TransUnit.h"
#include "platform/CommonDialogs.h"
#include "platform/Printers.h"
#include "platform/SysUtils.h"
#include "shell/About.h"
#include "shell/CommonOpt.h"
#include "shell/CopyForm.h"
#include "shell/FullScrn.h"
#include "shell/HelpError.h"
#include "shell/Main.h"
#include "shell/PageSetup.h"
#include "shell/PictForm.h"
#include "shell/PictureOutput.h"
#include "shell/PrintOpt.h"
#include "shell/ShowBmpSave.h"
#include "shell/TableImport.h"

namespace {

// Forms are translated only when a translator is set.
void Translate(TComponent* component) {
  if (Translator()) Translator()->TranslateComponent(component);
}

// A form made for one use: freed when the command ends, also by an exception.
template <class T>
struct TFormFree {
  // One-use forms are released with Free rather than delete.
  void operator()(T* form) const { form->Free(); }
};
template <class T>
using TOwnedForm = std::unique_ptr<T, TFormFree<T>>;

// The window of output at work, made when the program start did not make it (tests).
TShowBitmapSaveForm& ProgressWindow() {
  // Created once and then kept, so later calls return the same window.
  if (!ShowBitmapSaveForm) Application->CreateForm(ShowBitmapSaveForm);
  return *ShowBitmapSaveForm;
}

// Closes the window of output at work on leaving a scope, also by an exception.
class TWorkEnd {
 public:
  // Work is ended only when the window exists.
  ~TWorkEnd() {
    if (ShowBitmapSaveForm) ShowBitmapSaveForm->EndWork();
  }
};

}  // namespace

// Makes the page setup dialog, owned by the main form, with margins in thousandths of an inch: 500
// on each side, half an inch. It then binds each action's OnExecute to its handler on this form.
// Printing reads its margins from this dialog.
void TMainForm::CreateOutputCommands() {
  PageSetupDialog = new TPageSetupDialog(this);
  PageSetupDialog->SetName("PageSetupDialog");
  PageSetupDialog->SetOptions({poMargins, poThousandthsOfInches});
  PageSetupDialog->SetMarginLeft(500);
  PageSetupDialog->SetMarginTop(500);
  PageSetupDialog->SetMarginRight(500);
  PageSetupDialog->SetMarginBottom(500);
  InstallHelp(this);

  using H = void (TMainForm::*)(TObject*);
  // Each bound action calls its member handler on this form, passing along its own sender.
  const auto bind = [this](TAction* action, H handler) {
    action->OnExecute = [this, handler](TObject* sender) { (this->*handler)(sender); };
  };
  bind(IncreaseXYAction, &TMainForm::IncreaseXYActionExecute);
  bind(IncreaseYAction, &TMainForm::IncreaseYActionExecute);
  bind(IncreaseXAction, &TMainForm::IncreaseXActionExecute);
  bind(DecreaseXYAction, &TMainForm::DecreaseXYActionExecute);
  bind(DecreaseYAction, &TMainForm::DecreaseYActionExecute);
  bind(DecreaseXAction, &TMainForm::DecreaseXActionExecute);
  bind(MoveLeftAction, &TMainForm::MoveLeftActionExecute);
  bind(MoveRightAction, &TMainForm::MoveRightActionExecute);
  bind(MoveUpAction, &TMainForm::MoveUpActionExecute);
  bind(MoveDownAction, &TMainForm::MoveDownActionExecute);
  bind(SelectIntervalAction, &TMainForm::SelectIntervalActionExecute);
  bind(CenterIntervalAction, &TMainForm::CenterIntervalActionExecute);
  bind(StandardOptionsAction, &TMainForm::StandardOptionsActionExecute);
  bind(StandardIntervalsAction, &TMainForm::StandardIntervalsActionExecute);
  bind(TrigonometricalSetAction, &TMainForm::TrigonometricalSetActionExecute);
  bind(HorGridLinesAction, &TMainForm::HorGridLinesActionExecute);
  bind(VertGridLinesAction, &TMainForm::VertGridLinesActionExecute);
  bind(LegendAction, &TMainForm::LegendActionExecute);
  bind(SaveAsPictureAction, &TMainForm::SaveAsPictureActionExecute);
  bind(CopyAsPictureAction, &TMainForm::CopyAsPictureActionExecute);
  bind(PrintAction, &TMainForm::PrintActionExecute);
  bind(PageSetupAction, &TMainForm::PageSetupActionExecute);
  bind(OpenTableAction, &TMainForm::OpenTableActionExecute);
  bind(HelpContentsAction, &TMainForm::HelpContentsActionExecute);
  bind(AboutAction, &TMainForm::AboutActionExecute);
  bind(FullScreenAction, &TMainForm::FullScreenActionExecute);
  bind(CommonOptionsAction, &TMainForm::CommonOptionsActionExecute);
}

// ---------------------------------------------------------------------------------------------
// Pictures

void TMainForm::SaveAsPictureActionExecute(TObject* /*sender*/) {
  TMDIChild* child = ActiveChild();
  // Both a document window and a manager are required.
  if (!child || !ActiveManager()) return;
  // Unlike the one-use forms, the picture properties form is kept between commands. Its file name
  // is proposed from the window caption, with the extension of the chosen format.
  if (!BitmapPropsForm) Application->CreateForm(BitmapPropsForm);
  TBitmapPropsForm& form = *BitmapPropsForm;
  form.BrowseDialog = SaveAsBitmapDialog;
  form.FileNameEdit->SetText(ChangeFileExt(child->Caption(), PictureExtension(form.BitmapChosen())));
  if (form.ShowModal() != mrOk) return;
  SavePicture(form.FileName(), form.PictureWidth(), form.BitmapChosen(), form.PictureHeight());
}

void TMainForm::SavePicture(const std::string& fileName, int width, bool bitmap, int height) {
  TGraphManager* manager = ActiveManager();
  if (!manager) return;
  // Pending painting of the main window is done before the work window appears.
  Update();
  TShowBitmapSaveForm& progress = ProgressWindow();
  // end is declared before ShowWork, so the work window closes on every exit. That includes an
  // exception other than the two caught ones, which then leaves this method.
  const TWorkEnd end;
  progress.ShowWork(TOutputWork::SavePicture, TranslateString("Save As Picture"),
                    TranslateString("Creating picture..."));
  try {
    // The callback changes the progress text to the saving message; out of resources and write
    // errors become warnings.
    SavePictureFile(*manager, fileName, width, height, bitmap, ProgramOptions.ScaleFactor,
                    [&progress] { progress.SetInfo(TranslateString("Saving picture...")); });
  } catch (const EOutOfResources&) {
    ExtWarning("Out of system resources");
  } catch (const EStreamError&) {
    ExtWarning("File write error");
  }
}

void TMainForm::CopyAsPictureActionExecute(TObject* /*sender*/) {
  if (!ActiveManager()) return;
  // The copy form is freed when the method returns, also on the early return after Cancel.
  TOwnedForm<TCopyBitmapForm> form(CreateForm<TCopyBitmapForm>(Application));
  Translate(form.get());
  if (form->ShowModal() != mrOk) return;
  CopyPicture(form->PictureWidth(), form->PictureHeight(), form->MetafileChosen());
}

void TMainForm::CopyPicture(int width, int height, bool metafile) {
  TGraphManager* manager = ActiveManager();
  if (!manager) return;
  Update();
  TShowBitmapSaveForm& progress = ProgressWindow();
  const TWorkEnd end;
  progress.ShowWork(TOutputWork::CopyPicture, TranslateString("Copy As Picture"),
                    TranslateString("Creating picture..."));
  try {
    // Only running out of resources is caught here; any other exception leaves after the work
    // window closes.
    CopyPictureToClipboard(*manager, width, height, metafile, ProgramOptions.ScaleFactor,
                           [&progress] { progress.SetInfo(TranslateString("Copying picture...")); });
  } catch (const EOutOfResources&) {
    ExtWarning("Out of system resources");
  }
}

// ---------------------------------------------------------------------------------------------
// Printing

void TMainForm::PrintActionExecute(TObject* /*sender*/) {
  {
    // The options form lives only in this block, so it is freed before printing starts. Its
    // PageSetup hook opens this form's page setup dialog, and only Cancel stops the command.
    TOwnedForm<TPrintOptForm> form(CreateForm<TPrintOptForm>(Application));
    Translate(form.get());
    form->PageSetup = [this] { PageSetupActionExecute(nullptr); };
    if (form->ShowModal() == mrCancel) return;
  }
  // The document is looked up after the dialog, since it may have been closed meanwhile.
  TMDIChild* child = ActiveChild();
  TGraphManager* manager = ActiveManager();
  if (!child || !manager) return;
  TPrinter& printer = *Printer();
  if (printer.PrintsToFile()) {
    // Without a printer the page goes into a PDF file of the user's choice.
    TOwnedForm<TSaveDialog> dialog(new TSaveDialog(nullptr));
    dialog->SetTitle("Print to File");
    dialog->SetFilter("PDF files (*.pdf)|*.pdf");
    dialog->SetDefaultExt("pdf");
    dialog->SetOptions({ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing});
    dialog->SetFileName(ChangeFileExt(child->Caption(), ".pdf"));
    Translate(dialog.get());
    if (!dialog->Execute()) return;
    printer.SetFileName(dialog->FileName());
  }
  Update();
  TShowBitmapSaveForm& progress = ProgressWindow();
  const TWorkEnd end;
  progress.ShowWork(TOutputWork::Print, TranslateString("Printing"), TranslateString("Printing..."));
  // The margins are read from the dialog at print time, so a page setup done at any earlier moment
  // applies.
  const std::array<int, 4> margins = {
      PageSetupDialog->MarginInThousandthsOfInch(0), PageSetupDialog->MarginInThousandthsOfInch(1),
      PageSetupDialog->MarginInThousandthsOfInch(2), PageSetupDialog->MarginInThousandthsOfInch(3)};
  try {
    // Only printer errors become a warning.
    PrintDocument(*manager, printer, margins, ProgramOptions.BlackAndWhite, child->Caption());
  } catch (const EPrinter&) {
    ExtWarning("Cannot print");
  }
}

void TMainForm::PageSetupActionExecute(TObject* /*sender*/) {
  // The result is ignored; the chosen margins stay in the dialog until the next print.
  PageSetupDialog->Execute();
}

// ---------------------------------------------------------------------------------------------
// Table import

void TMainForm::OpenTableActionExecute(TObject* /*sender*/) {
  if (!ActiveManager()) return;
  // This equals GraphComboCount() >= MaxGraphCount, the same limit AddGraph applies. It is checked
  // before the file dialog so no file is chosen in vain, and AddGraph checks it again.
  if (GraphComboCount() + 1 >= MaxGraphCount + 1) {
    ExtWarning(
        Format(TranslateString("Number of graphs cannot be more than %s"), {std::to_string(MaxGraphCount)}));
    return;
  }
  if (!TableOpenDialog->Execute()) return;
  // After a file is chosen, the table options form sets whether each line holds one point.
  TOpenTableForm* created = nullptr;
  Application->CreateForm(created);
  TOwnedForm<TOpenTableForm> form(created);
  Translate(form.get());
  if (form->ShowModal() != mrOk) return;
  ImportTable(TableOpenDialog->FileName(), form->PointPerLine());
}

void TMainForm::ImportTable(const std::string& fileName, bool pointPerLine) {
  // The graph starts from the document properties. After reading, AddGraph gives it the usual
  // limit, dialog and undo entry, so a cancelled dialog adds nothing.
  TGraphRecord record = NewImportedTable(CurrentDocProps);
  // The file is read whole and closed before the graph dialog opens: what happens there is no
  // read error.
  if (!ReadImportedTable(fileName, pointPerLine, record)) {
    ExtWarning("File read error");
    return;
  }
  AddGraph(record);
}

// ---------------------------------------------------------------------------------------------
// Help and the small dialogs

void TMainForm::HelpContentsActionExecute(TObject* /*sender*/) {
  // An empty topic opens the help contents.
  ShowHelpTopic("");
}

void TMainForm::AboutActionExecute(TObject* /*sender*/) {
  // No owner is given; TOwnedForm frees the form.
  TOwnedForm<TAboutForm> form(CreateForm<TAboutForm>(nullptr));
  form->ShowModal();
}

void TMainForm::FullScreenActionExecute(TObject* /*sender*/) {
  TGraphManager* manager = ActiveManager();
  if (!manager) return;
  TFullScreenForm* created = nullptr;
  Application->CreateForm(created);
  TOwnedForm<TFullScreenForm> form(created);
  // The document is handed over before the form is shown.
  form->Manager = manager;
  form->ShowModal();
  // The document window paints itself again in its own layout.
  if (TMDIChild* child = ActiveChild()) child->Invalidate();
}

void TMainForm::CommonOptionsActionExecute(TObject* /*sender*/) {
  {
    // The options form is freed at the end of this block, before the graph samples are redrawn
    // with whatever options it left.
    TCommonOptionsForm* created = nullptr;
    Application->CreateForm(created);
    TOwnedForm<TCommonOptionsForm> form(created);
    Translate(form.get());
    form->LoadOptions();
    form->ShowModal();
  }
  UpdateGraphImages();
}
