/*
 * Reads one argument definition from a document and checks entered text against it. LoadFromXML
 * fills the fields, among them the data type and the constraint text; Validate later picks a
 * length check or a number check by that data type, and both split the constraint text with the
 * same helper. A failed check gives false with a message for the user, and a passed one leaves the
 * message as it was. ValidateVariableName stands apart and needs no definition.
 */
#include "actions/ActionArgument.h"

#include "common/QNDelimitedString.h"
#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"
#include "platform/NumberText.h"
#include "platform/TextCase.h"

namespace {

// Messages show a bound with six decimals: "Number must be less than 2.900000."
constexpr int kBoundDecimals = 6;

// Splits "min,max"; false (with the message) unless there are exactly two fields.
bool SplitConstraints(const std::string& constraints, std::string& min, std::string& max,
                      std::string& message) {
    CQNDelimitedString fields;
    fields.SetString(constraints, ",", true);
    if (fields.GetFieldCount() != 2) {
        message = "Invalid constraint specified.";
        return false;
    }
    min = fields.GetField(0);
    max = fields.GetField(1);
    return true;
}

// A plain number: digits, at most one "." that is not last, and "-" only first.
bool IsPlainNumber(const std::string& value) {
    // Empty text is not a plain number, so CheckNumber accepts it once the constraint text has
    // been split.
    if (value.empty())
        return false;
    bool dot = false;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c >= '0' && c <= '9')
            continue;
        if (c == '-' && i == 0)
            continue;
        // Looking one character ahead turns "5." away, while ".5" and "-.5" pass. A second dot
        // finds `dot` already set and falls through to the refusal, as in "1.2.3".
        if (c == '.' && !dot && i + 1 < value.size()) {
            dot = true;
            continue;
        }
        return false;
    }
    return true;
}

// Both bounds are inclusive: with "2,5", texts of 2 and of 5 characters pass and one of 6 fails.
// The length is the string's size in bytes. A maximum of "*" leaves the upper end open; the
// minimum has no such mark and is read as an integer.
bool CheckLength(const std::string& value, const std::string& constraints, std::string& message) {
    if (AsciiEqualNoCase(constraints, "none"))
        return true;
    std::string min, max;
    if (!SplitConstraints(constraints, min, max, message))
        return false;
    const int minimum = TextToInt32(min);
    if (static_cast<long>(value.size()) < minimum) {
        message = "String must be at least " + std::to_string(minimum) + " characters in length";
        return false;
    }
    if (max != "*") {
        const int maximum = TextToInt32(max);
        if (static_cast<long>(value.size()) > maximum) {
            message = "String must not exceed " + std::to_string(maximum) + " characters in length";
            return false;
        }
    }
    return true;
}

// The constraints are split before the value is looked at, so a malformed constraint text fails
// even for an expression. Either end may be "*": with "0,*" the value 7 passes and -1 fails. A
// number equal to a bound passes.
bool CheckNumber(const std::string& value, const std::string& constraints, std::string& message) {
    if (AsciiEqualNoCase(constraints, "none"))
        return true;
    std::string min, max;
    if (!SplitConstraints(constraints, min, max, message))
        return false;
    // A variable or an expression cannot be judged here.
    if (!IsPlainNumber(value))
        return true;
    const double number = TextToReal(value);
    if (min != "*") {
        const double minimum = TextToReal(min);
        if (number < minimum) {
            message = "Number must be greater than " + RealToText(minimum, kBoundDecimals) + ".";
            return false;
        }
    }
    if (max != "*") {
        // The maximum is a real number, so that a bound of 2.9 admits 2.5.
        const double maximum = TextToReal(max);
        if (number > maximum) {
            message = "Number must be less than " + RealToText(maximum, kBoundDecimals) + ".";
            return false;
        }
    }
    return true;
}

} // namespace

bool CActionArgument::LoadFromXML(CQNXMLDocument& doc) {
    // Entering moves the document into the argument's element, so each way out has to leave it
    // again; the caller's loop over the `Arg` elements goes on from there.
    doc.EnterElement();
    doc.ResetChildPosition();
    if (!doc.FindChildElement("Name")) {
        doc.LeaveElement();
        return false;
    }
    m_strName = doc.GetChildElementText();
    ReadXMLString(doc, "Description", m_strDescription);
    ReadXMLString(doc, "Type", m_strType);
    ReadXMLString(doc, "Default", m_strDefault);
    doc.ResetChildPosition();
    if (doc.FindChildElement("Required"))
        m_nRequired = TextToInt32(doc.GetChildElementText());

    // Starting again from the first child finds `EasyMode` whether it stands before or after
    // `Required`.
    doc.ResetChildPosition();
    if (doc.FindChildElement("EasyMode")) {
        doc.EnterElement();
        // These three are read in turn, each search going on after the one before.
        if (doc.FindChildElement("Default"))
            m_strEasyDefault = doc.GetChildElementText();
        // With no reset in between, a `DataType` that stands before `Default` is passed over.
        if (doc.FindChildElement("DataType"))
            m_strDataType = doc.GetChildElementText();
        if (doc.FindChildElement("Constraints"))
            m_strConstraints = doc.GetChildElementText();
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return true;
}

// The data type is compared exactly, case included, and a type other than these three passes
// unchecked.
bool CActionArgument::Validate(const std::string& value, std::string& message) const {
    if (m_strDataType == "string" || m_strDataType == "multiline")
        return CheckLength(value, m_strConstraints, message);
    if (m_strDataType == "number")
        return CheckNumber(value, m_strConstraints, message);
    return true;
}

// An empty name passes, because the loop has nothing to look at; a caller that needs a name must
// test for that itself.
bool ValidateVariableName(const std::string& name, std::string& message) {
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool digit = c >= '0' && c <= '9';
        if (i == 0 && digit) {
            message = "The first character in a variable cannot be numeric.";
            return false;
        }
        // Digits, dots and brackets count only after the first character: "t.x[1]" passes, while
        // ".x" is refused at position 1.
        const bool allowed = IsLatin1Letter(name[i]) || c == '_' || (i > 0 && (digit || c == '.' || c == '[' || c == ']'));
        if (!allowed) {
            message = "Only alphanumeric characters and the following characters (. _ [ ]) are valid "
                      "in variables.  The character at position " +
                      std::to_string(i + 1) + " is in error.";
            return false;
        }
    }
    return true;
}
