// The dialogs the screen property pages open from folders above their own: the project
// settings' name dialog for the Style page's Save as Theme, and the package dialog for the
// Select Packages page's Edit, the screens' event-script page; and the other way round, the
// Style page in theme mode for the project theme page's Edit.
#pragma once

void InstallScreenPageDialogs();
