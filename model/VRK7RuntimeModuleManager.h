// The runtime module descriptions that the document offers to add to a project: every
// description file ("*.xml") of the runtime modules folder.
#pragma once

#include "model/VRK7RTMData.h"
#include "platform/ObjectList.h"

#include <string>

class CVRK7RuntimeModuleManager {
public:
    virtual ~CVRK7RuntimeModuleManager() = default;

    // Replaces the list by the descriptions of the folder that load; files that do not load
    // are left out. A missing folder is reported ("Invalid Runtime Modules folder: ...") and
    // leaves the list empty.
    void LoadModules(const std::string& folder);
    // The first module whose name equals NAME without regard to case, or null.
    CVRK7RTMData* FindModule(const std::string& name) const;
    void DeleteAll() { m_modules.RemoveAll(); }

    const CObjectList<CVRK7RTMData>& GetModules() const { return m_modules; }

private:
    CObjectList<CVRK7RTMData> m_modules;
};
