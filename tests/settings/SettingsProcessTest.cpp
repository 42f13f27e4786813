// Whole runs of a program that uses the settings: a renamed copy, a save cut short by a kill
// or a full disk, and two copies exiting at the same time.
#include "TempSettingsHome.h"

#include <QProcess>
#include <QStringList>

#include <signal.h>
#include <sys/resource.h>

namespace {

const QString kProbe = QStringLiteral(SETTINGS_PROBE);
const QString kProbeName = QFileInfo(kProbe).fileName();

class ProgramRuns : public TempSettingsHome {
protected:
    // The child inherits the temporary settings home through the environment.
    static void Start(QProcess& Process, const QString& Program, const QStringList& Arguments)
    {
        Process.setProgram(Program);
        Process.setArguments(Arguments);
        Process.start();
        ASSERT_TRUE(Process.waitForStarted());
    }

    // Runs Program to its end and returns what it printed.
    static QString Run(const QString& Program, const QStringList& Arguments)
    {
        QProcess process;
        Start(process, Program, Arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

TEST_F(ProgramRuns, ARenamedExecutableStartsAfreshUnderItsOwnKey)
{
    const QString renamed = Home.path() + "/space.chart.exe";
    ASSERT_TRUE(QFile::copy(kProbe, renamed));

    EXPECT_EQ(Run(kProbe, {"I", "Units", "3"}), "Units=0\n");
    EXPECT_EQ(Run(renamed, {"I", "Units", "5"}), "Units=0\n");
    EXPECT_EQ(Run(kProbe, {"I", "Units", "3"}), "Units=3\n");

    EXPECT_EQ(ReadValues(SettingsFile(kProbeName)), QJsonObject({{"Units", 3}}));
    EXPECT_EQ(ReadValues(SettingsFile("space.chart")), QJsonObject({{"Units", 5}}));
}

struct TCutShortCase {
    const char* Name;
    bool Killed; // killed by the file size signal, else the write just fails as on a full disk
};

class CutShortSave : public ProgramRuns, public ::testing::WithParamInterface<TCutShortCase> {};

TEST_P(CutShortSave, LeavesThePreviousFileWhole)
{
    const QString file = SettingsFile(kProbeName);
    Run(kProbe, {"I", "Units", "1", "S", "Host", "old.example"});

    // Units is saved first and fits; Host then outgrows the file size limit in mid-write.
    QProcess process;
    const bool killed = GetParam().Killed;
    process.setChildProcessModifier([killed] {
        const rlimit limit{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limit);
        if (!killed) signal(SIGXFSZ, SIG_IGN);
    });
    Start(process, kProbe, {"I", "Units", "2", "S", "Host", QString(100000, 'x')});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), killed ? QProcess::CrashExit : QProcess::NormalExit);

    EXPECT_EQ(ReadValues(file), QJsonObject({{"Units", 2}, {"Host", "old.example"}}));
    // The next run loads the whole file and saves again, taking over a lock left behind.
    EXPECT_EQ(Run(kProbe, {"S", "Host", "new.example"}), "Host=old.example\n");
    EXPECT_EQ(ReadValues(file).value("Host"), "new.example");
}

INSTANTIATE_TEST_SUITE_P(Interruptions, CutShortSave,
                         ::testing::Values(TCutShortCase{"Killed", true},
                                           TCutShortCase{"DiskFull", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProgramRuns, TwoCopiesExitingTogetherKeepEachOthersValues)
{
    constexpr int kValuesEach = 80;
    QStringList first, second;
    QJsonObject expected;
    for (int i = 0; i < kValuesEach; ++i) {
        first << "I" << QString("A%1").arg(i) << QString::number(i);
        second << "I" << QString("B%1").arg(i) << QString::number(-i);
        expected.insert(QString("A%1").arg(i), i);
        expected.insert(QString("B%1").arg(i), -i);
    }
    QProcess one, two;
    Start(one, kProbe, first);
    Start(two, kProbe, second);
    ASSERT_TRUE(one.waitForFinished(60000));
    ASSERT_TRUE(two.waitForFinished(60000));

    EXPECT_EQ(ReadValues(SettingsFile(kProbeName)), expected);
}

} // namespace
