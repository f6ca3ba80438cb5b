// Help through the desktop, F1 and help contexts, and its explanation window, the about box, the
// full-screen view, the options dialog and the window that shows output at work.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/GraphManager.h"
#include "document/HelpTopics.h"
#include "document/Options.h"
#include "document/Utilities.h"
#include "localization/TransUnit.h"
#include "platform/Desktop.h"
#include "platform/KeyCodes.h"
#include "platform/Paths.h"
#include "platform/TestDriver.h"
#include "shell/About.h"
#include "shell/CommonOpt.h"
#include "shell/FullScrn.h"
#include "shell/HelpError.h"
#include "shell/ShowBmpSave.h"
#include "tests/common/TestSupport.h"

namespace {

class SmallDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    SetDesktopOpenHook([this](const std::string& url) {
      Opened.push_back(url);
      return DesktopOpens;
    });
    FFolder = platform::JoinPath(curvella::test::ConfigDir(), "program");
    FPages = platform::JoinPath(FFolder, "Quadrel");
    std::filesystem::create_directories(FFolder);
    Application->SetHelpFile(platform::JoinPath(FFolder, "Quadrel.chm"));
    FHelpOwner = new TComponent(nullptr);
    InstallHelp(FHelpOwner);
  }
  void TearDown() override {
    FHelpOwner->Free();
    SetDesktopOpenHook(nullptr);
    SetHelpServices({});
    Application->SetHelpFile("");
    ProgramOptions = TProgramOptions{};
  }

  // Writes a page of the help (a path below the help's folder) and gives its address.
  std::string WritePage(const std::string& topic) {
    const std::string page = platform::JoinPath(FPages, topic);
    std::filesystem::create_directories(std::filesystem::path(page).parent_path());
    EXPECT_TRUE(platform::WriteFileAtomically(page, "<html></html>"));
    return Url(page);
  }

  // The forms shown modally, by class, while running the work; each is closed with OK.
  std::vector<std::string> ModalFormsOf(const std::function<void()>& work, int expected) {
    std::vector<std::string> shown;
    for (int i = 0; i < expected; ++i)
      Driver.AnswerNextModal([&](TCustomForm* form) {
        shown.push_back(form->Name());
        form->SetModalResult(mrOk);
      });
    work();
    EXPECT_EQ(Driver.PendingModalAnswers(), 0);
    return shown;
  }

  std::string Url(const std::string& path) {
    return "file://" + std::filesystem::weakly_canonical(path).string();
  }

  TTestDriver Driver;
  std::vector<std::string> Opened;
  bool DesktopOpens = true;
  std::string FFolder;
  std::string FPages;
  TComponent* FHelpOwner = nullptr;
};

TEST_F(SmallDialogsTest, HelpOpensItsPagesThroughTheDesktopOrExplainsWhatIsMissing) {
  // No pages: every request shows the explanation and opens nothing; a help file of that name alone
  // is no page either.
  ASSERT_TRUE(platform::WriteFileAtomically(platform::JoinPath(FFolder, "Quadrel.chm"), "help"));
  EXPECT_EQ(ModalFormsOf([] { ShowHelpTopic(""); }, 1), std::vector<std::string>{"HelpErrorForm"});
  EXPECT_EQ(ModalFormsOf([] { ShowHelpTopic("Dialogs/Options.htm"); }, 1),
            std::vector<std::string>{"HelpErrorForm"});
  EXPECT_TRUE(Opened.empty());

  // The front page opens for the contents, a topic's page for the topic.
  const std::string front = WritePage("index.htm");
  const std::string options = WritePage("Dialogs/Options.htm");
  EXPECT_EQ(HelpFrontPage(), platform::JoinPath(FPages, "index.htm"));
  EXPECT_TRUE(ModalFormsOf([] { ShowHelpTopic(""); }, 0).empty());
  EXPECT_TRUE(ModalFormsOf([] { ShowHelpTopic("Dialogs/Options.htm"); }, 0).empty());
  EXPECT_EQ(Opened, (std::vector<std::string>{front, options}));

  // A topic without its page, or one that leaves the help's folder, explains instead.
  ASSERT_TRUE(platform::WriteFileAtomically(platform::JoinPath(FFolder, "secret.htm"), "<html/>"));
  Opened.clear();
  for (const char* topic : {"Dialogs/Trace.htm", "../secret.htm", "/etc/passwd", "Dialogs/../../secret.htm"})
    EXPECT_EQ(ModalFormsOf([&] { ShowHelpTopic(topic); }, 1), std::vector<std::string>{"HelpErrorForm"})
        << topic;
  EXPECT_TRUE(Opened.empty());

  // No program of the desktop opens it: the explanation again.
  DesktopOpens = false;
  EXPECT_EQ(ModalFormsOf([] { ShowHelpTopic(""); }, 1), std::vector<std::string>{"HelpErrorForm"});
}

