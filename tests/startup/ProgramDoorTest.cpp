// The program run from a shell, without a display: usage, help and the need for a screen.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program as on a machine without a display, or with DISPLAY naming this one.
ProgramRun runProgram(const QStringList& arguments, const QString& display = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(INVREQ_PROGRAM), arguments);
    EXPECT_TRUE(program.waitForFinished(30000));
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
        QString::fromLocal8Bit(program.readAllStandardOutput()),
        QString::fromLocal8Bit(program.readAllStandardError())};
}

TEST(ProgramDoor, theUsageAndTheNeedForADisplayAreSaidWithoutOne)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        QString said; // on the standard output for exit code 0, else on the error stream
        QString display;
    };
    // A display number no X server serves.
    const QString deadDisplay = QStringLiteral(":64999");
    const Case cases[] = {
        {{"--help"}, 0, "Usage: inventory-request", {}},
        {{"-h"}, 0, "Usage: inventory-request", {}},
        {{"--help"}, 0, "Usage: inventory-request", deadDisplay},
        {{"--colour", "red"}, 64, "Unknown option: --colour", {}},
        {{}, 1, "Inventory Request needs a display", {}},
        {{"--server", "/nowhere", "--user", "1001"}, 1, "Inventory Request needs a display", {}},
        {{}, 1, "Inventory Request cannot open the display :64999", deadDisplay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.arguments.join(' ') + " DISPLAY=" + c.display).toStdString());
        const ProgramRun run = runProgram(c.arguments, c.display);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE((c.exitCode == 0 ? run.out : run.err).contains(c.said)) << (run.out + run.err).toStdString();
    }
}

} // namespace
