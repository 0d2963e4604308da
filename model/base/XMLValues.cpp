/*
 * Converts typed values to and from the text of XML elements. The writers add a child to the
 * output, or an element of items for a list. The scalar readers mostly have two layers: one
 * converts the element at a given position, and one with the same name finds the child first and
 * hands its position on through ReadNamed. The position readers for numbers and colours also add a
 * note when the text does not fit the field, but only while a CXMLReadNotes lives on the thread.
 */
#include "model/base/XMLValues.h"

#include "model/base/XMLReadNotes.h"

#include "platform/NumberText.h"
#include "platform/TextCase.h"

#include <cctype>

namespace {

bool WriteText(CXMLOutput out, std::string_view name, const std::string& text) {
    return out.AddChild(name, text);
}

// Takes the first child of that name, wherever the child position stood; without one, text stays
// as it was.
bool ReadText(CQNXMLDocument& doc, const std::string& name, std::string& text) {
    doc.ResetChildPosition();
    if (!doc.FindChildElement(name))
        return false;
    text = doc.GetChildElementText();
    return true;
}

// The types follow the parameters of NumberTextFits, signed for the lowest and unsigned for the
// highest, so that one pair can span every field up to 64 bits.
constexpr int64_t kInt32Min = INT32_MIN;
constexpr uint64_t kInt32Max = INT32_MAX;
constexpr uint64_t kUInt32Max = UINT32_MAX;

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

bool WriteXMLUInt64(CXMLOutput out, std::string_view name, uint64_t value) {
    return out.AddNumber(name, value);
}

// Written as a digit because ReadXMLBool reads a number and takes any value but 0 as true.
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

// The format attribute must go with the text, since XMLColorFromText chooses the base and the byte
// order by it. Any format but 'h' gives the plain decimal value, with no bytes swapped.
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

// A COLORREF has red in its lowest byte, while the text starts with red, so the outer bytes change
// places: 0x00332211 gives "112233". The buffer needs six characters, gets no closing zero, and
// must outlive the returned view.
std::string_view XMLHexColorText(char* buffer, COLORREF color) {
    const uint32_t rgb = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    static const char kDigits[] = "0123456789abcdef";
    // The shift runs from 20 down to 0, taking the highest of the six digits first.
    for (int i = 0; i < 6; ++i)
        buffer[i] = kDigits[(rgb >> (20 - 4 * i)) & 0xF];
    return std::string_view(buffer, 6);
}

// The inverse of XMLHexColorText for "hex", in any letter case: "112233" gives 0x00332211. Any
// other format, or none, is read as a decimal COLORREF.
COLORREF XMLColorFromText(const std::string& text, const std::string& format) {
    if (!AsciiEqualNoCase(format, "hex"))
        return TextToUInt32(text);
    const uint32_t rgb = uint32_t(TextToInt32(text, 16));
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// The named readers: find the child, then read it at its position.
namespace {
// The type of the function pointer picks the position overload among readers of the same name, so
// a named reader does not end up calling itself. A missing child leaves value untouched.
template <class T>
bool ReadNamed(CQNXMLDocument& doc, const std::string& name, T& value,
               void (*read)(const CQNXMLDocument&, uint32_t, T&)) {
    doc.ResetChildPosition();
    if (!doc.FindChildElement(name))
        return false;
    read(doc, doc.GetChildPosition(), value);
    return true;
}
} // namespace

// The text is copied into value before the local string that backs the call goes away.
void ReadXMLString(const CQNXMLDocument& doc, uint32_t pos, std::string& value) {
    std::string decoded;
    value.assign(doc.GetElementTextViewAt(pos, decoded));
}

// Number fields are read once per record and field: a text of plain decimal digits, the form
// every writer gives, is converted in one pass that serves both the value and the range check;
// any other text goes through the general conversion and check. fromDigits gives a value from
// the digits exactly as fromText gives it from the same text. A value is checked and noted as
// its integral promotion (a bool, byte or short as an int).
namespace {
// The value of a text of 1 to 19 decimal digits and nothing else (below 2^64 by its length).
bool PlainDigits(std::string_view text, uint64_t& value) {
    // Texts of 20 digits or more are left to the general conversion, as some would not fit in 64
    // bits.
    if (text.empty() || text.size() > 19)
        return false;
    uint64_t v = 0;
    for (const char c : text) {
        // The subtraction is unsigned, so a character below '0' wraps to a huge number and one
        // comparison rejects both sides: '/' gives 4294967295.
        const unsigned d = unsigned(uint8_t(c)) - '0';
        if (d > 9)
            return false;
        v = v * 10 + d;
    }
    value = v;
    return true;
}

// The 32-bit signed conversion of a magnitude, saturating as TextToInt32 does.
int32_t SaturatedInt32(uint64_t digits) {
    return digits > kInt32Max ? INT32_MAX : int32_t(digits);
}

// On the digit path only the upper end is tested, because plain digits are never negative and no
// caller passes a lowest above 0. The range must be tested on the text or its digits, not on the
// converted value, which has already been cut to fit.
template <class T, class FromText, class FromDigits>
void ReadNumber(const CQNXMLDocument& doc, uint32_t pos, T& value, int64_t lowest, uint64_t highest,
                FromText fromText, FromDigits fromDigits) {
    std::string held;
    const std::string_view text = doc.GetElementTextViewAt(pos, held);
    uint64_t digits;
    // Signs, blanks, an empty text and overlong numbers all come this way.
    if (!PlainDigits(text, digits)) {
        value = fromText(text);
        CheckNumberRead(doc, pos, text, lowest, highest, +value);
        return;
    }
    value = fromDigits(digits);
    if (digits > highest && CXMLReadNotes::Current())
        NoteNumberNotKept(doc, pos, text, std::to_string(+value));
}

} // namespace

// Gives the same value as ReadXMLInt, but never adds a note.
int32_t XMLElementInt32At(const CQNXMLDocument& doc, uint32_t pos) {
    std::string held;
    const std::string_view text = doc.GetElementTextViewAt(pos, held);
    uint64_t digits;
    return PlainDigits(text, digits) ? SaturatedInt32(digits) : TextToInt32(text);
}

void ReadXMLInt(const CQNXMLDocument& doc, uint32_t pos, int32_t& value) {
    ReadNumber(
        doc, pos, value, kInt32Min, kInt32Max, [](std::string_view t) { return TextToInt32(t); },
        SaturatedInt32);
}

// The range starts at the signed minimum, so a text such as "-1" is converted without a note.
void ReadXMLULong(const CQNXMLDocument& doc, uint32_t pos, uint32_t& value) {
    ReadNumber(
        doc, pos, value, kInt32Min, kUInt32Max, [](std::string_view t) { return TextToUInt32(t); },
        [](uint64_t d) { return d > kUInt32Max ? UINT32_MAX : uint32_t(d); });
}

// Up to 19 digits always fit, so a note can only come from the general path.
void ReadXMLUInt64(const CQNXMLDocument& doc, uint32_t pos, uint64_t& value) {
    ReadNumber(doc, pos, value, INT64_MIN, UINT64_MAX, TextToUInt64, [](uint64_t d) { return d; });
}

// The field has 64 bits but is held to the 32-bit range: 4294967296 is kept as 4294967295 and
// noted.
void ReadXMLTime(const CQNXMLDocument& doc, uint32_t pos, uint64_t& value) {
    ReadNumber(
        doc, pos, value, kInt32Min, kUInt32Max,
        [](std::string_view t) { return uint64_t(TextToUInt32(t)); },
        [](uint64_t d) { return d > kUInt32Max ? uint64_t(UINT32_MAX) : d; });
}

// Checked against the range of an int, not against 0 and 1: "2" reads as true without a note,
// while 3000000000 reads as true and is noted as kept as 1.
void ReadXMLBool(const CQNXMLDocument& doc, uint32_t pos, bool& value) {
    ReadNumber(
        doc, pos, value, kInt32Min, kInt32Max, [](std::string_view t) { return TextToInt32(t) != 0; },
        [](uint64_t d) { return d != 0; });
}

// Keeps the low eight bits instead of clamping to 255: "300" becomes 44 and is noted. A value
// beyond the int range saturates first, so 3000000000 becomes 255. Negative texts down to -128
// pass without a note.
void ReadXMLByte(const CQNXMLDocument& doc, uint32_t pos, uint8_t& value) {
    ReadNumber(
        doc, pos, value, INT8_MIN, UINT8_MAX,
        [](std::string_view t) { return uint8_t(TextToInt32(t) & 0xFF); },
        [](uint64_t d) { return uint8_t(SaturatedInt32(d) & 0xFF); });
}

// Works as ReadXMLByte does, with sixteen bits: "70000" becomes 4464 and is noted.
void ReadXMLShort(const CQNXMLDocument& doc, uint32_t pos, uint16_t& value) {
    ReadNumber(
        doc, pos, value, INT16_MIN, UINT16_MAX,
        [](std::string_view t) { return uint16_t(TextToInt32(t) & 0xFFFF); },
        [](uint64_t d) { return uint16_t(SaturatedInt32(d) & 0xFFFF); });
}

namespace {
// Whether the text of a colour holds its value whole: a hexadecimal colour of up to six digits
// (leading zeros aside), a decimal one that a 32-bit field holds.
bool ColorTextFits(std::string_view text, const std::string& format) {
    if (!AsciiEqualNoCase(format, "hex"))
        return NumberTextFits(text, kInt32Min, kUInt32Max);
    // Only spaces and tabs are trimmed here; a line break fails the digit test below, so the
    // colour is noted.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty())
        return false;
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    // Leading zeros do not count: "00FF8800" has six digits that matter and fits. A text of zeros
    // alone has no such digit and fits too.
    const size_t first = text.find_first_not_of('0');
    return first == std::string_view::npos || text.size() - first <= 6;
}
} // namespace

// The note gives the kept colour in the notation of the file. For "1112233" in hex the seventh
// digit from the right is lost, and the note says that 112233 was kept.
void ReadXMLColor(const CQNXMLDocument& doc, uint32_t pos, COLORREF& value) {
    const std::string text = doc.GetElementTextAt(pos), format = doc.GetAttributeAt(pos, "format");
    value = XMLColorFromText(text, format);
    if (CXMLReadNotes::Current() && !ColorTextFits(text, format)) {
        char hex[6];
        NoteNumberNotKept(doc, pos, text,
                          AsciiEqualNoCase(format, "hex") ? std::string(XMLHexColorText(hex, value))
                                                          : std::to_string(value));
    }
}

// An empty text is not noted, so an attribute without a value is no complaint.
int32_t ReadXMLAttributeInt(const CQNXMLDocument& doc, uint32_t pos, const char* name) {
    const std::string text = doc.GetAttributeAt(pos, name);
    const int32_t value = TextToInt32(text);
    if (CXMLReadNotes::Current() && !text.empty() && !NumberTextFits(text, kInt32Min, kInt32Max))
        NoteNumberNotKept(doc, pos, text, std::to_string(value), name);
    return value;
}

// For attributes that the caller has converted by its own rules. With 5 kept, "5" fits 0 to 5 but
// not 0 to 4 and passes; "3" fits both and "9" neither, so both are noted. Negative values mirror
// this: -3 must fit -3 to 0 and not -2 to 0. For 0 the second test is left out, as no smaller
// range exists.
void CheckXMLAttributeKept(const CQNXMLDocument& doc, uint32_t pos, const char* name,
                           int32_t kept) {
    if (!CXMLReadNotes::Current())
        return;
    const std::string text = doc.GetAttributeAt(pos, name);
    if (text.empty())
        return;
    // The text reads as exactly KEPT when it fits the range that ends at KEPT and not the
    // one that ends just before it.
    const bool same =
        kept >= 0 ? NumberTextFits(text, 0, uint64_t(kept)) &&
                        (kept == 0 || !NumberTextFits(text, 0, uint64_t(kept) - 1))
                  : NumberTextFits(text, kept, 0) && !NumberTextFits(text, int64_t(kept) + 1, 0);
    if (!same)
        NoteNumberNotKept(doc, pos, text, std::to_string(kept), name);
}

bool ReadXMLString(CQNXMLDocument& doc, const std::string& name, std::string& value) {
    return ReadNamed<std::string>(doc, name, value, ReadXMLString);
}

bool ReadXMLInt(CQNXMLDocument& doc, const std::string& name, int32_t& value) {
    return ReadNamed<int32_t>(doc, name, value, ReadXMLInt);
}

bool ReadXMLULong(CQNXMLDocument& doc, const std::string& name, uint32_t& value) {
    return ReadNamed<uint32_t>(doc, name, value, ReadXMLULong);
}

bool ReadXMLUInt64(CQNXMLDocument& doc, const std::string& name, uint64_t& value) {
    return ReadNamed<uint64_t>(doc, name, value, ReadXMLUInt64);
}

bool ReadXMLTime(CQNXMLDocument& doc, const std::string& name, uint64_t& value) {
    return ReadNamed<uint64_t>(doc, name, value, ReadXMLTime);
}

bool ReadXMLBool(CQNXMLDocument& doc, const std::string& name, bool& value) {
    return ReadNamed<bool>(doc, name, value, ReadXMLBool);
}

bool ReadXMLByte(CQNXMLDocument& doc, const std::string& name, uint8_t& value) {
    return ReadNamed<uint8_t>(doc, name, value, ReadXMLByte);
}

bool ReadXMLShort(CQNXMLDocument& doc, const std::string& name, uint16_t& value) {
    return ReadNamed<uint16_t>(doc, name, value, ReadXMLShort);
}

bool ReadXMLColor(CQNXMLDocument& doc, const std::string& name, COLORREF& value) {
    return ReadNamed<COLORREF>(doc, name, value, ReadXMLColor);
}

// Goes through ReadText and not a position reader, so a text that is no number is not noted.
bool ReadXMLFloat(CQNXMLDocument& doc, const std::string& name, float& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    value = float(TextToReal(text));
    return true;
}

bool ReadXMLBase64String(CQNXMLDocument& doc, const std::string& name, std::string& value) {
    std::string text;
    if (!ReadText(doc, name, text))
        return false;
    // The first call, without a buffer, only asks for the size; the second one decodes.
    const int need = XMLBase64Decode(text, nullptr, 0);
    // The spare zero bytes guarantee an end for the assign below, which reads up to a zero, even
    // when the decoded data holds none.
    std::vector<unsigned char> buffer(size_t(need) + 10, 0);
    XMLBase64Decode(text, buffer.data(), int(buffer.size()));
    // The stored form ends at the first zero byte.
    value.assign(reinterpret_cast<const char*>(buffer.data()));
    return true;
}

// Stays on the current child when it already has the name, which spares a search when fields are
// read in file order. It does not move to the next of several equal names, so it cannot serve as a
// loop condition.
bool FindXMLElement(CQNXMLDocument& doc, const std::string& name) {
    if (doc.GetChildPosition() && doc.ElementNameIs(doc.GetChildPosition(), name))
        return true;
    doc.ResetChildPosition();
    return doc.FindChildElement(name);
}

bool WriteXMLStringList(CXMLOutput out, const std::vector<std::string>& list,
                        std::string_view listName, std::string_view itemName) {
    if (!out.Open(listName))
        return false;
    bool ok = true;
    // The write stands before "&& ok", so a failed item does not keep the later ones from being
    // written, yet the result still reports it.
    for (const std::string& item : list)
        ok = WriteText(out, itemName, item) && ok;
    out.Close();
    return ok;
}

bool ReadXMLStringList(CQNXMLDocument& doc, std::vector<std::string>& list,
                       const std::string& listName, const std::string& itemName) {
    // Cleared before the search: a missing list element leaves an empty list, unlike the scalar
    // readers, which keep the old value.
    list.clear();
    doc.ResetChildPosition();
    if (!doc.FindChildElement(listName))
        return false;
    return ReadXMLStringList(doc, list, doc.GetChildPosition(), itemName);
}

bool ReadXMLStringList(CQNXMLDocument& doc, std::vector<std::string>& list, uint32_t pos,
                       const std::string& itemName) {
    list.clear();
    // Makes pos the child position while the current element stays the same, so that EnterElement
    // goes into the list and LeaveElement comes back here. This needs pos to be a child of the
    // current element.
    doc.SetPositions(doc.GetParentPosition(), doc.GetPosition(), pos);
    if (!doc.EnterElement())
        return false;
    std::string held;
    while (doc.FindChildElement(itemName))
        list.emplace_back(doc.GetElementTextViewAt(doc.GetChildPosition(), held));
    doc.LeaveElement();
    return true;
}

// Unlike WriteXMLStringList, stops at the first item that fails; the element is closed in either
// case.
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

// The old values are dropped only once the element has been entered, so a missing array leaves
// them alone. Items keep their low sixteen bits, so 65541 becomes 5, and are not noted.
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
