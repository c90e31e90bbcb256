/*
 * Builds a top-level window around a RemovedLinesModel: a filter field, a narrowing bar, a
 * two-column table, and a count bar with copy and save buttons. The filter field drives the model
 * directly; a click on a stop-word cell or a menu choice narrows it to that entry; every model
 * reset refreshes the labels through showCounts. Copying puts the shown lines on the clipboard
 * itself, while saving and taking a stop word out of the list only emit signals for the owner to
 * act on. Until setRemoved is first called the count label reads as still counting.
 */
#include "removedlineswindow.h"

#include "groupednumber.h"
#include "removedlinesmodel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

RemovedLinesWindow::RemovedLinesWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("RemovedLinesWindow"));
    setWindowTitle(tr("Удалённые строки"));
    resize(700, 500);
    model = new RemovedLinesModel(this);

    edtFilter = new QLineEdit(this);
    edtFilter->setObjectName(QStringLiteral("edtRemovedLinesFilter"));
    edtFilter->setPlaceholderText(tr("Фильтр строк"));
    edtFilter->setClearButtonEnabled(true);

    lblStopWord = new QLabel(this);
    lblStopWord->setObjectName(QStringLiteral("lblRemovedLinesStopWord"));
    btnShowAll = new QPushButton(tr("Все минус-слова"), this);
    btnShowAll->setObjectName(QStringLiteral("btnShowAllRemovedLines"));
    auto *narrowing = new QHBoxLayout;
    narrowing->addWidget(lblStopWord, 1);
    narrowing->addWidget(btnShowAll);

    lstRemovedLines = new QTableView(this);
    lstRemovedLines->setObjectName(QStringLiteral("lstRemovedLines"));
    lstRemovedLines->setModel(model);
    lstRemovedLines->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstRemovedLines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Right clicks go to showLineMenu rather than to a default menu.
    lstRemovedLines->setContextMenuPolicy(Qt::CustomContextMenu);
    lstRemovedLines->setShowGrid(false);
    lstRemovedLines->setWordWrap(false);
    lstRemovedLines->verticalHeader()->hide();
    // Rows keep the header's default height rather than one measured per row.
    lstRemovedLines->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The stop-word column starts 160 pixels wide and the line column stretches over the rest.
    lstRemovedLines->horizontalHeader()->resizeSection(RemovedLinesModel::StopWordColumn, 160);
    lstRemovedLines->horizontalHeader()->setStretchLastSection(true);

    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblRemovedLinesCount"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblCount, 1);
    // Both buttons get object names so the connections below can find them again with findChild.
    bottom->addWidget(makeButton(QStringLiteral("btnCopyRemovedLines"), QStringLiteral(":/Images/clipboard_64.ico"),
                                 tr("Скопировать показанные строки")));
    bottom->addWidget(makeButton(QStringLiteral("btnSaveRemovedLines"), QStringLiteral(":/Images/save_64.ico"),
                                 tr("Сохранить показанные строки в файл")));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(edtFilter);
    layout->addLayout(narrowing);
    layout->addWidget(lstRemovedLines);
    layout->addLayout(bottom);

    connect(edtFilter, SIGNAL(textChanged(QString)), model, SLOT(setFilterText(QString)));
    connect(lstRemovedLines, SIGNAL(clicked(QModelIndex)), this, SLOT(onLineClicked(QModelIndex)));
    connect(lstRemovedLines, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(showLineMenu(QPoint)));
    connect(btnShowAll, SIGNAL(clicked()), this, SLOT(showAllStopWords()));
    connect(findChild<QPushButton *>(QStringLiteral("btnCopyRemovedLines")), SIGNAL(clicked()), this,
            SLOT(copyShownLines()));
    // Saving hands over the lines shown after filtering and narrowing; the window writes no file
    // itself.
    connect(findChild<QPushButton *>(QStringLiteral("btnSaveRemovedLines")), &QPushButton::clicked, this,
            [this] { emit saveRequested(shownLines()); }, Qt::DirectConnection);
    // Any reset of the model, from new data, the filter or narrowing, refreshes the labels.
    connect(model, SIGNAL(modelReset()), this, SLOT(showCounts()));
    // Called once so the label reads as counting before any data arrives.
    showCounts();
}

QPushButton *RemovedLinesWindow::makeButton(const QString &name, const QString &icon, const QString &toolTip)
{
    auto *button = new QPushButton(this);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFixedSize(32, 32);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(toolTip);
    button->setToolTipDuration(1000);
    return button;
}

void RemovedLinesWindow::setRemoved(const QStringList &lines, const QStringList &entries,
                                    const QVector<StopWordTally::Removed> &removed)
{
    // Set before the model resets, so the refresh that the reset triggers already prints counts
    // instead of the counting notice.
    counted = true;
    model->setRemoved(lines, entries, removed);
}

QStringList RemovedLinesWindow::shownLines() const
{
    return model->shownLines();
}

void RemovedLinesWindow::onLineClicked(const QModelIndex &index)
{
    // Only a stop-word cell narrows; a click on the line itself does nothing here.
    if (index.column() == RemovedLinesModel::StopWordColumn)
        narrowTo(model->stopWordAt(index.row()));
}

void RemovedLinesWindow::showAllStopWords()
{
    narrowTo(QString());
}

void RemovedLinesWindow::narrowTo(const QString &entry)
{
    model->setStopWord(entry);
}

void RemovedLinesWindow::copyShownLines()
{
    // Lines are joined by LF, one per line, in the order the table shows them.
    QGuiApplication::clipboard()->setText(shownLines().join(QLatin1Char('\n')), QClipboard::Clipboard);
}

void RemovedLinesWindow::showLineMenu(const QPoint &position)
{
    const QModelIndex index = lstRemovedLines->indexAt(position);
    // A right click below the last row opens no menu.
    if (!index.isValid())
        return;
    // The entry is held by the menu's actions, so they still name the row's stop word whatever the
    // model does after the menu opened.
    const QString entry = model->stopWordAt(index.row());
    QMenu menu(this);
    menu.addAction(tr("Только строки минус-слова «%1»").arg(entry), this, [this, entry] { narrowTo(entry); });
    menu.addAction(tr("Убрать «%1» из минус-слов").arg(entry), this,
                   [this, entry] { emit stopWordRemovalRequested(entry); });
    // The position came from the viewport, where indexAt read it, so it is mapped from there to
    // screen coordinates; exec blocks until the menu closes.
    menu.exec(lstRemovedLines->viewport()->mapToGlobal(position));
}

void RemovedLinesWindow::showCounts()
{
    // The narrowing bar shows only while one stop word is chosen.
    const bool narrowed = !model->stopWord().isEmpty();
    lblStopWord->setVisible(narrowed);
    btnShowAll->setVisible(narrowed);
    lblStopWord->setText(tr("Строки, которые удаляет минус-слово «%1»").arg(model->stopWord()));
    if (!counted) {
        lblCount->setText(tr("Подсчёт…"));
        return;
    }
    // Example: 1200 of 50000 lines removed and a filter leaving 30 gives "Удаляется строк: 1 200
    // из 50 000, показано: 30".
    lblCount->setText(tr("Удаляется строк: %1 из %2, показано: %3")
                          .arg(GroupedNumber::text(model->removedCount()), GroupedNumber::text(model->sourceCount()),
                               GroupedNumber::text(model->rowCount())));
}
