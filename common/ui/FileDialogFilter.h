// File-type filters written the way the program's dialogs give them ("Text (*.txt)|*.txt|All
// Files (*.*)|*.*||": description and pattern list in turns, ended by an empty item) as the
// name filters of a Qt file dialog.
#pragma once

#include <QStringList>
#include <string>

// One name filter a pair: the description followed by its patterns in parentheses (";"
// between patterns becomes a space, "*.*" becomes "*"). A description that shows its patterns itself keeps them:
// a dialog with QFileDialog::HideNameFilterDetails shows it as it was written.
QStringList NameFiltersFromFilter(const std::string& filter);
