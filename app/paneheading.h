#pragma once

#include <QString>

class QLabel;

// A pane's heading: its title as the form gives it, followed by a figure in
// a lighter colour.
class PaneHeading
{
public:
    explicit PaneHeading(QLabel *label);

    void setCount(int count);
    // "part из whole"
    void setCount(int part, int whole);
    void clearCount();

private:
    void showFigure(const QString &figure);

    QLabel *m_label;
    QString m_title;
};
