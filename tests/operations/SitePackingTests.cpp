// Site archives written and opened by the operations: hostile and damaged archives refused with
// nothing written, an unpack killed anywhere left whole or absent after the start-up, and a
// full disk leaving nothing behind.
#include "model/SiteArchive.h"
#include "model/TableJson.h"
#include "operations/ChangeJournal.h"
#include "operations/SitePacking.h"
#include "operations/WorkspaceFixture.h"
#include "support/Files.h"
#include "support/Mp3Bytes.h"
#include "support/ScratchMount.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <zip.h>

#include <sys/stat.h>

namespace zarvo::test {
namespace {

// One zip entry as a test wants it. The mode is a Unix file mode, so a test can turn an entry into
// a link, device or folder, and deflate picks compression instead of plain storage. entriesOf
// fills in only name and bytes, so entries read back become plain stored files when zipped again.
struct Entry {
    QString name;
    QByteArray bytes;
    zip_uint32_t mode = S_IFREG | 0644;
    bool deflate = false;
};

// A zip of entries as any tool could write it, not through encodeSiteArchive.
QByteArray zipOf(const std::vector<Entry>& entries) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
    // Opening an archive on a source hands that source over, and zip_close releases it. The extra
    // reference keeps the buffer readable afterwards; zip_source_free below gives it back.
    zip_source_keep(buffer);
    zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &err);
    for (const Entry& e : entries) {
        // The last argument 0 leaves the bytes owned by the entry. libzip reads them only in
        // zip_close, so the entries must stay alive and unchanged until then.
        zip_source_t* s =
            zip_source_buffer(za, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0);
        const zip_int64_t i = zip_file_add(za, e.name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(i, 0) << e.name.toStdString();
        zip_set_file_compression(za, zip_uint64_t(i), e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        // The Unix mode belongs in the upper 16 bits of the external attributes: S_IFLNK | 0777 is
        // 0xA1FF and is stored as 0xA1FF0000.
        zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, e.mode << 16);
    }
    // The archive is written into the buffer here, so its size can be asked for only after this
    // call.
    EXPECT_EQ(zip_close(za), 0);
    zip_stat_t st;
    zip_source_stat(buffer, &st);
    QByteArray out(qsizetype(st.size), '\0');
    zip_source_open(buffer);
    zip_source_read(buffer, out.data(), st.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    return out;
}

// The entries of an archive, in its order.
std::vector<Entry> entriesOf(const QByteArray& bytes) {
    std::vector<Entry> out;
    zip_error_t err;
    zip_source_t* src =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &err);
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
    // Index order is kept because the tests address entries by position: the manifest at 0, the
    // table at 1 and a piece at the back.
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out.push_back({QString::fromUtf8(st.name), data});
    }
    // Closes the archive without writing and releases the source, which only borrowed the caller's
    // bytes.
    zip_discard(za);
    return out;
}

// Each test starts with a stored table named site, already packed into site.zip. The listing taken
// afterwards is the baseline that a refused unpack must leave unchanged.
class SitePackingTest : public WorkspaceFixture {
protected:
    void SetUp() override {
        WorkspaceFixture::SetUp();
        // An ASSERT in the base SetUp returns only from that function, so without this check the
        // set-up would go on with a workspace that may not be ready.
        if (HasFatalFailure()) return;
        // Three callers, two slot files with one file name in two folders, a shared notice.
        const QString notice = writeAll(dir.filePath("src/a/n.mp3"), mp3WithTail("notice"));
        const QString first = writeAll(dir.filePath("src/a/v.mp3"), mp3WithTail("first"));
        const QString second = writeAll(dir.filePath("src/b/v.mp3"), mp3WithTail("second"));
        for (int i = 0; i < 3; ++i) {
            RelationRow r =
                row(QStringLiteral("0A3F%1").arg(i), QStringLiteral("1"), QStringLiteral("呼叫"));
            r.fileName = QStringLiteral("site");
            r.display = QStringLiteral("静止");
            r.folder = QStringLiteral("VAVOR_00");
            r.mp3Name = QStringLiteral("00%1.mp3").arg(i);
            r.noticeVoice = notice;
            // Row 1 gets the second file and rows 0 and 2 share the first, both called v.mp3.
            // Unpacking therefore has to tell them apart by name, which is where the v(2).mp3 in
            // the kill test comes from.
            r.voices[0] = i == 1 ? second : first;
            ASSERT_TRUE(ws->store.InsertRow(r));
            writeAll(dir.filePath(QStringLiteral("site/VAVOR_00/00%1.mp3").arg(i)),
                     "built" + QByteArray::number(i));
        }
        archive = dir.filePath(QStringLiteral("site.zip"));
        // Packing comes after the loop because it needs the stored rows and the built voice files.
        // The listing comes after packing so that site.zip is part of the baseline.
        ASSERT_TRUE(PackSite(*ws, QStringLiteral("site"), archive));
        bytes = readAll(archive);
        before = listing();
        prompter.shown.clear();
    }

