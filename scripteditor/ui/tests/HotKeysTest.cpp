/*
 * Tests two helpers around the frame's commands: CHotKeySynchonizer, which copies the code
 * editor's keys onto the frame's actions, and CQuickScriptsMenu, which fills a menu from the code
 * templates. The synchronizer gets its keys through a callback, so the tests feed it chosen keys
 * or the editor's default table and then read the shortcuts in the command map. The menu tests
 * load templates, fill the popup and read its actions; triggering one reports its id through a
 * second callback.
 */
#include "scripteditor/ui/HotKeySynchonizer.h"
#include "scripteditor/ui/QuickScriptsMenu.h"

#include "codeedit/CodeCommands.h"
#include "codeedit/CodeTemplate.h"
#include "platform/qt/CommandMap.h"
#include "testsupport/TempFolder.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <map>

namespace {

QList<QKeySequence> Keys(std::initializer_list<const char*> texts) {
    QList<QKeySequence> keys;
    for (const char* text : texts)
        keys.push_back(QKeySequence(QString::fromLatin1(text)));
    return keys;
}

TEST(ScriptEditorHotKeys, FrameShortcutsTakeTheEditorKeys) {
    const struct {
        const char* why;
        QList<QKeySequence> old;
        // Each key is two pairs of modifiers and key code; a second pair of zeros means a single
        // chord, so {HOTKEYF_CONTROL, 'U', 0, 0} is Ctrl+U.
        std::vector<CCodeHotKey> editorKeys;
        QList<QKeySequence> expected;
    } cases[] = {
        {"an editor command without keys leaves the frame command without shortcuts", Keys({"Ctrl+Z"}), {}, {}},
        {"two old shortcuts both give way to the editor's key",
         Keys({"Ctrl+Z", "Alt+Backspace"}),
         {{HOTKEYF_CONTROL, 'U', 0, 0}},
         Keys({"Ctrl+U"})},
        // Its first chord alone would be one key for every chord that starts alike (the ten
        // Play Macro commands all on Ctrl+M).
        {"a two-chord key stays a chord; every modifier carries over",
         {},
         {{HOTKEYF_CONTROL | HOTKEYF_SHIFT | HOTKEYF_ALT, 'K', HOTKEYF_CONTROL, 'D'}, {0, VK_F7, 0, 0}},
         Keys({"Ctrl+Alt+Shift+K, Ctrl+D", "F7"})},
        {"a chord whose second key cannot be named is passed over", {}, {{HOTKEYF_CONTROL, 'M', 0, 0xFF}}, {}},
        {"a key without a virtual key is passed over", {}, {{HOTKEYF_CONTROL, 0, 0, 0}}, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        CCommandMap commands;
        commands.Action(57643)->setShortcuts(row.old);
        std::vector<int> asked;
        qnse::CHotKeySynchonizer sync(commands, [&](int command) {
            asked.push_back(command);
            // Keys come back for CMD_UNDO alone, so asking for another command would show up as
            // missing shortcuts as well as in asked.
            return command == CMD_UNDO ? row.editorKeys : std::vector<CCodeHotKey>{};
        });
        sync.CopyHotKeys(57643, CMD_UNDO);
        EXPECT_EQ(commands.Action(57643)->shortcuts(), row.expected);
        EXPECT_EQ(asked, std::vector<int>{CMD_UNDO});
    }
}

TEST(ScriptEditorHotKeys, SynchronizeCoversEveryPairInOrder) {
    CCommandMap commands;
    std::vector<int> asked;
    qnse::CHotKeySynchonizer sync(commands, [&](int command) {
        asked.push_back(command);
        // The count already includes this call, so the first command gets Alt+B. Call 26 wraps to
        // 26 % 26 = 0, Alt+A, and call 39 gives 39 % 26 = 13, Alt+N.
        return std::vector<CCodeHotKey>{{HOTKEYF_ALT, uint8_t('A' + asked.size() % 26), 0, 0}};
    });
    sync.Synchronize();
    ASSERT_EQ(asked.size(), 39u);
    EXPECT_EQ(asked.front(), CMD_UNDO);
    EXPECT_EQ(asked[16], CMD_PLAYMACRO1);
    EXPECT_EQ(asked[25], CMD_PLAYMACRO10);
    EXPECT_EQ(asked.back(), 1012) << "the Action Wizard, registered by the editor window";
    EXPECT_EQ(commands.Action(32771)->shortcuts(), Keys({"Alt+N"}));
    // Index 25 is the 26th call, so the frame command paired with CMD_PLAYMACRO10 shows Alt+A.
    EXPECT_EQ(commands.Action(32832)->shortcuts(), Keys({"Alt+A"}));
}

// With the editor's own default keys every frame command keeps the key its menu shows (Print
// its Ctrl+P, the clipboard commands theirs) and no two commands share a key or the start of one.
TEST(ScriptEditorHotKeys, TheEditorsDefaultKeysGiveEveryCommandItsOwnKey) {
    const CCodeHotKeyTable defaults = CCodeHotKeyTable::Defaults();
    CCommandMap commands;
    qnse::CHotKeySynchonizer sync(commands, [&](int command) { return defaults.GetHotKeysForCmd(command); });
    sync.Synchronize();
    const std::map<int, const char*> expected = {
        {57607, "Ctrl+P"}, {57644, "Ctrl+Y"}, {57635, "Ctrl+X"},   {57634, "Ctrl+C"},    {57637, "Ctrl+V"},
        {57643, "Ctrl+Z"}, {32775, "Ctrl+A"}, {32823, "Ctrl+M, 1"}, {32832, "Ctrl+M, 0"}, {32833, "Ctrl+F7"},
    };
    // The whole list is compared, so a command that got its key plus another one fails too.
    for (const auto& [command, keys] : expected)
        EXPECT_EQ(commands.Action(command)->shortcuts(), Keys({keys})) << command;
    std::vector<std::pair<int, QKeySequence>> all;
    for (const qnse::CCommandPair& pair : qnse::HotKeyCommandPairs())
        for (const QKeySequence& key : commands.Action(pair.frameCommand)->shortcuts())
            all.emplace_back(pair.frameCommand, key);
    // matches() works in one direction: Ctrl+M against "Ctrl+M, 1" is a partial match, but the
    // reverse is none because the argument is shorter. Asking both ways finds a shared start
    // whichever command comes first.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_TRUE(all[i].second.matches(all[j].second) == QKeySequence::NoMatch &&
                        all[j].second.matches(all[i].second) == QKeySequence::NoMatch)
                << all[i].first << " and " << all[j].first << " share " << all[i].second.toString().toStdString();
}

class QuickScripts : public testing::Test {
protected:
    // Load(2) writes templates T0 and T1 with the texts "-- 0" and "-- 1"; Load(0) leaves a root
    // element with nothing in it.
    void Load(int count) {
        std::string xml = "<QNCodeTemplates>";
        for (int i = 0; i < count; ++i)
            xml += "<Template><Name>T" + std::to_string(i) + "</Name><Top>-- " + std::to_string(i) + "</Top></Template>";
        templates.Load(folder.Write("t.xml", xml + "</QNCodeTemplates>"));
    }
    // The texts and ids of the items after the placeholder.
    std::vector<std::pair<std::string, int>> Items() const {
        std::vector<std::pair<std::string, int>> items;
        for (QAction* action : menu.actions())
            if (action != placeholder)
                items.emplace_back(action->text().toStdString(), action->data().toInt());
        return items;
    }

