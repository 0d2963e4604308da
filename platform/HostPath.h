// File names cross between the program's text (code page 1252, platform/HostText.h) and the
// file system (UTF-8 on this host) here and nowhere else: every call that hands a path to the
// file system takes it through CHostPath, and every name the file system gives back (a folder's
// entries, a resolved path) comes through HostNameToText.
#pragma once

#include "platform/HostText.h"

#include <string>
#include <string_view>

// Whether every byte is ASCII: such a name is spelt alike in both forms.
bool IsAsciiText(std::string_view text);

// A path of program text in the file system's form, for the call that takes it. A pure ASCII
// path is used where it lies (the status reads of many thousand files never copy it); a path
// the caller gives away is moved in, never copied.
class CHostPath {
public:
    explicit CHostPath(const std::string& path);
    explicit CHostPath(std::string&& path);
    CHostPath(const CHostPath&) = delete;
    CHostPath& operator=(const CHostPath&) = delete;

    const char* c_str() const { return m_path->c_str(); }
    const std::string& str() const { return *m_path; }

private:
    std::string m_own;
    const std::string* m_path;
};

// A name or path as the file system gives it, as program text. False, with the fault, when the
// text cannot hold one of its characters or it is not UTF-8: the name is then refused by name
// (UnheldNameMessage), never turned into "?" and never passed over unseen.
bool HostNameToText(std::string_view hostName, std::string& text, CTextConversionFault* fault = nullptr);

// A name as the file system gives it, as program text for a message: each character the text
// cannot hold is written as <U+XXXX> (Utf8ToTextForMessage), so nothing is dropped unseen.
std::string HostNameForMessage(std::string_view hostName);

// The sentence that refuses a file whose name the program's text cannot hold, with the path as
// HostNameForMessage gives it and the first character the text cannot hold:
// "The name of "/p/files/<U+0416>.txt" holds U+0416, which the project's text cannot hold"
// (or, for bytes that are not UTF-8, "... is not UTF-8, so the project's text cannot hold it"),
// the program's text named as platform/HeldTextName.h says.
std::string UnheldNameMessage(const std::string& pathForMessage, char32_t character);
