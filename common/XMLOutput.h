// Where a record writes its XML form: each call appends the next child of the element being
// filled. The text writer is the target when a whole file is put together at once (the
// project file); the editing document wherever a record writes into a document that is kept
// and edited further (preferences, themes, tests). Both give the same bytes.
#pragma once

#include <charconv>
#include <concepts>
#include <initializer_list>
#include <string_view>

class CQNXMLDocument;
class CXMLTextWriter;

// The decimal text of a whole number, never in the process locale's form.
class CDecimalText {
public:
    template <std::integral T>
    requires(!std::same_as<T, bool>) explicit CDecimalText(T value)
        : m_size(size_t(std::to_chars(m_text, m_text + sizeof m_text, value).ptr - m_text)) {}

    operator std::string_view() const { return std::string_view(m_text, m_size); }

private:
    char m_text[24];
    size_t m_size;
};

class CXMLOutput {
public:
    struct Attribute {
        std::string_view name;
        std::string_view value;
    };

    // Writes after the document's child position, inside its current element.
    CXMLOutput(CQNXMLDocument& doc) : m_doc(&doc) {}
    // Writes inside the writer's current element.
    CXMLOutput(CXMLTextWriter& writer) : m_writer(&writer) {}

    // An element holding text (escaped; empty text makes an empty element), with its
    // attributes in the order given.
    bool AddChild(std::string_view name, std::string_view text,
                  std::initializer_list<Attribute> attributes = {});
    template <std::integral T>
    requires(!std::same_as<T, bool>) bool AddNumber(std::string_view name, T value) {
        return AddChild(name, CDecimalText(value));
    }
    // An element that the calls up to the matching Close fill.
    bool Open(std::string_view name);
    // The same with its attributes in the order given.
    bool Open(std::string_view name, std::initializer_list<Attribute> attributes);
    void Close();

private:
    CQNXMLDocument* m_doc = nullptr;
    CXMLTextWriter* m_writer = nullptr;
};
