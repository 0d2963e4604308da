// Feeds arbitrary bytes to the XML parser, then walks, reads and edits the result. Besides
// memory errors it traps when an edit of a well-formed document leaves offsets that a fresh
// parse of the same text would not give, and when the text writer, driven by the input, writes
// other bytes than the document's editing calls.
#include "common/QNXMLDocument.h"
#include "common/XMLTextWriter.h"

#include <cstdlib>
#include <string>

namespace {

void Dump(const CQNXMLDocument& doc, uint32_t pos, std::string& out) {
    for (; pos; pos = doc.ElementAt(pos).iElemNext) {
        const XMLElementRecord& rec = doc.ElementAt(pos);
        out += std::to_string(rec.nStart) + "+" + std::to_string(rec.nLength) + "/" +
               std::to_string(rec.StartTagLen()) + "/" + std::to_string(rec.EndTagLen()) + "(";
        Dump(doc, rec.iElemChild, out);
        out += ")";
    }
}

std::string Dump(const CQNXMLDocument& doc) {
    std::string out = std::to_string(doc.ElementAt(0).nLength) + ":";
    Dump(doc, doc.ElementAt(0).iElemChild, out);
    return out;
}

// Visits every element depth first through the cursors, reading everything readable.
void Walk(CQNXMLDocument& doc, int depth) {
    while (doc.FindElement()) {
        (void)doc.GetTagName();
        (void)doc.GetElementText();
        (void)doc.GetAttribute("a");
        (void)doc.GetAttributeNameAt(doc.GetPosition(), 0);
        (void)doc.GetOuterMarkupAt(doc.GetPosition());
        (void)doc.GetInnerMarkupAt(doc.GetPosition());
        (void)doc.GetElementPath(doc.GetPosition());
        if (depth < 64 && doc.EnterElement()) {
            Walk(doc, depth + 1);
            doc.LeaveElement();
        }
    }
}

// The same calls through the document and the text writer, their order, names, texts and
// values taken from the input. Where the writer refuses a call that it leaves to the document
// (entering with no child just added, an attribute of an earlier element) the document is not
// asked either.
void CompareWriter(const uint8_t* data, size_t size) {
    size_t i = 0;
    auto text = [&](size_t longest) {
        std::string s;
        for (size_t n = i < size ? data[i++] % (longest + 1) : 0; n > 0 && i < size; --n, ++i)
            s += data[i] ? char(data[i]) : ' '; // the document takes texts up to a NUL
        return s;
    };
    auto name = [&] {
        std::string s = text(6);
        for (char& c : s)
            c = char('a' + uint8_t(c) % 26);
        return s.empty() ? std::string("n") : s;
    };
    CQNXMLDocument doc;
    CXMLTextWriter writer;
    // Both begin as the project file does: a root element whose end tag closes the text.
    doc.SetDocument("<r>\r\n</r>");
    doc.ResetToTop();
    doc.FindElement("r");
    writer.AddRootElement("r");
    while (i < size) {
        switch (data[i++] % 5) {
        case 0: {
            const std::string n = name(), t = text(12);
            if (doc.AddChildElement(n.c_str(), t.c_str()) != writer.AddChildElement(n, t))
                std::abort();
            break;
        }
        case 1: {
            const int value = i < size ? int(int8_t(data[i++])) * 1000 : 0;
            const std::string n = name();
            if (doc.AddChildElement(n.c_str(), value) != writer.AddChildElement(n, value))
                std::abort();
            break;
        }
        case 2: {
            const std::string n = name(), v = text(12);
            if (writer.SetChildAttribute(n, v) && !doc.SetChildAttribute(n.c_str(), v.c_str()))
                std::abort();
            break;
        }
        case 3:
            if (writer.EnterElement() && !doc.EnterElement())
                std::abort();
            break;
        default:
            if (doc.LeaveElement() != writer.LeaveElement())
                std::abort();
            break;
        }
    }
    if (writer.TakeText() != doc.GetDoc())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CQNXMLDocument doc(text);
    const bool wellFormed = doc.IsWellFormed();
    Walk(doc, 0);

    doc.ResetToTop();
    while (uint32_t type = doc.FindNextNode(0)) {
        (void)doc.GetNodeName();
        (void)doc.GetElementText();
        if (type == CQNXMLDocument::MNT_ELEMENT && doc.EnterElement()) {
            while (doc.FindNextNode(0))
                (void)doc.GetElementText();
            doc.LeaveElement();
        }
    }

    (void)GetDeclaredXMLEncoding(text);
    (void)UTF8ToANSI(text);
    std::string buffer(size_t(XMLBase64Decode(text, nullptr, 0)), '\0');
    (void)XMLBase64Decode(text, reinterpret_cast<unsigned char*>(buffer.data()),
                          int(buffer.size()));

    // Edits: a child with text, an attribute, a node, a removal.
    doc.ResetToTop();
    if (doc.FindElement()) {
        doc.SetAttribute("a", "v\"<&>");
        doc.AddChildElement("n", "t<&>");
        doc.AddChildElement("m");
        doc.SetChildAttribute("k", 1);
        if (doc.EnterElement()) {
            doc.InsertNode(CQNXMLDocument::MNT_COMMENT, "c");
            doc.AddElement("after");
            doc.LeaveElement();
        }
        doc.ResetChildPosition();
        if (doc.FindChildElement())
            doc.RemoveChildElement();
        if (doc.FindChildElement()) {
            doc.SetElementContentAt(doc.GetChildPosition(), "<p><q/></p>");
            doc.SetChildElementText("x]]>y", CQNXMLDocument::MNF_WITHCDATA);
            doc.SetChildElementText("x<y");
            doc.RemoveAttributeAt(doc.GetChildPosition(), "a");
        }
        doc.RemoveAttributeAt(doc.GetPosition(), "a");
        if (doc.EnterElement()) {
            if (doc.FindNextNode(CQNXMLDocument::MNT_TEXT | CQNXMLDocument::MNT_COMMENT))
                doc.RemoveNode();
            doc.LeaveElement();
        }
        // The input's first bytes as markup; offsets stay right when they parse cleanly.
        const std::string markup = text.substr(0, 48);
        const bool cleanMarkup = doc.AddSubDocument(markup.c_str(), CQNXMLDocument::MNF_CHILD) &&
                                 markup.find('\0') == std::string::npos;
        if (wellFormed && cleanMarkup) {
            CQNXMLDocument fresh(doc.GetDoc());
            if (!fresh.IsWellFormed() || Dump(fresh) != Dump(doc))
                std::abort();
        }
        Walk(doc, 0);
    }
    CompareWriter(data, size);
    return 0;
}
