// The pages of the program's help.
#include "document/HelpTopics.h"

#include <algorithm>
#include <array>

namespace {

// Maps dialog help contexts to pages below the help folder. Several entries reuse the Help-button
// topic constants. HelpContextTopic searches the table linearly. HelpPages merges the table's
// pages into the fixed front-page and button list, keeping each page once.
const std::array<THelpContextTopic, 21> kContextTopics = {{
    {204, HelpTopicOptions},
    {205, "Dialogs/Graph_List.htm"},
    {208, "Dialogs/Save_As_Picture.htm"},
    {209, HelpTopicAnalyzeFunction},
    {210, "Dialogs/Trace.htm"},
    {211, HelpTopicRegression},
    {212, "Dialogs/Function_Calculator.htm"},
    {213, "Dialogs/Derivative.htm"},
    {214, "Dialogs/Tangent.htm"},
    {215, "Dialogs/Print.htm"},
    {216, "Dialogs/Definite_Integral.htm"},
    {218, "Dialogs/Copy_As_Picture.htm"},
    {219, "Dialogs/Value_Table.htm"},
    {220, "Dialogs/Open_Table.htm"},
    {221, "Dialogs/Languages.htm"},
    {222, "Dialogs/Modify_Table.htm"},
    {1510, "Dialogs/Save_Table.htm"},
    {1550, HelpTopicIntersections},
    {1560, "Dialogs/Copy_Table.htm"},
    {1570, "Dialogs/Find.htm"},
    {1580, "Dialogs/Replace.htm"},
}};

}  // namespace

std::span<const THelpContextTopic> HelpContextTopics() {
  return kContextTopics;
}

// The first entry with the context wins. An unknown context, such as 0 or 217, gives the empty
// string.
std::string HelpContextTopic(int context) {
  for (const THelpContextTopic& entry : kContextTopics)
    if (entry.Context == context) return entry.Topic;
  return std::string();
}

std::vector<std::string> HelpPages() {
  std::vector<std::string> pages = {HelpContentsPage,       HelpTopicOptions,    HelpTopicAnalyzeFunction,
                                    HelpTopicIntersections, HelpTopicRegression, HelpTopicGraphProperties};
  // Context 204's page is already HelpTopicOptions, so it is skipped here rather than listed
  // twice.
  for (const THelpContextTopic& entry : kContextTopics)
    if (std::find(pages.begin(), pages.end(), entry.Topic) == pages.end()) pages.push_back(entry.Topic);
  return pages;
}
