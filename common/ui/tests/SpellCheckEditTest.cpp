/*
 * Runs the single-line CVRKEdit and the multi-line CSpellCheckEdit against dictionary and
 * preferences files that the tests write under their own root. A test lays down its files first,
 * then makes and shows an edit, and finally reads the messages gathered by m_prompt, the text and,
 * in some tests, the preferences loaded again from disk. A correction is prepared with
 * AnswerSpelling before CheckSpelling is called, since the question is answered while that call is
 * still running.
 */
#include "common/ui/SpellCheckEdit.h"

#include "common/DirectoryManager.h"
#include "common/ui/SpellCheckDlg.h"
#include "common/ui/SpellCheckSetup.h"
#include "common/ui/VRKEdit.h"
#include "platform/qt/ModalDriver.h"
#include "settings/Preferences.h"
#include "testsupport/FileContents.h"
#include "testsupport/InstalledService.h"
#include "testsupport/TestRoots.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

class SpellCheckEditTest : public ::testing::Test {
protected:
    // Replaces the preferences file with a spell-checker section of its own.
    void WritePreferences(const std::string& spellChecker) {
        // The path comes from a loaded CPreferences, so the test writes where the program reads.
        // The inner scope ends that object before its file is replaced.
        std::string path;
        {
            CPreferences prefs;
            prefs.Load();
            path = prefs.GetPreferencesFilePath();
        }
        // Write takes a name relative to the root, so the root and the slash after it are cut off:
        // with the root "/tmp/r" (6 characters), "/tmp/r/a/p.xml" becomes substr(7), "a/p.xml".
        // The preferences file must therefore lie under the root.
        m_roots.Write(path.substr(m_roots.Path().size() + 1),
                      "<Preferences><SpellChecker>" + spellChecker + "</SpellChecker></Preferences>");
        m_preferencesFile = path;
    }

    // Answers the next spelling question by typing a word and pressing Change, or with Cancel.
    static void AnswerSpelling(const QString& changeTo) {
        WhenModalShown([changeTo](QWidget* modal) {
            auto* dlg = qobject_cast<CSpellCheckDlg*>(modal);
            ASSERT_NE(dlg, nullptr);
            // An empty word stands for Cancel, so this helper cannot type an empty replacement.
            if (changeTo.isEmpty()) {
                dlg->Button("Cancel")->click();
                return;
            }
            dlg->ChangeTo()->setText(changeTo);
            dlg->Button("Change")->click();
        });
    }

    CTestRoots m_roots;
    CTestPrompt m_prompt;
    std::string m_preferencesFile;
};

