#include "platform/qt/QtFileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

// Qt's file dialog state in a folder of the test's own, not the user's.
class QtFileDialogState : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        m_before = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_root.filePath("config"));
        m_left = MakeFolder("left", 300);
        m_own = MakeFolder("own", 2);
    }
    void TearDown() override { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_before); }

    QString MakeFolder(const QString& name, int files) {
        const QString folder = m_root.filePath(name);
        QDir().mkpath(folder);
        for (int i = 0; i < files; ++i) {
            QFile file(folder + QStringLiteral("/f%1.txt").arg(i));
            file.open(QIODevice::WriteOnly);
        }
        return folder;
    }

    // The folders a dialog made for OWN lists until OWN is listed; its history as it opens.
    std::set<QString> FoldersListed(bool aside, QStringList& history) {
        std::optional<CFileDialogStateAside> kept;
        if (aside)
            kept.emplace();
        QFileDialog dialog(nullptr, QString(), m_own);
        if (kept)
            kept->ApplyTo(dialog);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        history = dialog.history();
        auto* model = dialog.findChild<QFileSystemModel*>();
        std::set<QString> listed;
        if (!model)
            return listed;
        QObject::connect(model, &QFileSystemModel::directoryLoaded, [&](const QString& path) { listed.insert(path); });
        QElapsedTimer clock;
        clock.start();
        // Ten seconds at most, for a busy machine.
        while (!listed.count(m_own) && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return listed;
    }

    QTemporaryDir m_root;
    QString m_before, m_left, m_own;
};

} // namespace

// Qt's dialog first lists the folder a file dialog was last left in, and the folder it was
// given waits for that listing; set aside, the saved state leads nowhere but the dialog still
// gets its history, and the state is there again for the dialogs after it.
TEST_F(QtFileDialogState, ADialogGivenAFolderListsThatFolderOnlyAndKeepsTheSavedHistory) {
    for (const bool aside : {false, true}) {
        SCOPED_TRACE(aside ? "state set aside" : "Qt's own");
        {
            QFileDialog left(nullptr, QString(), m_left);
            left.setOption(QFileDialog::DontUseNativeDialog, true);
            left.setHistory({m_left});
        }
        QStringList history;
        const std::set<QString> listed = FoldersListed(aside, history);
        EXPECT_TRUE(listed.count(m_own));
        EXPECT_EQ(listed.count(m_left), aside ? 0u : 1u);
        EXPECT_TRUE(history.contains(m_left)) << history.join(", ").toStdString();
        QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
        EXPECT_TRUE(settings.childGroups().contains(QStringLiteral("FileDialog")));
    }
}
