// The tool that shows the CRC-32 of a file (the standard CRC of zip and PNG, as an unsigned
// decimal number) and copies it to the clipboard. It widens with its edit boxes growing and
// its buttons staying at the right edge, and keeps its place in the profile as "CalCRCDlg".
#pragma once

#include "platform/qt/Dialog.h"

#include <cstdint>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

class CCRCCalculateDialog : public CDialog {
    Q_OBJECT
public:
    explicit CCRCCalculateDialog(QWidget* parent = nullptr);

    // A file whose CRC is shown at once when the dialog opens (ignored when it does not exist).
    std::string m_strInitialPath;

    // Calculates the file's CRC and shows it with the path; a file that cannot be read is
    // reported and changes nothing.
    bool CalculateFile(const std::string& path);
    // The CRC-32 of a file's bytes, read in 2048-byte pieces; none when it cannot be read.
    static std::optional<uint32_t> FileCRC32(const std::string& path);

    QLineEdit* FileEdit() const { return m_file; }
    QLineEdit* CrcEdit() const { return m_crc; }
    QPushButton* BrowseButton() const { return m_browse; }
    QPushButton* CopyButton() const { return m_copy; }
    QPushButton* HelpButton() const { return m_help; }

protected:
    bool OnInitDialog() override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Asks the user for a file; empty when cancelled.
    virtual std::string BrowseForFile();

private:
    void OnBrowse();
    void OnCopy();

    QLineEdit* m_file;
    QLineEdit* m_crc;
    QPushButton* m_browse;
    QPushButton* m_copy;
    QPushButton* m_help;
};