TEST_F(SpellCheckEditTest, FailingDictionariesAreReportedAndTheProgramDictionaryOpensSilently) {
    // Three entries fail in different ways: a.dic has no .aff file beside it, gone.dic does not
    // exist, and b.dic has its .aff but begins with a word where the count belongs. The first and
    // the last are reported; the missing file is dropped without a message.
    const std::string noAffix = m_roots.Write("dicts/a.dic", "1\ncat\n");
    const std::string noCount = m_roots.Write("dicts/b.dic", "cat\n");
    m_roots.Write("dicts/b.aff", "SET UTF-8\n");
    WritePreferences("<Dictionary>" + noAffix + "</Dictionary><Dictionary>" + m_roots / "gone.dic" +
                     "</Dictionary><Dictionary>" + noCount + "</Dictionary>");
    {
        CVRKEdit edit;
        edit.show();
        ASSERT_TRUE(edit.m_bSpellCheck);
    }
    const auto& messages = m_prompt.Messages();
    // ASSERT rather than EXPECT, because the lines below index the messages and must not run on a
    // shorter list.
    ASSERT_EQ(messages.size(), 2u) << "the program's own dictionary opens without a message";
    EXPECT_EQ(messages[0].text, "Specified dictionary file is not a valid Hunspell dictionary.");
    EXPECT_EQ(messages[0].caption, noAffix);
    EXPECT_EQ(messages[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(messages[1].caption, noCount);

    CPreferences prefs;
    prefs.Load();
    EXPECT_EQ(prefs.Dictionaries, std::vector<std::string>{GetProgramSpellDictionary()});
    // Searches the raw file, so the check does not depend on what Load makes of the entries.
    EXPECT_EQ(ReadFileText(m_preferencesFile).find("gone.dic"), std::string::npos);
}

TEST_F(SpellCheckEditTest, WithoutACustomDictionaryTheUsersCopyIsMadeAndActive) {
    const std::string shipped = GetProgramFile(10);
    const std::string user = GetProgramFile(9);
    // Only the shipped file is written here. The same text found in the user's file at the end
    // shows that the edit made the copy.
    m_roots.Write(shipped.substr(m_roots.Path().size() + 1), "Varkona\n");
    WritePreferences("");
    {
        CSpellCheckEdit edit;
        edit.show();
    }
    EXPECT_EQ(ReadFileText(user), "Varkona\n");
    CPreferences prefs;
    prefs.Load();
    EXPECT_EQ(prefs.CustDictionaries, std::vector<std::string>{user});
    EXPECT_EQ(prefs.LastCustDict, user);
    EXPECT_TRUE(m_prompt.Messages().empty());
}

TEST_F(SpellCheckEditTest, FieldCheckKeepsALengthenedTextWholeAndCancelChangesNothing) {
    WritePreferences("");
    CVRKEdit edit;
    edit.show();
    edit.setText("The speling is fine");
    // "spellingly" has 10 letters against the 7 of "speling", so the text grows from 19 to 22
    // characters. Writing back only the old length would leave "The spellingly is f".
    AnswerSpelling("spellingly");
    edit.CheckSpelling();
    EXPECT_EQ(edit.text(), "The spellingly is fine");
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, kSpellCheckComplete);
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Varkona 9");

    edit.setText("The speling");
    AnswerSpelling("");
    edit.CheckSpelling();
    EXPECT_EQ(edit.text(), "The speling");
    // The prompt keeps its messages for the whole test, so the 1 is still the message of the first
    // check.
    EXPECT_EQ(m_prompt.Messages().size(), 1u) << "no message after Cancel";
}

TEST_F(SpellCheckEditTest, MultiLineEditChecksInPlace) {
    WritePreferences("");
    CSpellCheckEdit edit;
    edit.show();
    edit.setPlainText("The speling\nis fine.");
    AnswerSpelling("spelling");
    edit.CheckSpelling();
    EXPECT_EQ(edit.toPlainText(), "The spelling\nis fine.");
    // The single-line field reports completion after a correction too; this edit does so only when
    // nothing was changed.
    EXPECT_TRUE(m_prompt.Messages().empty()) << "complete is said only of a text the check left alone";
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), "The speling\nis fine.") << "the correction is one undo step";
    // Brings the corrected text back, so the second check has nothing to ask. No answer is
    // prepared for it.
    edit.redo();
    edit.CheckSpelling();
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, kSpellCheckComplete);
}

