// Lists of records in XML: a list element named after the list, holding one element per record,
// which the record writes and reads itself. The readers empty the list first; a missing list
// element reads as an empty list.
//
// A record that cannot be read makes the reader return false and is described in problems (when
// given); the records after it are still read as themselves, so one damaged entry never turns
// the rest of the list into defaults. The record that failed keeps what could be read of it.
#pragma once

#include "common/XMLOutput.h"
#include "platform/ObjectList.h"

#include <string>
#include <vector>

class CActionPluginInfo;
class CActionPluginManager;
class CPrimerFile;
class CQNEvent;
class CQNXMLDocument;
class CSetupDependency;
class CVRKScreenBase;

using XMLReadProblems = std::vector<std::string>;

// The line of the load's problems for a record that a reader left out: its element name, its
// number in the list (from 1), its name when it has one, the list or section it stood in and
// why it could not be kept, as in
//   Screen 2 "Welcome" of BeforeInstallingScreens was left out: it has no Type.
std::string DroppedRecordText(const std::string& item, size_t index, const std::string& name,
                              const std::string& place, const std::string& why);

// "Events" with one "Event", "PrimerFiles" with one "PrimerFile", "DependencyModules" with one
// "Dependency", "ActionPlugins" with one "Plugin" per record. True when every record was
// written; the first record that fails ends the list.
bool WriteXMLEventList(CXMLOutput out, const CObjectList<CQNEvent>& list);
bool WriteXMLPrimerFiles(CXMLOutput out, const CObjectList<CPrimerFile>& list);
bool WriteXMLDependencyModules(CXMLOutput out, const CObjectList<CSetupDependency>& list);
bool WriteXMLActionPlugins(CXMLOutput out, const CObjectList<CActionPluginInfo>& list);

bool ReadXMLEventList(CQNXMLDocument& doc, CObjectList<CQNEvent>& list,
                      XMLReadProblems* problems = nullptr);
bool ReadXMLPrimerFiles(CQNXMLDocument& doc, CObjectList<CPrimerFile>& list,
                        XMLReadProblems* problems = nullptr);
bool ReadXMLDependencyModules(CQNXMLDocument& doc, CObjectList<CSetupDependency>& list,
                              XMLReadProblems* problems = nullptr);
// A plug-in that is installed (found by its relative path in installed) takes the installed
// file's path and name; any other keeps what its element held.
bool ReadXMLActionPlugins(CQNXMLDocument& doc, CObjectList<CActionPluginInfo>& list,
                          const CActionPluginManager* installed,
                          XMLReadProblems* problems = nullptr);

// A list element of the given name with one "Screen" element per screen, message tables
// included; true.
bool WriteXMLScreenList(CXMLOutput out, CObjectList<CVRKScreenBase>& screens,
                        const std::string& name);
// The screens of the named list element, by the rules of ReadXMLScreens; a missing list element
// reads as an empty list. Each screen left out is described in problems. A screen type this
// program cannot make means the list cannot be read: the result is false, the list stays as it
// was and the reason goes to problems.
bool ReadXMLScreenList(CQNXMLDocument& doc, CObjectList<CVRKScreenBase>& screens,
                       const std::string& name, bool whileInstalling,
                       XMLReadProblems* problems = nullptr);
