// The help pages installed beside the program: every page the program opens exists, every dialog's
// help context has a page, and the pages link only to each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calculus/CalcForm.h"
#include "calculus/CopyTableForm.h"
#include "calculus/DerivativeForm.h"
#include "calculus/FindForm.h"
#include "calculus/IntegralForm.h"
#include "calculus/IntersectOpt.h"
#include "calculus/ModifyTableForm.h"
#include "calculus/OpenTableForm.h"
#include "calculus/RegressForm.h"
#include "calculus/ReplaceForm.h"
#include "calculus/ResearchOptionsForm.h"
#include "calculus/SaveTableForm.h"
#include "calculus/TangentForm.h"
#include "calculus/TraceForm.h"
#include "calculus/ValTableForm.h"
#include "document/HelpTopics.h"
#include "localization/LangSetup.h"
#include "platform/TestDriver.h"
#include "shell/CommonOpt.h"
#include "shell/CopyForm.h"
#include "shell/GraphList.h"
#include "shell/PictForm.h"
#include "shell/PrintOpt.h"

namespace {

namespace fs = std::filesystem;

#ifdef CURVELLA_HELP_DIR_VALUE
// The folder comes from the build's CURVELLA_HELP_DIR_VALUE definition. Without that definition
// the path stays empty, and SetUp stops every test.
const fs::path kHelpFolder = CURVELLA_HELP_DIR_VALUE;
#else
const fs::path kHelpFolder;
#endif

// Reads the file in binary mode, so the text is exactly what is on disk. If the file cannot be
// opened, the stream gives no characters and the result is an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every page of the installed help, relative to its folder.
std::vector<fs::path> InstalledPages() {
  // Each path is made relative to kHelpFolder, so a page in a subfolder appears as "sub/page.htm".
  // That is the same form the link test uses when it resolves targets. Only files ending in ".htm"
  // are counted.
  std::vector<fs::path> pages;
  for (const auto& entry : fs::recursive_directory_iterator(kHelpFolder))
    if (entry.is_regular_file() && entry.path().extension() == ".htm")
      pages.push_back(fs::relative(entry.path(), kHelpFolder));
  return pages;
}

class InstalledHelp : public testing::Test {
 protected:
  // A fatal assertion in SetUp keeps the test body from running, so no test reads from a folder
  // that is missing.
  void SetUp() override {
    ASSERT_FALSE(kHelpFolder.empty()) << "the build does not install the help pages";
    ASSERT_TRUE(fs::is_directory(kHelpFolder)) << kHelpFolder;
  }
};

TEST_F(InstalledHelp, EveryPageTheProgramOpensIsInstalled) {
  // The program's list of pages must start with the contents page. It must also name each topic
  // that a Help button opens.
  const std::vector<std::string> pages = HelpPages();
  EXPECT_EQ(pages.front(), "index.htm");
  for (const std::string& page : pages) EXPECT_TRUE(fs::is_regular_file(kHelpFolder / page)) << page;
  // The topics of the Help buttons are among them.
  for (const char* topic : {HelpTopicOptions, HelpTopicAnalyzeFunction, HelpTopicIntersections,
                            HelpTopicRegression, HelpTopicGraphProperties})
    EXPECT_NE(std::find(pages.begin(), pages.end(), topic), pages.end()) << topic;
}

// Each dialog is created without an owner and freed after its check. Its help context must be
// non-zero and map to a page that is installed. The set of contexts seen is kept for the check
// against the table below.
TEST_F(InstalledHelp, EveryDialogsHelpContextHasItsPage) {
  TTestDriver driver;
  const std::vector<std::function<TCustomForm*()>> makers = {
      [] { return CreateForm<TCommonOptionsForm>(nullptr); },
      [] { return CreateForm<TGraphListForm>(nullptr); },
      [] { return CreateForm<TBitmapPropsForm>(nullptr); },
      [] { return CreateForm<TResearchOptionsForm>(nullptr); },
      [] { return CreateForm<TTraceForm>(nullptr); },
      [] { return CreateForm<TRegressForm>(nullptr); },
      [] { return CreateForm<TCalcForm>(nullptr); },
      [] { return CreateForm<TDerivativeForm>(nullptr); },
      [] { return CreateForm<TTangentForm>(nullptr); },
      [] { return CreateForm<TPrintOptForm>(nullptr); },
      [] { return CreateForm<TIntegralForm>(nullptr); },
      [] { return CreateForm<TCopyBitmapForm>(nullptr); },
      [] { return CreateForm<TValTableForm>(nullptr); },
      [] { return CreateForm<TOpenTableForm>(nullptr); },
      [] { return CreateForm<TLanguageForm>(nullptr); },
      [] { return CreateForm<TModifyTableForm>(nullptr); },
      [] { return CreateForm<TSaveTableForm>(nullptr); },
      [] { return CreateForm<TIntersectionOptionsForm>(nullptr); },
      [] { return CreateForm<TCopyTableForm>(nullptr); },
      [] { return CreateForm<TFindForm>(nullptr); },
      [] { return CreateForm<TReplaceForm>(nullptr); },
  };
  std::set<int> used;
  for (const auto& make : makers) {
    TCustomForm* form = make();
    const int context = form->HelpContext();
    EXPECT_NE(context, 0) << form->Name();
    const std::string topic = HelpContextTopic(context);
    EXPECT_FALSE(topic.empty()) << form->Name() << " " << context;
    EXPECT_TRUE(fs::is_regular_file(kHelpFolder / topic)) << form->Name() << " " << topic;
    used.insert(context);
    form->Free();
  }
  // The table names no context that no dialog has.
  for (const THelpContextTopic& entry : HelpContextTopics())
    EXPECT_TRUE(used.count(entry.Context)) << entry.Context;
  // Context 0, a dialog without help, maps to no topic.
  EXPECT_EQ(HelpContextTopic(0), "");
}

TEST_F(InstalledHelp, PagesLinkToEachOtherAndBackToTheContents) {
  // Group 2 of reference is the value of an href or src attribute, and group 1 of anchor is the
  // value of an id. Both patterns ignore case.
  const std::regex reference(R"re((href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
  const std::regex anchor(R"re(\bid\s*=\s*"([^"]*)")re", std::regex::icase);
  const std::vector<fs::path> pages = InstalledPages();
  ASSERT_GE(pages.size(), HelpPages().size());
  // All anchors are collected in a first pass. This lets a link to a fragment of a page later in
  // the list be checked in the second pass.
  std::map<fs::path, std::set<std::string>> anchors;
  for (const fs::path& page : pages) {
    const std::string text = ReadFile(kHelpFolder / page);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), anchor); it != std::sregex_iterator(); ++it)
      anchors[page].insert((*it)[1]);
  }
  // The contents page counts as reached from the start, because no page needs to link to it for it
  // to be found.
  std::set<fs::path> reached = {"index.htm"};
  for (const fs::path& page : pages) {
    const std::string text = ReadFile(kHelpFolder / page);
    EXPECT_NE(text.find("<title>"), std::string::npos) << page;
    EXPECT_EQ(text.find("<script"), std::string::npos) << page;
    bool linksContents = page == "index.htm";
    bool usesStyle = false;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), reference); it != std::sregex_iterator();
         ++it) {
      const std::string target = (*it)[2];
      // Nothing from outside: no scheme, no address of another host, no absolute path.
      EXPECT_EQ(target.find(':'), std::string::npos) << page << ": " << target;
      // rfind("/", 0) returns 0 only when the target starts with "/", which is an absolute path.
      EXPECT_NE(target.rfind("/", 0), 0u) << page << ": " << target;
      // The target is split at '#'. For example, "tips.htm#keys" gives the file "tips.htm" and the
      // fragment "keys", while "#keys" alone gives an empty file name.
      const std::string file = target.substr(0, target.find('#'));
      const std::string fragment =
          target.find('#') == std::string::npos ? "" : target.substr(target.find('#') + 1);
      // An empty file name means the page itself. Otherwise the file is resolved against the
      // page's folder and normalised, so "../index.htm" from "sub/a.htm" becomes "index.htm".
      const fs::path resolved = file.empty() ? page : (page.parent_path() / file).lexically_normal();
      EXPECT_TRUE(fs::is_regular_file(kHelpFolder / resolved)) << page << ": " << target;
      // operator[] gives an empty set for a page with no ids, so a fragment pointing into such a
      // page fails the check.
      if (!fragment.empty()) EXPECT_TRUE(anchors[resolved].count(fragment)) << page << ": " << target;
      if (resolved == "index.htm") linksContents = true;
      if (resolved == "style.css") usesStyle = true;
      // Only targets ending in .htm are added to the reached set, so style sheets and images are
      // not counted.
      if (resolved.extension() == ".htm") reached.insert(resolved);
    }
    EXPECT_TRUE(linksContents) << page;
    EXPECT_TRUE(usesStyle) << page;
  }
  // Every page can be reached from the others.
  for (const fs::path& page : pages) EXPECT_TRUE(reached.count(page)) << page;
}

}  // namespace
