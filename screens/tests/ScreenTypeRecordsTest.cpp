#include "common/QNXMLDocument.h"
#include "platform/tests/ArchiveBytes.h"
#include "screens/VRKScreenButtons.h"
#include "screens/VRKScreenCheckBoxes.h"
#include "screens/VRKScreenComboBoxes.h"
#include "screens/VRKScreenCustom.h"
#include "screens/VRKScreenCustomProgress.h"
#include "screens/VRKScreenEditFields.h"
#include "screens/VRKScreenInstallFolder.h"
#include "screens/VRKScreenLicenseAgreement.h"
#include "screens/VRKScreenListBox.h"
#include "screens/VRKScreenProgressBars.h"
#include "screens/VRKScreenRadioButtons.h"
#include "screens/VRKScreenScrollingText.h"
#include "screens/VRKScreenSelectPackages.h"
#include "screens/VRKScreenSelectShortcutFolder.h"
#include "screens/VRKScreenStaticText.h"
#include "screens/VRKScreenScrollingTextProgress.h"
#include "screens/tests/ScreenTypeTestParts.h"
#include "testsupport/FileContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string WriteScreen(CVRKScreenBase& screen) {
    CQNXMLDocument doc;
    doc.AddElement("Screens");
    screen.WriteXML(doc, 1);
    return doc.GetDoc();
}

// Opens the Screen element of a written text in a new screen of the row's type and saves it
// again.
std::string OpenAndSave(const std::function<CVRKScreenBase*()>& make, const std::string& xml) {
    std::unique_ptr<CVRKScreenBase> screen(make());
    CQNXMLDocument doc;
    if (!doc.SetDocument(xml) || !doc.FindElement() || !screen->ReadXML(doc, 1))
        return "(not read)";
    return WriteScreen(*screen);
}

// The lines in which a saved text differs from the one opened, for a short failure message;
// empty when they are the same.
std::string LineDifferences(const std::string& opened, const std::string& saved) {
    const auto split = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    const std::vector<std::string> before = split(opened), after = split(saved);
    std::string differences;
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        const std::string was = i < before.size() ? before[i] : "(none)";
        const std::string is = i < after.size() ? after[i] : "(none)";
        if (was != is && differences.size() < 2000)
            differences += "line " + std::to_string(i + 1) + ": " + was + " -> " + is + "\n";
    }
    return differences;
}

// Another value of the same kind for an element's text: 0 and 1 swap, other numbers grow by
// one, a hex colour changes every digit, any other text gains a word.
std::string OtherValue(const std::string& text, bool hex) {
    if (hex) {
        std::string other = text;
        for (char& c : other)
            c = "123456789abcdef0"[std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10];
        return other;
    }
    const bool number = !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos &&
                        text.find('-', 1) == std::string::npos && text != "-";
    if (!number)
        return text.empty() ? "changed" : text + " changed";
    const long value = std::stol(text);
    return std::to_string(value == 0 ? 1 : value == 1 ? 0 : value + 1);
}

// What the value changer leaves as it is: an element (or attribute) by its name and its parent
// element's name.
using KeepRule = std::function<bool(const std::string& parent, const std::string& name)>;

// The tag's numeric attribute values changed, except those KEEP names.
std::string ChangeAttributes(const std::string& tag, const std::string& element, const KeepRule& keep) {
    static const std::regex attribute("([A-Za-z_]+)=\"(-?[0-9]+)\"");
    std::string out;
    auto from = tag.cbegin();
    for (std::sregex_iterator it(tag.begin(), tag.end(), attribute), last; it != last; ++it) {
        const std::smatch& match = *it;
        out.append(from, match[2].first);
        out += keep(element, match[1].str()) ? match[2].str() : OtherValue(match[2].str(), false);
        from = match[2].second;
    }
    return out.append(from, tag.cend());
}

// The text with every leaf element's value changed (an empty leaf gets one) and every numeric
// attribute, except what KEEP names and empty elements that carry attributes (a count, no
// value). A leaf's text holds no '<', as the writer escapes it.
std::string ChangeEveryValue(const std::string& xml, const KeepRule& keep) {
    std::string out;
    std::vector<std::string> open{""};
    size_t i = 0;
    while (i < xml.size()) {
        const size_t start = xml.find('<', i);
        if (start == std::string::npos) {
            out += xml.substr(i);
            break;
        }
        const size_t close = xml.find('>', start);
        out += xml.substr(i, start - i);
        i = close + 1;
        const std::string tag = xml.substr(start + 1, close - start - 1);
        if (tag[0] == '/' || tag[0] == '?') {
            if (tag[0] == '/' && open.size() > 1)
                open.pop_back();
            out += "<" + tag + ">";
            continue;
        }
        const std::string name = tag.substr(0, tag.find_first_of(" /"));
        const std::string& parent = open.back();
        const bool hasAttributes = tag.find(' ') != std::string::npos;
        const std::string changedTag = ChangeAttributes(tag, name, keep);
        if (tag.back() == '/') {
            out += keep(parent, name) || hasAttributes ? "<" + changedTag + ">"
                                                      : "<" + name + ">changed</" + name + ">";
            continue;
        }
        out += "<" + changedTag + ">";
        const std::string end = "</" + name + ">";
        const size_t next = xml.find('<', i);
        if (xml.compare(next, end.size(), end) != 0) {
            open.push_back(name); // it has children: their values change in turn
            continue;
        }
        const std::string text = xml.substr(i, next - i);
        out += keep(parent, name) ? text : OtherValue(text, tag.find("format=\"hex\"") != std::string::npos);
        out += end;
        i = next + end.size();
    }
    return out;
}