TEST_F(SmallDialogsTest, HelpContextsOpenTheirPages) {
  const std::string front = WritePage("index.htm");
  const std::string table = WritePage("Dialogs/Value_Table.htm");
  EXPECT_TRUE(Application->HelpContext(219));
  EXPECT_TRUE(Application->HelpContext(4711));  // a context without a page of its own
  EXPECT_FALSE(Application->HelpContext(0));
  EXPECT_EQ(Opened, (std::vector<std::string>{table, front}));
}

TEST_F(SmallDialogsTest, F1OpensThePageOfTheNearestHelpContext) {
  const std::string front = WritePage("index.htm");
  const std::string options = WritePage("Dialogs/Options.htm");
  const std::string table = WritePage("Dialogs/Value_Table.htm");
  auto* form = CreateForm<TForm>(nullptr);
  form->SetHelpContext(204);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* edit = new TEdit(form);
  edit->SetParent(panel);
  auto* button = new TButton(form);
  button->SetParent(panel);
  button->SetHelpContext(219);
  form->Show();
  struct Case {
    TWinControl* focus;
    TShiftState shift;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {edit, {}, {options}},    // the form's context, through the panel
      {button, {}, {table}},    // the control's own context first
      {button, {ssShift}, {}},  // Shift+F1, Ctrl+F1 and Alt+F1 are other keys
      {button, {ssCtrl}, {}},  {button, {ssAlt}, {}},
  };
  for (const Case& c : cases) {
    Opened.clear();
    c.focus->SetFocus();
    Driver.PressKey(VK_F1, c.shift);
    Driver.ProcessMessages();
    EXPECT_EQ(Opened, c.opened) << c.focus->ClassName();
  }
  // A held key opens the page once.
  Opened.clear();
  button->SetFocus();
  Driver.KeyDown(VK_F1);
  Driver.KeyDown(VK_F1);
  Driver.KeyUp(VK_F1);
  Driver.ProcessMessages();
  EXPECT_EQ(Opened, std::vector<std::string>{table});
  // Without any context: the front page.
  form->SetHelpContext(0);
  Opened.clear();
  edit->SetFocus();
  Driver.PressKey(VK_F1);
  Driver.ProcessMessages();
  EXPECT_EQ(Opened, std::vector<std::string>{front});
  form->Free();
}

