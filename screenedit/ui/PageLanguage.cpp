/*
 * Joins a language picker, a property page and a screen's message tables. The picker's two signals
 * become UpdateData calls on the page, saving before the list opens and loading after a choice;
 * ExchangePageTexts does the copying for the language picked. Changes made by code, in
 * AttachPageLanguage and SelectEditingLanguage, block those signals so that they start no
 * exchange.
 */
#include "screenedit/ui/PageLanguage.h"

#include "common/ui/SpellCheckEdit.h"
#include "common/ui/VRKEdit.h"
#include "model/base/VRKLanguageMap.h"
#include "model/document/DesignDoc.h"
#include "model/document/ui/LanguageSelectorComboBox.h"
#include "platform/qt/PropertySheet.h"
#include "platform/qt/QtText.h"
#include "screens/VRKScreenBase.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

SPageLanguageRow MakePageLanguageRow(CPropertyPage& page) {
    auto* picker = new CLanguageSelectorComboBox(&page);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Language:"), &page));
    row->addWidget(picker);
    // Saving must come before the choice changes: afterwards the picker names the new language,
    // and the old texts would be stored under it.
    QObject::connect(picker, &CLanguageSelectorComboBox::languageDropDown, &page, [&page] { page.UpdateData(true); });
    QObject::connect(picker, &CLanguageSelectorComboBox::languageChanged, &page, [&page] { page.UpdateData(false); });
    return {picker, row};
}

void AttachPageLanguage(CLanguageSelectorComboBox& picker) {
    if (CDesignDoc* document = CDesignDoc::GetCurrent()) {
        const QSignalBlocker block(&picker);
        picker.Attach(*document);
    }
}

void SelectEditingLanguage(CLanguageSelectorComboBox& picker) {
    CDesignDoc* document = CDesignDoc::GetCurrent();
    if (!document)
        return;
    const CVRKLanguageMap& current = document->m_CurrentLanguage;
    // A primary of -1 means that no editing language is set; the picker then keeps its choice.
    if (current.m_nPrimary == -1)
        return;
    const QSignalBlocker block(&picker);
    picker.SelectLanguage(current.m_nPrimary, current.m_secondary);
}

void ExchangePageTexts(CLanguageSelectorComboBox& picker, CVRKScreenBase* screen, const std::vector<SPageText>& texts,
                       bool save) {
    const CVRKLanguageMap* language = picker.GetSelectedLanguage();
    if (!language || !screen)
        return;
    CStaticLanguageManager& messages = screen->GetLanguageManager();
    // The language is selected first because GetMessage and SetMessage below name no language; it
    // stays selected in the screen's manager after the return.
    messages.SelectLanguage(language->m_nPrimary, language->m_secondary);
    for (const SPageText& text : texts) {
        auto* line = qobject_cast<QLineEdit*>(text.edit);
        // A box that is not a QLineEdit is used as a QPlainTextEdit with no further test, so texts
        // must hold just these two kinds.
        auto* plain = qobject_cast<QPlainTextEdit*>(text.edit);
        if (save) {
            messages.SetMessage(text.messageID, FromQt(line ? line->text() : plain->toPlainText()));
            continue;
        }
        SetSpellLanguage(text.edit, *language);
        if (line) {
            line->setText(ToQt(messages.GetMessage(text.messageID)));
            // A text wider than its box shows its start, as the page's other boxes do.
            line->setCursorPosition(0);
        } else
            plain->setPlainText(ToQt(messages.GetMessage(text.messageID)));
    }
}

void SetSpellLanguage(QWidget* edit, const CVRKLanguageMap& language) {
    if (auto* spelled = qobject_cast<CSpellCheckEdit*>(edit))
        spelled->SetSpellLanguage(language.m_nPrimary, language.m_strName);
    else if (auto* field = qobject_cast<CVRKEdit*>(edit))
        field->SetSpellLanguage(language.m_nPrimary, language.m_strName);
}
