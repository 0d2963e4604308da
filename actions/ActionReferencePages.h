// The reference pages of the action catalogue, one HTML page per built-in action (its name,
// description, arguments with their types and defaults, and return value) and an index by
// category. The build writes them into both help folders from the shipped definitions, so the
// pages the code editor's F1 opens always say what the definitions say.
#pragma once

#include "actions/ActionTemplate.h"

#include <string>
#include <vector>

// The page's file name inside the help folder's actions folder: "File.Copy.htm".
std::string ActionReferencePageName(const CActionTemplate& action);
// The page of one action, as UTF-8 HTML.
std::string ActionReferencePage(const CActionTemplate& action);
// "index.htm": every action listed by category (the part of its name before the first dot), in
// the given order, each linking to its page. HOMELINK, when not empty, is the help's start page
// relative to the actions folder.
std::string ActionReferenceIndex(const std::vector<const CActionTemplate*>& actions, const std::string& homeLink);

// Writes every built-in action's page and the index into FOLDER (created when missing), each
// saved whole; a page whose text is already there is left alone. False with the reason in
// ERROR when a page cannot be written.
bool WriteActionReferencePages(const std::vector<const CActionTemplate*>& actions, const std::string& folder,
                               const std::string& homeLink, std::string& error);
