// The pages of the program's help: the front page, the topics the Help buttons open and the page of
// each dialog's help context, as paths below the help's folder.
#pragma once

#include <span>
#include <string>
#include <vector>

// The front page, which Help > Contents opens (an empty topic stands for it).
inline constexpr char HelpContentsPage[] = "index.htm";

// The topics of the Help buttons.
inline constexpr char HelpTopicOptions[] = "Dialogs/Options.htm";
inline constexpr char HelpTopicAnalyzeFunction[] = "Dialogs/Analyze_Function.htm";
inline constexpr char HelpTopicIntersections[] = "Dialogs/Intersections.htm";
inline constexpr char HelpTopicRegression[] = "Dialogs/Regression.htm";
inline constexpr char HelpTopicGraphProperties[] = "Manual/Chapter_3.htm";

struct THelpContextTopic {
  int Context;
  const char* Topic;
};

// The help contexts of the dialogs, each with its page.
std::span<const THelpContextTopic> HelpContextTopics();

// The page of a help context; empty when the context has none (0 among them).
std::string HelpContextTopic(int context);

// Every page the program opens by itself: the front page, the Help buttons' topics and the pages of
// the help contexts, each once.
std::vector<std::string> HelpPages();
