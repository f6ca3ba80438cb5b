// The recent-files list, path shortening, status panels and container items in menus.
// menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bars/BarContainerItems.h"
#include "bars/BarControl.h"
#include "bars/BarExtItems.h"
#include "bars/BarStatic.h"
#include "platform/TestDriver.h"
#include "platform/Theme.h"
#include "tests/bars/BarsTestSupport.h"

using curvella::test::BarsFixture;

namespace {

// Copies the list's entries in order, newest first, so a whole list can be compared with one
// expected vector.
std::vector<std::string> Entries(TBarMRUListItem& list) {
  std::vector<std::string> result;
  for (int i = 0; i < list.Items().Count(); ++i) result.push_back(list.Items().Strings(i));
  return result;
}

// Walks the text one sequence at a time and picks the length from the lead byte: below 0x80 is one
// byte, 0xC0 and up two, 0xE0 and up three, 0xF0 and up four. A continuation byte (0x80..0xBF) in
// lead position gives n == 0 and fails. A sequence running past the end also fails. Every trailing
// byte must carry the 10 top-bit marker. It checks only lengths and markers, which is enough to
// catch a letter cut in half.
bool ValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Measures in pixels with the theme's menu font on a one-pixel scratch bitmap, the same measure
// the shortening test holds against its 300 limit.
int MenuTextWidth(const std::string& text) {
  TBitmap scratch(1, 1);
  scratch.Canvas().Font().SetData(ThemeFont(TThemeFont::Menu));
  return scratch.Canvas().TextWidth(text);
}

}  // namespace

TEST_F(BarsFixture, TheRecentFilesListKeepsTheNewestFirstAndComparesNamesExactly) {
  InitBarExtItems();
  auto* list = new TBarMRUListItem(Form);
  list->SetMaxItemCount(8);
  // Nine names against a limit of 8: file1, the oldest, is pushed out, and file9 ends at index 0.
  for (int i = 1; i <= 9; ++i) list->AddItem("/doc/file" + std::to_string(i) + ".cvg");
  // The ninth drops the oldest.
  ASSERT_EQ(list->Items().Count(), 8);
  EXPECT_EQ(list->Items().Strings(0), "/doc/file9.cvg");
  EXPECT_EQ(list->Items().Strings(7), "/doc/file2.cvg");
  // An existing name moves to the top; a name differing in letter case is another file.
  list->AddItem("/doc/file5.cvg");
  EXPECT_EQ(list->Items().Strings(0), "/doc/file5.cvg");
  EXPECT_EQ(list->Items().Count(), 8);
  list->AddItem("/doc/FILE5.cvg");
  EXPECT_EQ(list->Items().Strings(0), "/doc/FILE5.cvg");
  EXPECT_EQ(list->Items().Strings(1), "/doc/file5.cvg");
  // Removal matches case exactly, so "File5" finds nothing and the count stays 8.
  list->RemoveItem("/doc/File5.cvg");
  EXPECT_EQ(list->Items().Count(), 8);
  list->RemoveItem("/doc/FILE5.cvg");
  EXPECT_EQ(list->Items().Strings(0), "/doc/file5.cvg");
  // Lowering the limit keeps the newest; 0 keeps everything; negative is 0.
  list->SetMaxItemCount(3);
  EXPECT_EQ(Entries(*list), (std::vector<std::string>{"/doc/file5.cvg", "/doc/file9.cvg", "/doc/file8.cvg"}));
  list->SetMaxItemCount(-4);
  EXPECT_EQ(list->MaxItemCount(), 0);
  // With the limit at 0 nothing is dropped: the 3 kept entries plus 10 new ones give 13.
  for (int i = 10; i < 20; ++i) list->AddItem("/doc/more" + std::to_string(i));
  EXPECT_EQ(list->Items().Count(), 13);
}

TEST(ShortenPathForMenu, ShortPathsStayLongOnesLoseMiddleFoldersOnCharacterBoundaries) {
  const std::string shortPath = "/home/user/graph.cvg";
  EXPECT_EQ(ShortenPathForMenu(shortPath), shortPath);
  const std::string longPath =
      "/home/user/projects/mathematics/curves/of/the/plane/and/more/folders/graph.cvg";
  // Guards the premise: if the menu font made the long path fit anyway, the checks below would
  // prove nothing.
  ASSERT_GT(MenuTextWidth(longPath), 300);
  const std::string shortened = ShortenPathForMenu(longPath);
  EXPECT_LE(MenuTextWidth(shortened), 300);
  // The leading folders are replaced by "/.../" while the file name stays at the end.
  EXPECT_EQ(shortened.substr(0, 5), "/.../");
  EXPECT_NE(shortened.find("/graph.cvg"), std::string::npos) << shortened;
  // Folder names of two-byte letters and a file name too long for any folder to help.
  std::string cyrillic = "/";
  // Each Cyrillic letter takes two bytes in UTF-8, so a cut made on a byte count could split one;
  // ValidUtf8 below catches that.
  for (int i = 0; i < 6; ++i) cyrillic += "Папка" + std::to_string(i) + "/";
  std::string longName;
  for (int i = 0; i < 40; ++i) longName += "Ж";
  cyrillic += longName + ".cvg";
  const std::string cut = ShortenPathForMenu(cyrillic);
  EXPECT_TRUE(ValidUtf8(cut)) << cut;
  EXPECT_LE(MenuTextWidth(cut), 300);
  // No amount of folder dropping fits a 40-letter name, so the name itself is cut and ends with
  // "...".
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
}

