/*
 * Shared ground for the store tests: a temporary folder, a fixed password and a ready-filled row.
 * Nothing is opened until a test asks for it.
 */
#pragma once

#include "common/ProgramFolder.h"
#include "store/RelationStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarvo::test {

inline const QByteArray kTestPassword = QByteArrayLiteral("58347");

// A program folder of its own per test, with the database not yet created.
class StoreFixture : public ::testing::Test {
protected:
    QString dbPath() const { return databasePath(m_home.path() + QLatin1Char('/')); }
    // ASSERT_TRUE returns from this helper alone; the calling test is marked failed but carries
    // on.
    void openStore(RelationStore& store) {
        QString error;
        ASSERT_TRUE(store.open(dbPath(), kTestPassword, &error)) << error.toStdString();
    }

    QTemporaryDir m_home;
};

inline RelationRow callRow(const QString& code, const QString& key, const QString& file,
                           const QString& name) {
    RelationRow r;
    r.code = code;
    r.key = key;
    r.type = QStringLiteral("呼叫");
    r.name = name;
    r.display = QStringLiteral("静止");
    r.folder = QStringLiteral("VAVOR_00");
    r.mp3Name = QStringLiteral("001.mp3");
    r.noticeVoice = QStringLiteral("/music/notice.mp3");
    // Slots 0 to 7 get v1.mp3 to v8.mp3, so a swapped slot is noticeable.
    for (int i = 0; i < 8; ++i) r.voices[i] = QStringLiteral("/music/v%1.mp3").arg(i + 1);
    r.fileName = file;
    return r;
}

}  // namespace zarvo::test
