// The project's packages as a tree: one top-level item per package, labelled with its ID, and,
// when asked, one child per archive or external file that belongs to it. Tooltips summarise the
// package or file under the mouse. The tree keeps the undo store of the packages page: each
// snapshot holds the package list together with the page's working copy of the files' package
// assignments, so undoing an edit restores both.
#pragma once

#include "model/document/Undo.h"

#include <QTreeWidget>

#include <cstdint>
#include <string>
#include <vector>

class CDesignDoc;
template <class T>
class CObjectList;
class CFilePackageMapManager;
class CSetupFileData;
class CVRKPackage;

class CPackageTreeCtrl : public QTreeWidget, public CUndo {
    Q_OBJECT
public:
    enum Image { kClosedPackage = 0, kOpenPackage = 1, kFile = 2 };
    // The size of the tooltip text, terminator included: a longer text is cut and ends in "...".
    static constexpr size_t kInfoTipSize = 1024;

    explicit CPackageTreeCtrl(QWidget* parent = nullptr, CDesignDoc* document = nullptr);

    CObjectList<CVRKPackage>* m_pPackageList = nullptr;
    // The working copy of the files' assignments that the undo snapshots carry; null for none.
    CFilePackageMapManager* m_pFileMap = nullptr;
    bool m_bShowFiles = false;
    bool m_bShowInfoTips = false;

    // Rebuilds every item from the package list; nothing without a list.
    void FillTree();
    // Inserts a package item before BEFORE (at the end when null), with the files of SOURCEID
    // under it when that is not empty, scrolls to it and selects it; 0 when nothing was given.
    int InsertPackage(CVRKPackage* package, const std::string& sourceID, QTreeWidgetItem* before);
    // Adds a sorted child for each archive file, then each external file, assigned to the ID
    // (exact, case-sensitive match).
    void AddFileItems(QTreeWidgetItem* item, const std::string& packageID);
    // Deletes a top-level item and its package (removed from the list); 0 for a file item.
    int DeletePackage(QTreeWidgetItem* item);
    void GetPackageIDs(std::vector<std::string>& ids) const;

    // The package of a top-level item, else null.
    static CVRKPackage* PackageOf(const QTreeWidgetItem* item);
    static CSetupFileData* FileOf(const QTreeWidgetItem* item);
    // The selected package item, or null (a selected file item is no package).
    QTreeWidgetItem* GetSelectedPackageItem() const;
    // Which of the three pictures the item shows.
    static int ImageOf(const QTreeWidgetItem* item);
    // The tooltip of the item; empty while tips are off.
    std::string GetInfoTip(const QTreeWidgetItem* item) const;

protected:
    void SerializeState(CArchive& ar) override;
    void DeleteState() override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QTreeWidgetItem* NewPackageItem(CVRKPackage* package);
    void UpdateImage(QTreeWidgetItem* item);
    // Whether the point lies on empty space or right of an item's label.
    bool IsOffLabel(const QPoint& point) const;
    // Every file of the two lists in order: the index of a file in the undo snapshots.
    std::vector<CSetupFileData*> AllFiles() const;

    CDesignDoc* m_document;
    // The project's default language when the tree was made: the packages' texts are shown in it.
    int m_nDisplayPrimary = -1;
    std::vector<uint8_t> m_displaySecondary;
};
