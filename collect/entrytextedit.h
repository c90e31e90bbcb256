#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// A text of entries, one a line, that holds exactly the characters typed or
// pasted: only LF, CR and CR LF end an entry. A no-break space stays one
// (the document's plain text would make it a space), and the separators a
// document breaks at or keeps for itself (U+2028, U+2029, U+FDD0, U+FDD1)
// stand in it as visible marks that are copied out as the separators again.
class EntryTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit EntryTextEdit(QWidget *parent = nullptr);

    QStringList entries() const;
    // As a paste puts it in, over the selection; one step to undo.
    void insertExactText(const QString &text);

protected:
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    // Entries between two document positions joined by line feeds.
    QString exactText(int from, int to) const;
};
