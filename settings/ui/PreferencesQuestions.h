// Questions whose answer the designer's preferences can give once and for all.
#pragma once

#include "settings/Preferences.h"

#include <string>

class QWidget;

// Whether a file's destination should follow its new source location. The preferences answer
// without asking when FileDestinationOption is 0 (always) or 1 (never); otherwise the user is
// asked, and a ticked "do not ask again" keeps the answer in memory (0 after Yes, 1 after No)
// after a notice that says where to change it. The record is saved by its next save.
bool ConfirmDestinationUpdate(CPreferences& preferences, QWidget* parent,
                              const std::string& question = std::string());
