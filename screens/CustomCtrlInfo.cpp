/*
 * Moves one placed control's record to and from a binary archive and an XML element. The archive
 * keeps the rectangle's four edges, the XML its left top corner with width and height. In both
 * forms the package tree follows the control's own fields and is handled by m_packageTree.
 */
#include "screens/CustomCtrlInfo.h"

#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"

#include <cstdint>
#include <string>

VRK_IMPLEMENT_SERIAL(CCustomCtrlInfo, 1)

namespace {
constexpr const char* kElement = "CustomCtrlInfo";
}

void CCustomCtrlInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << int32_t(m_nID) << int32_t(m_rect.left) << int32_t(m_rect.top) << int32_t(m_rect.right)
           << int32_t(m_rect.bottom);
    } else {
        int32_t version = 0, id = 0, left = 0, top = 0, right = 0, bottom = 0;
        // The record has no field names, so this order must match the writes above.
        ar >> version >> id >> left >> top >> right >> bottom;
        m_nID = id;
        m_rect = {left, top, right, bottom};
    }
    m_packageTree.Serialize(ar);
}

bool CCustomCtrlInfo::ReadXML(CQNXMLDocument& doc, std::string* problem) {
    // A loop over entries has already found its element; searching again from the start would
    // return the first entry each time.
    if (doc.GetChildElementName() != kElement) {
        doc.ResetChildPosition();
        if (!doc.FindChildElement(kElement))
            return false;
    }
    const auto number = [&doc](const char* name) {
        return ReadXMLAttributeInt(doc, doc.GetChildPosition(), name);
    };
    const int left = number("Left"), top = number("Top");
    // Left 10 and Width 100 give right 110.
    m_rect = {left, top, left + number("Width"), top + number("Height")};
    m_nID = number("ID");
    // The attributes belong to the current child, so they are read before its contents are
    // entered.
    doc.EnterElement();
    m_packageTree.ReadXML(doc, problem);
    doc.LeaveElement();
    return true;
}

bool CCustomCtrlInfo::WriteXML(CXMLOutput out) const {
    const std::string left = std::to_string(m_rect.left), top = std::to_string(m_rect.top),
                      width = std::to_string(m_rect.Width()), height = std::to_string(m_rect.Height()),
                      id = std::to_string(m_nID);
    const std::initializer_list<CXMLOutput::Attribute> attributes = {
        {"Left", left}, {"Top", top}, {"Width", width}, {"Height", height}, {"ID", id}};
    if (!m_packageTree.GetRoot())
        return out.AddChild(kElement, {}, attributes);
    if (!out.Open(kElement, attributes))
        return false;
    m_packageTree.WriteXML(out);
    out.Close();
    return true;
}
