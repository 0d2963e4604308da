/*
 * Builds the tree from the package list and the document's files, and saves and restores the state
 * behind it for undo. Items hold plain pointers to packages and files, and an item's depth tells
 * which: top-level items are packages, their children are files. Restoring a snapshot replaces the
 * packages but not the items, so FillTree has to run afterwards before an item's pointer is used.
 * FillTree also selects the language from which the tooltips read each package's name and
 * description.
 */
#include "settings/resources/ui/PackageTreeCtrl.h"

#include "common/TextFormatting.h"
#include "model/FilePackageMap.h"
#include "model/SetupFileData.h"
#include "model/VRKPackage.h"
#include "model/document/DesignDoc.h"
#include "platform/Archive.h"
#include "platform/qt/QtText.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <unordered_map>

namespace {

constexpr int kUndoLevels = 25;
constexpr size_t kUndoGrowth = 32768;
// Files use another role than packages, which sit in Qt::UserRole. Both are stored as void*, so a
// mix-up would go unnoticed by the cast.
constexpr int kFileRole = Qt::UserRole + 1;

// The three pictures: a closed box, an opened box and a page.
QIcon Picture(int image) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(96, 64, 0));
    if (image == CPackageTreeCtrl::kFile) {
        painter.setBrush(Qt::white);
        painter.drawRect(3, 1, 9, 13);
        painter.drawLine(5, 5, 10, 5);
        painter.drawLine(5, 8, 10, 8);
        painter.drawLine(5, 11, 10, 11);
        return QIcon(pixmap);
    }
    painter.setBrush(QColor(222, 184, 96));
    painter.drawRect(1, 6, 13, 8);
    // Both boxes share the body drawn above. The open one gets two flaps leaning outwards from its
    // upper corners, the closed one a flat lid.
    if (image == CPackageTreeCtrl::kOpenPackage) {
        painter.drawLine(1, 6, 0, 2);
        painter.drawLine(14, 6, 15, 2);
    } else {
        painter.drawRect(1, 3, 13, 3);
    }
    return QIcon(pixmap);
}

const char* TrueFalse(int32_t flag) {
    return flag ? "true" : "false";
}

// Reads whichever language is selected on the package at the moment. No selected table, or no such
// message in it, gives an empty string.
std::string Message(CVRKPackage& package, const char* id) {
    const CVRKLanguageFile* table = package.GetLanguageManager().GetSelectedLanguage();
    const CVRKMessageID* message = table ? table->FindMessage(id) : nullptr;
    return message ? message->m_strText : std::string();
}

} // namespace

CPackageTreeCtrl::CPackageTreeCtrl(QWidget* parent, CDesignDoc* document)
    : QTreeWidget(parent), CUndo(kUndoLevels, kUndoGrowth),
      m_document(document ? document : CDesignDoc::GetCurrent()) {
    // The language is copied once, so a later change of the project's default does not reach this
    // tree.
    if (m_document)
        if (const CVRKLanguageMap* language = m_document->GetDefaultLanguage())
        {
            m_nDisplayPrimary = language->m_nPrimary;
            m_displaySecondary = language->m_secondary;
        }
    setHeaderHidden(true);
    setRootIsDecorated(true);
    // A double click on a label does not open or close the item; the expand arrow still does.
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    connect(this, &QTreeWidget::itemExpanded, this, &CPackageTreeCtrl::UpdateImage);
    connect(this, &QTreeWidget::itemCollapsed, this, &CPackageTreeCtrl::UpdateImage);
}

// The cast back is unchecked, so it relies on NewPackageItem having stored a CVRKPackage pointer
// as void* in this role.
CVRKPackage* CPackageTreeCtrl::PackageOf(const QTreeWidgetItem* item) {
    if (!item || item->parent())
        return nullptr;
    return static_cast<CVRKPackage*>(item->data(0, Qt::UserRole).value<void*>());
}

CSetupFileData* CPackageTreeCtrl::FileOf(const QTreeWidgetItem* item) {
    if (!item || !item->parent())
        return nullptr;
    return static_cast<CSetupFileData*>(item->data(0, kFileRole).value<void*>());
}

QTreeWidgetItem* CPackageTreeCtrl::GetSelectedPackageItem() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty() || selected.front()->parent())
        return nullptr;
    return selected.front();
}

int CPackageTreeCtrl::ImageOf(const QTreeWidgetItem* item) {
    if (item->parent())
        return kFile;
    return item->isExpanded() ? kOpenPackage : kClosedPackage;
}

void CPackageTreeCtrl::UpdateImage(QTreeWidgetItem* item) {
    item->setIcon(0, Picture(ImageOf(item)));
}

