#include "actions/ActionArgument.h"

#include "common/QNDelimitedString.h"
#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

std::string Format(const char* pattern, double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string Format(const char* pattern, int value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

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
    if (value.empty())
        return false;
    bool dot = false;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c >= '0' && c <= '9')
            continue;
        if (c == '-' && i == 0)
            continue;
        if (c == '.' && !dot && i + 1 < value.size()) {
            dot = true;
            continue;
        }
        return false;
    }
    return true;
}

bool CheckLength(const std::string& value, const std::string& constraints, std::string& message) {
    if (strcasecmp(constraints.c_str(), "none") == 0)
        return true;
    std::string min, max;
    if (!SplitConstraints(constraints, min, max, message))
        return false;
    const int minimum = std::atoi(min.c_str());
    if (static_cast<long>(value.size()) < minimum) {
        message = Format("String must be at least %d characters in length", minimum);
        return false;
    }
    if (max != "*") {
        const int maximum = std::atoi(max.c_str());
        if (static_cast<long>(value.size()) > maximum) {
            message = Format("String must not exceed %d characters in length", maximum);
            return false;
        }
    }
    return true;
}

bool CheckNumber(const std::string& value, const std::string& constraints, std::string& message) {
    if (strcasecmp(constraints.c_str(), "none") == 0)
        return true;
    std::string min, max;
    if (!SplitConstraints(constraints, min, max, message))
        return false;
    // A variable or an expression cannot be judged here.
    if (!IsPlainNumber(value))
        return true;
    const double number = std::atof(value.c_str());
    if (min != "*") {
        const double minimum = std::atof(min.c_str());
        if (number < minimum) {
            message = Format("Number must be greater than %f.", minimum);
            return false;
        }
    }
    if (max != "*") {
        // The maximum is a real number, so that a bound of 2.9 admits 2.5.
        const double maximum = std::atof(max.c_str());
        if (number > maximum) {
            message = Format("Number must be less than %f.", maximum);
            return false;
        }
    }
    return true;
}

// Letters of the 8-bit Western code page that texts are held in.
bool IsLetter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

} // namespace

bool CActionArgument::LoadFromXML(CQNXMLDocument& doc) {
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
        m_nRequired = std::atoi(doc.GetChildElementText().c_str());

    doc.ResetChildPosition();
    if (doc.FindChildElement("EasyMode")) {
        doc.EnterElement();
        // These three are read in turn, each search going on after the one before.
        if (doc.FindChildElement("Default"))
            m_strEasyDefault = doc.GetChildElementText();
        if (doc.FindChildElement("DataType"))
            m_strDataType = doc.GetChildElementText();
        if (doc.FindChildElement("Constraints"))
            m_strConstraints = doc.GetChildElementText();
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return true;
}

bool CActionArgument::Validate(const std::string& value, std::string& message) const {
    if (m_strDataType == "string" || m_strDataType == "multiline")
        return CheckLength(value, m_strConstraints, message);
    if (m_strDataType == "number")
        return CheckNumber(value, m_strConstraints, message);
    return true;
}

bool ValidateVariableName(const std::string& name, std::string& message) {
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool digit = c >= '0' && c <= '9';
        if (i == 0 && digit) {
            message = "The first character in a variable cannot be numeric.";
            return false;
        }
        const bool allowed = IsLetter(c) || c == '_' || (i > 0 && (digit || c == '.' || c == '[' || c == ']'));
        if (!allowed) {
            message = Format("Only alphanumeric characters and the following characters (. _ [ ]) are valid "
                             "in variables.  The character at position %d is in error.",
                             static_cast<int>(i + 1));
            return false;
        }
    }
    return true;
}
