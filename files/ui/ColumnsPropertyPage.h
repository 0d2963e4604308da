// The page on which the user chooses which columns a file view shows and in what order. It
// edits a columns manager of its own; the Columns sheet applies it to the view on OK.
#pragma once

#include "platform/qt/PropertySheet.h"

#include <string>

class CDesignView;
class CDesignViewColumnsManager;
class QListWidget;
class QPushButton;

class CColumnsPropertyPage : public CPropertyPage {
    Q_OBJECT
public:
    CColumnsPropertyPage(const std::string& title, CDesignViewColumnsManager& columns, const std::string& helpTopic,
                         QWidget* parent = nullptr);

    void OnCheckAll(bool check);
    void OnMove(int step);
    // Deletes the user's columns file (at once, whatever the sheet's answer) after a Yes.
    void OnRestoreDefaults();

    QListWidget* List() const { return m_list; }
    QPushButton* UpButton() const { return m_up; }
    QPushButton* DownButton() const { return m_down; }
    const std::string& GetHelpTopic() const { return m_helpTopic; }

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;
    void OnOK() override { StoreChecks(); }

private:
    void Fill(int select);
    // Copies the check marks into the column records.
    void StoreChecks();
    void UpdateButtons();

    CDesignViewColumnsManager& m_columns;
    std::string m_helpTopic;
    QListWidget* m_list;
    QPushButton* m_checkAll;
    QPushButton* m_uncheckAll;
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_default;
};

// The Columns command: both views' columns on two pages; OK saves and applies them and refills
// both views, Cancel leaves the views as they were.
void RunColumnsSheet(CDesignView* archive, CDesignView* external, QWidget* parent = nullptr);
