// What is known about one file, shown when the user asks for a file's details: where it is,
// its size, times and attributes, and the texts of its version resource when it has one.
// Nothing in the file is run; the version resource is read as data.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>
#include <utility>
#include <vector>

class QTreeWidget;

class CFileInfoDialog : public CDialog {
    Q_OBJECT
public:
    explicit CFileInfoDialog(const std::string& path, QWidget* parent = nullptr);

    // The rows shown: a name and its value, in display order.
    const std::vector<std::pair<std::string, std::string>>& Rows() const { return m_rows; }

    // The rows of the file at PATH ("\" or "/"); one "Status" row when it cannot be found.
    static std::vector<std::pair<std::string, std::string>> DescribeFile(const std::string& path);

private:
    std::vector<std::pair<std::string, std::string>> m_rows;
};