TEST_F(SmallDialogsTest, TheExplanationsLinkOpensTheFrontPageOnly) {
  auto* form = CreateForm<THelpErrorForm>(nullptr);
  form->Show();
  EXPECT_EQ(form->HTMLHelpStaticText->Font().Color(), clBlue);
  EXPECT_EQ(form->HTMLHelpStaticText->Cursor(), HandCursorNumber);
  EXPECT_EQ(form->HTMLHelpStaticText->Caption(), platform::JoinPath(FPages, "index.htm"));
  // Pressed with the mouse the link turns purple; released, it is blue again and opens its page.
  Driver.MouseDown(form->HTMLHelpStaticText, mbLeft, 3, 3);
  EXPECT_EQ(form->HTMLHelpStaticText->Font().Color(), clPurple);
  // Without the page the click shows nothing further: this window is the explanation already.
  EXPECT_TRUE(ModalFormsOf([&] { Driver.MouseUp(form->HTMLHelpStaticText, mbLeft, 3, 3); }, 0).empty());
  EXPECT_EQ(form->HTMLHelpStaticText->Font().Color(), clBlue);
  EXPECT_TRUE(Opened.empty());
  // Even a changed caption opens only the front page.
  const std::string front = WritePage("index.htm");
  form->HTMLHelpStaticText->SetCaption("file:///etc/passwd");
  Driver.Click(form->HTMLHelpStaticText, 3, 3);
  EXPECT_EQ(Opened, std::vector<std::string>{front});
  form->Free();
}

TEST_F(SmallDialogsTest, TheAboutBox) {
  TTranslator translator;
  const std::string language = platform::JoinPath(FFolder, "about.cvl");
  ASSERT_TRUE(
      platform::WriteFileAtomically(language, "\"About\" = \"Info\"\n\"Version 2.0\" = \"Fassung 2.0\"\n"));
  translator.LoadFromFile(language);
  auto* form = CreateForm<TAboutForm>(nullptr);
  // Translation leaves the about box alone.
  translator.TranslateComponent(form);
  EXPECT_EQ(form->Caption(), "About");
  EXPECT_EQ(form->Version->Caption(), "Version 2.0");
  EXPECT_EQ(form->IconImage->Picture().Width(), 32);
  EXPECT_EQ(form->HomePageStaticText->Cursor(), HandCursorNumber);
  // The link is pressed and released with the mouse, as a person does it: it turns purple while
  // held, and the click opens the help's front page; the OK button closes the box.
  const std::string front = WritePage("index.htm");
  Driver.AnswerNextModal([&](TCustomForm*) {
    EXPECT_EQ(form->HomePageStaticText->Font().Color(), clNavy);
    Driver.MouseDown(form->HomePageStaticText, mbLeft, 3, 3);
    EXPECT_EQ(form->HomePageStaticText->Font().Color(), clPurple);
    EXPECT_TRUE(Opened.empty());
    Driver.MouseUp(form->HomePageStaticText, mbLeft, 3, 3);
    EXPECT_EQ(form->HomePageStaticText->Font().Color(), clNavy);
    EXPECT_EQ(Opened, std::vector<std::string>{front});
    Driver.Click(form->OKButton);
    // A box the button left open is ended here, so that the test fails rather than waits.
    if (form->ModalResult() == mrNone) {
      ADD_FAILURE() << "OK left the about box open";
      form->SetModalResult(mrAbort);
    }
  });
  // OK closes the box as Close does: a modal form closed so ends with Cancel.
  EXPECT_EQ(form->ShowModal(), mrCancel);
  // The product's pages are its help: the link opens their front page.
  EXPECT_EQ(Opened, std::vector<std::string>{front});
  form->Free();
}

