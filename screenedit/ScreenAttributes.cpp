/*
 * Answers what an Attributes page asks about its screen from the numeric screen type and plain
 * strings, keeping no state between calls. The three help topic functions look the type up in one
 * table and differ in the suffix they add and in what an unknown type yields.
 */
#include "screenedit/ScreenAttributes.h"

#include <algorithm>
#include <map>

namespace {

// A type's part of both its help topics.
const std::map<int, const char*>& TopicNames() {
    static const std::map<int, const char*> names = {
        {100, "STATIC_TEXT"},      {105, "SCROLLING_TEXT"},          {110, "SELECT_INSTALL_FOLDER"},
        {115, "SELECT_SHORTCUT_FOLDER"}, {120, "EDIT_FIELD"},        {125, "LICENSE_AGREEMENT"},
        {130, "PROGRESS_BARS"},    {135, "RADIO_BUTTONS"},           {140, "COMBO_BOXES"},
        {145, "SELECT_PACKAGES"},  {150, "CHECK_BOXES"},             {155, "SCROLLING_TEXT_PROGRESS"},
        {160, "LIST_BOX"},         {165, "BUTTONS"},                 {170, "CUSTOM"},
        {175, "CUSTOM_PROGRESS"},
    };
    return names;
}

} // namespace

bool IsProgressScreenType(int type) { return type == 130 || type == 155 || type == 175; }

// Subtracting from 2 reverses the order and is its own inverse, so BannerStyleFromChoice uses the
// same sum: style 2 gives choice 0, and choice 0 gives style 2.
int BannerChoiceFromStyle(int style, int current) {
    return style >= 0 && style <= 2 ? 2 - style : current;
}

int BannerStyleFromChoice(int choice, int current) {
    return choice >= 0 && choice <= 2 ? 2 - choice : current;
}

std::string GetAttributesHelpTopic(int type) {
    const auto found = TopicNames().find(type);
    return found == TopicNames().end() ? std::string() : std::string(found->second) + "_ATTRIBUTES";
}

std::string GetStyleHelpTopic(int type) {
    const auto found = TopicNames().find(type);
    return found == TopicNames().end() ? std::string() : std::string(found->second) + "_STYLE";
}

std::string GetScreenEventsHelpTopic(int type) {
    const auto found = TopicNames().find(type);
    return found == TopicNames().end() ? std::string("SCREEN_EVENTS") : std::string(found->second) + "_ACTIONS";
}

bool IsDuplicateScreenID(const std::string& id, const std::string& startingName,
                         const std::vector<std::string>* namesInUse) {
    // Comparing with the starting name first keeps the screen's own entry in the list from
    // counting against it.
    return namesInUse && !startingName.empty() && id != startingName &&
           std::find(namesInUse->begin(), namesInUse->end(), id) != namesInUse->end();
}

std::vector<SScreenButtonRow> GetScreenButtonRows(int type) {
    const SScreenButtonRow cancel{102, "IDS_CTRL_BUTTON_CANCEL", "Cancel"};
    if (IsProgressScreenType(type))
        return {cancel};
    // CScreenEditorModel::RefitControls skips these same four IDs, so a change here has to be
    // matched there.
    return {{100, "IDS_CTRL_BUTTON_NEXT", "Next"},
            {101, "IDS_CTRL_BUTTON_BACK", "Back"},
            cancel,
            {103, "IDS_CTRL_BUTTON_HELP", "Help"}};
}