    // Everything in the program folder but the store's and the locks' own files.
    QStringList listing() const {
        QStringList out;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = QDir(dir.path()).relativeFilePath(it.next());
            // The match is by prefix, so it also drops whatever lies inside these folders and
            // files whose names merely begin this way.
            if (!p.startsWith(QLatin1String("Database")) && !p.startsWith(QLatin1String(".locks")))
                out << p;
        }
        // The directory iterator promises no order, so two listings can be compared only once
        // sorted.
        out.sort();
        return out;
    }

    // Unpacking bytes as new is refused, with a message containing text, and nothing is left.
    void expectRefused(const QByteArray& archiveBytes, const QString& text) {
        const QString path = writeAll(dir.filePath(QStringLiteral("hostile.zip")), archiveBytes);
        prompter.shown.clear();
        EXPECT_FALSE(UnpackSite(*ws, path, QStringLiteral("new")));
        // Stops the helper before back() is called on an empty list.
        ASSERT_FALSE(prompter.shown.empty());
        EXPECT_TRUE(prompter.shown.back().text.contains(text))
            << prompter.shown.back().text.toStdString();
        EXPECT_FALSE(ws->store.ListFileNames().contains(QStringLiteral("new")));
        // The test's own file has to go before the comparison, since the baseline was taken
        // without it.
        QFile::remove(path);
        EXPECT_EQ(listing(), before);
    }

    // The archive's entries with the manifest rewritten to match them.
    static QByteArray withManifest(std::vector<Entry> entries) {
        // Only the files list is replaced, and the manifest's other fields stay. Sizes and hashes
        // then agree with the altered entries, so the archive gets past the comparison with the
        // manifest and a later rule has to refuse it.
        QJsonObject manifest;
        for (const Entry& e : entries)
            if (e.name == QLatin1String("manifest.json"))
                manifest = QJsonDocument::fromJson(e.bytes).object();
        QJsonArray files;
        for (const Entry& e : entries)
            if (e.name != QLatin1String("manifest.json"))
                files.append(QJsonObject{{"path", e.name},
                                         {"size", double(e.bytes.size())},
                                         {"sha256", sha256Hex(e.bytes)}});
        manifest.insert("files", files);
        for (Entry& e : entries)
            if (e.name == QLatin1String("manifest.json"))
                e.bytes = QJsonDocument(manifest).toJson();
        return zipOf(entries);
    }

    // Path of the packed site, its raw bytes for building damaged variants, and the sorted listing
    // taken right after packing.
    QString archive;
    QByteArray bytes;
    QStringList before;
};

