// Paths of this machine as a project stores them.
#pragma once

#include <string>

class CDesignDoc;

// A path of this machine as the project stores it: in the saved project's folder as
// "#PROJECTFILEDIR#/rest", in the program's folder as "#VRKDIR#/rest" (the nearer folder wins
// when one holds the other), any other path as it is. CDesignDoc::ExpandDesignTimePath turns it
// back, so the project keeps working when its folder or the program moves.
std::string ContractDesignTimePath(const CDesignDoc& document, const std::string& path);
