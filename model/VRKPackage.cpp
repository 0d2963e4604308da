#include "model/VRKPackage.h"

#include "common/QNXMLDocument.h"
#include "model/base/SessionVariableManager.h"
#include "model/base/VRKLanguageMapManager.h"
#include "model/base/XMLValues.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

VRK_IMPLEMENT_SERIAL(CVRKPackage, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CVRKPackage::CVRKPackage() {
    m_languageManager.SetLanguageList(&m_languages);
}

void CVRKPackage::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        char size[32];
        std::snprintf(size, sizeof size, "%" PRId64, m_nSize);
        ar << int32_t(1) << m_strID << m_nInstall << m_nEnabled << m_nAddSpace << std::string(size);
        m_languages.Serialize(ar);
        return;
    }
    int32_t version;
    std::string size;
    ar >> version >> m_strID >> m_nInstall >> m_nEnabled >> m_nAddSpace >> size;
    m_nSize = std::strtoll(size.c_str(), nullptr, 10);
    // The selection points into the tables about to go.
    m_languageManager.SetSelectedLanguage(nullptr);
    m_languages.RemoveAll();
    m_languages.Serialize(ar);
}

bool CVRKPackage::WriteXML(CQNXMLDocument& doc) const {
    doc.AddChildElement("Package");
    doc.EnterElement();
    WriteXMLString(doc, "ID", m_strID);
    WriteXMLInt(doc, "Install", m_nInstall);
    WriteXMLInt(doc, "Enabled", m_nEnabled);
    WriteXMLInt(doc, "AddSpace", m_nAddSpace);
    WriteXMLLanguages(doc, m_languages);
    doc.LeaveElement();
    return true;
}

bool CVRKPackage::ReadXML(CQNXMLDocument& doc) {
    if (doc.GetChildElementName() != "Package" || !doc.EnterElement())
        return false;
    if (!ReadXMLString(doc, "ID", m_strID)) {
        doc.LeaveElement();
        return false;
    }
    ReadXMLInt(doc, "Install", m_nInstall);
    ReadXMLInt(doc, "Enabled", m_nEnabled);
    ReadXMLLong(doc, "AddSpace", m_nAddSpace);
    m_languageManager.SetSelectedLanguage(nullptr);
    m_languages.RemoveAll();
    ReadXMLLanguages(doc, m_languages);
    doc.LeaveElement();
    return true;
}

void CVRKPackage::SyncLanguages(const CObjectList<CVRKLanguageMap>& projectLanguages,
                                const CVRKLanguageMapManager& languageMap) {
    for (const auto& language : projectLanguages) {
        if (CVRKLanguageFile* table =
                m_languageManager.FindLanguage(language->m_nPrimary, language->m_secondary)) {
            table->m_language.m_nDefault = language->m_nDefault;
            continue;
        }
        const CVRKLanguageFile* defaultTable = m_languageManager.FindDefaultLanguage();
        auto* table = new CVRKLanguageFile;
        CopyLanguageMap(language.get(), &table->m_language);
        table->m_language.m_nDefault = language->m_nDefault;
        if (defaultTable) {
            for (const auto& message : defaultTable->m_messages)
                table->m_messages.AddTail(new CVRKMessageID(message->m_strID, message->m_strText));
        } else {
            FillDefaultPackageMessages(table->m_messages);
        }
        m_languages.AddTail(table);
    }
    for (size_t i = m_languages.GetCount(); i-- > 0;) {
        const CVRKLanguageMap& language = m_languages[i]->m_language;
        if (languageMap.FindLanguage(language.m_nPrimary, language.m_secondary))
            continue;
        if (m_languageManager.GetSelectedLanguage() == m_languages[i])
            m_languageManager.SetSelectedLanguage(nullptr);
        m_languages.RemoveAt(i);
    }
}

void CVRKPackage::ExpandConstants(const CSessionVariableManager& variables) {
    m_strID = variables.ExpandSessionVariables(m_strID);
    for (const auto& table : m_languages)
        for (const auto& message : table->m_messages)
            message->m_strText = variables.ExpandSessionVariables(message->m_strText);
}

bool SetPackageMessage(CObjectList<CVRKMessageID>& messages, const std::string& id,
                       const std::string& text) {
    if (!IsValidMessageID(id))
        return false;
    for (const auto& message : messages) {
        if (message->m_strID == id) {
            message->m_strText = text;
            return true;
        }
    }
    messages.AddTail(new CVRKMessageID(id, text));
    return true;
}

void FillDefaultPackageMessages(CObjectList<CVRKMessageID>& messages) {
    SetPackageMessage(messages, "IDS_PACKAGE_NAME", "New Package");
    SetPackageMessage(messages, "IDS_PACKAGE_DESCRIPTION", "Package description...");
}
