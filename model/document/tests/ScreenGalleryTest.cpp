// The shipped screen gallery: every screen type the program makes can be added from it, with
// its texts in each of the three shipped languages.
#include "model/document/tests/DocumentFixture.h"

#include "common/QNXMLDocument.h"
#include "platform/FileFind.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The messages of a screen's language file, by ID.
std::map<std::string, std::string> Messages(const fs::path& file) {
    std::map<std::string, std::string> messages;
    CQNXMLDocument doc;
    // A file that fails to load or lacks either element gives an empty map instead of an error, so
    // callers must check for that.
    if (!doc.LoadFile(file.string()) || !doc.FindElement("VRK70Messages") || !doc.EnterElement() ||
        !doc.FindElement("Messages"))
        return messages;
    while (doc.FindChildElement())
        messages[doc.GetChildElementName()] = doc.GetChildElementText();
    return messages;
}

using ScreenGalleryTest = DocumentTest;

TEST_F(ScreenGalleryTest, EveryScreenTypeCanBeAddedWithItsTextsInEachShippedLanguage) {
    CDesignDoc& doc = Doc();
    std::set<int> types;
    std::set<std::string> names;
    for (const fs::directory_entry& folder : fs::directory_iterator(m_t / "bin/Screens")) {
        if (!folder.is_directory())
            continue;
        const std::string name = folder.path().filename().string();
        SCOPED_TRACE(name);
        names.insert(name);
        CObjectList<CVRKScreenBase> list;
        const std::string data = (folder.path() / (name + ".dat")).string();
        // Some screens load only with the last argument true, so that is the second try. The count
        // below also requires a failed first try to leave nothing in the list.
        ASSERT_TRUE(doc.LoadScreenDataFile(&list, data, false) || doc.LoadScreenDataFile(&list, data, true));
        ASSERT_EQ(list.GetCount(), 1u);
        types.insert(list[0]->GetType());

        const auto english = Messages(folder.path() / "English.xml");
        ASSERT_FALSE(english.empty());
        for (const char* language : {"French", "German"}) {
            SCOPED_TRACE(language);
            const auto translated = Messages(folder.path() / (std::string(language) + ".xml"));
            for (const auto& [id, text] : english)
                EXPECT_EQ(translated.count(id), 1u) << id;
            // Equal header texts would mean that the English text was left in place. If either map
            // lacks the ID, at() throws and ends the test here.
            EXPECT_NE(translated.at("IDS_HEADER_TEXT"), english.at("IDS_HEADER_TEXT")) << "translated";
        }
    }
    std::set<int> all;
    // Types run from 100 to 175 in steps of 5, which makes 16. Comparing whole sets fails on a
    // missing type as well as on an unexpected one, but two folders of the same type count once.
    for (int type = 100; type <= 175; type += 5)
        all.insert(type);
    EXPECT_EQ(types, all);
    // Named as a user looks for them.
    for (const char* name : {"Custom", "Custom Progress", "Edit Fields", "Check Boxes", "Scrolling Text"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

} // namespace
