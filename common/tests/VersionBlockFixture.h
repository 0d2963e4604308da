// Builds version-resource blocks for tests: nodes of key, value and children laid out with the
// lengths and 32-bit alignment that version resources use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CVersionNode {
    std::string key;
    std::vector<uint8_t> value;
    bool text = false;
    uint16_t valueLength = 0; // UTF-16 units for text, bytes otherwise
    std::vector<CVersionNode> children;

    static CVersionNode Text(const std::string& key, const std::string& text) {
        CVersionNode n{key, {}, true, uint16_t(text.size() + 1), {}};
        for (char c : text + '\0') {
            n.value.push_back(uint8_t(c));
            n.value.push_back(0);
        }
        return n;
    }
    static CVersionNode Binary(const std::string& key, std::vector<uint8_t> bytes) {
        uint16_t size = uint16_t(bytes.size());
        return CVersionNode{key, std::move(bytes), false, size, {}};
    }
    static CVersionNode Group(const std::string& key, std::vector<CVersionNode> children) {
        return CVersionNode{key, {}, false, 0, std::move(children)};
    }
};

inline void PutWord(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void PutDword(std::vector<uint8_t>& out, uint32_t v) {
    PutWord(out, v & 0xFFFF);
    PutWord(out, v >> 16);
}

// The node at an offset that is a multiple of 4.
inline std::vector<uint8_t> EncodeVersionNode(const CVersionNode& n) {
    std::vector<uint8_t> out;
    PutWord(out, 0);
    PutWord(out, n.valueLength);
    PutWord(out, n.text ? 1 : 0);
    for (char c : n.key + '\0')
        PutWord(out, uint8_t(c));
    while (out.size() % 4)
        out.push_back(0);
    out.insert(out.end(), n.value.begin(), n.value.end());
    for (const CVersionNode& child : n.children) {
        while (out.size() % 4)
            out.push_back(0);
        std::vector<uint8_t> c = EncodeVersionNode(child);
        out.insert(out.end(), c.begin(), c.end());
    }
    out[0] = uint8_t(out.size());
    out[1] = uint8_t(out.size() >> 8);
    return out;
}

// The fixed file information with file version a.b.c.d and product version e.f.g.h.
inline std::vector<uint8_t> FixedFileInfo(const uint16_t file[4], const uint16_t product[4]) {
    std::vector<uint8_t> v;
    PutDword(v, 0xFEEF04BD);
    PutDword(v, 0x00010000);
    PutDword(v, (uint32_t(file[0]) << 16) | file[1]);
    PutDword(v, (uint32_t(file[2]) << 16) | file[3]);
    PutDword(v, (uint32_t(product[0]) << 16) | product[1]);
    PutDword(v, (uint32_t(product[2]) << 16) | product[3]);
    for (int i = 0; i < 7; ++i)
        PutDword(v, 0);
    return v;
}

// A whole version block: the fixed information, one string table and the translation list.
inline std::vector<uint8_t> VersionBlock(const uint16_t file[4], const uint16_t product[4],
                                         const std::string& table,
                                         std::vector<CVersionNode> strings,
                                         std::vector<uint8_t> translations) {
    CVersionNode root = CVersionNode::Binary("VS_VERSION_INFO", FixedFileInfo(file, product));
    root.children.push_back(CVersionNode::Group(
        "StringFileInfo", {CVersionNode::Group(table, std::move(strings))}));
    root.children.push_back(CVersionNode::Group(
        "VarFileInfo", {CVersionNode::Binary("Translation", std::move(translations))}));
    return EncodeVersionNode(root);
}
