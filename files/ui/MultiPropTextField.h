// A text property or the install order of several entries on a multiple-selection page: a
// read-only box with its holder's description and a "..." button that edits the holder in the
// multi-value dialog (on a copy, taken back only after OK).
#pragma once

#include <QObject>

class CMultiPropInstallOrder;
class CMultiPropString;
class CVRKHelpTopicDisplayer;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class CMultiPropTextField : public QObject {
    Q_OBJECT
public:
    // Adds the label, box and button to row ROW of the grid.
    CMultiPropTextField(CMultiPropString& holder, QWidget* page, QGridLayout* grid, int row, const QString& label,
                        const QString& tip);
    CMultiPropTextField(CMultiPropInstallOrder& holder, QWidget* page, QGridLayout* grid, int row,
                        const QString& label, const QString& tip);

    // Shows the holder's description.
    void Refresh();
    // Opens the edit dialog on a copy of the holder; true when it ended with OK.
    bool Edit();
    void SetEnabled(bool enabled);

    QLabel* Label() const { return m_label; }
    QLineEdit* Box() const { return m_box; }
    QPushButton* Button() const { return m_button; }

    CVRKHelpTopicDisplayer* m_help = nullptr;

private:
    void Build(QWidget* page, QGridLayout* grid, int row, const QString& label, const QString& tip);

    CMultiPropString* m_text = nullptr;
    CMultiPropInstallOrder* m_order = nullptr;
    QWidget* m_page;
    QLabel* m_label = nullptr;
    QLineEdit* m_box = nullptr;
    QPushButton* m_button = nullptr;
};
