/*
 * Fills a combo box with a document's languages and ties each item to its description by a raw
 * pointer in the item data. Attach must run first, and again after the document's list changes,
 * since the items do not follow it. Reading the selection through GetSelectedLanguage also copies
 * it into the document, and showPopup does this before the list opens.
 */
#include "model/document/ui/LanguageSelectorComboBox.h"

#include "model/document/DesignDoc.h"
#include "platform/qt/QtText.h"

#include <algorithm>

CLanguageSelectorComboBox::CLanguageSelectorComboBox(QWidget* parent) : QComboBox(parent) {
    // Qt sends activated for a choice by the user, not for setCurrentIndex, so Attach and
    // SelectLanguage cause no languageChanged.
    connect(this, &QComboBox::activated, this, [this](int index) { emit languageChanged(LanguageAt(index)); });
}

CVRKLanguageMap* CLanguageSelectorComboBox::LanguageAt(int index) const {
    return index < 0 ? nullptr : static_cast<CVRKLanguageMap*>(itemData(index).value<void*>());
}

void CLanguageSelectorComboBox::Attach(CDesignDoc& document) {
    m_document = &document;
    clear();
    int defaultIndex = -1;
    for (const auto& language : document.m_Languages) {
        addItem(ToQt(language->m_strName), QVariant::fromValue(static_cast<void*>(language.get())));
        if (language->m_nDefault)
            defaultIndex = count() - 1;
    }
    const CVRKLanguageMap& current = document.m_CurrentLanguage;
    // A primary id of -1 means that no editing language is set; max turns a missing default, also
    // -1, into the first item.
    if (current.m_nPrimary == -1)
        setCurrentIndex(count() ? std::max(defaultIndex, 0) : -1);
    else
        SelectLanguage(current.m_nPrimary, current.m_secondary);
}

void CLanguageSelectorComboBox::SelectLanguage(int primary, const std::vector<uint8_t>& wanted) {
    for (int i = 0; i < count(); ++i) {
        const CVRKLanguageMap* language = LanguageAt(i);
        if (!language || language->m_nPrimary != primary)
            continue;
        // With {1, 2} wanted, a language holding {1, 2, 3} matches and one holding only {1} does
        // not.
        const bool hasAll = std::all_of(wanted.begin(), wanted.end(), [&](uint8_t id) {
            return std::find(language->m_secondary.begin(), language->m_secondary.end(), id) !=
                   language->m_secondary.end();
        });
        if (hasAll) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(count() ? 0 : -1);
}

CVRKLanguageMap* CLanguageSelectorComboBox::GetSelectedLanguage() {
    CVRKLanguageMap* language = LanguageAt(currentIndex());
    if (language && m_document)
        m_document->m_CurrentLanguage = *language;
    return language;
}

void CLanguageSelectorComboBox::showPopup() {
    emit languageDropDown(GetSelectedLanguage());
    QComboBox::showPopup();
}
