// The help topics of the help contexts that the program's dialogs and commands carry.
#include "shell/HelpContexts.h"

#include <utility>

namespace {

// Each dialog's help context with the page about it.
constexpr std::pair<int, const char*> kTopics[] = {
    {204, "Dialogs/Options.htm"},
    {205, "Dialogs/Graph_List.htm"},
    {208, "Dialogs/Save_As_Picture.htm"},
    {209, "Dialogs/Analyze_Function.htm"},
    {210, "Dialogs/Trace.htm"},
    {211, "Dialogs/Regression.htm"},
    {212, "Dialogs/Function_Calculator.htm"},
    {213, "Dialogs/Derivative.htm"},
    {214, "Dialogs/Tangent.htm"},
    {215, "Dialogs/Print.htm"},
    {216, "Dialogs/Integration.htm"},
    {218, "Dialogs/Copy_As_Picture.htm"},
    {219, "Dialogs/Value_Table.htm"},
    {220, "Dialogs/Import_Table.htm"},
    {221, "Dialogs/Languages.htm"},
    {222, "Dialogs/Modify_Table.htm"},
    {1510, "Dialogs/Export_Table.htm"},
    {1550, "Dialogs/Intersections.htm"},
    {1560, "Dialogs/Copy_Table.htm"},
    {1570, "Dialogs/Find.htm"},
    {1580, "Dialogs/Replace.htm"},
};

}  // namespace

std::string HelpContextTopic(int context) {
  for (const auto& [number, topic] : kTopics)
    if (number == context) return topic;
  return {};
}
