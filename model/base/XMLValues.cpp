#include "model/base/XMLValues.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

// Parses an optional sign and digits; the magnitude saturates at UINT64_MAX.
struct Parsed {
    bool negative = false;
    uint64_t magnitude = 0;
    bool overflow = false;
};

Parsed ParseNumber(const std::string& text, int base) {
    Parsed p;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        p.negative = text[i++] == '-';
    if (base == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] | 0x20) == 'x' &&
        DigitValue(i + 2 < text.size() ? text[i + 2] : 0) < 16)
        i += 2;
    for (; i < text.size(); ++i) {
        int d = DigitValue(text[i]);
        if (d >= base)
            break;
        if (p.magnitude > (UINT64_MAX - uint64_t(d)) / uint64_t(base))
            p.overflow = true;
        else
            p.magnitude = p.magnitude * uint64_t(base) + uint64_t(d);
    }
    return p;
}

std::string Format(const char* format, auto value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

bool WriteText(CQNXMLDocument& doc, const std::string& name, const std::string& text) {
    return doc.AddElementWithFlags(name.c_str(), text.c_str(), CQNXMLDocument::MNF_CHILD);
}

bool ReadText(CQNXMLDocument& doc, const std::string& name, std::string& text) {
    doc.ResetChildPosition();
    if (!doc.FindChildElement(name))
        return false;
    text = doc.GetChildElementText();
    return true;
}

} // namespace

int32_t XMLStrToLong(const std::string& text, int base) {
    Parsed p = ParseNumber(text, base);
    if (p.negative)
        return (p.overflow || p.magnitude > 0x80000000ull) ? INT32_MIN
                                                           : int32_t(-int64_t(p.magnitude));
    return (p.overflow || p.magnitude > 0x7FFFFFFFull) ? INT32_MAX : int32_t(p.magnitude);
}

uint32_t XMLStrToULong(const std::string& text, int base) {
    Parsed p = ParseNumber(text, base);
    if (p.overflow || p.magnitude > 0xFFFFFFFFull)
        return UINT32_MAX;
    uint32_t v = uint32_t(p.magnitude);
    return p.negative ? uint32_t(0u - v) : v;
}

bool WriteXMLString(CQNXMLDocument& doc, const std::string& name, const std::string& value) {
    return WriteText(doc, name, value);
}

bool WriteXMLInt(CQNXMLDocument& doc, const std::string& name, int32_t value) {
    return WriteText(doc, name, Format("%d", value));
}

bool WriteXMLUInt(CQNXMLDocument& doc, const std::string& name, uint32_t value) {
    return WriteText(doc, name, Format("%u", value));
}

bool WriteXMLULong(CQNXMLDocument& doc, const std::string& name, uint32_t value) {
    return WriteText(doc, name, Format("%u", value));
}

bool WriteXMLUInt64(CQNXMLDocument& doc, const std::string& name, uint64_t value) {
    return WriteText(doc, name, Format("%" PRIu64, value));
}

bool WriteXMLBool(CQNXMLDocument& doc, const std::string& name, bool value) {
    return WriteText(doc, name, value ? "1" : "0");
}

bool WriteXMLByte(CQNXMLDocument& doc, const std::string& name, uint8_t value) {
    return WriteText(doc, name, Format("%u", unsigned(value)));
}

bool WriteXMLShort(CQNXMLDocument& doc, const std::string& name, uint16_t value) {
    return WriteText(doc, name, Format("%u", unsigned(value)));
}

bool WriteXMLFloat(CQNXMLDocument& doc, const std::string& name, float value) {
    return WriteText(doc, name, Format("%f", double(value)));
}

bool WriteXMLColor(CQNXMLDocument& doc, const std::string& name, COLORREF value, char format) {
    bool ok;
    if (format == 'h') {
        const uint32_t rgb = ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
        ok = WriteText(doc, name, Format("%.6x", rgb));
    } else {
        ok = WriteText(doc, name, Format("%u", value));
    }
    return ok && doc.SetChildAttribute("format", format == 'h' ? "hex" : "dec");
}

bool WriteXMLBase64String(CQNXMLDocument& doc, const std::string& name, const std::string& value) {
    return WriteText(
        doc, name,
        XMLBase64Encode(reinterpret_cast<const unsigned char*>(value.data()), value.size()));
}

bool ReadXMLString(CQNXMLDocument& doc, const std::string& name, std::string& value) {
    return ReadText(doc, name, value);
}

bool ReadXMLInt(CQNXMLDocument& doc, const std::string& name, int32_t& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = XMLStrToLong(text);
    return true;
}

bool ReadXMLLong(CQNXMLDocument& doc, const std::string& name, int32_t& value) {
    return ReadXMLInt(doc, name, value);
}

