#include "platform/qt/ModelSettledCall.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringListModel>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the event loop until the call count reaches AT_LEAST (ten seconds at most, for a busy
// machine), then a while longer, for calls that should not come.
int CallsAfterSettling(const int& calls, int atLeast) {
    QElapsedTimer clock;
    clock.start();
    while (calls < atLeast && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    clock.restart();
    while (clock.elapsed() < 4 * CModelSettledCall::kQuiet.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return calls;
}

// Each kind of change starts the wait, and a burst of them (a folder's entries coming in,
// sorted, their details read) gives one call once the model is quiet, not one per change.
TEST(ModelSettledCall, EachKindOfChangeGivesOneCallOnceTheModelIsQuiet) {
    QStringListModel model(QStringList{"b", "a", "c"});
    QObject owner;
    int calls = 0;
    auto* settled = new CModelSettledCall(&owner, [&calls] { ++calls; });
    settled->Watch(&model);
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"rows inserted", [&] { model.insertRows(0, 2); }},
        {"rows removed", [&] { model.removeRows(0, 2); }},
        {"rows moved", [&] { model.moveRows({}, 0, 1, {}, 3); }},
        {"layout changed", [&] { model.sort(0, Qt::DescendingOrder); }},
        {"data changed", [&] { model.setData(model.index(0), "d"); }},
        {"reset", [&] { model.setStringList({"e", "f"}); }},
        {"a change no model signals", [&] { settled->Restart(); }},
        {"a burst of changes", [&] {
             for (int i = 0; i < 20; ++i) {
                 model.insertRows(model.rowCount(), 1);
                 model.setData(model.index(model.rowCount() - 1), QString::number(i));
                 model.sort(0);
             }
         }},
    };
    for (const auto& each : changes) {
        const int before = calls;
        each.make();
        EXPECT_EQ(CallsAfterSettling(calls, before + 1), before + 1) << each.change;
    }
}

// The call goes with its owner: a model that changes after the owner is gone calls nothing.
TEST(ModelSettledCall, NothingIsCalledOnceTheOwnerIsGone) {
    QStringListModel model(QStringList{"a"});
    int calls = 0;
    {
        QObject owner;
        (new CModelSettledCall(&owner, [&calls] { ++calls; }))->Watch(&model);
        model.insertRows(0, 1);
    }
    model.insertRows(0, 1);
    EXPECT_EQ(CallsAfterSettling(calls, 0), 0);
}

} // namespace
