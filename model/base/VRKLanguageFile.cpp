/*
 * Stores a language's message table in an archive or as XML, and reads it back. In XML each
 * message is an element named by its ID, so IDs are checked before writing and again while
 * reading. The XML reader may start at the table's element or at its parent, and the helpers at
 * the end build on it to load a single file or a list of tables.
 */
#include "model/base/VRKLanguageFile.h"

#include "common/QNXMLDocument.h"
#include "platform/FileFind.h"

#include <memory>
#include <utility>

VRK_IMPLEMENT_SERIAL(CVRKLanguageFile, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

void CVRKLanguageFile::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1);
        m_language.Serialize(ar);
        m_messages.Serialize(ar);
        return;
    }
    int32_t version;
    // Nothing here branches on the version, but it must be read to bring the archive to the
    // language record behind it.
    ar >> version;
    m_language.Serialize(ar);
    m_messages.RemoveAll();
    m_messages.Serialize(ar);
}

CVRKMessageID* CVRKLanguageFile::FindMessage(const std::string& id) const {
    for (const auto& message : m_messages)
        if (message->m_strID == id)
            return &*message;
    return nullptr;
}

bool CVRKLanguageFile::HasWritableIDs() const {
    for (const auto& message : m_messages)
        if (!IsValidMessageID(message->m_strID))
            return false;
    return true;
}

void CVRKLanguageFile::WriteContent(CXMLOutput out) const {
    m_language.WriteXML(out);
    out.Open("Messages");
    for (const auto& message : m_messages)
        out.AddChild(message->m_strID, message->m_strText);
    out.Close();
}

int CVRKLanguageFile::WriteXML(CXMLOutput out) const {
    // An ID that is no element name would make the whole file unreadable: write nothing.
    if (!HasWritableIDs() || !out.Open("VRK70Messages"))
        return 0;
    // Both writers share this content; they differ in how the enclosing element is opened and
    // whether it is closed.
    WriteContent(out);
    out.Close();
    return 1;
}

int CVRKLanguageFile::WriteXML(CQNXMLDocument& doc, bool asRoot) const {
    if (!asRoot)
        return WriteXML(CXMLOutput(doc));
    // A root element becomes current at once.
    if (!HasWritableIDs() || !doc.AddElement("VRK70Messages"))
        return 0;
    // Nothing is closed here, so the new root stays the current element for the caller.
    WriteContent(doc);
    return 1;
}

bool CVRKLanguageFile::ReadXML(CQNXMLDocument& doc) {
    bool entered = false;
    if (doc.GetChildElementName() == "VRK70Messages") {
        if (!doc.EnterElement())
            return false;
        entered = true;
    } else if (doc.GetTagName() != "VRK70Messages") {
        return false;
    }
    // Climbs back only if this call went down, so a failed read does not leave the caller one
    // level too deep.
    auto fail = [&] {
        if (entered)
            doc.LeaveElement();
        return false;
    };
    doc.ResetChildPosition();
    if (!doc.FindChildElement("Language"))
        return fail();
    m_language.ReadXML(doc);
    // The search starts over from the first child, so Messages may also stand before Language.
    doc.ResetChildPosition();
    if (!doc.FindChildElement("Messages"))
        return fail();
    doc.EnterElement();
    // Messages gather in a local list and replace the table's own only after the last one has
    // passed, so a bad ID halfway through keeps the old messages.
    CObjectList<CVRKMessageID> messages;
    while (doc.FindChildElement()) {
        std::string id = doc.GetChildElementName();
        // The parser takes some names that no writer could write back; refuse the table
        // before its old messages are gone.
        if (!IsValidMessageID(id)) {
            // Two levels may need leaving: Messages here, then the table's own element in fail.
            doc.LeaveElement();
            return fail();
        }
        messages.AddTail(new CVRKMessageID(std::move(id), doc.GetChildElementText()));
    }
    doc.LeaveElement();
    m_messages = std::move(messages);
    // Entered or read in place, the reader ends one level up.
    doc.LeaveElement();
    return true;
}

bool LoadLanguageFile(const std::string& path, CVRKLanguageFile* table, std::string* reason) {
    // The reason is optional: with a null pointer the caller just gets false.
    auto fail = [reason](const std::string& cause) {
        if (reason)
            *reason = cause;
        return false;
    };
    if (!table || path.empty())
        return fail("no file named");
    CQNXMLDocument doc;
    if (!doc.LoadFile(ResolveCase(path)))
        return fail(doc.GetError());
    doc.ResetToTop();
    if (!doc.FindElement("VRK70Messages"))
        return fail("no VRK70Messages element");
    if (!table->ReadXML(doc))
        return fail("its messages cannot be read");
    return true;
}

void WriteXMLLanguages(CXMLOutput out, const CObjectList<CVRKLanguageFile>& tables) {
    out.Open("Languages");
    // A table with an unwritable ID adds nothing, and the ones after it are still written.
    for (const auto& table : tables)
        table->WriteXML(out);
    out.Close();
}

void ReadXMLLanguages(CQNXMLDocument& doc, CObjectList<CVRKLanguageFile>& tables) {
    doc.ResetChildPosition();
    // Tables read are appended to those the caller already has; without a Languages element the
    // list stays as it is.
    if (!doc.FindChildElement("Languages"))
        return;
    doc.EnterElement();
    while (doc.FindChildElement("VRK70Messages")) {
        auto table = std::make_unique<CVRKLanguageFile>();
        // Having entered the table's element, the reader climbs out of it on success and on a
        // failed read alike, so the loop goes on with the next sibling; a table that fails is
        // freed and skipped.
        if (table->ReadXML(doc))
            tables.AddTail(table.release());
    }
    doc.LeaveElement();
}