bool ReadXMLUInt(CQNXMLDocument& doc, const std::string& name, uint32_t& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = uint32_t(XMLStrToLong(text));
    return true;
}

bool ReadXMLULong(CQNXMLDocument& doc, const std::string& name, uint32_t& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = XMLStrToULong(text);
    return true;
}

uint64_t XMLStrToUInt64(const std::string& text) {
    Parsed p = ParseNumber(text, 10);
    const uint64_t v = p.overflow ? UINT64_MAX : p.magnitude;
    return (p.negative && !p.overflow) ? 0 - v : v;
}

bool ReadXMLUInt64(CQNXMLDocument& doc, const std::string& name, uint64_t& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = XMLStrToUInt64(text);
    return true;
}

bool ReadXMLTime(CQNXMLDocument& doc, const std::string& name, uint64_t& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = XMLStrToULong(text);
    return true;
}

bool ReadXMLBool(CQNXMLDocument& doc, const std::string& name, bool& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = XMLStrToLong(text) != 0;
    return true;
}

bool ReadXMLByte(CQNXMLDocument& doc, const std::string& name, uint8_t& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = uint8_t(XMLStrToLong(text) & 0xFF);
    return true;
}

bool ReadXMLShort(CQNXMLDocument& doc, const std::string& name, uint16_t& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = uint16_t(XMLStrToLong(text) & 0xFFFF);
    return true;
}

bool ReadXMLShort(CQNXMLDocument& doc, const std::string& name, int16_t& value) {
    uint16_t v;
    if (!ReadXMLShort(doc, name, v))
        return false;
    value = int16_t(v);
    return true;
}

bool ReadXMLFloat(CQNXMLDocument& doc, const std::string& name, float& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = float(std::atof(text.c_str()));
    return true;
}

bool ReadXMLColor(CQNXMLDocument& doc, const std::string& name, COLORREF& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    std::string format = doc.GetChildAttribute("format");
    for (char& c : format)
        c = char((c >= 'A' && c <= 'Z') ? c + 32 : c);
    if (format == "hex") {
        const uint32_t rgb = uint32_t(XMLStrToLong(text, 16));
        value = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    } else {
        value = XMLStrToULong(text);
    }
    return true;
}

bool ReadXMLBase64String(CQNXMLDocument& doc, const std::string& name, std::string& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    const int need = XMLBase64Decode(text, nullptr, 0);
    std::vector<unsigned char> buffer(size_t(need) + 10, 0);
    XMLBase64Decode(text, buffer.data(), int(buffer.size()));
    // The stored form ends at the first zero byte.
    value.assign(reinterpret_cast<const char*>(buffer.data()));
    return true;
}

bool FindXMLElement(CQNXMLDocument& doc, const std::string& name) {
    if (doc.GetChildPosition() && doc.GetChildElementName() == name)
        return true;
    doc.ResetChildPosition();
    return doc.FindChildElement(name);
}

bool WriteXMLStringList(CQNXMLDocument& doc, const std::vector<std::string>& list,
                        const std::string& listName, const std::string& itemName) {
    if (!doc.AddChildElement(listName.c_str()) || !doc.EnterElement())
        return false;
    bool ok = true;
    for (const std::string& item : list)
        ok = WriteText(doc, itemName, item) && ok;
    doc.LeaveElement();
    return ok;
}

bool ReadXMLStringList(CQNXMLDocument& doc, std::vector<std::string>& list,
                       const std::string& listName, const std::string& itemName) {
    list.clear();
    doc.ResetChildPosition();
    if (!doc.FindChildElement(listName) || !doc.EnterElement())
        return false;
    while (doc.FindChildElement(itemName))
        list.push_back(doc.GetChildElementText());
    doc.LeaveElement();
    return true;
}

bool WriteXMLIntArray(CQNXMLDocument& doc, const std::string& name,
                      const std::vector<int32_t>& values) {
    if (!doc.AddChildElement(name.c_str()) || !doc.EnterElement())
        return false;
    bool ok = true;
    for (int32_t v : values) {
        if (!WriteXMLInt(doc, "array_item", v)) {
            ok = false;
            break;
        }
    }
    doc.LeaveElement();
    return ok;
}

bool ReadXMLWordArray(CQNXMLDocument& doc, const std::string& name, std::vector<uint16_t>& values) {
    doc.ResetChildPosition();
    if (!doc.FindChildElement(name) || !doc.EnterElement())
        return false;
    values.clear();
    while (doc.FindChildElement("array_item"))
        values.push_back(uint16_t(XMLStrToLong(doc.GetChildElementText()) & 0xFFFF));
    doc.LeaveElement();
    return true;
}
