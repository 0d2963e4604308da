// What every screen's Attributes page shares: the banner choice and its style, the help topics
// by screen type, the Screen ID check and the messages of the standard texts.
#pragma once

#include <string>
#include <vector>

// The progress screens (Progress Bars, Scrolling Text Progress, Custom Progress) have only a
// Cancel button; the others Next, Back, Cancel and Help.
bool IsProgressScreenType(int type);

// The banner radio buttons in order: top, side, none. The screen's banner style counts the
// other way (0 none, 1 side, 2 top). A value with no counterpart leaves CURRENT as it is.
int BannerChoiceFromStyle(int style, int current);
int BannerStyleFromChoice(int choice, int current);

// The Attributes page's help topic of a screen type; empty for a code that has none.
std::string GetAttributesHelpTopic(int type);
// The Style page's help topic of a screen type; empty for a code that has none.
std::string GetStyleHelpTopic(int type);
// The script page's help topic of a screen type ("SCREEN_EVENTS" for any other code).
std::string GetScreenEventsHelpTopic(int type);

// Whether ID would give the screen the name of another screen of its list: it differs from the
// name the screen had when the page opened and a screen of the list has it (both exact).
// Nothing is a duplicate without a list or without a starting name.
bool IsDuplicateScreenID(const std::string& id, const std::string& startingName,
                         const std::vector<std::string>* namesInUse);
inline constexpr const char* kDuplicateScreenIDText = "That Screen ID has already been used during this screen stage.";
inline constexpr const char* kDuplicateScreenIDCaption = "Duplicate Screen ID";

// One standard button of a screen: its control ID and the message of its text.
struct SScreenButtonRow {
    int id;
    const char* messageID;
    const char* label;
};
// The rows a screen type's page shows: Next, Back, Cancel and Help, or Cancel alone.
std::vector<SScreenButtonRow> GetScreenButtonRows(int type);
