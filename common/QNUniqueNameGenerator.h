// Makes a name unique among names in use by numbering it: with the defaults a second "Screen"
// becomes "Screen [1]" and a copy of "Screen [9]" becomes "Screen [10]".
#pragma once

#include <string>
#include <vector>

class CQNUniqueNameGenerator {
public:
    CQNUniqueNameGenerator() = default;
    // firstNumber is the lowest number handed out: with 2, a second "Welcome" (prefix " ",
    // no suffix) becomes "Welcome 2" rather than "Welcome 1".
    CQNUniqueNameGenerator(std::string prefix, std::string suffix, int width, int firstNumber = 1);
    virtual ~CQNUniqueNameGenerator() = default;

    // The name itself when it is not in use, else the first free numbered form of its base.
    std::string GetUniqueName(const std::string& name, const std::vector<std::string>& namesInUse) const;
    // Exact, case-sensitive comparison.
    static bool IsNameUsed(const std::string& name, const std::vector<std::string>& namesInUse);

    std::string m_strPrefix = " [";
    std::string m_strSuffix = "]";
    int m_nWidth = 1;  // minimum number of digits, zero-padded
    int m_nFirstNumber = 1;
};
