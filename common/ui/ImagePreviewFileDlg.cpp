/*
 * Runs a file dialog that can show the selected image, scaled down, beside the file list. The
 * constructor turns the flags and the filter into dialog settings and, on request, builds the
 * panel. From then on a change of selection goes through OnFileNameChange, which loads the file
 * into m_image, fills the labels, shrinks the image if needed and hands a QImage copy to the
 * frame. m_check is null without the panel, so the handlers test it before they touch the other
 * widgets.
 */
#include "common/ui/ImagePreviewFileDlg.h"

#include "common/ImageFileType.h"
#include "common/ui/FileDialogFilter.h"
#include "common/ui/ISImageQt.h"
#include "platform/AppProfile.h"
#include "platform/Prompt.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const char* const kSection = "Prefs";
const char* const kEntry = "ShowImagePreview";
// The preview frame: 71 x 58 dialog units of the panel's 8-point font.
constexpr int kFrameWidth = 106;
constexpr int kFrameHeight = 94;

} // namespace

// The black frame the preview image is drawn in, centred.
class CImagePreviewFrame : public QFrame {
public:
    explicit CImagePreviewFrame(QWidget* parent) : QFrame(parent) {
        setObjectName("IDC_PREVIEW_FRAME");
        setFrameShape(QFrame::Box);
        setFixedSize(kFrameWidth, kFrameHeight);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::black);
        setPalette(p);
    }
    QImage m_picture;

protected:
    // The picture is painted over the frame at its own size, so it must be scaled beforehand. A
    // 50-pixel-wide picture in the 106-pixel frame starts at (106 - 50) / 2 = 28.
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(QPoint((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2), m_picture);
    }
};

CImagePreviewFileDlg::CImagePreviewFileDlg(bool open, const std::string& defaultExtension, const std::string& fileName,
                                           unsigned flags, const std::string& filter, QWidget* parent)
    : QFileDialog(parent) {
    // The panel is added to the dialog's own Qt layout, which a native dialog would not show.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Multiple selection is tested first and wins over OFN_FILEMUSTEXIST; ExistingFiles asks for
    // existing files anyway.
    if (open)
        setFileMode(flags & OFN_ALLOWMULTISELECT ? QFileDialog::ExistingFiles
                    : flags & OFN_FILEMUSTEXIST  ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    if (!defaultExtension.empty())
        setDefaultSuffix(ToQt(defaultExtension));
    const QStringList filters = NameFiltersFromFilter(filter);
    if (!filters.isEmpty())
        setNameFilters(filters);
    // A name with wildcards is a pattern, not a file to preselect.
    if (!fileName.empty() && fileName.find_first_of("*?") == std::string::npos)
        selectFile(ToQt(fileName));
    if (flags & OFN_EXPLORER)
        BuildPreviewPanel();
    PrepareFileDialog(*this);
}

CImagePreviewFileDlg::~CImagePreviewFileDlg() = default;

void CImagePreviewFileDlg::BuildPreviewPanel() {
    auto* group = new QGroupBox(tr("Image Preview"), this);
    group->setObjectName("IDC_PREVIEW_GROUP");
    auto* column = new QVBoxLayout(group);
    m_check = new QCheckBox(tr("Show preview"), group);
    m_width = new QLabel(group);
    m_height = new QLabel(group);
    m_depthCaption = new QLabel(tr("Color depth:"), group);
    m_depth = new QLabel(group);
    m_frame = new CImagePreviewFrame(group);
    for (QWidget* w : std::initializer_list<QWidget*>{m_check, m_width, m_height, m_depthCaption, m_depth})
        column->addWidget(w);
    column->addWidget(m_frame, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // The panel takes a new last column and spans the rows already there.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(group, 0, grid->columnCount(), grid->rowCount(), 1);

    // The stored choice is set before the signal is connected, so ShowPreviewControls runs once,
    // from the call below. A missing entry counts as on.
    m_check->setChecked(GetProfileInt(kSection, kEntry, 1) != 0);
    connect(m_check, &QCheckBox::toggled, this, &CImagePreviewFileDlg::ShowPreviewControls);
    connect(this, &QFileDialog::currentChanged, this, &CImagePreviewFileDlg::OnFileNameChange);
    ShowPreviewControls();
}

int CImagePreviewFileDlg::DoModal() {
    // An empty name stands for a cancelled dialog.
    m_chosen = ChosenFileName(*this);
    return m_chosen.empty() ? IDCANCEL : IDOK;
}

QRect CImagePreviewFileDlg::PreviewArea() const {
    return m_frame ? QRect(QPoint(0, 0), m_frame->size()) : QRect();
}

std::string CImagePreviewFileDlg::GetDepthText(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
        return "1 bit (Monochrome)";
    case 4:
        return "4 bit (16 Colors)";
    case 8:
        return "8 bit (256 Colors)";
    case 16:
        return "16 bit (65536 Colors)";
    case 24:
        return "24 bit (16M Colors)";
    case 32:
        return "32 bit (4 Billion Colors)";
    default:
        return "Unknown";
    }
}

// The tighter direction decides, and the fraction is cut off so that the image stays inside the
// area. For 1000 x 500 in 106 x 94 the height gives 18.8 and the width 10.6, so the result is 10.
int CImagePreviewFileDlg::FitPercent(const QRect& image, const QRect& area) {
    const int w = image.width(), h = image.height();
    if ((w > area.width() || h > area.height()) && w != 0 && h != 0) {
        const float byHeight = float(area.height()) / float(h) * 100.0f;
        const float byWidth = float(area.width()) / float(w) * 100.0f;
        return int(std::min(byHeight, byWidth));
    }
    return 0;
}

// The added 1 can win back a pixel lost to the integer division: a width of 201 at 52 percent
// gives 52 * 202 / 100 = 105 instead of 104.
QSize CImagePreviewFileDlg::ScaledSize(int width, int height, int percentage) {
    return QSize(percentage * (width + 1) / 100, percentage * (height + 1) / 100);
}

void CImagePreviewFileDlg::ShowPreviewControls() {
    if (!m_check)
        return;
    const bool show = m_check->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_width, m_height, m_depthCaption, m_depth, m_frame})
        w->setVisible(show);
    // The path is remembered while the preview is off, so switching it on loads the current file.
    if (show)
        OnFileNameChange(m_currentPath);
}

