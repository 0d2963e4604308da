/*
 * Feeds the change signals of the watched models into one single-shot timer, so a burst of changes
 * ends in one call of the action.
 */
#include "platform/qt/ModelSettledCall.h"

#include <QAbstractItemModel>

#include <utility>

CModelSettledCall::CModelSettledCall(QObject* owner, std::function<void()> action, std::chrono::milliseconds quiet)
    : QObject(owner), m_action(std::move(action)) {
    m_wait.setSingleShot(true);
    m_wait.setInterval(quiet);
    connect(&m_wait, &QTimer::timeout, this, [this] { m_action(); });
}

void CModelSettledCall::Watch(const QAbstractItemModel* model) {
    const auto restart = [this] { Restart(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, restart);
    connect(model, &QAbstractItemModel::rowsRemoved, this, restart);
    connect(model, &QAbstractItemModel::rowsMoved, this, restart);
    connect(model, &QAbstractItemModel::layoutChanged, this, restart);
    connect(model, &QAbstractItemModel::modelReset, this, restart);
    connect(model, &QAbstractItemModel::dataChanged, this, restart);
}

void CModelSettledCall::Restart() {
    // Starting a running QTimer begins its interval anew: with 50 ms, changes at 0, 30 and 60 ms
    // give one call at about 110 ms.
    m_wait.start();
}