// The new item belongs to no tree until the caller inserts it. Its label is a copy of the ID and
// does not follow a later change of it.
QTreeWidgetItem* CPackageTreeCtrl::NewPackageItem(CVRKPackage* package) {
    auto* item = new QTreeWidgetItem(QStringList(ToQt(package->m_strID)));
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(package)));
    item->setIcon(0, Picture(kClosedPackage));
    return item;
}

// The old items go first, even when there is no list, so the tree is then left empty. Selection
// and expansion are lost with them.
void CPackageTreeCtrl::FillTree() {
    clear();
    if (!m_pPackageList)
        return;
    // Message reads the selected table, so the display language is chosen on each package here,
    // before a tooltip can ask for it.
    for (const auto& package : *m_pPackageList) {
        package->GetLanguageManager().SelectLanguage(m_nDisplayPrimary, m_displaySecondary);
        QTreeWidgetItem* item = NewPackageItem(package.get());
        addTopLevelItem(item);
        if (m_bShowFiles)
            AddFileItems(item, package->m_strID);
    }
}

// Changes only the tree: the package is not added to m_pPackageList, though DeletePackage does
// remove it from there. The files are looked up under sourceID, which may differ from the
// package's own ID, and m_bShowFiles is not consulted.
int CPackageTreeCtrl::InsertPackage(CVRKPackage* package, const std::string& sourceID, QTreeWidgetItem* before) {
    if (!package)
        return 0;
    // An item that is not top-level also gives -1 and so means the end. With three packages, the
    // second as BEFORE gives position 1, and null gives 3.
    const int at = before ? indexOfTopLevelItem(before) : -1;
    QTreeWidgetItem* item = NewPackageItem(package);
    insertTopLevelItem(at < 0 ? topLevelItemCount() : at, item);
    if (!sourceID.empty())
        AddFileItems(item, sourceID);
    scrollToItem(item);
    setCurrentItem(item);
    return 1;
}

// Membership comes from the document's own files, not from the working copy in m_pFileMap, so
// assignments changed only there do not show.
void CPackageTreeCtrl::AddFileItems(QTreeWidgetItem* item, const std::string& packageID) {
    if (!m_document)
        return;
    struct Kind {
        const CObjectList<CSetupFileData>* files;
        const char* label;
    };
    for (const Kind& kind : {Kind{&m_document->m_ArchiveFiles, "(Archive) "},
                             Kind{&m_document->m_ExternalFiles, "(External) "}}) {
        std::vector<QTreeWidgetItem*> children;
        for (const auto& file : *kind.files) {
            if (std::find(file->Packages.begin(), file->Packages.end(), packageID) == file->Packages.end())
                continue;
            // An archive file "a.txt" with destination "Docs" reads "(Archive) Docs\a.txt".
            auto* child = new QTreeWidgetItem(QStringList(ToQt(kind.label + file->Dest + "\\" + file->FileName)));
            child->setData(0, kFileRole, QVariant::fromValue(static_cast<void*>(file.get())));
            child->setIcon(0, Picture(kFile));
            children.push_back(child);
        }
        for (QTreeWidgetItem* child : children) {
            // Sorted among the item's children by text.
            int at = 0;
            // Stepping past equal texts keeps files of the same label in list order. With "a" and
            // "c" present, "b" stops at 1 and lands between them. This needs the existing children
            // to be sorted already, and the comparison is case-sensitive.
            while (at < item->childCount() && item->child(at)->text(0) <= child->text(0))
                ++at;
            item->insertChild(at, child);
        }
    }
}

int CPackageTreeCtrl::DeletePackage(QTreeWidgetItem* item) {
    CVRKPackage* package = PackageOf(item);
    // The package pointer is stored in the item, so it has to be read before the item is deleted.
    if (!package)
        return 0;
    // Deleting the item takes it out of the tree along with its file children. Doing so before the
    // list drops the package means no item is left pointing to it.
    delete item;
    if (m_pPackageList) {
        // A package that is not in the list gives a negative index; then only its item goes.
        const long index = m_pPackageList->Find(package);
        if (index >= 0)
            m_pPackageList->RemoveAt(size_t(index));
    }
    return 1;
}

void CPackageTreeCtrl::GetPackageIDs(std::vector<std::string>& ids) const {
    ids.clear();
    if (m_pPackageList)
        for (const auto& package : *m_pPackageList)
            ids.push_back(package->m_strID);
}

