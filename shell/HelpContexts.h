// The help topics of the help contexts that the program's dialogs and commands carry.
#pragma once

#include <string>

// The topic page of a help context ("Dialogs/Options.htm" for 204); empty for a context without one.
std::string HelpContextTopic(int context);
