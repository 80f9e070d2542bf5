#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

namespace lumo {

// The waiting window of long file operations: a cycling "please wait", the current
// action and a percentage. Kept for the whole run and reused.
class TfrmProgress : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget *parent = nullptr);

    void setActionText(const QString &text);
    void setProgress(int percent);
    void closeProgress();

    QString waitText() const;
    QString actionText() const;
    int progress() const;
    bool isTimerRunning() const;

public slots:
    // One tick of the wait animation: no dot, one, two, three, then again.
    void tm_waitTimer();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *lbl_wait;
    QLabel *lbl_action;
    QProgressBar *pb;
    QTimer *m_timer;
    // Counts every tick of the run; never reset, so a new showing goes on with the dots.
    quint64 m_dots = 0;
};

} // namespace lumo