TEST_F(SmallDialogsTest, TheFullScreenViewPaintsTheDocumentAndGivesItBack) {
  TDocPropsRecord settings;
  SetDefaultDocProps(settings);
  settings.BackgroundColor = clLime;
  TGraphManager manager(settings);
  TBitmap window(200, 100);
  manager.SetCanvas(&window.Canvas());
  manager.SetPaintToScreen(false);
  manager.SetOutputRect(Rect(0, 0, 200, 100));
  manager.CalcLayout();
  const TRect plot = manager.GetPlotRect();
  for (std::uint16_t key : std::initializer_list<std::uint16_t>{VK_ESCAPE, VK_F5, 0}) {
    auto* form = CreateForm<TFullScreenForm>(nullptr);
    form->Manager = &manager;
    Driver.AnswerNextModal([&](TCustomForm*) {
      Driver.ProcessMessages();
      EXPECT_EQ(form->WindowState(), wsMaximized);
      EXPECT_EQ(Driver.Pixel(form, 2, 2), clLime);
      EXPECT_EQ(Driver.Pixel(form, form->ClientWidth() - 3, form->ClientHeight() - 3), clLime);
      // Between paintings the document belongs to its own window.
      EXPECT_EQ(manager.Canvas(), &window.Canvas());
      EXPECT_EQ(manager.GetPlotRect(), plot);
      if (key != 0) {
        Driver.PressKey(key);
      } else {
        Driver.DoubleClick(form, 50, 50);
      }
    });
    EXPECT_EQ(form->ShowModal(), mrCancel) << key;
    form->Free();
  }
  EXPECT_EQ(manager.OutputRect(), Rect(0, 0, 200, 100));
  EXPECT_EQ(window.Canvas().Pixels(2, 2), clWhite);  // never painted there
}

TEST_F(SmallDialogsTest, TheOptionsDialog) {
  for (bool ok : {true, false}) {
    ProgramOptions = TProgramOptions{};
    auto* form = CreateForm<TCommonOptionsForm>(nullptr);
    form->LoadOptions();
    std::vector<std::string> topics;
    SetHelpServices({[&](const std::string& topic) { topics.push_back(topic); }, [] {}});
    Driver.AnswerNextModal([&](TCustomForm*) {
      EXPECT_TRUE(form->GraphPanelDelCheckBox->Checked());
      EXPECT_FALSE(form->ShowBackGroundCheckBox->Checked());
      form->GraphPanelDelCheckBox->SetChecked(false);
      form->GraphNewColorCheckBox->SetChecked(false);
      form->ShowBackGroundCheckBox->SetChecked(true);
      form->ChangeStepsCheckBox->SetChecked(false);
      form->ShowSplashCheckBox->SetChecked(false);
      Driver.Click(form->HelpButton);
      Driver.Click(ok ? form->OKButton : form->CancelButton);
    });
    form->ShowModal();
    EXPECT_EQ(topics, std::vector<std::string>{"Dialogs/Options.htm"});
    TProgramOptions expected;
    if (ok) {
      expected.GraphPanelDelConfirmation = false;
      expected.GraphNewColor = false;
      expected.ShowBackGround = true;
      expected.ChangeSteps = false;
      expected.ShowSplash = false;
    }
    EXPECT_EQ(ProgramOptions, expected) << ok;
    form->Free();
  }
}

TEST_F(SmallDialogsTest, TheOutputWindowShowsThePictureOfItsWork) {
  auto* form = CreateForm<TShowBitmapSaveForm>(nullptr);
  const TColor face = ColorToRGB(form->Color());
  for (TImage* image : {form->BmpSaveImage, form->PrintImage, form->CopyImage}) {
    // The pictures' background became the window's colour; their drawing stayed.
    EXPECT_EQ(image->Picture().Bitmap().Canvas().Pixels(0, 0), face);
    EXPECT_EQ(image->Picture().Bitmap().Canvas().Pixels(31, 31), face);
    EXPECT_NE(image->Picture().Bitmap().Canvas().Pixels(16, 16), face);
  }
  form->ShowWork(TOutputWork::Print, "Printing", "Printing...");
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(form->BmpSaveImage->Visible());
  EXPECT_TRUE(form->PrintImage->Visible());
  EXPECT_EQ(form->Caption(), "Printing");
  form->SetInfo("Saving picture...");
  EXPECT_EQ(form->InfoLabel->Caption(), "Saving picture...");
  form->ShowWork(TOutputWork::CopyPicture, "Copy As Picture", "Creating picture...");
  EXPECT_TRUE(form->CopyImage->Visible());
  form->EndWork();
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(form->CopyImage->Visible());
  form->Free();
}

}  // namespace
