#include "paneheading.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>

namespace {
const QString headingEnd = QStringLiteral("</h3>");
}

PaneHeading::PaneHeading(QLabel *label)
    : m_label(label), m_title(label->text())
{
}

void PaneHeading::setCount(int count)
{
    showFigure(grouped(count));
}

void PaneHeading::setCount(int part, int whole)
{
    showFigure(QCoreApplication::translate("WidgetClearLinesWithUnneededWords", "%1 из %2")
                   .arg(grouped(part), grouped(whole)));
}

void PaneHeading::clearCount()
{
    m_label->setText(m_title);
}

QString PaneHeading::grouped(int number)
{
    return QLocale(QLocale::Russian).toString(number);
}

void PaneHeading::showFigure(const QString &figure)
{
    QString text = m_title;
    const int end = text.lastIndexOf(headingEnd);
    text.insert(end < 0 ? text.size() : end,
                QStringLiteral(" <span style=\"color:#8c8c8c; font-weight:normal\">%1</span>").arg(figure));
    m_label->setText(text);
}
