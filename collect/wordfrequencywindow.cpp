#include "wordfrequencywindow.h"

#include "backgroundrecount.h"
#include "groupednumber.h"
#include "linefilter.h"
#include "wordfrequencyfiltermodel.h"
#include "wordfrequencymodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

WordFrequencyWindow::WordFrequencyWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("WordFrequencyWindow"));
    setWindowTitle(tr("Частота слов"));
    resize(420, 600);
    frequencyModel = new WordFrequencyModel(this);
    filterModel = new WordFrequencyFilterModel(frequencyModel, this);

    edtWordFilter = new QLineEdit(this);
    edtWordFilter->setObjectName(QStringLiteral("edtWordFilter"));
    edtWordFilter->setPlaceholderText(tr("Фильтр слов"));
    edtWordFilter->setClearButtonEnabled(true);

    lstWordFrequencies = new QTableView(this);
    lstWordFrequencies->setObjectName(QStringLiteral("lstWordFrequencies"));
    lstWordFrequencies->setModel(filterModel);
    lstWordFrequencies->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstWordFrequencies->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstWordFrequencies->setShowGrid(false);
    lstWordFrequencies->setWordWrap(false);
    lstWordFrequencies->verticalHeader()->hide();
    lstWordFrequencies->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstWordFrequencies->horizontalHeader()->setSectionResizeMode(WordFrequencyModel::WordColumn, QHeaderView::Stretch);
    lstWordFrequencies->installEventFilter(this);

    lblRemovedLines = new QLabel(this);
    lblRemovedLines->setObjectName(QStringLiteral("lblRemovedLines"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(edtWordFilter);
    layout->addWidget(lstWordFrequencies);
    layout->addWidget(lblRemovedLines);

    connect(edtWordFilter, SIGNAL(textChanged(QString)), filterModel, SLOT(setFilterText(QString)));
    connect(lstWordFrequencies, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(toggleSelectedWords()));
    connect(frequencyModel, SIGNAL(toggleRequested(int)), this, SLOT(toggleWord(int)));
    updateRemovedLines();
}

// The same list again (shared, as when the window is reopened) costs nothing.
void WordFrequencyWindow::setSourceLines(const QStringList &lines)
{
    if (lines == sourceLines)
        return;
    sourceLines = lines;
    frequencyModel->setFrequencies(WordFrequencies::count(sourceLines));
    updateRemovedLines();
}

void WordFrequencyWindow::setStopWords(const QStringList &words)
{
    stopWords = words;
    frequencyModel->setStopWords(stopWords);
    if (!toggleInProgress)
        updateRemovedLines();
}

bool WordFrequencyWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstWordFrequencies && event->type() == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        // Ctrl+Space and the like keep their selection meaning in the view.
        const bool plain = (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            toggleSelectedWords();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Gathered first: every toggle changes the stop words under our feet.
void WordFrequencyWindow::toggleSelectedWords()
{
    QStringList toggles;
    const QModelIndexList rows = lstWordFrequencies->selectionModel()->selectedRows(WordFrequencyModel::WordColumn);
    for (const QModelIndex &index : rows)
        toggles += wordsToToggle(filterModel->mapToSource(index).row());
    emitToggles(toggles);
}

void WordFrequencyWindow::toggleWord(int row)
{
    emitToggles(wordsToToggle(row));
}

// The lines the whole list removes are counted once, after the last toggle.
void WordFrequencyWindow::emitToggles(const QStringList &words)
{
    toggleInProgress = true;
    if (!words.isEmpty())
        emit wordsToggled(words);
    toggleInProgress = false;
    updateRemovedLines();
}

// A stop word goes by every spelling the list holds it in (a click on the
// lower-case form alone would keep "Кот"); a new word goes in lower case.
QStringList WordFrequencyWindow::wordsToToggle(int row) const
{
    const QString &word = frequencyModel->word(row);
    if (!frequencyModel->isStopWord(row))
        return {word};
    QStringList spellings;
    for (const QString &entry : stopWords) {
        if (entry.compare(word, Qt::CaseInsensitive) == 0 && !spellings.contains(entry))
            spellings.append(entry);
    }
    return spellings;
}

// Counted off the GUI thread, so a click never waits for the filter; the
// figure of the newest lists is shown when ready.
void WordFrequencyWindow::updateRemovedLines()
{
    if (!removedLinesRecount)
        removedLinesRecount = new BackgroundRecount(this);
    const QStringList lines = sourceLines;
    const QStringList words = stopWords;
    removedLinesRecount->request([this, lines, words](const std::atomic_bool &) -> BackgroundRecount::Delivery {
        const int removed = lines.size() - LineFilter::linesWithoutStopWords(lines, words).size();
        return [this, removed, total = lines.size()] {
            lblRemovedLines->setText(tr("Минус-слова удаляют %1 из %2 строк")
                                         .arg(GroupedNumber::text(removed), GroupedNumber::text(total)));
        };
    });
}
