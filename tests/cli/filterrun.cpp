/*
 * Runs the filter program as a child process and gathers its exit code and both output streams
 * into a Run. runFilter and runFilterAfter each start a QProcess and hand it to finish, which
 * feeds the input, closes standard input and waits up to a minute.
 */
#include "filterrun.h"

Run finish(QProcess &process, const QByteArray &input)
{
    if (!input.isEmpty())
        process.write(input);
    // Closing the write channel gives the child end of input. Without it, a filter reading
    // standard input would wait until the timeout.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    // A crash or kill gives -1, so it cannot be mistaken for a normal exit code such as 0 or 2.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

Run runFilter(const QStringList &arguments, const QByteArray &input, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CLEARLINES_FILTER_PROGRAM), arguments);
    return finish(process, input);
}

QProcessEnvironment withBlockSize(int size)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A size of 0 or below leaves the variable as the system environment has it.
    if (size > 0)
        environment.insert(QStringLiteral("CLEARLINES_BLOCK_SIZE"), QString::number(size));
    return environment;
}

Run runFilterAfter(const QString &setup, const QStringList &arguments, const QStringList &launcher,
                   const QString &program)
{
    const QStringList command =
            launcher + QStringList{"/bin/sh", "-c", setup + QStringLiteral("; exec \"$0\" \"$@\""), program} + arguments;
    QProcess process;
    process.start(command.first(), command.mid(1));
    return finish(process, QByteArray());
}