std::string CPackageTreeCtrl::GetInfoTip(const QTreeWidgetItem* item) const {
    if (!m_bShowInfoTips || !item)
        return {};
    std::string text;
    if (const CSetupFileData* file = FileOf(item)) {
        // The prefix ends in "Mask: ", so for a folder reference the file name that follows is
        // shown as the mask.
        if (file->FldRef)
            text = "Folder Reference\nMask: ";
        text += file->FileName + "\nSource: " + file->Source + "\nDestination: " + file->Dest;
    } else if (CVRKPackage* package = PackageOf(item)) {
        text = package->m_strID + "\nDisplay Name: " + Message(*package, "IDS_PACKAGE_NAME") +
               "\nInstall: " + TrueFalse(package->m_nInstall) + "\nEnabled: " + TrueFalse(package->m_nEnabled) +
               "\nDescription:\n" + Message(*package, "IDS_PACKAGE_DESCRIPTION");
    }
    // The size counts the terminator, so at most 1023 characters are kept.
    return TruncateWithEllipsis(text, int(kInfoTipSize) - 1);
}

// Tooltip events end here, so Qt's own item tips do not appear. An empty text, from blank space or
// with tips off, also hides a tip still showing.
bool CPackageTreeCtrl::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::string tip = GetInfoTip(itemAt(help->pos()));
        if (tip.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), ToQt(tip), viewport());
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

// The row's rectangle reaches beyond the text, so the label's end is worked out from the icon, a
// margin of 8 and the text width. A row starting at 20 with a 16 wide icon and a 50 wide text ends
// at 94: 94 is on the label, 95 is off it. Points left of the row are not counted as off, so the
// expand arrow keeps working.
bool CPackageTreeCtrl::IsOffLabel(const QPoint& point) const {
    QTreeWidgetItem* item = itemAt(point);
    if (!item)
        return true;
    const QRect row = visualItemRect(item);
    const int labelRight = row.left() + iconSize().width() + 8 + fontMetrics().horizontalAdvance(item->text(0));
    return point.x() > labelRight;
}

// The base class would select the item for a click anywhere in its row. A left press off the label
// clears the selection and the current item instead, and is not passed on.
void CPackageTreeCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && IsOffLabel(event->position().toPoint())) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

// The second press of a double click arrives here and not in mousePressEvent, so it needs the same
// test. Off the label, no itemDoubleClicked signal follows.
void CPackageTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && IsOffLabel(event->position().toPoint())) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

// Archive files come first, then external ones: with three archive files, the first external file
// has index 3. Storing and loading both count this way, so a change of order would attach
// assignments to the wrong files.
std::vector<CSetupFileData*> CPackageTreeCtrl::AllFiles() const {
    std::vector<CSetupFileData*> files;
    if (m_document)
        for (const auto* list : {&m_document->m_ArchiveFiles, &m_document->m_ExternalFiles})
            for (const auto& file : *list)
                files.push_back(file.get());
    return files;
}

// One routine writes and reads, so both directions must keep the same order: packages, then
// assignments. A snapshot must be loaded with the same pointers set as when it was stored, or the
// reading gets out of step.
void CPackageTreeCtrl::SerializeState(CArchive& ar) {
    if (m_pPackageList)
        m_pPackageList->Serialize(ar);
    if (!m_pFileMap)
        return;
    // The assignments name their files by position in the two file lists, which stay as they
    // are while the sheet is open.
    const std::vector<CSetupFileData*> files = AllFiles();
    if (ar.IsStoring()) {
        std::unordered_map<const CSetupFileData*, uint32_t> index;
        for (uint32_t i = 0; i < files.size(); ++i)
            index[files[i]] = i;
        const std::vector<CFilePackageMap>& maps = m_pFileMap->GetMaps();
        ar.WriteCount(uint32_t(maps.size()));
        for (const CFilePackageMap& map : maps) {
            // Each assigned file must be in one of the document's two lists; for another file,
            // at() throws and the snapshot is not completed.
            ar << index.at(map.m_pFile);
            ar.WriteCount(uint32_t(map.m_Packages.size()));
            for (const std::string& id : map.m_Packages)
                ar << id;
        }
        return;
    }
    std::vector<CFilePackageMap> maps(ar.ReadCount());
    for (CFilePackageMap& map : maps) {
        uint32_t at = 0;
        ar >> at;
        // The index comes from the archive and is checked before it is used: with five files, 4 is
        // the last one accepted.
        if (at >= files.size())
            throw CArchiveException(CArchiveException::badIndex, "A package assignment names no file.");
        map.m_pFile = files[at];
        map.m_Packages.resize(ar.ReadCount());
        for (std::string& id : map.m_Packages)
            ar >> id;
    }
    // The assignments are read into a local vector and handed over only when complete, so an
    // exception part way leaves the working copy as it was.
    m_pFileMap->SetMaps(std::move(maps));
}

// Empties just the package list. The assignments need no clearing, since a load replaces them as a
// whole through SetMaps.
void CPackageTreeCtrl::DeleteState() {
    if (m_pPackageList)
        m_pPackageList->RemoveAll();
}