void CImagePreviewFileDlg::OnFileNameChange(const QString& path) {
    m_currentPath = path;
    if (!m_check || !m_check->isChecked())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string file = FromQt(path);
    m_image.FreePixels();
    m_haveImage = !file.empty() && m_image.LoadFile(file, true, GetImageTypeFromExtension(file), 0) == 0;
    m_frame->m_picture = QImage();
    if (m_haveImage) {
        // Size and depth are read before Resize, so the labels describe the file and not the
        // scaled copy.
        const int w = int(m_image.GetWidth()), h = int(m_image.GetHeight());
        m_width->setText(tr("Width: %1").arg(w));
        m_height->setText(tr("Height: %1").arg(h));
        m_depth->setText(ToQt(GetDepthText(int(m_image.GetBitsPerPixel()))));
        const int percent = FitPercent(QRect(0, 0, w, h), PreviewArea());
        m_previewSize = percent <= 0 ? QSize(w, h) : ScaledSize(w, h, percent);
        if (percent > 0 && !m_previewSize.isEmpty())
            m_image.Resize(uint32_t(m_previewSize.width()), uint32_t(m_previewSize.height()), 0, false);
        m_frame->m_picture = ToQImage(m_image);
    } else {
        m_width->setText(tr("Width:"));
        m_height->setText(tr("Height:"));
        m_depth->clear();
        m_previewSize = QSize();
    }
    update();
    m_frame->update();
    QApplication::restoreOverrideCursor();
}

// The check box is stored however the dialog closes, by OK or by Cancel. m_haveImage and
// m_previewSize keep their last values.
void CImagePreviewFileDlg::done(int result) {
    if (m_check) {
        m_image.FreePixels();
        WriteProfileInt(kSection, kEntry, m_check->isChecked() ? 1 : 0);
    }
    QFileDialog::done(result);
}
