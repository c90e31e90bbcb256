#pragma once

#include "stopwordtally.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RemovedLinesModel;

// The source lines that processing removes, each with the stop word that
// removes it: a filter narrows them by their text, a click on a stop word
// to the lines it removes; the lines shown can be copied and saved, and a
// line's context menu takes its stop word out of the list. The window
// changes nothing itself: it asks through its signals.
class RemovedLinesWindow : public QWidget
{
    Q_OBJECT

public:
    explicit RemovedLinesWindow(QWidget *parent = nullptr);

    void setRemoved(const QStringList &lines, const QStringList &entries,
                    const QVector<StopWordTally::Removed> &removed);
    QStringList shownLines() const;

signals:
    void stopWordRemovalRequested(const QString &entry);
    void saveRequested(const QStringList &lines);

private slots:
    void onLineClicked(const QModelIndex &index);
    void showAllStopWords();
    void copyShownLines();
    void showLineMenu(const QPoint &position);
    void showCounts();

private:
    QPushButton *makeButton(const QString &name, const QString &icon, const QString &toolTip);
    void narrowTo(const QString &entry);

    RemovedLinesModel *model;
    QLineEdit *edtFilter;
    QLabel *lblStopWord;
    QPushButton *btnShowAll;
    QTableView *lstRemovedLines;
    QLabel *lblCount;
    bool counted = false;
};
