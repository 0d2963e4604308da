// The list of the Languages page: one row per project language with its name, whether it is
// the default and its message file.
#pragma once

#include "platform/qt/QtListCtrl.h"

#include <string>

class CVRKLanguageMap;
template <class T> class CObjectList;

class CLanguagesListCtrl : public CQtListCtrl {
    Q_OBJECT
public:
    explicit CLanguagesListCtrl(QWidget* parent = nullptr);

    // One row per language of the list, in list order.
    void Fill(const CObjectList<CVRKLanguageMap>& languages);
    // The languages of the selected rows, in row order.
    std::vector<CVRKLanguageMap*> GetSelectedLanguages() const;
    void SelectAll();
    void DeselectAll();

protected:
    std::string GetItemText(CObject* data, int column) const override;
};
