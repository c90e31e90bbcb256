#pragma once

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers modal dialogs and message boxes while it lives: every few
// milliseconds, also inside the nested event loop of a modal dialog, it
// hands the active modal widget to the answer, which must close it; one
// still open at the next look is dismissed, so a wrong answer cannot hang
// the test. Titles of everything answered are kept, so a test can also prove
// that nothing modal appeared.
class ModalWatcher
{
public:
    using Answer = std::function<void(QWidget *modal)>;

    explicit ModalWatcher(Answer answer = dismiss);

    QStringList titles() const;

    static void dismiss(QWidget *modal);

private:
    void poll();

    Answer m_answer;
    QTimer m_timer;
    QStringList m_titles;
    QPointer<QWidget> m_answered;
    bool m_answering = false;
};
