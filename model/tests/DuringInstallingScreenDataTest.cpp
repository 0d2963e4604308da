/*
 * Checks how the screens shown during installation are read from XML, written back and archived.
 * Two screen type numbers are redirected to a small test screen and a third is registered with no
 * creator, so the tests control which types can be made. They separate two kinds of failure: a
 * screen that is itself unusable is dropped and reported, while a type the program knows but
 * cannot make fails the whole list and leaves the old one in place.
 */
#include "model/DuringInstallingScreenData.h"
#include "common/QNXMLDocument.h"
#include "model/ScreenFactory.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the progress screen types: remembers the while-installing flag it was made
// with.
class CTestProgressScreen : public CVRKScreenBase {
    VRK_DECLARE_SERIAL(CTestProgressScreen)
public:
    CTestProgressScreen() = default;
    explicit CTestProgressScreen(bool whileInstalling) : m_whileInstalling(whileInstalling) {}
    int IsWhileInstallingMode() const override { return m_whileInstalling; }
    bool m_whileInstalling = false;
};

CVRKScreenBase* MakeProgressScreen(bool whileInstalling) {
    return new CTestProgressScreen(whileInstalling);
}

// An empty type or name leaves its element out altogether, which is how the tests build incomplete
// screens.
std::string ScreenXML(const std::string& type, const std::string& name) {
    std::string xml = "<Screen>";
    if (!type.empty())
        xml += "<Type>" + type + "</Type>";
    if (!name.empty())
        xml += "<Name>" + name + "</Name>";
    return xml + "</Screen>";
}

// Gives the XML as text, so two objects can be compared by what they write.
std::string Write(const CDuringInstallingScreenData& data) {
    CQNXMLDocument doc;
    doc.AddElement("Project");
    data.WriteXML(doc);
    return doc.GetDoc();
}

class DuringInstallingScreens : public testing::Test {
protected:
    // The screen type registry is shared by the whole program. The creators in use are saved
    // first, in the order 130, 160, 175, and TearDown puts them back by the same positions; a
    // changed order here must be changed there too.
    void SetUp() override {
        for (unsigned type : {130u, 160u, 175u})
            m_builtIn.push_back(FindScreenCreator(type));
        RegisterScreenType(130, &MakeProgressScreen);
        RegisterScreenType(175, &MakeProgressScreen);
        // A type this program cannot make.
        RegisterScreenType(160, nullptr);
    }
    void TearDown() override {
        RegisterScreenType(130, m_builtIn[0]);
        RegisterScreenType(160, m_builtIn[1]);
        RegisterScreenType(175, m_builtIn[2]);
    }
    std::vector<ScreenCreator> m_builtIn;

    // Reads the document's root element's DuringInstScreenData child.
    static bool Read(CDuringInstallingScreenData& data, const std::string& xml, XMLReadProblems* problems = nullptr) {
        CQNXMLDocument doc(xml);
        EXPECT_TRUE(doc.FindElement());
        return data.ReadXML(doc, problems);
    }
};

} // namespace

