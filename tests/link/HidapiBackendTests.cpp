/*
 * Checks how the backend explains an open that failed. failureOf sorts an errno into Denied, Gone
 * or Refused; probeOpen tries a path again and gives both the kind and the system's text for it.
 * Ordinary files and a directory in a temporary folder take the place of device nodes, so no
 * hardware is needed.
 */
#include "link/HidapiBackend.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace zarvo {
namespace {

// hidapi keeps no errno of a failed open; the backend's kinds come from the system's own.
struct ErrnoCase {
    int value;
    OpenFailure kind;
};

class OpenErrnoTest : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(OpenErrnoTest, TellsNoAccessFromGoneFromTheRest) {
    EXPECT_EQ(HidapiBackend::failureOf(GetParam().value), GetParam().kind)
        << std::strerror(GetParam().value);
}

// Refused is the kind for what is neither missing access nor a missing device, such as a busy node
// or an I/O error.
INSTANTIATE_TEST_SUITE_P(
    Errno, OpenErrnoTest,
    ::testing::Values(ErrnoCase{EACCES, OpenFailure::Denied}, ErrnoCase{EPERM, OpenFailure::Denied},
                      ErrnoCase{ENOENT, OpenFailure::Gone}, ErrnoCase{ENODEV, OpenFailure::Gone},
                      ErrnoCase{ENXIO, OpenFailure::Gone}, ErrnoCase{EBUSY, OpenFailure::Refused},
                      ErrnoCase{EIO, OpenFailure::Refused},
                      ErrnoCase{EISDIR, OpenFailure::Refused}));

class ProbeOpenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The permissions are set last, after the file has been created and closed, because creating
    // it needs write access that the caller may want to withhold.
    QString file(const QString& name, QFile::Permissions permissions) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        EXPECT_TRUE(f.setPermissions(permissions));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(ProbeOpenTest, AskingTheNodeAgainGivesTheKindAndTheSystemsWords) {
    QString reason;
    EXPECT_EQ(HidapiBackend::probeOpen(dir.filePath(QStringLiteral("hidraw9")), &reason),
              OpenFailure::Gone);
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(ENOENT)));

    // A directory exists and may be accessed, yet cannot be opened for writing. That makes a real
    // error that is neither Denied nor Gone.
    EXPECT_EQ(HidapiBackend::probeOpen(dir.path(), &reason), OpenFailure::Refused);
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(EISDIR)));

    // A node that opens now (the failure has passed) is no access problem and has no words.
    reason = QStringLiteral("stale");
    // The old text in reason must be emptied by a successful probe, or the caller would show the
    // words of an earlier failure.
    const QString open = file(QStringLiteral("hidraw0"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(HidapiBackend::probeOpen(open, &reason), OpenFailure::Refused);
    EXPECT_TRUE(reason.isEmpty());
}

TEST_F(ProbeOpenTest, ANodeWithoutAccessIsDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "root opens any file: no access cannot be made here";
    // Read permission alone is not enough: the probe asks for writing too, so a file its owner can
    // only read counts as Denied.
    const QString closed = file(QStringLiteral("hidraw1"), QFile::ReadOwner);
    QString reason;
    EXPECT_EQ(HidapiBackend::probeOpen(closed, &reason), OpenFailure::Denied);
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(EACCES)));
}

}  // namespace
}  // namespace zarvo
