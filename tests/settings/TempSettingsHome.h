// A fixture that points the user's configuration folder at a fresh temporary folder, so that
// tests never see or touch the real user's settings.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TempSettingsHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Home.isValid());
        qputenv("XDG_CONFIG_HOME", Home.path().toUtf8());
    }

    // The file of the key "Software/Keldor/<ProgramName>".
    QString SettingsFile(const QString& ProgramName) const
    {
        return Home.path() + "/Keldor/" + ProgramName + ".json";
    }

    void WriteFile(const QString& Path, const QByteArray& Content)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Path).path()));
        QFile file(Path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Content);
    }

    static QByteArray ReadFile(const QString& Path)
    {
        QFile file(Path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The file's values; an empty object when it is missing or no JSON object.
    static QJsonObject ReadValues(const QString& Path)
    {
        return QJsonDocument::fromJson(ReadFile(Path)).object();
    }

    QTemporaryDir Home;
};
