// Work that follows an item model's rows (fitting columns to the entries, keeping a row in
// sight) waits until the model has settled: a folder's entries arrive in batches as they are
// read in the background, are sorted after they came and laid out later still, and work done on
// each change would be done again and again on rows that are about to move.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QAbstractItemModel;

// Calls ACTION once the models it watches have been quiet for QUIET: every change of their rows,
// layout or data, and every Restart, starts the wait again. A child of OWNER, gone with it.
class CModelSettledCall : public QObject {
public:
    static constexpr std::chrono::milliseconds kQuiet{50};

    CModelSettledCall(QObject* owner, std::function<void()> action, std::chrono::milliseconds quiet = kQuiet);

    void Watch(const QAbstractItemModel* model);
    // Starts the wait again for a change that no watched model signals.
    void Restart();

private:
    std::function<void()> m_action;
    QTimer m_wait;
};
