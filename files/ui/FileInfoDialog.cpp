/*
 * Collects a file's details as name and value pairs and shows them in a two-column list.
 * DescribeFile does all the reading and needs no dialog, so it can be used by itself. The
 * constructor calls it once, before any widget exists, and fills the tree from the stored rows;
 * the window therefore shows the file as it was when the dialog was created.
 */
#include "files/ui/FileInfoDialog.h"

#include "common/FileInfo.h"
#include "common/QNGetFileVersionInfo.h"
#include "common/TextFormatting.h"
#include "platform/qt/QtText.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Takes seconds since 1970 in UTC and prints them in the computer's local time zone: 0 gives
// "1970-01-01 00:00:00" on a machine set to UTC.
std::string TimeText(int64_t seconds) {
    return FromQt(QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Joins the names of the known bits in table order: 0x21 gives "Read-only, Archive". Bits outside
// the table are ignored, so 0x10 alone gives "None".
std::string AttributeText(uint8_t attributes) {
    std::string text;
    const struct {
        uint8_t bit;
        const char* name;
    } names[] = {{0x01, "Read-only"}, {0x02, "Hidden"}, {0x04, "System"}, {0x20, "Archive"}};
    for (const auto& n : names)
        if (attributes & n.bit)
            text += (text.empty() ? "" : ", ") + std::string(n.name);
    return text.empty() ? "None" : text;
}

} // namespace

std::vector<std::pair<std::string, std::string>> CFileInfoDialog::DescribeFile(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> rows{{"Location", path}};
    CFileStatus status;
    // Without a status there is nothing more to tell, so the result is just the location and this
    // message.
    if (!GetFileStatus(path, status)) {
        rows.emplace_back("Status", "The file could not be found.");
        return rows;
    }
    rows.emplace_back("Size", FormatNumberWithGroups(status.m_size) + " bytes");
    rows.emplace_back("Created", TimeText(status.m_ctime));
    rows.emplace_back("Modified", TimeText(status.m_mtime));
    rows.emplace_back("Accessed", TimeText(status.m_atime));
    rows.emplace_back("Attributes", AttributeText(status.m_attribute));
    CQNGetFileVersionInfo version;
    const std::string fileVersion = version.GetFileVersion(path);
    // An empty file version is taken to mean that there is no version resource, and none of the
    // rows below are added. Past this point the product version gets a row even when it is empty,
    // whereas the named texts are left out when empty.
    if (fileVersion.empty())
        return rows;
    rows.emplace_back("File version", fileVersion);
    rows.emplace_back("Product version", version.GetProductVersion(path));
    for (const char* name : {"FileDescription", "ProductName", "CompanyName", "LegalCopyright", "OriginalFilename",
                             "InternalName", "Comments"}) {
        const std::string text = version.GetVersionString(path, name);
        if (!text.empty())
            rows.emplace_back(name, text);
    }
    return rows;
}

CFileInfoDialog::CFileInfoDialog(const std::string& path, QWidget* parent)
    : CDialog(parent), m_rows(DescribeFile(path)) {
    // Either separator counts, whichever comes last: "C:\a/b.txt" is titled "b.txt Properties". A
    // path without separators is used whole.
    const size_t slash = path.find_last_of("\\/");
    setWindowTitle(ToQt((slash == std::string::npos ? path : path.substr(slash + 1)) + " Properties"));
    auto* tree = new QTreeWidget(this);
    tree->setColumnCount(2);
    tree->setHeaderLabels({tr("Property"), tr("Value")});
    tree->setRootIsDecorated(false);
    for (const auto& [name, value] : m_rows)
        new QTreeWidgetItem(tree, {ToQt(name), ToQt(value)});
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Qt gives the Close button the reject role, so a click arrives as rejected and not as
    // accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree);
    layout->addWidget(buttons);
    resize(480, 320);
}
