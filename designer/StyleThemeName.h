// Lets the screen Style page's Save as Theme ask for the new theme's name with the project
// settings' name dialog, which lives above the page's folder.
#pragma once

void InstallStyleThemeNameAsker();
