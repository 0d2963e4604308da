// The language picker of the screen and control property dialogs: the project's languages in
// list order, each item carrying its description. It tells its owner through signals when the
// list drops down (with the language shown until then, so the owner can store pending edits
// in it) and when another language is chosen.
#pragma once

#include <QComboBox>

#include <cstdint>
#include <vector>

class CDesignDoc;
class CVRKLanguageMap;

class CLanguageSelectorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CLanguageSelectorComboBox(QWidget* parent = nullptr);

    // Fills the picker with the document's languages and selects the document's current
    // editing language, or without one the (last) default language, else the first.
    void Attach(CDesignDoc& document);
    // Selects the first language with the primary id whose sub-language ids hold every wanted
    // one (none wanted: the first with that primary id); the first item when none matches.
    void SelectLanguage(int primary, const std::vector<uint8_t>& wanted);
    // The selected language, or null; it also becomes the document's current editing language.
    CVRKLanguageMap* GetSelectedLanguage();

    void showPopup() override;

signals:
    void languageDropDown(CVRKLanguageMap* shown);
    void languageChanged(CVRKLanguageMap* selected);

private:
    CVRKLanguageMap* LanguageAt(int index) const;

    CDesignDoc* m_document = nullptr;
};
