// The file dialog for picking an image: the usual file dialog with a preview panel beside it
// (a check box that turns the preview on or off, remembered in the profile as
// "Prefs"/"ShowImagePreview"; the selected image's width, height and colour depth; and the
// image itself, scaled down to fit the preview frame). Without OFN_EXPLORER in the flags there
// is no panel.
#pragma once

#include "common/ISImageEx.h"

#include <QFileDialog>
#include <QRect>
#include <string>

class QCheckBox;
class QLabel;
class CImagePreviewFrame;

// Option flags of the file dialogs, numbered as the callers store them.
enum : unsigned {
    OFN_HIDEREADONLY = 0x4,
    OFN_ALLOWMULTISELECT = 0x200,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,
    OFN_EXPLORER = 0x80000,
};

class CImagePreviewFileDlg : public QFileDialog {
    Q_OBJECT
public:
    // FILTER in the "description|patterns|...||" form.
    CImagePreviewFileDlg(bool open, const std::string& defaultExtension, const std::string& fileName,
                         unsigned flags, const std::string& filter, QWidget* parent = nullptr);
    ~CImagePreviewFileDlg() override;

    // Runs the dialog: IDOK or IDCANCEL (a file whose name the program's text cannot hold is
    // refused by name and the dialog shown again).
    int DoModal();
    // The chosen file after OK.
    const std::string& GetPathName() const { return m_chosen; }

    static std::string GetDepthText(int bitsPerPixel);
    // The percentage that fits an image rectangle into the area, 0 when it fits as it is.
    static int FitPercent(const QRect& image, const QRect& area);
    // The size an image of WIDTH x HEIGHT is shown at under the percentage.
    static QSize ScaledSize(int width, int height, int percentage);

    // The panel's parts, null without the panel.
    QCheckBox* PreviewCheck() const { return m_check; }
    QLabel* WidthLabel() const { return m_width; }
    QLabel* HeightLabel() const { return m_height; }
    QLabel* DepthLabel() const { return m_depth; }
    bool HasImage() const { return m_haveImage; }
    QSize PreviewSize() const { return m_previewSize; }
    QRect PreviewArea() const;
    const CISImageEx& Image() const { return m_image; }

    // Loads the file into the preview (the dialog calls it whenever the selection changes).
    void OnFileNameChange(const QString& path);

protected:
    void done(int result) override;

private:
    void BuildPreviewPanel();
    void ShowPreviewControls();

    CISImageEx m_image;
    std::string m_chosen;
    bool m_haveImage = false;
    QSize m_previewSize;
    QString m_currentPath;
    QCheckBox* m_check = nullptr;
    QLabel* m_width = nullptr;
    QLabel* m_height = nullptr;
    QLabel* m_depthCaption = nullptr;
    QLabel* m_depth = nullptr;
    CImagePreviewFrame* m_frame = nullptr;
};
