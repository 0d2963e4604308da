// The dialogs of a screen's elements and controls edit texts of the screen's message tables:
// a stand-in screen with the project's English and German tables, English the language being
// edited, and the means to read and write a text in one language and to switch a dialog's
// picker as the user does.
#pragma once

#include "screenedit/tests/GalleryFixture.h"
#include "screenedit/ui/ScreenElementPropsDlg.h"

#include "model/document/ui/LanguageSelectorComboBox.h"

#include <string>

constexpr int kEnglish = 9, kGerman = 7;

class DialogScreenTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        m_screen.UpdateLanguages(&m_doc->m_Languages);
        m_doc->m_CurrentLanguage = *m_doc->m_Languages[0];
    }
    std::string Text(int primary, const std::string& id) {
        m_screen.GetLanguageManager().SelectLanguage(primary, {1});
        return m_screen.GetLanguageManager().GetMessage(id);
    }
    void SetText(int primary, const std::string& id, const std::string& text) {
        m_screen.GetLanguageManager().SelectLanguage(primary, {1});
        m_screen.GetLanguageManager().SetMessage(id, text);
    }
    // Another language in the dialog's picker, as the user chooses it.
    static void ChooseLanguage(CScreenElementPropsDlg& dialog, int index) {
        CLanguageSelectorComboBox* picker = dialog.LanguagePicker();
        emit picker->languageDropDown(picker->GetSelectedLanguage());
        picker->setCurrentIndex(index);
        emit picker->activated(index);
    }

    CGalleryTestScreen m_screen;
};