struct Row {
    const char* fixture;
    int type;
    std::function<CVRKScreenBase*()> make;
};

// One row per screen type, with its fixture in screen-types/.
const Row kRows[] = {
    {"100-static-text.xml", SCREEN_TYPE_STATICTEXT, [] { return new CVRKScreenStaticText; }},
    {"105-scrolling-text.xml", SCREEN_TYPE_SCROLLINGTEXT, [] { return new CVRKScreenScrollingText; }},
    {"110-install-folder.xml", SCREEN_TYPE_INSTALLFOLDER, [] { return new CVRKScreenInstallFolder; }},
    {"115-shortcut-folder.xml", SCREEN_TYPE_SHORTCUTFOLDER, [] { return new CVRKScreenSelectShortcutFolder; }},
    {"120-edit-fields.xml", SCREEN_TYPE_EDITFIELDS, [] { return new CVRKScreenEditFields; }},
    {"125-license-agreement.xml", SCREEN_TYPE_LICENSE, [] { return new CVRKScreenLicenseAgreement; }},
    {"130-progress-bars.xml", SCREEN_TYPE_PROGRESSBARS, [] { return new CVRKScreenProgressBars; }},
    {"160-list-box.xml", SCREEN_TYPE_LISTBOX, [] { return new CVRKScreenListBox; }},
    {"135-radio-buttons.xml", SCREEN_TYPE_RADIOBUTTONS, [] { return new CVRKScreenRadioButtons; }},
    {"140-combo-boxes.xml", SCREEN_TYPE_COMBOBOXES, [] { return new CVRKScreenComboBoxes; }},
    {"145-select-packages.xml", SCREEN_TYPE_SELECTPACKAGES, [] { return new CVRKScreenSelectPackages; }},
    {"150-check-boxes.xml", SCREEN_TYPE_CHECKBOXES, [] { return new CVRKScreenCheckBoxes; }},
    {"155-scrolling-text-progress.xml", SCREEN_TYPE_SCROLLINGTEXTPROGRESS,
     [] { return new CVRKScreenScrollingTextProgress; }},
    {"165-buttons.xml", SCREEN_TYPE_BUTTONS, [] { return new CVRKScreenButtons; }},
    {"170-custom.xml", SCREEN_TYPE_CUSTOM, [] { return new CVRKScreenCustom; }},
    {"175-custom-progress.xml", SCREEN_TYPE_CUSTOM_PROGRESS, [] { return new CVRKScreenCustomProgress; }},
};

} // namespace

TEST(ScreenTypeRecords, EveryTypeReadsWritesAndStoresItsScreenUnchanged) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.fixture);
        const std::string fixture = ReadFileText(std::string(VRK_TEST_DATA_DIR) + "/screen-types/" + row.fixture);
        ASSERT_FALSE(fixture.empty());
        std::unique_ptr<CVRKScreenBase> screen(row.make());
        CQNXMLDocument doc;
        ASSERT_TRUE(doc.SetDocument(fixture) && doc.FindElement());
        ASSERT_TRUE(screen->ReadXML(doc, 1));
        EXPECT_EQ(screen->GetType(), row.type);
        EXPECT_EQ(WriteScreen(*screen), fixture);

        const std::vector<uint8_t> bytes = StoreObject(*screen);
        std::unique_ptr<CVRKScreenBase> back(row.make());
        EXPECT_EQ(LoadObject(*back, bytes), 0u);
        EXPECT_EQ(StoreObject(*back), bytes);
        EXPECT_EQ(WriteScreen(*back), fixture);
    }
}

// A screen saved with its type's defaults opens as it was saved: nothing is taken from the
// controls of the new screen (the License screen's "I agree" stays chosen).
TEST(ScreenTypeRecords, EveryTypeWithItsDefaultsOpensAndSavesToTheSameBytes) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.fixture);
        std::unique_ptr<CVRKScreenBase> screen(row.make());
        screen->SetName("defaults");
        AddEnglishTable(*screen);
        const std::string saved = WriteScreen(*screen);
        EXPECT_EQ(LineDifferences(saved, OpenAndSave(row.make, saved)), "");
    }
}

// Every value the writer stores, changed from the fixture's, survives opening and saving.
TEST(ScreenTypeRecords, EveryTypeWithEveryStoredValueChangedOpensAndSavesToTheSameBytes) {
    const KeepRule keep = [](const std::string& parent, const std::string& name) {
        // Type chooses the screen or control class, TP the banner kind of an offsets record, ID
        // the control a custom control's place belongs to, count and format how many entries
        // or which number form follow: they say what a value is, they are none.
        if (name == "Type" || name == "TP" || name == "count" || (parent == "CustomCtrlInfo" && name == "ID"))
            return true;
        // An event is known by its name, and a progress screen's mode says which events it has;
        // a language's sub-language IDs are a list, empty here; a package tree node's sibling
        // flag links the tree.
        if ((parent == "Event" && name == "Name") || name == "IsWhileInstallingMode" || name == "Secondary" ||
            name == "node_sibling")
            return true;
        // The numbered element lists pair a count with the element numbers in use, each of
        // which keeps the messages of its element: changed alone they make another list.
        static const std::regex list("Num[A-Za-z]+|(Button|Check|ComboBox|Edit|Radio|Category)[0-9]+");
        return std::regex_match(name, list);
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.fixture);
        const std::string fixture = ReadFileText(std::string(VRK_TEST_DATA_DIR) + "/screen-types/" + row.fixture);
        const std::string changed = ChangeEveryValue(fixture, keep);
        ASSERT_NE(changed, fixture);
        EXPECT_EQ(LineDifferences(changed, OpenAndSave(row.make, changed)), "");
    }
}
