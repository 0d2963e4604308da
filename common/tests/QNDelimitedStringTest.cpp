/*
 * Checks how a text is cut into fields by a delimiter, and how the fields are then trimmed, read
 * by index and searched. A split runs either from the constructor or from SetString, and its
 * result is read through GetFields. A small subclass overrides the two hooks to watch the fields
 * arrive and to stop a split midway.
 */
#include "common/QNDelimitedString.h"

#include <gtest/gtest.h>

namespace {

using Fields = std::vector<std::string>;

// Stops after a given number of fields and records what it was shown.
class CCountingSplit : public CQNDelimitedString {
public:
    explicit CCountingSplit(int stopAfter) : m_stopAfter(stopAfter) {}
    Fields m_seen;

protected:
    // Counts the fields already seen, so a limit of 0 stops before the first one is stored.
    bool IsCancelled() override { return int(m_seen.size()) >= m_stopAfter; }
    void OnFieldParsed(std::string field) override { m_seen.push_back(field); }

private:
    int m_stopAfter;
};

} // namespace

// The delimiter is matched as a whole, from left to right: in "1;;;2" the first two semicolons
// form it and the third begins the next field. An empty delimiter makes the whole text one field,
// which is kept even when it is empty and empty fields are to be dropped.
TEST(DelimitedString, Splitting) {
    struct Row {
        const char* text;
        const char* delimiter;
        bool keepEmpty;
        Fields fields;
    };
    const Row rows[] = {
        {"a,,b", ",", true, {"a", "", "b"}},
        {"a,,b", ",", false, {"a", "b"}},
        {"a,", ",", true, {"a", ""}},
        {"a,", ",", false, {"a"}},
        {",a", ",", true, {"", "a"}},
        {",", ",", true, {"", ""}},
        {",", ",", false, {}},
        {"", ",", true, {""}},
        {"", ",", false, {}},
        {"a,b", "", true, {"a,b"}},
        {"", "", false, {""}},
        {"1;;2;;3", ";;", true, {"1", "2", "3"}},
        {"1;;;2", ";;", true, {"1", ";2"}},
        {"l1\r\nl2\r\n", "\r\n", true, {"l1", "l2", ""}},
        {"l1\nl2\r", "\r\n", true, {"l1\nl2\r"}},
    };
    for (const Row& row : rows) {
        CQNDelimitedString split;
        split.SetString(row.text, row.delimiter, row.keepEmpty);
        EXPECT_EQ(split.GetFields(), row.fields) << row.text << " / " << row.delimiter;
        EXPECT_EQ(split.GetFieldCount(), int(row.fields.size()));
    }
}

// An empty set of trim characters stands for white space. Trimming touches the ends alone, so
// "--a-b--" keeps its inner dash, and a field trimmed down to nothing stays in the list here.
TEST(DelimitedString, Trimming) {
    struct Row {
        const char* text;
        const char* trimChars;
        Fields fields;
    };
    const Row rows[] = {
        {" x ,\t y\r\n", "", {"x", "y"}},
        {"\"a b\",\"c\"", "\"", {"a b", "c"}},
        {"\"\",x", "\"", {"", "x"}},
        {"--a-b--", "-", {"a-b"}},
    };
    for (const Row& row : rows) {
        CQNDelimitedString split(row.text, ",", true, true, row.trimChars);
        EXPECT_EQ(split.GetFields(), row.fields) << row.text;
    }
}

// An index out of range gives an empty text, the same as an empty field. A search gives the first
// match, so ignoring case finds "Alpha" at 0 before "ALPHA" at 2.
TEST(DelimitedString, FieldAccessAndSearch) {
    CQNDelimitedString split("Alpha|beta|ALPHA", "|");
    EXPECT_EQ(split.GetField(1), "beta");
    EXPECT_EQ(split.GetField(3), "");
    EXPECT_EQ(split.GetField(-1), "");
    EXPECT_EQ(split.FindField("ALPHA", true), 2);
    EXPECT_EQ(split.FindField("alpha", false), 0);
    EXPECT_EQ(split.FindField("alpha", true), -1);
    EXPECT_EQ(split.FindField("gamma", false), -1);
}

TEST(DelimitedString, HooksSeeEveryFieldAndCanStop) {
    // The text is given through SetString and not a constructor: while a base class is being
    // constructed, virtual calls do not reach the overrides of the derived class.
    CCountingSplit all(100);
    all.SetString("a,,b,", ",", true);
    EXPECT_EQ(all.m_seen, (Fields{"a", "", "b", ""}));
    EXPECT_EQ(all.GetFields(), all.m_seen);

    CCountingSplit none(0);
    none.SetString("a,b", ",", true);
    EXPECT_EQ(none.GetFieldCount(), 0);

    CCountingSplit two(2);
    two.SetString("a,b,c,d", ",", true);
    EXPECT_EQ(two.GetFields(), (Fields{"a", "b"}));
}
