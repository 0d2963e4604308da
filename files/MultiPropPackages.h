// The packages of several selected entries at once: those every entry belongs to and those
// only some belong to. Package names are compared exactly.
#pragma once

#include <string>
#include <vector>

class CMultiPropPackages {
public:
    virtual ~CMultiPropPackages() = default;

    // Collects one entry's packages; true when every package so far is still shared by all.
    bool AddValue(const std::vector<std::string>& packages);
    // Drops the entry's packages that are in neither list, then adds the shared ones it lacks.
    void Apply(std::vector<std::string>& packages) const;

    std::vector<std::string> m_InEvery;
    std::vector<std::string> m_InSome;
    bool m_bFirst = true;
};
