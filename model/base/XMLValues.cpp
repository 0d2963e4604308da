#include "model/base/XMLValues.h"

#include "model/base/XMLReadNotes.h"

#include "platform/NumberText.h"
#include "platform/TextCase.h"

namespace {

bool WriteText(CXMLOutput out, std::string_view name, const std::string& text) {
    return out.AddChild(name, text);
}

bool ReadText(CQNXMLDocument& doc, const std::string& name, std::string& text) {
    doc.ResetChildPosition();
    if (!doc.FindChildElement(name))
        return false;
    text = doc.GetChildElementText();
    return true;
}

constexpr int64_t kInt32Min = INT32_MIN;
constexpr uint64_t kInt32Max = INT32_MAX;
constexpr uint64_t kUInt32Max = UINT32_MAX;

// Notes a number read from the child at the child position that its field could not hold.
template <class T>
void Check(const CQNXMLDocument& doc, const std::string& text, int64_t lowest, uint64_t highest, T kept) {
    CheckNumberRead(doc, doc.GetChildPosition(), text, lowest, highest, kept);
}

} // namespace

bool WriteXMLString(CXMLOutput out, std::string_view name, const std::string& value) {
    return WriteText(out, name, value);
}

bool WriteXMLInt(CXMLOutput out, std::string_view name, int32_t value) {
    return out.AddNumber(name, value);
}

bool WriteXMLUInt(CXMLOutput out, std::string_view name, uint32_t value) {
    return out.AddNumber(name, value);
}

bool WriteXMLULong(CXMLOutput out, std::string_view name, uint32_t value) {
    return out.AddNumber(name, value);
}

bool WriteXMLUInt64(CXMLOutput out, std::string_view name, uint64_t value) {
    return out.AddNumber(name, value);
}

bool WriteXMLBool(CXMLOutput out, std::string_view name, bool value) {
    return WriteText(out, name, value ? "1" : "0");
}

bool WriteXMLByte(CXMLOutput out, std::string_view name, uint8_t value) {
    return out.AddNumber(name, value);
}

bool WriteXMLShort(CXMLOutput out, std::string_view name, uint16_t value) {
    return out.AddNumber(name, value);
}

bool WriteXMLFloat(CXMLOutput out, std::string_view name, float value) {
    // Six decimals, as "%f" writes them.
    return WriteText(out, name, RealToText(value, 6));
}

bool WriteXMLColor(CXMLOutput out, std::string_view name, COLORREF value, char format) {
    if (format == 'h') {
        char hex[6];
        return out.AddChild(name, XMLHexColorText(hex, value), {{"format", "hex"}});
    }
    return out.AddChild(name, CDecimalText(value), {{"format", "dec"}});
}

bool WriteXMLBase64String(CXMLOutput out, std::string_view name, const std::string& value) {
    return WriteText(
        out, name,
        XMLBase64Encode(reinterpret_cast<const unsigned char*>(value.data()), value.size()));
}

std::string_view XMLHexColorText(char* buffer, COLORREF color) {
    const uint32_t rgb = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    static const char kDigits[] = "0123456789abcdef";
    for (int i = 0; i < 6; ++i)
        buffer[i] = kDigits[(rgb >> (20 - 4 * i)) & 0xF];
    return std::string_view(buffer, 6);
}

COLORREF XMLColorFromText(const std::string& text, const std::string& format) {
    if (!AsciiEqualNoCase(format, "hex"))
        return TextToUInt32(text);
    const uint32_t rgb = uint32_t(TextToInt32(text, 16));
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

bool ReadXMLString(CQNXMLDocument& doc, const std::string& name, std::string& value) {
    return ReadText(doc, name, value);
}

bool ReadXMLInt(CQNXMLDocument& doc, const std::string& name, int32_t& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = TextToInt32(text);
    Check(doc, text, kInt32Min, kInt32Max, value);
    return true;
}

bool ReadXMLLong(CQNXMLDocument& doc, const std::string& name, int32_t& value) {
    return ReadXMLInt(doc, name, value);
}

bool ReadXMLUInt(CQNXMLDocument& doc, const std::string& name, uint32_t& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = uint32_t(TextToInt32(text));
    Check(doc, text, kInt32Min, kInt32Max, value);
    return true;
}

bool ReadXMLULong(CQNXMLDocument& doc, const std::string& name, uint32_t& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = TextToUInt32(text);
    Check(doc, text, kInt32Min, kUInt32Max, value);
    return true;
}

bool ReadXMLUInt64(CQNXMLDocument& doc, const std::string& name, uint64_t& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = TextToUInt64(text);
    Check(doc, text, INT64_MIN, UINT64_MAX, value);
    return true;
}

bool ReadXMLTime(CQNXMLDocument& doc, const std::string& name, uint64_t& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = TextToUInt32(text);
    Check(doc, text, kInt32Min, kUInt32Max, value);
    return true;
}

bool ReadXMLBool(CQNXMLDocument& doc, const std::string& name, bool& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = TextToInt32(text) != 0;
    Check(doc, text, kInt32Min, kInt32Max, int(value));
    return true;
}

bool ReadXMLByte(CQNXMLDocument& doc, const std::string& name, uint8_t& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = uint8_t(TextToInt32(text) & 0xFF);
    Check(doc, text, INT8_MIN, UINT8_MAX, int(value));
    return true;
}

bool ReadXMLShort(CQNXMLDocument& doc, const std::string& name, uint16_t& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = uint16_t(TextToInt32(text) & 0xFFFF);
    Check(doc, text, INT16_MIN, UINT16_MAX, int(value));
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
    value = float(TextToReal(text));
    return true;
}

bool ReadXMLColor(CQNXMLDocument& doc, const std::string& name, COLORREF& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = XMLColorFromText(text, doc.GetChildAttribute("format"));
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

bool WriteXMLStringList(CXMLOutput out, const std::vector<std::string>& list,
                        std::string_view listName, std::string_view itemName) {
    if (!out.Open(listName))
        return false;
    bool ok = true;
    for (const std::string& item : list)
        ok = WriteText(out, itemName, item) && ok;
    out.Close();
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

bool WriteXMLIntArray(CXMLOutput out, std::string_view name,
                      const std::vector<int32_t>& values) {
    if (!out.Open(name))
        return false;
    bool ok = true;
    for (int32_t v : values) {
        if (!WriteXMLInt(out, "array_item", v)) {
            ok = false;
            break;
        }
    }
    out.Close();
    return ok;
}

bool ReadXMLWordArray(CQNXMLDocument& doc, const std::string& name, std::vector<uint16_t>& values) {
    doc.ResetChildPosition();
    if (!doc.FindChildElement(name) || !doc.EnterElement())
        return false;
    values.clear();
    while (doc.FindChildElement("array_item"))
        values.push_back(uint16_t(TextToInt32(doc.GetChildElementText()) & 0xFFFF));
    doc.LeaveElement();
    return true;
}