// The words a multi-line edit marks as unknown, in text order.
std::vector<std::string> MarkedWords(const CSpellCheckEdit& edit) {
    std::vector<std::string> words;
    // The marks are read from the layout's additional formats, which are kept apart from the
    // document's own character formats. A range counts from the start of its block, so the word is
    // cut from block.text() and not from the whole text.
    for (QTextBlock block = edit.document()->firstBlock(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words.push_back(block.text().mid(range.start, range.length).toStdString());
    return words;
}

TEST_F(SpellCheckEditTest, EachLanguagesTextIsMarkedWithItsOwnDictionaryAndNoneWithoutOne) {
    // The call returns the folder used before. It is put back after the inner scope, when the
    // edits that worked with the test's folder are gone.
    const std::string previous = SetSystemSpellFolder(m_roots.MakeFolder("hunspell"));
    m_roots.Write("hunspell/en_US.aff", "SET UTF-8\n");
    // The English and French lists share no word, so the marked half of the sentence tells which
    // dictionary was used: English marks the three French words, French the three English ones.
    m_roots.Write("hunspell/en_US.dic", "3\nthe\ncat\nsleeps\n");
    m_roots.Write("hunspell/fr_FR.aff", "SET UTF-8\n");
    m_roots.Write("hunspell/fr_FR.dic", "3\nle\nchat\ndort\n");
    WritePreferences("");
    {
        CSpellCheckEdit edit;
        edit.show();
        edit.setPlainText("Le chat dort, the cat sleeps.");
        EXPECT_EQ(MarkedWords(edit), (std::vector<std::string>{"Le", "chat", "dort"})) << "no language: English";

        // The text is not set again: the change of language alone has to renew the marks. "Le" is
        // accepted although the list holds "le".
        edit.SetSpellLanguage(12, "French");
        EXPECT_EQ(MarkedWords(edit), (std::vector<std::string>{"the", "cat", "sleeps"}));

        edit.SetSpellLanguage(10, "Spanish");
        EXPECT_TRUE(MarkedWords(edit).empty()) << "no Spanish dictionary: no word is marked";
        edit.CheckSpelling();
        ASSERT_EQ(m_prompt.Messages().size(), 1u);
        EXPECT_EQ(m_prompt.Messages()[0].text, "No spelling dictionary is installed for Spanish.");

        CVRKEdit field;
        // Here the language is set before show(), while the multi-line edit above got it
        // afterwards; both orders have to work.
        field.SetSpellLanguage(10, "Spanish");
        field.show();
        field.setText("El gato duerme");
        field.CheckSpelling();
        ASSERT_EQ(m_prompt.Messages().size(), 2u) << "the field says so too, and asks nothing";
        EXPECT_EQ(m_prompt.Messages()[1].text, "No spelling dictionary is installed for Spanish.");

        // The same field gets a language that has a dictionary, so the earlier failure must not
        // stick to it.
        field.SetSpellLanguage(12, "French");
        field.setText("Le chat dort");
        field.CheckSpelling();
        ASSERT_EQ(m_prompt.Messages().size(), 3u);
        EXPECT_EQ(m_prompt.Messages()[2].text, kSpellCheckComplete) << "French words in a French field";
    }
    SetSystemSpellFolder(previous);
    CPreferences prefs;
    prefs.Load();
    EXPECT_EQ(prefs.Dictionaries, std::vector<std::string>{m_roots / "hunspell/en_US.dic"})
        << "a text's language never becomes the preferences' main dictionary";
}

TEST_F(SpellCheckEditTest, WithoutTheCheckerTheSpellingCommandsAreGone) {
    // The folder is made but stays empty, so no dictionary can be found in it and the edit comes
    // up with m_bSpellCheck false.
    const std::string previous = SetSystemSpellFolder(m_roots.MakeFolder("no-dictionaries"));
    {
        CVRKEdit edit;
        edit.show();
        EXPECT_FALSE(edit.m_bSpellCheck);
        // The menu owns its actions: it must outlive the loop over them.
        const std::unique_ptr<QMenu> menu = edit.CreateContextMenu();
        for (QAction* action : menu->actions())
            EXPECT_NE(action->data().toInt(), ID_CHECK_SPELLING);

        CSpellCheckEdit multi;
        multi.show();
        multi.CheckSpelling();
    }
    SetSystemSpellFolder(previous);
    // One message is expected in total, although two edits were shown and a spelling command was
    // given.
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].text, kSpellCheckerNotAvailable);
    EXPECT_EQ(m_prompt.Messages()[0].caption, "Spell Checker not Available");
    EXPECT_EQ(m_prompt.Messages()[0].type, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace
