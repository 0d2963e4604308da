/*
 * Shows screens with numbered elements in the preview and checks the windows, positions and
 * session variables that result. Each test builds a screen, gives it an English table with
 * AddEnglish, marks elements as used by index and sets their controls' flags before calling Show.
 * WindowOf then turns a control ID into its window, which is read directly or clicked through
 * Click. Each test closes the preview while its screen still exists, because the controller was
 * given a list holding the screen's address.
 */
#include "model/base/VRKLanguageFile.h"
#include "screens/ScreenProject.h"
#include "screens/VRKCtrlCheckBox.h"
#include "screens/VRKScreenButtons.h"
#include "screens/VRKScreenCheckBoxes.h"
#include "screens/VRKScreenComboBoxes.h"
#include "screens/VRKScreenEditFields.h"
#include "screens/VRKScreenRadioButtons.h"
#include "screens/ui/VRKCheckBox.h"
#include "screens/ui/tests/PreviewFixture.h"
#include "screens/ui/tests/PreviewPicture.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The open project as far as a preview asks: it writes down the session variables set.
class CRecordingProject : public CScreenProject {
public:
    // Install hands back the project that was in place, and the destructor puts that one back, so
    // the recorder lasts no longer than the test that declares it.
    CRecordingProject() : m_previous(Install(this)) {}
    ~CRecordingProject() override { Install(m_previous); }
    std::string ExpandVariables(const std::string& text) const override { return text; }
    void SetSessionVariable(const std::string& name, const std::string& value, int kind) override {
        // The record reads name=value/kind: setting Edition to 605 with kind 10 gives
        // "Edition=605/10".
        m_set.push_back(name + "=" + value + "/" + std::to_string(kind));
    }
    std::string GetFileVersion() const override { return std::string(); }
    bool IsBuildRunning() const override { return false; }
    bool IsKnownLanguage(const CVRKLanguageMap&) const override { return true; }
    bool IsAllUsersShortcuts() const override { return false; }
    std::string GetTempFilesFolder() const override { return std::string(); }
    std::string ResolveThemeFile(const std::string& name, bool) const override { return name; }

    std::vector<std::string> m_set;

private:
    CScreenProject* m_previous;
};

void AddEnglish(CVRKScreenBase& screen) {
    auto* table = screen.GetLanguages().AddTail(new CVRKLanguageFile);
    table->m_language.m_strName = "English";
    table->m_language.m_nPrimary = 9;
    // The defaults go in before the two banner texts so that they cannot overwrite them, and the
    // table is selected once it is filled.
    screen.PutDefaultMessages(table->m_messages);
    CVRKScreenBase::SetMessageInList(table->m_messages, "IDS_HEADER_TEXT", "Options");
    CVRKScreenBase::SetMessageInList(table->m_messages, "IDS_SUBHEADER_TEXT", "Choose what to install.");
    screen.GetLanguageManager().SetSelectedLanguage(table);
}

void Click(QWidget* widget) {
    // A point near the left edge at half height: a widget 20 high is clicked at (4, 10). A widget
    // narrower than five pixels or without height fails the check below, and that assertion leaves
    // only Click, not the calling test.
    const QPoint at(4, widget->height() / 2);
    ASSERT_TRUE(widget->rect().contains(at));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    Settle();
}

class NumberedScreensPreview : public PreviewFixture {};

} // namespace

TEST_F(NumberedScreensPreview, DefaultSelectionChecksItsOptionAndAClickSetsTheVariable) {
    CRecordingProject project;
    auto screen = std::make_unique<CVRKScreenRadioButtons>();
    AddEnglish(*screen);
    for (int slot = 0; slot < 4; ++slot) {
        screen->AddRadioButtonIndex(slot);
        screen->FindControl(604 + slot)->SetVisible(1);
        screen->FindControl(604 + slot)->SetEnabled(1);
    }
    // The default is given as a control ID, not as a slot. Slot n has ID 604 + n, so 606 is slot 2
    // and the third entry of the checks below is the true one.
    screen->SetDefaultSelection(606);
    screen->SetVariable("Edition");
    Show(*screen);
    std::vector<bool> checks;
    for (int id = 604; id < 608; ++id)
        checks.push_back(WindowOf<CVRKRadioButton>(*screen, id)->GetCheck());
    EXPECT_EQ(checks, (std::vector<bool>{false, false, true, false}));

    // The click has three effects to check: the variable gets the control ID as its text, the
    // default selection moves along, and the button checked before is cleared.
    Click(WindowOf<QWidget>(*screen, 605));
    EXPECT_EQ(project.m_set, (std::vector<std::string>{"Edition=605/10"}));
    EXPECT_EQ(screen->GetDefaultSelection(), 605);
    EXPECT_FALSE(WindowOf<CVRKRadioButton>(*screen, 606)->GetCheck());
    m_controller.Close();
}

