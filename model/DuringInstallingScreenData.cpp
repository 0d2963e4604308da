#include "model/DuringInstallingScreenData.h"

#include "common/QNXMLDocument.h"
#include "model/ScreenFactory.h"
#include "model/base/XMLValues.h"

#include <cstdlib>
#include <memory>

VRK_IMPLEMENT_SERIAL(CDuringInstallingScreenData, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CDuringInstallingScreenData::Reset() {
    m_screens.RemoveAll();
    m_nShowProgress = 1;
}

void CDuringInstallingScreenData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_nShowProgress;
        m_screens.Serialize(ar);
        return;
    }
    int32_t version;
    ar >> version >> m_nShowProgress;
    m_screens.RemoveAll();
    m_screens.Serialize(ar);
}

bool CDuringInstallingScreenData::WriteXML(CQNXMLDocument& doc) const {
    doc.AddChildElement("DuringInstScreenData");
    doc.EnterElement();
    WriteXMLInt(doc, "ShowProgress", m_nShowProgress);
    doc.AddChildElement("Screens");
    doc.EnterElement();
    for (const auto& screen : m_screens)
        screen->WriteXML(doc, 1);
    doc.LeaveElement();
    doc.LeaveElement();
    return true;
}

bool CDuringInstallingScreenData::ReadXML(CQNXMLDocument& doc) {
    m_strError.clear();
    if (!FindXMLElement(doc, "DuringInstScreenData"))
        return true;
    doc.EnterElement();
    ReadXMLInt(doc, "ShowProgress", m_nShowProgress);
    bool ok = true;
    doc.ResetChildPosition();
    if (doc.FindChildElement("Screens")) {
        doc.EnterElement();
        ok = ReadXMLScreens(doc, true, m_screens, m_strError);
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return ok;
}

bool ReadXMLScreens(CQNXMLDocument& doc, bool whileInstalling, CObjectList<CVRKScreenBase>& screens,
                    std::string& error) {
    CObjectList<CVRKScreenBase> read;
    doc.ResetChildPosition();
    while (doc.FindChildElement("Screen")) {
        doc.EnterElement();
        doc.ResetChildPosition();
        const bool hasType = doc.FindChildElement("Type");
        const std::string typeText = hasType ? doc.GetChildElementText() : std::string();
        doc.LeaveElement();
        if (!hasType)
            continue;
        const unsigned long type = std::strtoul(typeText.c_str(), nullptr, 10);
        if (!IsScreenTypeNumber(unsigned(type)) || type != unsigned(type))
            continue;
        std::unique_ptr<CVRKScreenBase> screen(CreateScreenObject(unsigned(type), whileInstalling));
        if (!screen) {
            error = "Screen type " + std::to_string(type) +
                    " is not available, so the screen list cannot be read.";
            return false;
        }
        // A screen that refuses its element may leave the document anywhere inside it.
        const uint32_t parent = doc.GetParentPosition(), current = doc.GetPosition(),
                       child = doc.GetChildPosition();
        if (screen->ReadXML(doc, 1))
            read.AddTail(screen.release());
        else
            doc.SetPositions(parent, current, child);
    }
    screens = std::move(read);
    return true;
}
