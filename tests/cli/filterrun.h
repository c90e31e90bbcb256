#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// clearlines-filter in a process of its own, as a script runs it.
struct Run
{
    int exitCode;
    QByteArray out;
    QByteArray err;
};

Run finish(QProcess &process, const QByteArray &input);
Run runFilter(const QStringList &arguments, const QByteArray &input = QByteArray(),
              const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
// Blocks of `size` bytes, so a small input is cut into many.
QProcessEnvironment withBlockSize(int size);
// The filter started by a shell that first runs `setup`, e.g. a ulimit; the
// launcher, when given, starts the shell.
Run runFilterAfter(const QString &setup, const QStringList &arguments, const QStringList &launcher = {},
                   const QString &program = QStringLiteral(CLEARLINES_FILTER_PROGRAM));
