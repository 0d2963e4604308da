// One entry of a package tree: a category (with its number) or a package (with its ID), its
// initial check state, whether the setup's user may change it, and whether a category shows
// open. The preview fills the remaining fields on the records it hangs on its items.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;
class CScreenPackage;
template <class R>
class CFieldTable;

class CPackageTreeData {
public:
    virtual ~CPackageTreeData() = default;

    // Version, type, nCtrlID, CtrlID, Install, Enabled, Expanded.
    void Serialize(CArchive& ar);
    // Reads the pck_data child of the current element; its children may stand in any order and
    // a missing one keeps the field. False without pck_data.
    bool ReadXML(CQNXMLDocument& doc);
    // Adds a pck_data child.
    void WriteXML(CXMLOutput out) const;

    bool IsCategory() const { return type == 0; }

    // 0 category; any other value a package (1 when this program makes one).
    int32_t type = -1;
    // The category's number, 0 to 127; its messages are numbered nCtrlID + 1. 0 for packages.
    int32_t nCtrlID = 0;
    // The package ID of a package entry.
    std::string CtrlID;
    int32_t Install = 1;
    int32_t Enabled = 1;
    int32_t Expanded = 0;

    // Filled by a preview; never stored.
    std::string m_strDescription;
    std::string m_strDisplayName;
    int64_t m_nSize = 0;
    int m_nStateImage = 0;
    // The project's package of a package entry (not owned).
    CScreenPackage* m_pPackage = nullptr;

private:
    static const CFieldTable<CPackageTreeData>& Fields();
};