TEST_F(SitePackingTest, HostileArchivesAreRefusedWithNothingWritten) {
    const std::vector<Entry> good = entriesOf(bytes);
    ASSERT_GE(good.size(), 5u);
    const QString piece = good.back().name;  // pieces/<sha256>
    ASSERT_TRUE(piece.startsWith(QLatin1String("pieces/")));
    // The manifest is not updated, so an added entry is also unlisted. The expected text thus
    // fixes which reason wins: ../evil.mp3 must be reported for its path, while
    // voices/VAVOR_00/099.mp3, whose path is acceptable, is reported as a mismatch.
    auto plus = [&](const Entry& extra) {
        std::vector<Entry> e = good;
        e.push_back(extra);
        return zipOf(e);
    };
    // Works on a copy of the good entries, so the cases do not affect each other. The manifest
    // stays as it was unless the change edits it.
    auto changed = [&](const std::function<void(std::vector<Entry>&)>& change) {
        std::vector<Entry> e = good;
        change(e);
        return zipOf(e);
    };
    const QString outside = QStringLiteral("指向配置包以外");
    const QString link = QStringLiteral("是链接或特殊文件");
    const QString mismatch = QStringLiteral("与清单不符");
    struct Case {
        const char* what;
        QByteArray archive;
        QString text;
    };
    // The altered table keeps its length, 0A3F0 becoming 0A3F9, so a size check alone would miss
    // it and the hash has to catch it. The oversized entry is one byte over the limit, and its
    // zeros deflate to very little, so the size of the archive does not give it away.
    const std::vector<Case> cases = {
        {"parent", plus({"../evil.mp3", "x"}), outside},
        {"parent inside", plus({"pieces/../../evil.mp3", "x"}), outside},
        {"absolute", plus({"/tmp/evil.mp3", "x"}), outside},
        {"backslash", plus({"..\\evil.mp3", "x"}), outside},
        {"symlink", changed([&](auto& e) { e.back().mode = S_IFLNK | 0777; }), link},
        {"symlink to outside", plus({"voices/VAVOR_00/009.mp3", "/etc/passwd", S_IFLNK | 0777}),
         link},
        {"device", changed([&](auto& e) { e.back().mode = S_IFCHR | 0644; }), link},
        {"folder", plus({"voices/VAVOR_00/010.mp3/", "", S_IFDIR | 0755}), link},
        {"unknown entry", plus({"run.sh", "x"}), QStringLiteral("不认识的条目")},
        {"piece changed", changed([&](auto& e) { e.back().bytes += 'x'; }), mismatch},
        {"table changed", changed([&](auto& e) { e[1].bytes.replace("0A3F0", "0A3F9"); }),
         mismatch},
        {"entry not listed", plus({"voices/VAVOR_00/099.mp3", "x"}), mismatch},
        {"listed entry missing", changed([&](auto& e) { e.pop_back(); }),
         QStringLiteral("缺少条目")},
        {"no manifest", changed([&](auto& e) { e.erase(e.begin()); }),
         QStringLiteral("缺少条目“manifest.json”")},
        {"manifest of another format",
         changed([&](auto& e) { e[0].bytes.replace("zarvo-site", "zarvo-table"); }),
         QStringLiteral("清单不是本程序写的格式")},
        // The piece renamed and listed under a name that is not its content's SHA-256.
        {"piece under another hash", withManifest([&] {
             // The manifest is rebuilt from the renamed entry with the true hash of its bytes.
             // List and entry agree, and only comparing the piece's name with its content can
             // refuse it.
             std::vector<Entry> e = good;
             e.back().name = QStringLiteral("pieces/") + QString(64, QLatin1Char('0'));
             return e;
         }()),
         mismatch},
        {"table against the import rules", withManifest([&] {
             // The rebuilt manifest matches the altered table, so the refusal has to come from the
             // rules for the table's rows.
             std::vector<Entry> e = good;
             e[1].bytes.replace("\"0A3F0\"", "\"XYZ\"");
             return e;
         }()),
         QStringLiteral("第")},
        {"zip bomb",
         plus({"voices/VAVOR_00/098.mp3", QByteArray(kSiteArchiveEntrySizeLimit + 1, '\0'),
               S_IFREG | 0644, true}),
         QStringLiteral("太大")},
        {"truncated", bytes.left(bytes.size() / 2), QStringLiteral("已损坏")},
        {"not a zip", QByteArray("PK\3\4 nothing of a zip"), QStringLiteral("已损坏")},
        {"empty", QByteArray(), QStringLiteral("已损坏")},
    };
    // Guards the cases that edit entry 1: if the order of entries changed, they would alter
    // something other than the table.
    ASSERT_EQ(good[1].name, QStringLiteral("table.json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(c.archive, c.text);
    }
    // The same archive untouched opens.
    EXPECT_TRUE(UnpackSite(*ws, archive, QStringLiteral("new")));
}

// A byte of a piece changed inside the archive (its CRC no longer matches), and an entry whose
// declared size is smaller than what its data unpacks to: both refused.
TEST_F(SitePackingTest, ADamagedArchiveIsRefused) {
    const std::vector<Entry> good = entriesOf(bytes);
    QByteArray flipped = bytes;
    // Finds the piece by its last five bytes in the raw archive, which works only while those
    // bytes appear there uncompressed. If they do not, indexOf gives -1 and the assertion below
    // stops the test.
    const qsizetype at = flipped.indexOf(good.back().bytes.right(5));
    ASSERT_GT(at, 0);
    // XOR with a value other than zero is certain to change the byte, and the length stays the
    // same, so the archive's structure remains intact.
    flipped[at + 2] = char(flipped[at + 2] ^ 0x5A);
    expectRefused(flipped, QStringLiteral("已损坏"));

    // The table, deflated, declared one byte shorter in both headers.
    std::vector<Entry> entries = good;
    // Deflating gives the entry a compressed size that normally differs from its unpacked size, so
    // the search below meets the unpacked size rather than both.
    entries[1].deflate = true;
    QByteArray shorter = zipOf(entries);
    const quint32 size = quint32(entries[1].bytes.size());
    QByteArray sizeBytes(4, '\0');
    // Zip headers hold sizes as four bytes, lowest first. A size of 300 is 2C 01 00 00, and the
    // patched value 299 is 2B 01 00 00.
    for (int i = 0; i < 4; ++i) sizeBytes[i] = char((size >> (8 * i)) & 0xFF);
    QByteArray smaller(4, '\0');
    for (int i = 0; i < 4; ++i) smaller[i] = char(((size - 1) >> (8 * i)) & 0xFF);
    int patched = 0;
    // The search resumes after the four bytes just replaced, so no place is patched twice.
    for (qsizetype p = shorter.indexOf(sizeBytes); p >= 0; p = shorter.indexOf(sizeBytes, p + 4)) {
        shorter.replace(p, 4, smaller);
        ++patched;
    }
    // At least two, for the local header and the central directory. More are allowed because the
    // same four bytes can turn up elsewhere by chance.
    ASSERT_GE(patched, 2);
    expectRefused(shorter, QStringLiteral("配置包"));
}

TEST(SiteArchiveLimits, TooManyEntriesOrTooManyBytesAreRefusedUnread) {
    std::vector<Entry> entries;
    // Eleven entries of 100 bytes exceed each limit narrowly: 11 entries against 10, 1100 bytes
    // against 1000, and 100 bytes against 99. The zip has no manifest either, so getting the
    // limit's message shows that the limits are checked first.
    for (int i = 0; i < 11; ++i)
        entries.push_back({QStringLiteral("voices/VAVOR_00/%1.mp3").arg(i), QByteArray(100, 'x')});
    const QByteArray zip = zipOf(entries);
    QString error;
    SiteArchiveLimits limits;
    limits.entries = 10;
    EXPECT_FALSE(decodeSiteArchive(zip, &error, limits));
    EXPECT_TRUE(error.contains(QStringLiteral("条目太多"))) << error.toStdString();
    // Back to the defaults, so that only the limit set next can be the cause of the refusal.
    limits = {};
    limits.totalSize = 1000;
    EXPECT_FALSE(decodeSiteArchive(zip, &error, limits));
    EXPECT_TRUE(error.contains(QStringLiteral("超过 1000 字节"))) << error.toStdString();
    limits = {};
    limits.entrySize = 99;
    EXPECT_FALSE(decodeSiteArchive(zip, &error, limits));
    EXPECT_TRUE(error.contains(QStringLiteral("太大"))) << error.toStdString();
}

TEST(SiteArchivePieceNames, EachFileNameOnceAndAnotherContentUnderANewName) {
    // Each pair is a source path and an identifier of its content. The third v.mp3 has content 1
    // again and reuses the first name, while contents 2 and 3 get v(2) and v(3). w.mp3 keeps its
    // own name although its content is already present. Backslashes also separate folders, and a
    // path ending in .. yields no usable name, so the identifier 5 becomes the name.
    const std::vector<std::pair<QString, QString>> sources = {
        {"/a/v.mp3", "1"}, {"/b/v.mp3", "2"},       {"/c/v.mp3", "1"}, {"/d/w.mp3", "1"},
        {"/e/v.mp3", "3"}, {"C:\\old\\x.mp3", "4"}, {"/f/..", "5"}};
    EXPECT_EQ(pieceFileNames(sources), (std::vector<QString>{"v.mp3", "v(2).mp3", "v.mp3", "w.mp3",
                                                             "v(3).mp3", "x.mp3", "5.mp3"}));
}

// A kill anywhere in an unpack: after the start-up's settling, either the whole new file (rows,
// pieces, voice folder) or nothing of it, and nothing pending.
TEST_F(SitePackingTest, AnUnpackKilledAnywhereIsWholeOrAbsent) {
    int killedBefore = 0, killedAfter = 0;
    bool finished = false;
    // Round n kills the unpack at its n-th journal step, and the first round that outlives its
    // steps ends the loop. The bound of 29 rounds only stops a runaway. Every round unpacks under
    // a new name, so files from an earlier round cannot be taken for its result.
    for (int step = 1; step < 30 && !finished; ++step) {
        SCOPED_TRACE(step);
        const QString name = QStringLiteral("unpacked%1").arg(step);
        const bool killed = killedInChild([&](Workspace& child) {
            int left = step;
            // The countdown is captured by reference and lives in this lambda, which outlasts the
            // unpack that calls the hook. With step 3 the first two calls pass and the third kills
            // the process.
            ChangeJournal::setStepHook([&left](const char*) {
                if (--left == 0) raise(SIGKILL);
            });
            return UnpackSite(child, archive, name);
        });
        // Stands in for the next start of the program. The state is judged only after this,
        // because a killed unpack may leave work half done until it is settled.
        FinishInterruptedChanges(ws->programFolder);
        EXPECT_EQ(
            QDir(dir.path()).entryList({".change-*", ".unpack-*"}, QDir::AllEntries | QDir::Hidden),
            QStringList());
        EXPECT_TRUE(ws->store.SelectFileRows(QString()).empty());
        const std::vector<RelationRow> rows = ws->store.SelectFileRows(name);
        const QString pieces = dir.filePath(QStringLiteral("pieces/") + name);
        // Absent and whole are not opposites: rows without pieces, or a folder without rows,
        // satisfy neither and fail the test.
        const bool absent =
            rows.empty() && !QFileInfo::exists(pieces) && !QFileInfo::exists(dir.filePath(name));
        // The row count is tested first so that rows[1] is read only when it exists. Row 1 must
        // point to the unpacked v(2).mp3, not to the source path it had before packing.
        const bool whole = rows.size() == 3 &&
                           readAllOrNone(pieces + "/v(2).mp3") == mp3WithTail("second") &&
                           readAllOrNone(pieces + "/n.mp3") == mp3WithTail("notice") &&
                           readAllOrNone(dir.filePath(name + "/VAVOR_00/002.mp3")) == "built2" &&
                           rows[1].voices[0] == pieces + "/v(2).mp3";
        EXPECT_TRUE(absent || whole);
        if (!killed) {
            EXPECT_TRUE(whole);
            finished = true;
        } else {
            // Adds 1 when true. The two counters record on which side of the commit each kill
            // fell.
            killedBefore += absent;
            killedAfter += whole;
        }
    }
    ChangeJournal::setStepHook({});
    EXPECT_TRUE(finished);
    // Without these minimums the test could pass with kills on one side only. At least two must
    // have been undone and at least one carried through to the full result.
    EXPECT_GE(killedBefore, 2);
    EXPECT_GE(killedAfter, 1);
}

// A disk too small for the pieces: nothing of the new file, and the same archive opens once
// there is room.
TEST_F(SitePackingTest, AFullDiskLeavesNothing) {
    ScratchMount disk(2 * 1024 * 1024);
    ZARVO_SKIP_UNLESS_MOUNTED(disk);
    // The path in archive was fixed in SetUp, so the zip is still read from the first folder and
    // only the unpacked files need room on the small disk.
    moveTo(disk.path());
    disk.fill();
    EXPECT_FALSE(UnpackSite(*ws, archive, QStringLiteral("new")));
    EXPECT_TRUE(ws->store.SelectFileRows(QStringLiteral("new")).empty());
    QStringList left =
        QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // What the test's filler and the workspace itself put there is taken out, so anything
    // remaining was left by the failed unpack.
    left.removeAll(QStringLiteral("filler"));
    left.removeAll(QStringLiteral("Database"));
    left.removeAll(QStringLiteral(".locks"));
    EXPECT_EQ(left, QStringList());
    disk.unfill();
    EXPECT_TRUE(UnpackSite(*ws, archive, QStringLiteral("new")));
    EXPECT_EQ(ws->store.SelectFileRows(QStringLiteral("new")).size(), 3u);
}

// The archive is written whole or not at all: a full disk keeps the old archive.
TEST_F(SitePackingTest, AFailedPackKeepsTheOldArchive) {
    ScratchMount disk(256 * 1024);
    ZARVO_SKIP_UNLESS_MOUNTED(disk);
    // A voice file larger than the whole disk.
    writeAll(dir.filePath(QStringLiteral("site/VAVOR_00/003.mp3")), QByteArray(512 * 1024, 'v'));
    const QString target = disk.filePath(QStringLiteral("site.zip"));
    // Written before the disk is filled, since afterwards there would be no room for it.
    writeAll(target, "old");
    disk.fill();
    EXPECT_FALSE(PackSite(*ws, QStringLiteral("site"), target));
    EXPECT_EQ(readAll(target), "old");
    // Besides the old content, this checks that no partly written temporary file stays next to the
    // target.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("filler"), QStringLiteral("site.zip")}));
}

}  // namespace
}  // namespace zarvo::test
