// Lets package trees on screens find the open project's packages.
#pragma once

// Installs, once, the source that answers from the open project document's package list.
void InstallDocumentPackages();
