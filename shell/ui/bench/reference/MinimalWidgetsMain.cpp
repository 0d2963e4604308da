// The yardstick of the start-up benchmark: a minimal Qt Widgets program with what a user sees
// first in any such program (a main window with a menu, a tool bar, a tree of 50 rows and a status
// bar), built on Qt Widgets alone. It ends at its first idle moment as the programs do.
#include "shell/ui/FirstIdleExit.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Minimal Qt Widgets program");
    QStyle* style = application.style();
    const struct {
        const char* menu;
        const char* name;
        QStyle::StandardPixmap icon;
    } actions[] = {
        {"&File", "&New", QStyle::SP_FileIcon},         {"&File", "&Open...", QStyle::SP_DialogOpenButton},
        {"&File", "&Save", QStyle::SP_DialogSaveButton}, {"&Edit", "Cu&t", QStyle::SP_TrashIcon},
        {"&Edit", "&Copy", QStyle::SP_FileLinkIcon},     {"&Help", "&About", QStyle::SP_MessageBoxInformation},
    };
    QToolBar* toolBar = window.addToolBar("Standard");
    QMenu* menu = nullptr;
    for (const auto& action : actions) {
        if (!menu || menu->title() != action.menu)
            menu = window.menuBar()->addMenu(action.menu);
        toolBar->addAction(menu->addAction(style->standardIcon(action.icon), action.name));
    }
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({"Name", "Size", "Folder"});
    for (int row = 0; row < 50; ++row) {
        auto* item = new QTreeWidgetItem(tree);
        item->setText(0, QString("file%1.txt").arg(row));
        item->setText(1, QString::number(row * 1024));
        item->setText(2, "%AppFolder%");
        item->setIcon(0, style->standardIcon(QStyle::SP_FileIcon));
    }
    window.setCentralWidget(tree);
    window.statusBar()->showMessage("Ready");
    window.resize(800, 600);
    window.show();
    ArmFirstIdleExit(window);
    return QApplication::exec();
}
