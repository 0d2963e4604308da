// Typed values as child elements: every record stores each field as one child element named
// after the field, holding the value as text. Writers append after the document's child
// position; readers search the current element's children from the first one, so the order of
// fields in a file is free and a missing field keeps the caller's value. Each reader also takes
// the position of an element the caller has found already (the field tables find all of a
// record's fields in one pass); both forms convert the text alike.
#pragma once

#include "common/QNXMLDocument.h"
#include "common/XMLOutput.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A Windows colour value: red in the low byte, green in byte 1, blue in byte 2.
using COLORREF = uint32_t;

bool WriteXMLString(CXMLOutput out, std::string_view name, const std::string& value);
bool WriteXMLInt(CXMLOutput out, std::string_view name, int32_t value);
bool WriteXMLUInt(CXMLOutput out, std::string_view name, uint32_t value);
bool WriteXMLUInt64(CXMLOutput out, std::string_view name, uint64_t value);
bool WriteXMLBool(CXMLOutput out, std::string_view name, bool value);
bool WriteXMLByte(CXMLOutput out, std::string_view name, uint8_t value);
bool WriteXMLShort(CXMLOutput out, std::string_view name, uint16_t value);
bool WriteXMLFloat(CXMLOutput out, std::string_view name, float value);
// format 'h' writes "rrggbb" in hexadecimal with format="hex"; anything else the decimal colour
// value with format="dec".
bool WriteXMLColor(CXMLOutput out, std::string_view name, COLORREF value, char format);
bool WriteXMLBase64String(CXMLOutput out, std::string_view name, const std::string& value);

// The two texts of a colour: "rrggbb" in hexadecimal (the buffer holds at least 6 bytes), and
// the value of an element's text by its format attribute ("hex" in any case, else decimal).
std::string_view XMLHexColorText(char* buffer, COLORREF color);
COLORREF XMLColorFromText(const std::string& text, const std::string& format);

bool ReadXMLString(CQNXMLDocument& doc, const std::string& name, std::string& value);
bool ReadXMLInt(CQNXMLDocument& doc, const std::string& name, int32_t& value);
// Unsigned 32-bit: every value that WriteXMLUInt writes reads back as itself.
bool ReadXMLULong(CQNXMLDocument& doc, const std::string& name, uint32_t& value);
bool ReadXMLUInt64(CQNXMLDocument& doc, const std::string& name, uint64_t& value);
// A 64-bit time field stored as a 32-bit decimal; the high half reads as 0.
bool ReadXMLTime(CQNXMLDocument& doc, const std::string& name, uint64_t& value);
bool ReadXMLBool(CQNXMLDocument& doc, const std::string& name, bool& value);
bool ReadXMLByte(CQNXMLDocument& doc, const std::string& name, uint8_t& value);
bool ReadXMLShort(CQNXMLDocument& doc, const std::string& name, uint16_t& value);
bool ReadXMLFloat(CQNXMLDocument& doc, const std::string& name, float& value);
bool ReadXMLColor(CQNXMLDocument& doc, const std::string& name, COLORREF& value);
bool ReadXMLBase64String(CQNXMLDocument& doc, const std::string& name, std::string& value);

// The same readers for the element at pos, a child of the current element.
void ReadXMLString(const CQNXMLDocument& doc, uint32_t pos, std::string& value);
void ReadXMLInt(const CQNXMLDocument& doc, uint32_t pos, int32_t& value);
void ReadXMLULong(const CQNXMLDocument& doc, uint32_t pos, uint32_t& value);
void ReadXMLUInt64(const CQNXMLDocument& doc, uint32_t pos, uint64_t& value);
void ReadXMLTime(const CQNXMLDocument& doc, uint32_t pos, uint64_t& value);
void ReadXMLBool(const CQNXMLDocument& doc, uint32_t pos, bool& value);
void ReadXMLByte(const CQNXMLDocument& doc, uint32_t pos, uint8_t& value);
void ReadXMLShort(const CQNXMLDocument& doc, uint32_t pos, uint16_t& value);
void ReadXMLColor(const CQNXMLDocument& doc, uint32_t pos, COLORREF& value);
// The value TextToInt32 gives for the text of the element at pos, for readers with rules of
// their own: nothing is checked or noted.
int32_t XMLElementInt32At(const CQNXMLDocument& doc, uint32_t pos);

// A number held in the attribute NAME of the element at pos, as TextToInt32 reads it; noted as a
// number element is when its text is no whole number a 32-bit int holds (an absent or empty
// attribute reads as 0 unnoted).
int32_t ReadXMLAttributeInt(const CQNXMLDocument& doc, uint32_t pos, const char* name);
// For a record whose setter refuses some values: notes the attribute when its text is not the
// whole number KEPT that the record holds after reading it (absent or empty: not noted).
void CheckXMLAttributeKept(const CQNXMLDocument& doc, uint32_t pos, const char* name, int32_t kept);

// Stays on the current child when it already has the name; otherwise searches the children from
// the first one.
bool FindXMLElement(CQNXMLDocument& doc, const std::string& name);

// A list element holding one item element per string.
bool WriteXMLStringList(CXMLOutput out, const std::vector<std::string>& list,
                        std::string_view listName, std::string_view itemName);
bool ReadXMLStringList(CQNXMLDocument& doc, std::vector<std::string>& list,
                       const std::string& listName, const std::string& itemName);
// The same for the list element at pos, a child of the current element; false when it cannot be
// entered. The list element is the child position afterwards.
bool ReadXMLStringList(CQNXMLDocument& doc, std::vector<std::string>& list, uint32_t pos,
                       const std::string& itemName);
// A list element holding one "array_item" per number.
bool WriteXMLIntArray(CXMLOutput out, std::string_view name,
                      const std::vector<int32_t>& values);
bool ReadXMLWordArray(CQNXMLDocument& doc, const std::string& name, std::vector<uint16_t>& values);
