#include "gotolinedialog.h"

#include <QCoreApplication>
#include <QInputDialog>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("WidgetClearLinesWithUnneededWords", text);
}

} // namespace

int GoToLineDialog::ask(QWidget *parent, int currentLine, int lineCount)
{
    const QString label = translated("Номер строки, от 1 до %1 (сейчас %2):").arg(lineCount).arg(currentLine + 1);
    bool accepted = false;
    const QString answer = QInputDialog::getText(parent, translated("Переход к строке"), label, QLineEdit::Normal,
                                                 QString::number(currentLine + 1), &accepted);
    return accepted ? lineOf(answer, lineCount) : -1;
}

int GoToLineDialog::lineOf(const QString &answer, int lineCount)
{
    bool isNumber = false;
    const int number = answer.trimmed().toInt(&isNumber);
    // For example, with 120 lines " 7 " trims to 7 and gives index 6, while "0", "121" or "abc"
    // each give -1.
    return isNumber && number >= 1 && number <= lineCount ? number - 1 : -1;
}