    CTempFolder folder;
    CCodeTemplateManager templates;
    QMenu menu;
    // Members are initialised in the order they are declared: menu has to exist before it adds the
    // placeholder, and quick takes the placeholder's value, so it comes after.
    QAction* placeholder = menu.addAction("placeholder");
    std::vector<int> chosen;
    qnse::CQuickScriptsMenu quick{placeholder, &templates, [this](int id) { chosen.push_back(id); }};
};

TEST_F(QuickScripts, ThreeTemplatesGiveThreeItemsInFileOrder) {
    Load(3);
    quick.FillPopup(&menu);
    quick.FillPopup(&menu);
    EXPECT_EQ(Items(), (std::vector<std::pair<std::string, int>>{{"T0", 20000}, {"T1", 20001}, {"T2", 20002}}))
        << "opening the menu again rebuilds the items, it does not add to them";
    EXPECT_FALSE(placeholder->isVisible());
    // Filling also writes the id back into the template: 20000 plus its place in the file.
    EXPECT_EQ(templates.GetTemplates()[2]->m_nCommandId, 20002);
    menu.actions().back()->trigger();
    EXPECT_EQ(chosen, std::vector<int>{20002});
}

TEST_F(QuickScripts, NoTemplatesLeaveTheMenuEmptyAndTheListEndsAtTheLastId) {
    Load(0);
    quick.FillPopup(&menu);
    EXPECT_TRUE(Items().empty());
    EXPECT_FALSE(placeholder->isVisible());

    // Two more than fit: ids run from 20000 to 20499, so T500 and T501 get no item.
    Load(502);
    quick.FillPopup(&menu);
    const auto items = Items();
    ASSERT_EQ(items.size(), 500u);
    EXPECT_EQ(items.back(), (std::pair<std::string, int>{"T499", 20499}));
}

}  // namespace
