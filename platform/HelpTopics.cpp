#include "platform/HelpTopics.h"

#include "platform/ServiceSlot.h"

namespace {

CServiceSlot<HelpTopicHandler> g_handler{"help topic handler"};

} // namespace

HelpTopicHandler SetHelpTopicHandler(HelpTopicHandler handler) { return g_handler.Install(std::move(handler)); }

bool ShowHelpTopic(const std::string& topic) {
    // A copy: the handler may install another while it runs.
    const HelpTopicHandler handler = g_handler.Get();
    return handler ? handler(topic) : false;
}
