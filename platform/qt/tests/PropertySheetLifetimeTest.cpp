#include "platform/qt/ModalDriver.h"
#include "platform/qt/PropertySheet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

class TextPage : public CPropertyPage {
public:
    TextPage(const std::string& title, std::string& value) : CPropertyPage(title), m_value(value), m_text(value) {
        (new QVBoxLayout(this))->addWidget(edit = new QLineEdit);
    }
    void OnOK() override { m_value = m_text; }
    QLineEdit* edit;

protected:
    void DoDataExchange(CDataExchange& dx) override { DDX_Text(dx, edit, m_text); }

private:
    std::string& m_value;
    std::string m_text;
};

} // namespace

// Pages are often members of a dialog class or deleted by their owner while the sheet lives:
// a page that goes must leave the sheet before it is only half an object.
TEST(PropertySheetLifetime, APageDestroyedWhileTheSheetIsOpenLeavesItCleanly) {
    std::string first = "one", second = "two";
    CPropertySheet sheet("Settings");
    auto page1 = std::make_unique<TextPage>("First", first);
    TextPage page2("Second", second);
    sheet.AddPage(page1.get());
    sheet.AddPage(&page2);
    WhenModalShown([&](QWidget*) {
        EXPECT_EQ(sheet.GetActivePage(), page1.get());
        page1.reset();
        EXPECT_EQ(sheet.GetPageCount(), 1);
        EXPECT_EQ(sheet.GetTabControl()->count(), 1);
        EXPECT_EQ(sheet.GetActivePage(), &page2) << "the next page takes over";
        EXPECT_EQ(page2.edit->text(), "two");
        page2.edit->setText("2");
        sheet.GetButton(IDOK)->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(second, "2");
}
