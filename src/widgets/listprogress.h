#pragma once

#include "store/workpool.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QWidget;

namespace lumo {

class TfrmProgress;

// The action text of a fill that reads the works.
inline const QString kReadingAction = QStringLiteral("Получение данных");

// The progress window over a long list fill: a fill that ends within half a second
// shows nothing, a longer one shows the window with the share of works read. Only
// painting is let through while it runs, never a click or a key, so that the
// operation in progress is not re-entered.
class ListProgress
{
public:
    ListProgress(QWidget *owner, const QString &action);
    ~ListProgress();
    ListProgress(const ListProgress &) = delete;
    ListProgress &operator=(const ListProgress &) = delete;

    WorkTick tick();
    // Whether the window was shown during this fill.
    bool wasShown() const { return m_shown; }

private:
    void step(int done, int total);

    QWidget *m_owner;
    QString m_action;
    QPointer<TfrmProgress> m_window;
    QElapsedTimer m_clock;
    bool m_shown = false;
};

} // namespace lumo
