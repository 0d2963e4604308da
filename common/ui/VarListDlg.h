// The insert-value dialog: a resizable, sorted list of names (variables, constants...) from
// which the user picks the one to insert.
#pragma once

#include "platform/qt/Dialog.h"

#include <optional>
#include <string>
#include <vector>

class QListWidget;

class CVarListDlg : public CDialog {
    Q_OBJECT
public:
    explicit CVarListDlg(QWidget* parent = nullptr);

    // The chosen name after OK.
    std::string m_strValue;
    // The names to offer (not owned); set by the caller before the dialog is shown.
    const std::vector<std::string>* m_pNames = nullptr;
    std::string m_strCaption = "Insert Value";

    QListWidget* List() const { return m_List; }

    // Shows the dialog over the names with the caption; the chosen name, or nothing on Cancel.
    static std::optional<std::string> Choose(QWidget* parent, const std::string& caption,
                                             const std::vector<std::string>& names);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    // With no row selected the user is asked to pick one and the dialog stays.
    void OnOK() override;

private:
    QListWidget* m_List;
};
