// The dialog of one category of a package tree: its display name and description, and whether
// it is enabled, installed and expanded at first. A category whose messages the screen lacks
// gets them in every language: the name "Category001" (its number + 1) and an empty
// description.
#pragma once

#include "screenedit/ui/ScreenElementPropsDlg.h"

class QCheckBox;

class CScreenCategoryProps : public CScreenElementPropsDlg {
    Q_OBJECT
public:
    // The tree of a Select Packages screen has none.
    static constexpr int kNoTreeNumber = -99;

    // TREE: the ordinal of the package-tree control, or kNoTreeNumber.
    explicit CScreenCategoryProps(int tree, QWidget* parent = nullptr);

    int m_nEnabled = 1;
    int m_nInstall = 1;
    int m_nExpand = 0;

    std::string MessageID(size_t index) const override;
    QCheckBox* EnabledBox() const { return m_enabled; }
    QCheckBox* InstallBox() const { return m_install; }
    QCheckBox* ExpandBox() const { return m_expand; }

protected:
    void ExchangeSettings(CDataExchange& dx) override;
    void ExchangeLanguageTexts(bool save) override;

private:
    int m_nTree;
    QCheckBox* m_enabled;
    QCheckBox* m_install;
    QCheckBox* m_expand;
};
