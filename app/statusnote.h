#pragma once

#include <QString>
#include <QStringList>

class QLabel;

// The line under the panes that says what a save or a copy did and how many
// lines it took, so the user sees that it worked. Lines that hold nothing
// but whitespace are not counted, as the pane headings count them.
class StatusNote
{
public:
    explicit StatusNote(QLabel *label);

    void saved(const QStringList &lines, const QString &fileName);
    void copied(const QStringList &lines);
    void copiedStopWords(const QStringList &words);
    // A click on a word form took out the entries that covered it.
    void removedCoveringEntries(const QStringList &entries);
    // A failure is said in a box; the note of an earlier success goes.
    void clear();

private:
    QLabel *m_label;
};
