// The windowed folder picker: the program's folder dialog over the main window. The main
// window installs it (CFolderPicker::Install) once it exists, so that core code can ask for a
// folder.
#pragma once

#include "platform/FolderPicker.h"

#include <QPointer>
#include <QWidget>

class CShellFolderPicker : public CFolderPicker {
public:
    explicit CShellFolderPicker(QWidget* owner = nullptr) : m_owner(owner) {}
    void SetOwner(QWidget* owner) { m_owner = owner; }

    int Pick(const std::string& title, const std::string& initialFolder, unsigned flags,
             std::string& folder) override;

private:
    QPointer<QWidget> m_owner;
};