TEST_F(NumberedScreensPreview, PictureOfACheckBoxesScreen) {
    auto screen = std::make_unique<CVRKScreenCheckBoxes>();
    AddEnglish(*screen);
    const char* captions[] = {"Desktop shortcut", "Start menu entry", "Quick launch icon", "Read me file",
                              "Sample projects"};
    for (int number = 0; number < 5; ++number) {
        screen->AddCheckBoxIndex(number);
        auto* box = static_cast<CVRKCtrlCheckBox*>(screen->FindControl(1300 + number));
        box->SetVisible(1);
        // Box 4 is the disabled one, while 0, 2 and 4 are checked, so the picture shows a check
        // mark in both the enabled and the disabled look.
        box->SetEnabled(number != 4);
        box->SetChecked(number % 2 == 0);
        // Message names count from one, so box 0 takes IDS_CTRL_CHECK_BOX_01. The fixed 0 in front
        // suits numbers up to 9.
        CVRKScreenBase::SetMessageInList(screen->GetLanguages()[0]->m_messages,
                                         "IDS_CTRL_CHECK_BOX_0" + std::to_string(number + 1), captions[number]);
    }
    screen->SetCols(2);
    Show(*screen);
    auto* first = WindowOf<CVRKCheckBox>(*screen, 1300);
    auto* second = WindowOf<CVRKCheckBox>(*screen, 1301);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetWindowText(), "Desktop shortcut");
    EXPECT_TRUE(first->GetCheck());
    EXPECT_EQ(first->y(), second->y()) << "row by row in two columns";
    EXPECT_LT(first->x(), second->x());
    EXPECT_TRUE(SaveFramedPicture(*m_controller.GetCanvas(), "check-boxes-screen.png"));
    m_controller.Close();
}

TEST_F(NumberedScreensPreview, EveryScreenShowsTheWindowsOfItsUsedElementsOnly) {
    struct Row {
        // The static_cast in use is valid only for a screen from the same row's make, so the two
        // must be changed together.
        std::function<CVRKScreenBase*()> make;
        std::function<void(CVRKScreenBase&, int)> use;
        std::vector<int> idsOfFirst; // the controls of element 0 (labels are drawn, they have no window)
        int firstIdOfSecond;         // a control of element 1, which stays unused
    };
    const Row rows[] = {
        {[] { return new CVRKScreenButtons; },
         [](CVRKScreenBase& s, int k) { static_cast<CVRKScreenButtons&>(s).AddButtonIndex(k); }, {121, 211}, 122},
        {[] { return new CVRKScreenComboBoxes; },
         [](CVRKScreenBase& s, int k) { static_cast<CVRKScreenComboBoxes&>(s).AddComboBoxIndex(k); }, {211, 502},
         503},
        {[] { return new CVRKScreenEditFields; },
         [](CVRKScreenBase& s, int k) { static_cast<CVRKScreenEditFields&>(s).AddEditFieldIndex(k); }, {211, 821},
         822},
        {[] { return new CVRKScreenCheckBoxes; },
         [](CVRKScreenBase& s, int k) { static_cast<CVRKScreenCheckBoxes&>(s).AddCheckBoxIndex(k); }, {1300}, 1301},
        {[] { return new CVRKScreenRadioButtons; },
         [](CVRKScreenBase& s, int k) { static_cast<CVRKScreenRadioButtons&>(s).AddRadioButtonIndex(k); }, {604},
         605},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CVRKScreenBase> screen(row.make());
        SCOPED_TRACE(screen->GetType());
        AddEnglish(*screen);
        // Element 1 is left out between two used ones, so a screen that went by the number of used
        // elements instead of their indexes would show it and fail. Adding k to an ID of element 0
        // gives the same control of element k: 121 becomes 123.
        for (int k : {0, 2}) {
            row.use(*screen, k);
            for (int id : row.idsOfFirst) {
                screen->FindControl(id + k)->SetVisible(1);
                screen->FindControl(id + k)->SetEnabled(1);
            }
        }
        Show(*screen);
        for (int id : row.idsOfFirst) {
            // 211 is a label's ID on three of the screens, and a label has no window to look up.
            if (id == 211)
                continue;
            auto* window = WindowOf<QWidget>(*screen, id);
            ASSERT_TRUE(window) << id;
            EXPECT_TRUE(window->isVisible()) << id;
            EXPECT_GT(window->width(), 0) << id;
        }
        auto* unused = WindowOf<QWidget>(*screen, row.firstIdOfSecond);
        EXPECT_TRUE(!unused || !unused->isVisible());
        m_controller.Close();
        // Deferred deletions run here while the screen still exists; it is destroyed at the end of
        // this turn of the loop.
        Settle();
    }
}
