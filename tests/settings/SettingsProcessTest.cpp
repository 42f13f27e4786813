// Whole runs of a program that uses the settings: a renamed copy, a save cut short by a kill
// or a full disk, two copies exiting at the same time, and settings that cannot be saved.
#include "TempSettingsHome.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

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

// Settings the user cannot save: their values load, the file is left as it was, and standard
// error says once, for all the values, that they were not saved.
class UnsavableSettings : public ProgramRuns {
protected:
    // Root may write any file, so as root the program runs as nobody, who owns the home.
    static constexpr uid_t kNobody = 65534;
    const bool AsRoot = geteuid() == 0;
    QTemporaryDir ProbeCopies;

    void MakeReadOnly()
    {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::recursive_directory_iterator(Home.path().toStdString())) {
            if (AsRoot) {
                ASSERT_EQ(chown(entry.path().c_str(), kNobody, kNobody), 0);
            }
            fs::permissions(entry.path(),
                            fs::perms::owner_write | fs::perms::group_write |
                                fs::perms::others_write,
                            fs::perm_options::remove);
        }
        if (AsRoot) {
            ASSERT_EQ(chown(Home.path().toUtf8().constData(), kNobody, kNobody), 0);
        }
    }

    void TearDown() override
    {
        // Writable again, so that the temporary home can be removed.
        namespace fs = std::filesystem;
        for (const auto& entry : fs::recursive_directory_iterator(Home.path().toStdString()))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }

    // Runs the probe, as nobody when this is root; its standard output and standard error.
    // As nobody it runs from a copy in a folder everyone may enter: the build folder may lie
    // below one that only root may (a root's home).
    std::pair<std::string, std::string> RunProbe(const QStringList& Arguments)
    {
        QProcess process;
        QString probe = kProbe;
        if (AsRoot) {
            namespace fs = std::filesystem;
            probe = ProbeCopies.path() + '/' + kProbeName;
            fs::copy_file(kProbe.toStdString(), probe.toStdString());
            fs::permissions(ProbeCopies.path().toStdString(),
                            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
            process.setChildProcessModifier([] {
                if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
            });
        }
        Start(process, probe, Arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0);
        return {process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }
};

TEST_F(UnsavableSettings, AReadOnlyFolderLoadsTheValuesAndTellsOnceThatNoneWasSaved)
{
    const QString file = SettingsFile(kProbeName);
    const QByteArray content = R"({"Host": "kept.example", "Units": 3})";
    WriteFile(file, content);
    MakeReadOnly();

    const auto [out, err] = RunProbe({"I", "Units", "4", "S", "Host", "new.example"});
    EXPECT_EQ(out, "Units=3\nHost=kept.example\n");
    EXPECT_EQ(err,
              (kProbeName + ": the settings could not be saved (" + file + ")\n").toStdString());
    EXPECT_EQ(ReadFile(file), content);
}

TEST_F(UnsavableSettings, AFileInPlaceOfTheFolderTellsOnceThatNoneWasSaved)
{
    const QString folder = QFileInfo(SettingsFile(kProbeName)).path();
    WriteFile(folder, "not a folder");

    const auto [out, err] = RunProbe({"I", "Units", "4", "S", "Host", "new.example"});
    EXPECT_EQ(out, "Units=0\nHost=\n");
    EXPECT_EQ(
        err, (kProbeName + ": the settings could not be saved (" + SettingsFile(kProbeName) + ")\n")
                 .toStdString());
    EXPECT_EQ(ReadFile(folder), "not a folder");
}

} // namespace
