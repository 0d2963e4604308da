// A tree whose items carry a check box as their state picture: 0 none, 1 unchecked,
// 2 checked, 3 partly checked, and optionally 4, a fourth state (grey cross). A click on the
// box cycles it without selecting or expanding the item.
#pragma once

#include <QTreeWidget>
#include <string>

class CQNCheckBoxTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CQNCheckBoxTreeCtrl(QWidget* parent = nullptr);

    // Makes the five state pictures; derived trees call it when their window is ready.
    void InitStateImages();
    // Inserts an item under the parent (the top level for null) after the given item (first
    // for null) with a check state: 0 becomes 1; 1 to 3 stay; 4 and above become 4 with the
    // fourth state allowed, else 1.
    QTreeWidgetItem* InsertCheckItem(const std::string& text, int state, QTreeWidgetItem* parent = nullptr,
                                     QTreeWidgetItem* after = nullptr);
    // The same without a check box.
    QTreeWidgetItem* InsertItem(const std::string& text, QTreeWidgetItem* parent = nullptr,
                                QTreeWidgetItem* after = nullptr);
    int GetCheckState(const QTreeWidgetItem* item) const;
    void SetCheckState(QTreeWidgetItem* item, int state);

    bool m_bAllowFourthState = false;

    // Where the check box of an item is drawn, in viewport coordinates.
    QRect CheckBoxRect(const QTreeWidgetItem* item) const;

signals:
    void checkChanged(QTreeWidgetItem* item);

protected:
    // Called after a click changed an item's state; derived trees react here.
    virtual void OnCheckChanged(QTreeWidgetItem* item);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool HandleBoxClick(QMouseEvent* event);
    QIcon m_stateImages[5];
    bool m_imagesReady = false;
};
