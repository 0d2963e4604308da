#include "platform/HelpTopics.h"

namespace {

HelpTopicHandler& Handler() {
    static HelpTopicHandler handler;
    return handler;
}

} // namespace

HelpTopicHandler SetHelpTopicHandler(HelpTopicHandler handler) {
    HelpTopicHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

bool ShowHelpTopic(const std::string& topic) {
    return Handler() ? Handler()(topic) : false;
}
