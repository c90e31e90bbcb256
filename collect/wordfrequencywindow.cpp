#include "wordfrequencywindow.h"

#include "backgroundrecount.h"
#include "groupednumber.h"
#include "linefilter.h"
#include "windowplacement.h"
#include "wordfrequencyfiltermodel.h"
#include "wordfrequencymodel.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

WordFrequencyWindow::WordFrequencyWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("WordFrequencyWindow"));
    setWindowTitle(tr("Частота слов"));
    resize(420, 600);
    frequencyModel = new WordFrequencyModel(this);
    filterModel = new WordFrequencyFilterModel(frequencyModel, this);
    setUpFilter();
    setUpTable();

    lblRemovedLines = new QLabel(this);
    lblRemovedLines->setObjectName(QStringLiteral("lblRemovedLines"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(edtWordFilter);
    layout->addWidget(lstWordFrequencies);
    layout->addWidget(lblRemovedLines);
    addEscapeKey();

    connect(edtWordFilter, SIGNAL(textChanged(QString)), filterModel, SLOT(setFilterText(QString)));
    connect(lstWordFrequencies, SIGNAL(doubleClicked(QModelIndex)), this, SLOT(toggleSelectedWords()));
    connect(frequencyModel, SIGNAL(toggleRequested(int)), this, SLOT(toggleWord(int)));
    updateRemovedLines();
}

// A clear action of our own rather than the line edit's built-in one, which
// has no name for a screen reader to say.
void WordFrequencyWindow::setUpFilter()
{
    edtWordFilter = new QLineEdit(this);
    edtWordFilter->setObjectName(QStringLiteral("edtWordFilter"));
    edtWordFilter->setPlaceholderText(tr("Фильтр слов"));
    edtWordFilter->setAccessibleName(tr("Фильтр слов"));
    auto *clear = new QAction(style()->standardIcon(QStyle::SP_LineEditClearButton), tr("Очистить фильтр"),
                              edtWordFilter);
    // Hidden once added: the button follows changes of the action only.
    edtWordFilter->addAction(clear, QLineEdit::TrailingPosition);
    clear->setVisible(false);
    connect(clear, SIGNAL(triggered()), edtWordFilter, SLOT(clear()));
    connect(edtWordFilter, &QLineEdit::textChanged, clear, [clear](const QString &text) {
        clear->setVisible(!text.isEmpty());
    }, Qt::DirectConnection);
    edtWordFilter->installEventFilter(this);
}

// Unsorted at first, so the most frequent words come first as counted.
void WordFrequencyWindow::setUpTable()
{
    lstWordFrequencies = new QTableView(this);
    lstWordFrequencies->setObjectName(QStringLiteral("lstWordFrequencies"));
    lstWordFrequencies->setAccessibleName(tr("Слова исходного текста"));
    lstWordFrequencies->setAccessibleDescription(
        tr("Пробел, Enter или двойной щелчок делает выбранные слова минус-словами, повторное нажатие убирает их"));
    lstWordFrequencies->setModel(filterModel);
    lstWordFrequencies->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstWordFrequencies->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstWordFrequencies->setShowGrid(false);
    lstWordFrequencies->setWordWrap(false);
    lstWordFrequencies->verticalHeader()->hide();
    lstWordFrequencies->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstWordFrequencies->horizontalHeader()->setSectionResizeMode(WordFrequencyModel::WordColumn, QHeaderView::Stretch);
    lstWordFrequencies->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    lstWordFrequencies->setSortingEnabled(true);
    lstWordFrequencies->installEventFilter(this);
    connect(filterModel, &QAbstractItemModel::modelReset, this, [this] { fitRowHeight(); }, Qt::DirectConnection);
}

// Every row holds a box and one line of text, so the first row's measure
// fits all; measuring each row would take seconds on a long list.
void WordFrequencyWindow::fitRowHeight()
{
    if (filterModel->rowCount() == 0)
        return;
    const QAbstractItemView *view = lstWordFrequencies;
    const int height = view->sizeHintForRow(0);
    lstWordFrequencies->verticalHeader()->setMinimumSectionSize(height);
    lstWordFrequencies->verticalHeader()->setDefaultSectionSize(height);
}

void WordFrequencyWindow::addEscapeKey()
{
    auto *close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(close);
    connect(close, SIGNAL(triggered()), this, SLOT(close()));
}

// Placed by the frame the other window has: this one's own is known only
// once it is shown.
void WordFrequencyWindow::showBeside(const QWidget *window)
{
    if (!isVisible()) {
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        const QRect placed =
            WindowPlacement::beside(outer, size().grownBy(frame), window->screen()->availableGeometry());
        setGeometry(placed.marginsRemoved(frame));
    }
    show();
    raise();
    activateWindow();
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

void WordFrequencyWindow::setWordForms(const WordForms &forms)
{
    wordForms = forms;
    frequencyModel->setCoverage(wordForms.coveringEntries);
    updateRemovedLines();
}

// Ctrl+Space, Shift+Down and the like keep their selection meaning.
bool WordFrequencyWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const bool plain = (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && watched == edtWordFilter && keyEvent->key() == Qt::Key_Down)
            return enterTable();
        if (plain && watched == lstWordFrequencies && tableKeyPressed(keyEvent->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool WordFrequencyWindow::tableKeyPressed(int key)
{
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        toggleSelectedWords();
        return true;
    case Qt::Key_Up:
        if (lstWordFrequencies->currentIndex().row() > 0)
            return false;
        edtWordFilter->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

// The table is entered with its current row selected, so that Space acts
// on the row the user sees marked.
bool WordFrequencyWindow::enterTable()
{
    if (filterModel->rowCount() == 0)
        return false;
    const QModelIndex current = lstWordFrequencies->currentIndex();
    if (!current.isValid())
        lstWordFrequencies->setCurrentIndex(filterModel->index(0, WordFrequencyModel::WordColumn));
    else if (!lstWordFrequencies->selectionModel()->hasSelection())
        lstWordFrequencies->selectRow(current.row());
    lstWordFrequencies->setFocus(Qt::OtherFocusReason);
    return true;
}

// Gathered first: every toggle changes the stop words under our feet. A
// selection that holds any word not yet a stop word makes all of them stop
// words; only one made of stop words alone takes them out.
void WordFrequencyWindow::toggleSelectedWords()
{
    std::vector<int> rows;
    for (const QModelIndex &index :
         lstWordFrequencies->selectionModel()->selectedRows(WordFrequencyModel::WordColumn))
        rows.push_back(filterModel->mapToSource(index).row());
    const bool allStopWords =
        std::all_of(rows.cbegin(), rows.cend(), [this](int row) { return frequencyModel->isStopWord(row); });
    QStringList toggles;
    for (const int row : rows) {
        if (allStopWords || !frequencyModel->isStopWord(row))
            toggles += wordsToToggle(row);
    }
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
    if (!frequencyModel->isStopWord(row) || wordForms.coveringEntries)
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
    // The word-form matcher follows the list on this thread, so it is asked
    // here; its figure still goes through the recount, which drops an older
    // count still running.
    if (wordForms.keptLines) {
        const int removed = lines.size() - wordForms.keptLines(lines).size();
        showRemovedLines(removed, lines.size());
        removedLinesRecount->request([this, removed, total = lines.size()](const std::atomic_bool &) {
            return BackgroundRecount::Delivery([this, removed, total] { showRemovedLines(removed, total); });
        });
        return;
    }
    const QStringList words = stopWords;
    removedLinesRecount->request([this, lines, words](const std::atomic_bool &) -> BackgroundRecount::Delivery {
        const int removed = lines.size() - LineFilter::linesWithoutStopWords(lines, words).size();
        return [this, removed, total = lines.size()] { showRemovedLines(removed, total); };
    });
}

void WordFrequencyWindow::showRemovedLines(int removed, int total)
{
    lblRemovedLines->setText(
        tr("Минус-слова удаляют %1 из %2 строк").arg(GroupedNumber::text(removed), GroupedNumber::text(total)));
}