// The archive test stores and reloads these screens, so the class needs its serial support as well
// as the declaration.
VRK_IMPLEMENT_SERIAL(CTestProgressScreen, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

TEST_F(DuringInstallingScreens, MissingPartsKeepWhatIsThere) {
    CDuringInstallingScreenData data;
    EXPECT_TRUE(Read(data, "<Project><Other/></Project>"));
    EXPECT_EQ(data.m_nShowProgress, 1);
    EXPECT_TRUE(data.GetScreens().IsEmpty());

    data.GetScreens().AddTail(new CTestProgressScreen(true));
    // ShowProgress is given and Screens is not, so only the flag may change.
    EXPECT_TRUE(Read(data, "<Project><DuringInstScreenData><ShowProgress>0</ShowProgress></"
                           "DuringInstScreenData></Project>"));
    EXPECT_EQ(data.m_nShowProgress, 0);
    EXPECT_EQ(data.GetScreens().GetCount(), 1u) << "without Screens the list stays";

    data.Reset();
    EXPECT_EQ(data.m_nShowProgress, 1);
    EXPECT_TRUE(data.GetScreens().IsEmpty());
}

TEST_F(DuringInstallingScreens, DropsScreensItCannotUseReportsEachAndReadsTheRest) {
    CDuringInstallingScreenData data;
    // A screen from before the read; it must be gone afterwards, since the list was read
    // successfully.
    data.GetScreens().AddTail(new CTestProgressScreen(true));
    XMLReadProblems problems;
    ASSERT_TRUE(Read(data,
                     "<Project><DuringInstScreenData><Screens>" + ScreenXML("9999", "Unknown number") +
                         ScreenXML("", "No type") + ScreenXML("130", "") + ScreenXML("130", "Copying files") +
                         "<Other/>" + ScreenXML("175", "Custom") + "</Screens></DuringInstScreenData></Project>",
                     &problems));
    // The number is the position among the Screen elements, counting dropped ones, and the name is
    // added when there is one. The third screen has a type but no name, so its own reading fails.
    // The Other element is passed over without a report.
    EXPECT_EQ(problems,
              (XMLReadProblems{
                  "Screen 1 \"Unknown number\" of DuringInstScreenData was left out: its Type names no screen type.",
                  "Screen 2 \"No type\" of DuringInstScreenData was left out: it has no Type.",
                  "Screen 3 of DuringInstScreenData was left out: it could not be read.",
              }));
    const auto& screens = data.GetScreens();
    ASSERT_EQ(screens.GetCount(), 2u);
    EXPECT_EQ(screens[0]->GetName(), "Copying files");
    EXPECT_EQ(screens[1]->GetType(), 175);
    EXPECT_EQ(screens[1]->IsWhileInstallingMode(), 1) << "made with the while-installing flag";

    const std::string written = Write(data);
    CDuringInstallingScreenData back;
    ASSERT_TRUE(Read(back, written));
    // Writing, reading and writing again must give the same text, so nothing is lost or reordered
    // on the way.
    EXPECT_EQ(Write(back), written);
}

TEST_F(DuringInstallingScreens, ATypeThisProgramCannotMakeFailsTheListAndLosesNothing) {
    CDuringInstallingScreenData data;
    data.GetScreens().AddTail(new CTestProgressScreen(true))->SetName("Kept");
    XMLReadProblems problems;
    // Type 160 is registered with a null creator, unlike 9999 above, which is no type at all. The
    // screen without a type comes first, so its problem is already met when the list fails and
    // must still not be reported.
    EXPECT_FALSE(Read(data,
                      "<Project><DuringInstScreenData><Screens>" + ScreenXML("", "A") + ScreenXML("160", "List box") +
                          "</Screens></DuringInstScreenData></Project>",
                      &problems));
    EXPECT_TRUE(problems.empty()) << "nothing was read, so nothing is reported as left out";
    EXPECT_NE(data.GetErrorText().find("160"), std::string::npos) << data.GetErrorText();
    ASSERT_EQ(data.GetScreens().GetCount(), 1u);
    EXPECT_EQ(data.GetScreens()[0]->GetName(), "Kept");
}

TEST_F(DuringInstallingScreens, ArchiveCarriesTheFlagAndTheScreens) {
    CDuringInstallingScreenData data;
    data.m_nShowProgress = 0;
    // This XML has no ShowProgress element, so the 0 set above survives the read and is what gets
    // archived.
    Read(data, "<Project><DuringInstScreenData><Screens>" + ScreenXML("130", "One") +
                   ScreenXML("175", "Two") + "</Screens></DuringInstScreenData></Project>");
    std::vector<uint8_t> bytes;
    CArchive store(bytes, CArchive::store);
    data.Serialize(store);

    CDuringInstallingScreenData back;
    back.GetScreens().AddTail(new CTestProgressScreen(false));
    CArchive load(bytes, CArchive::load);
    back.Serialize(load);
    // Loading must consume exactly what storing wrote; bytes left over would shift whatever
    // follows in a larger archive.
    EXPECT_EQ(load.Remaining(), 0u);
    EXPECT_EQ(back.m_nShowProgress, 0);
    ASSERT_EQ(back.GetScreens().GetCount(), 2u) << "loading replaces the screens";
    EXPECT_EQ(back.GetScreens()[1]->GetName(), "Two");
    EXPECT_EQ(Write(back), Write(data));
}
