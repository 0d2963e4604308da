/*
 * Drives the CRC dialog the way a user would: a test writes a file under a temporary root, hands
 * its path over through m_strInitialPath or a scripted browse, and reads the answer from the
 * dialog's edits. m_strInitialPath has to be set before EnsureInitialized, which is the call after
 * which the initial file's CRC is expected on screen. A failed read is observed through the
 * recorded prompt messages, and the placement test passes geometry from one dialog to the next
 * through stored settings.
 */
#include "common/ui/CRCCalculateDialog.h"
#include "platform/AppProfile.h"
#include "platform/HelpTopics.h"
#include "platform/WindowPlacement.h"
#include "platform/qt/ModalDriver.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

class CrcDialog : public testing::Test {
protected:
    // The unnamed stream is destroyed at the end of its statement, so the bytes are flushed and
    // the file is closed before the path is returned. Reusing a name replaces the earlier
    // contents.
    std::string File(const std::string& name, const std::string& bytes) {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Must stay declared before m_dir, which is initialised from it in declaration order.
    CTestRoots m_folder;
    const fs::path m_dir{m_folder.Path()};
};

// A dialog whose Browse picks a file given by the test.
class ScriptedBrowse : public CCRCCalculateDialog {
public:
    // Read at each click, so a test can change it between clicks.
    std::string pick;

protected:
    std::string BrowseForFile() override { return pick; }
};

// An independent reference for inputs without a known answer. The inner call with Z_NULL yields
// zlib's starting value.
uint32_t crc32_of(const std::string& bytes) {
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

} // namespace

TEST_F(CrcDialog, ShowsTheStandardCrcAsUnsignedDecimal) {
    // 3421780262 is 0xCBF43926, the well-known CRC-32 check value for these nine digits. It lies
    // above 2^31, so signed formatting would show -873187034 instead.
    struct Row {
        std::string bytes;
        const char* crc;
    } rows[] = {{"123456789", "3421780262"}, {"", "0"}, {std::string(5000, '\xFF'), nullptr}};
    for (const Row& row : rows) {
        const std::string path = File("data.bin", row.bytes);
        CCRCCalculateDialog dlg;
        dlg.m_strInitialPath = path;
        dlg.EnsureInitialized();
        EXPECT_EQ(dlg.FileEdit()->text().toStdString(), path);
        if (row.crc)
            EXPECT_EQ(dlg.CrcEdit()->text(), row.crc);
        else  // longer than one piece: the pieces must chain
            EXPECT_EQ(dlg.CrcEdit()->text().toStdString(), std::to_string(crc32_of(row.bytes)));
    }
}

// The path is program text: a file named with letters above 127 is read under its host name.
TEST_F(CrcDialog, ReadsAFileNamedWithLettersAbove127) {
    // The same name in UTF-8, where \xC3\251 is the accented e. The octal escape matters: a hex
    // escape would swallow the following "e" as another digit. The dialog is given the
    // Windows-1252 form, with \351 for the letter and \x80 for the euro sign.
    const std::string host = File("Donn\xC3\251es \xE2\x82\xAC.bin", "123456789");
    CCRCCalculateDialog dlg;
    dlg.m_strInitialPath = m_dir.string() + "/Donn\351es \x80.bin";
    dlg.EnsureInitialized();
    EXPECT_EQ(dlg.FileEdit()->text().toStdString(), host);
    EXPECT_EQ(dlg.CrcEdit()->text(), "3421780262");
}

TEST_F(CrcDialog, MissingInitialFileOpensEmptyAndUnreadableFileIsReported) {
    CTestPrompt prompt;
    ScriptedBrowse dlg;
    dlg.m_strInitialPath = (m_dir / "missing.bin").string();
    dlg.EnsureInitialized();
    EXPECT_TRUE(dlg.FileEdit()->text().isEmpty());
    EXPECT_TRUE(dlg.CrcEdit()->text().isEmpty());
    EXPECT_TRUE(prompt.Messages().empty()) << "a missing initial file is ignored silently";

    dlg.pick = File("ok.bin", "123456789");
    dlg.BrowseButton()->click();
    EXPECT_EQ(dlg.CrcEdit()->text(), "3421780262");
    // A directory exists but cannot be read as a file, which forces the read error.
    dlg.pick = m_dir.string();
    dlg.BrowseButton()->click();
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_NE(prompt.Messages()[0].text.find(m_dir.string()), std::string::npos);
    EXPECT_EQ(dlg.CrcEdit()->text(), "3421780262") << "the last result stays";
    EXPECT_TRUE(dlg.isEnabled());
}

TEST_F(CrcDialog, CopyPutsTheCrcOnTheClipboard) {
    CCRCCalculateDialog dlg;
    dlg.m_strInitialPath = File("data.bin", "123456789");
    dlg.EnsureInitialized();
    QApplication::clipboard()->setText("before");
    dlg.CopyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "3421780262");
    EXPECT_FALSE(dlg.CrcEdit()->hasSelectedText());
}

TEST_F(CrcDialog, WideningKeepsTheButtonsAtTheRightEdgeAndThePlacementIsKept) {
    ScriptedBrowse dlg;
    // Registered before DoModal, which does not return until the Escape sent at the end of this
    // callback closes the dialog.
    WhenModalShown([&](QWidget*) {
        dlg.setGeometry(40, 30, 400, dlg.height());
        QApplication::processEvents();
        const int gapBefore = dlg.width() - dlg.BrowseButton()->geometry().right();
        const int editBefore = dlg.FileEdit()->width();
        dlg.setGeometry(40, 30, 700, dlg.height());
        QApplication::processEvents();
        EXPECT_EQ(dlg.width() - dlg.BrowseButton()->geometry().right(), gapBefore);
        EXPECT_EQ(dlg.FileEdit()->width(), editBefore + 300);
        SendKey(&dlg, Qt::Key_Escape);
    });
    dlg.DoModal();
    const auto stored = LoadWindowPlacement("CalCRCDlg");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->normalPosition.Width(), 700);

    CCRCCalculateDialog again;
    again.EnsureInitialized();
    EXPECT_EQ(again.width(), 700);
    EXPECT_EQ(again.geometry().left(), 40);
}

TEST_F(CrcDialog, HelpButtonAndF1AskForTheTopic) {
    std::vector<std::string> topics;
    // The handler captures a local vector by reference, so the previous handler is put back before
    // the test ends.
    HelpTopicHandler previous = SetHelpTopicHandler([&](const std::string& t) {
        topics.push_back(t);
        return true;
    });
    CCRCCalculateDialog dlg;
    dlg.HelpButton()->click();
    SendKey(&dlg, Qt::Key_F1);
    SetHelpTopicHandler(previous);
    EXPECT_EQ(topics, (std::vector<std::string>{"CALCULATE_FILE_CRC", "CALCULATE_FILE_CRC"}));
}