TEST_F(BarsFixture, StatusPanelsKeepFixedWidthsAndClampTheirSizes) {
  InitBarExtItems();
  Form->SetBounds(0, 0, 600, 400);
  Form->Show();
  TBar* bar = AddBar("Status");
  bar->SetDockingStyle(dsBottom);
  auto* automatic = new TBarStatic(Form);
  automatic->SetCaption("Ready");
  auto* fixed = new TBarStatic(Form);
  fixed->SetCaption("x");
  fixed->SetWidth(96);
  bar->ItemLinks().AddItem(automatic);
  bar->ItemLinks().AddItem(fixed);
  bar->SetVisible(true);
  // Lets the bar create and lay out its controls before any width is read.
  Application->ProcessMessages();
  TBarItemControl* autoControl = bar->ItemLinks().Items(0)->Control();
  TBarItemControl* fixedControl = bar->ItemLinks().Items(1)->Control();
  ASSERT_NE(autoControl, nullptr);
  const int before = autoControl->Width();
  automatic->SetCaption("Ready and waiting");
  // A panel without a set width grows with its caption.
  EXPECT_GT(bar->ItemLinks().Items(0)->Control()->Width(), before);
  fixed->SetCaption("a much longer caption than before");
  // A panel given a width keeps 96 whatever its caption.
  EXPECT_EQ(bar->ItemLinks().Items(1)->Control()->Width(), 96);
  (void)fixedControl;
  // Out-of-range sizes are clamped: the indent down to 600 and a negative height up to 0.
  fixed->SetLeftIndent(700);
  EXPECT_EQ(fixed->LeftIndent(), 600);
  fixed->SetHeight(-3);
  EXPECT_EQ(fixed->Height(), 0);
}

TEST_F(BarsFixture, AListItemInAMenuShowsItsEntriesInItsPlace) {
  InitBarExtItems();
  Form->SetBounds(0, 0, 600, 400);
  Form->Show();
  TTestDriver driver;
  TBar* bar = AddBar("Menu");
  bar->SetIsMainMenu(true);
  bar->SetDockingStyle(dsTop);
  auto* file = new TBarSubItem(Form);
  file->SetCaption("&File");
  file->ItemLinks().AddItem(Button("New", "&New"));
  auto* recent = new TBarMRUListItem(Form);
  recent->AddItem("/b.cvg");
  recent->AddItem("/a.cvg");
  std::string opened;
  // The list fires one OnClick for all its entries; ItemIndex tells which row was chosen.
  recent->SetOnClick([&](TObject*) { opened = recent->Items().Strings(recent->ItemIndex()); });
  file->ItemLinks().AddItem(recent);
  file->ItemLinks().AddItem(Button("Exit", "E&xit"), true);
  bar->ItemLinks().AddItem(file);
  bar->SetVisible(true);
  driver.ProcessMessages();
  const TRect r = bar->ItemLinks().Items(0)->ItemRect();
  // Clicks the middle of the File item on the main-menu bar to drop its menu down.
  driver.Click(bar->Control(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  driver.ProcessMessages();
  TCustomBarControl* menu = file->ItemLinks().BarControl();
  ASSERT_NE(menu, nullptr);
  // New, the two files (numbered, the first beginning a group), Exit; no row of the list itself.
  std::vector<std::string> captions;
  for (int i = 0; i < file->ItemLinks().CanVisibleItemCount(); ++i)
    captions.push_back(file->ItemLinks().CanVisibleItems(i)->GetCaption());
  // The newest entry comes first, so "/a.cvg", added last, is numbered &1; the numbers serve as
  // accelerators.
  EXPECT_EQ(captions, (std::vector<std::string>{"&New", "&1 /a.cvg", "&2 /b.cvg", "E&xit"}));
  // Index 2 among the visible rows is the second file entry, "/b.cvg".
  TBarItemLink* second = file->ItemLinks().CanVisibleItems(2);
  const TRect row = second->ItemRect();
  driver.Click(menu, (row.Left + row.Right) / 2, (row.Top + row.Bottom) / 2);
  driver.ProcessMessages();
  EXPECT_EQ(opened, "/b.cvg");
  // Closed again, the menu has its own links only.
  ASSERT_EQ(file->ItemLinks().Count(), 3);
  EXPECT_EQ(file->ItemLinks().Items(1)->Item(), recent);
}
