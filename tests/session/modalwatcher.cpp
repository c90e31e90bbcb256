/*
 * A timer started in the constructor looks every 10 ms for the active modal widget and records its
 * title. It passes a widget to the answer only the first time it sees it and dismisses it if it is
 * still there at the next look.
 */
#include "modalwatcher.h"

#include <QApplication>
#include <QDialog>

ModalWatcher::ModalWatcher(Answer answer) : m_answer(std::move(answer))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(10);
}

QStringList ModalWatcher::titles() const
{
    return m_titles;
}

void ModalWatcher::dismiss(QWidget *modal)
{
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

// An answer that clicks a button may spin events itself; one at a time.
void ModalWatcher::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (m_answering || !modal)
        return;
    m_answering = true;
    m_titles << modal->windowTitle();
    // m_answered is a QPointer, so once the answered widget is destroyed it no longer matches a
    // new modal.
    if (modal == m_answered) {
        dismiss(modal);
    } else {
        m_answered = modal;
        m_answer(modal);
    }
    m_answering = false;
}
