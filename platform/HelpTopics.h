// Help buttons anywhere in the program ask for a topic by its symbolic name. The shell installs
// the handler that knows the topic map; without one a request shows nothing.
#pragma once

#include <functional>
#include <string>

using HelpTopicHandler = std::function<bool(const std::string& topic)>;

// Installs the handler and returns the one it replaces (an empty handler removes it).
HelpTopicHandler SetHelpTopicHandler(HelpTopicHandler handler);
// Shows the topic through the installed handler; false when none is installed or it failed.
bool ShowHelpTopic(const std::string& topic);
