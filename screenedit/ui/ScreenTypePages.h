// The pages this folder builds for the screen property sheet: the type pages by screen type and
// the Style page. The sheet starts with them; further registrations add to or replace them.
#pragma once

#include "screenedit/ui/ScreenPropertiesDisplayer.h"

#include <map>

std::map<int, ScreenPageFactory> BuiltInScreenTypePages();
// The Style page on the screen's own style.
ScreenPageFactory BuiltInScreenStylePage();
