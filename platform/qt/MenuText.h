// Menu items whose text is a name the user gave.
#pragma once

#include "platform/qt/QtText.h"

#include <QString>
#include <string>

// The name as the text of a menu item: each "&" doubled, so that it shows as itself and marks no
// letter ("Audit & Template" stays that).
inline QString ToQtMenuText(const std::string& name) {
    return ToQt(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}
