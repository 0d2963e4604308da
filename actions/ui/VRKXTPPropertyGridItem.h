// A text row of the action grid (and of the other grids that edit script values): it edits in
// its own in-place edit, and its browse button either chooses a project file, written as a call
// that expands the file's reference at run time, or opens the multi-line text editor.
#pragma once

#include "actions/ui/VRKXTPPropertyGridInplaceEdit.h"
#include "platform/qt/PropertyGrid.h"

#include <memory>
#include <string>

class CVRKXTPPropertyGridItem : public CPropertyGridItem {
public:
    enum BrowseKind { browseDefault = -1, browseFileReference = 0, browseMultiLine = 3 };

    CVRKXTPPropertyGridItem(std::string caption, std::string value = {}, std::string* bound = nullptr);
    ~CVRKXTPPropertyGridItem() override;

    int m_nBrowseKind = browseDefault;
    // The row edits in its own in-place edit rather than the grid's plain one.
    int m_bOwnEdit = 1;
    // The value is a Lua string literal (with its quotes).
    int m_bLuaString = 0;

    QLineEdit* GetInplaceEdit() override;
    void OnInplaceButtonDown() override;

    // The row's own edit (made on first use).
    CVRKXTPPropertyGridInplaceEdit& OwnEdit();

    // The text the multi-line editor opens with, and the value its text gives back.
    static std::string MultiLineText(const std::string& value, bool luaString);
    static std::string MultiLineValue(const std::string& text, bool luaString);

private:
    std::unique_ptr<CVRKXTPPropertyGridInplaceEdit> m_pEdit;
};

// A whole-number row with spin arrows, kept between a minimum and a maximum unless both are 0.
class CVRKXTPPropertyGridItemNumberSpin : public CPropertyGridItemNumber {
public:
    CVRKXTPPropertyGridItemNumberSpin(std::string caption, int number = 0, int* bound = nullptr);

    int m_nMin = 0;
    int m_nMax = 0;

    void SetNumber(int number) override;
    void OnSpin(int delta) override;

private:
    int Limit(int number) const;
};
