#include "paneheading.h"

#include "groupednumber.h"

#include <QCoreApplication>
#include <QLabel>

namespace {
const QString headingEnd = QStringLiteral("</h3>");
}

PaneHeading::PaneHeading(QLabel *label)
    : m_label(label), m_title(label->text())
{
}

void PaneHeading::setCount(int count)
{
    showFigure(GroupedNumber::text(count));
}

void PaneHeading::setCount(int part, int whole)
{
    showFigure(QCoreApplication::translate("WidgetClearLinesWithUnneededWords", "%1 из %2")
                   .arg(GroupedNumber::text(part), GroupedNumber::text(whole)));
}

void PaneHeading::clearCount()
{
    m_label->setText(m_title);
}

void PaneHeading::showFigure(const QString &figure)
{
    QString text = m_title;
    const int end = text.lastIndexOf(headingEnd);
    text.insert(end < 0 ? text.size() : end,
                QStringLiteral(" <span style=\"color:#8c8c8c; font-weight:normal\">%1</span>").arg(figure));
    m_label->setText(text);
}
