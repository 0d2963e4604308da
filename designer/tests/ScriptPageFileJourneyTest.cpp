// A script page of Project > Actions, through the program's own set-up: Advanced > Open and
// Save keep a file's encoding and every byte not edited, a character the file cannot hold is
// never written as something else, and a character the project cannot hold keeps the page open
// with the character named.
#include "codeedit/ui/QNCodeEditorWnd.h"
#include "codeedit/ui/ScriptPage.h"
#include "common/QNEvent.h"
#include "designer/tests/ActionsDialog.h"
#include "designer/tests/DesignProgramFixture.h"
#include "testsupport/FileContents.h"
#include "testsupport/WindowInput.h"

#include <QFileDialog>
#include <QKeyEvent>

#include <filesystem>
#include <functional>

namespace {

class ScriptPageFileJourney : public DesignProgramFixture {
public:
};

} // namespace

TEST_F(ScriptPageFileJourney, OpenAndSaveKeepTheFilesEncodingAndOKKeepsOnlyWhatTheProjectHolds) {
    struct Row {
        const char* why;
        std::string bytes;
        const char* typed;        // UTF-8
        int answer;               // to the question about a character the file cannot hold; 0: none
        std::string saved;        // empty: refused, nothing written
        std::string kept;         // the project's script after OK; empty: OK refused
        const char* refusal = ""; // how OK's refusal begins
    };
    const std::string nul("s = \"nul\0in\"\r\n", 14);
    const Row rows[] = {
        {"Windows code page 1252", "s = \"caf\xE9\"\r\n", "-- é€\r", 0,
         "s = \"caf\xE9\"\r\n-- \xE9\x80\r\n", "s = \"caf\xE9\"\r\n-- \xE9\x80\r\n"},
        {"UTF-8", "s = \"caf\xC3\xA9\"\n", "-- é\r", 0, "s = \"caf\xC3\xA9\"\n-- \xC3\xA9\n",
         "s = \"caf\xE9\"\n-- \xE9\n"},
        {"UTF-8 with a character the project cannot hold", "s = \"caf\xC3\xA9\"\n", "-- Ж\r", 0,
         "s = \"caf\xC3\xA9\"\n-- \xD0\x96\n", "",
         "Line 2 of the script holds the character U+0416"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFs = 1\r\n", "-- é\r", 0,
         "\xEF\xBB\xBFs = 1\r\n-- \xC3\xA9\r\n", "s = 1\r\n-- \xE9\r\n"},
        // The project's file cannot hold a NUL character; a Lua file can.
        {"a NUL byte", nul, "-- x\r", 0, nul + "-- x\r\n", "",
         "Line 1 of the script holds the character U+0000"},
        {"a character 1252 cannot hold, kept as UTF-8", "s = 1\r\n", "-- Ж\r", IDYES,
         "s = 1\r\n-- \xD0\x96\r\n", "", "Line 2 of the script holds the character U+0416"},
        {"a character 1252 cannot hold, not saved", "s = 1\r\n", "-- Ж\r", IDNO, "", "",
         "Line 2 of the script holds the character U+0416"},
    };
    StartProgram();
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.why);
        const std::string opened = m_t.Write("in/" + std::to_string(i) + ".lua", row.bytes);
        const std::string saved = m_t / ("out-" + std::to_string(i) + ".lua");
        const size_t before = m_prompt->Messages().size();
        std::string event;
        bool closedByOK = false;
        WithActionsDialog(Frame(), [&](CPropertySheet& sheet, CScriptPage& page) {
            event = page.m_pEvent->m_strName;
            CQNCodeEditorWnd& code = *page.Editor()->GetCodeEditor();
            AnswerFileDialog(opened);
            page.Editor()->OnCommand(ID_EMB_OPEN);
            const int last = code.GetLineCount() - 1;
            code.SetSel({{last, 0}, {last, 0}});
            Type(code, QString::fromUtf8(row.typed));
            if (row.answer != 0)
                m_prompt->QueueAnswer(row.answer);
            AnswerFileDialog(saved);
            page.Editor()->OnCommand(ID_EMB_SAVE);
            const std::string typedText = code.GetUtf8Text();
            sheet.PressButton(IDOK);
            Settle();
            closedByOK = !sheet.isVisible();
            if (!closedByOK) {
                EXPECT_EQ(code.GetUtf8Text(), typedText) << "a refused OK leaves the text as typed";
                sheet.PressButton(IDCANCEL);
            }
        });
        if (row.saved.empty()) {
            EXPECT_FALSE(std::filesystem::exists(saved));
        } else {
            EXPECT_EQ(ReadFileText(saved), row.saved);
        }
        EXPECT_EQ(closedByOK, !row.kept.empty());
        for (const auto& e : Doc().m_ProjectData.Events) {
            if (e->m_strName == event && closedByOK) {
                EXPECT_EQ(e->m_strScript, row.kept);
            }
        }
        const std::vector<CScriptedPrompt::Message> said(
            m_prompt->Messages().begin() + long(before), m_prompt->Messages().end());
        std::string all;
        for (const auto& message : said)
            all += message.text + "\n";
        // A refused OK names the character; the Cancel that follows asks about the changes.
        const size_t expected =
            (row.answer != 0 ? 1 : 0) + (row.saved.empty() ? 1 : 0) + (row.kept.empty() ? 2 : 0);
        ASSERT_EQ(said.size(), expected) << all;
        if (row.kept.empty()) {
            const std::string& refusal = said[said.size() - 2].text;
            EXPECT_EQ(
                refusal.rfind(std::string(row.refusal) + ", which the project cannot hold", 0), 0u)
                << refusal;
        }
    }
}
