/*
 * Checks the list of voice files that a table names but that cannot be found, a two-column Qt
 * model with a window state beside it. During a load CheckVoiceFile gathers the missing paths as
 * pending, and endOfLoad() puts them in place of the old rows with one model reset. An open window
 * stays while something is missing and goes when nothing is. startOpen() empties the list and
 * brings a new window; a load without it refreshes the list but does not bring a window back.
 */
#include "model/MissingVoiceList.h"

#include "model/VoiceSlots.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using State = MissingVoiceList::WindowState;

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

// ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper, not the
// test that called it.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

class MissingListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        touch(dir.filePath("here.mp3"));
    }
    QString here() const { return dir.filePath("here.mp3"); }
    // These paths are never created, so each number stands for a different missing file.
    QString gone(int n) const { return dir.filePath(QStringLiteral("gone%1.mp3").arg(n)); }

    // One stored row's nine voice columns, checked as LoadTable does.
    void checkRow(int rowNumber, const QStringList& voicesInWriteOrder) {
        // Translates the place in the stored row into the slot that CheckVoiceFile is told. The
        // expected texts rely on it: place 0 is 提示音, place 3 is 语音3, place 8 is 语音8.
        const auto order = VoiceSlots::writeOrderIndexes();
        // value() gives an empty string past the end of the list, so a short list means that the
        // remaining voices are empty and {} is a row without voices.
        for (int i = 0; i < VoiceSlots::kCount; ++i)
            list.CheckVoiceFile(voicesInWriteOrder.value(i), rowNumber, order[size_t(i)]);
    }

    QString cell(int row, int col) const { return list.index(row, col).data().toString(); }

    QTemporaryDir dir;
    MissingVoiceList list;
    // Follows the model's signals and aborts the run when they break the rules of Qt models, so
    // each test here also checks that. It is declared after list and therefore destroyed before
    // it.
    QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(MissingListTest, HeadingsOfTheTwoColumns) {
    EXPECT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.headerData(0, Qt::Horizontal).toString(), QStringLiteral("mp3文件路径及名称"));
    EXPECT_EQ(list.headerData(1, Qt::Horizontal).toString(), QStringLiteral("mp3文件的位置"));
}

struct FindCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* relative;  // under the fixture folder; nullptr = the empty path
    bool found;
};

class FindVoiceFileTest : public MissingListTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindVoiceFileTest, SearchesLikeAFindFirst) {
    QDir(dir.path()).mkpath("sub");
    touch(dir.filePath("sub/a.mp3"));
    const FindCase& c = GetParam();
    // The null case needs a truly empty path; joining an empty name to the folder would name the
    // folder itself, and an existing folder counts as found.
    const QString path = c.relative ? dir.filePath(QString::fromUtf8(c.relative)) : QString();
    EXPECT_EQ(MissingVoiceList::FindVoiceFile(path), c.found) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, FindVoiceFileTest,
                         ::testing::Values(FindCase{"ExistingFile", "here.mp3", true},
                                           FindCase{"MissingFile", "nothere.mp3", false},
                                           FindCase{"MissingFolder", "nofolder/here.mp3", false},
                                           FindCase{"ExistingFolder", "sub", true},
                                           FindCase{"WildcardMatches", "sub/*.mp3", true},
                                           FindCase{"QuestionMarkMatches", "sub/?.mp3", true},
                                           FindCase{"WildcardWithoutMatch", "sub/*.wav", false},
                                           FindCase{"WildcardInFolderPart", "s*/a.mp3", false},
                                           FindCase{"EmptyPath", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissingListTest, PathThatCannotBeSearchedCountsAsMissing) {
    // A null character inside the path must not cut it short, or the existing here.mp3 would be
    // found.
    EXPECT_FALSE(MissingVoiceList::FindVoiceFile(here() + QChar(0)));
    // Here the existing file stands where a folder would have to be.
    EXPECT_FALSE(MissingVoiceList::FindVoiceFile(here() + QStringLiteral("/x.mp3")));
}

TEST_F(MissingListTest, RowWithNineEmptyVoicesAddsNothing) {
    list.startOpen();
    // An empty path means that no voice is set, which is not the same as a missing file.
    checkRow(1, QStringList(9, QString()));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.rowCount(), 0);
    // startOpen() had brought the window up; a load that finds nothing takes it away.
    list.endOfLoad();
    EXPECT_EQ(list.windowState(), State::None);
}

TEST_F(MissingListTest, MissingPathsAreListedInLoadOrderAndTheWindowStays) {
    list.startOpen();
    checkRow(1, {here(), here()});
    // Row 2: 提示音 and 语音3 missing; row 5: 语音8 missing.
    checkRow(2, {gone(1), here(), QString(), gone(2)});
    checkRow(3, {});
    checkRow(4, {here()});
    // Eight empty places come before gone(3), so it is reported at place 8, 语音8.
    checkRow(5, {QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                 QString(), gone(3)});
    list.endOfLoad();

    ASSERT_EQ(list.count(), 3);
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(cell(0, 0), gone(1));
    EXPECT_EQ(cell(0, 1), QStringLiteral("错误语音对应项为:序号 2,语音文件:提示音"));
    EXPECT_EQ(cell(1, 0), gone(2));
    EXPECT_EQ(cell(1, 1), QStringLiteral("错误语音对应项为:序号 2,语音文件:语音3"));
    EXPECT_EQ(cell(2, 0), gone(3));
    EXPECT_EQ(cell(2, 1), QStringLiteral("错误语音对应项为:序号 5,语音文件:语音8"));
    EXPECT_EQ(list.windowState(), State::Shown);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(list.rowColor(r), kWhite);
}

TEST_F(MissingListTest, ALaterLoadReplacesTheListWithWhatIsMissingNow) {
    list.startOpen();
    checkRow(1, {gone(1), gone(2)});
    list.endOfLoad();
    // "设置对应关系" reloads without a new Open: gone(1) is still missing, gone(2) was fixed,
    // gone(3) is new.
    for (int reload = 0; reload < 3; ++reload) {
        // The same two rows are loaded three times, and the count must stay 2 instead of growing
        // to 4 and 6.
        checkRow(1, {gone(1), here()});
        checkRow(2, {QString(), gone(3)});
        list.endOfLoad();
        ASSERT_EQ(list.count(), 2) << "reload " << reload;
        EXPECT_EQ(cell(0, 0), gone(1));
        EXPECT_EQ(cell(0, 1), QStringLiteral("错误语音对应项为:序号 1,语音文件:提示音"));
        EXPECT_EQ(cell(1, 0), gone(3));
        EXPECT_EQ(cell(1, 1), QStringLiteral("错误语音对应项为:序号 2,语音文件:语音1"));
        EXPECT_EQ(list.windowState(), State::Shown);
    }
    // Once nothing is missing the window goes.
    checkRow(1, {here()});
    list.endOfLoad();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.windowState(), State::None);
}

TEST_F(MissingListTest, APathMissingInSeveralPlacesIsListedOnceWhereItFirstAppears) {
    list.startOpen();
    checkRow(1, {QString(), gone(1), gone(2)});
    // Of the six paths in the two rows only three are listed: gone(2) and both gone(1) of this row
    // are already known from row 1, and gone(4) is new at place 3.
    checkRow(2, {gone(2), gone(1), gone(1), gone(4)});
    list.endOfLoad();
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(cell(0, 0), gone(1));
    EXPECT_EQ(cell(0, 1), QStringLiteral("错误语音对应项为:序号 1,语音文件:语音1"));
    EXPECT_EQ(cell(1, 0), gone(2));
    EXPECT_EQ(cell(1, 1), QStringLiteral("错误语音对应项为:序号 1,语音文件:语音2"));
    EXPECT_EQ(cell(2, 0), gone(4));
    EXPECT_EQ(cell(2, 1), QStringLiteral("错误语音对应项为:序号 2,语音文件:语音3"));
}

// A view over the list fits its columns when the model tells it rows came; that must happen
// once per load, not once per path.
TEST_F(MissingListTest, ALoadReachesTheViewAsOneResetAndNoRowInserts) {
    list.startOpen();
    // The spies start after startOpen(), so that whatever it signals while emptying the list is
    // not counted.
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&list, &QAbstractItemModel::rowsInserted);
    // recordMissing enters a path without searching the disk. Each path must differ, since a
    // repeated one would be listed once.
    for (int r = 1; r <= 500; ++r) list.recordMissing(gone(r), r, VoiceSlots::kNotice);
    EXPECT_EQ(list.rowCount(), 0) << "rows appear at the end of the load";
    // Until endOfLoad() the paths are counted here only, and the view sees no row.
    EXPECT_EQ(list.pendingCount(), 500);
    list.endOfLoad();
    EXPECT_EQ(list.rowCount(), 500);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
}

TEST_F(MissingListTest, ClickColoursTheSelectedRowRed) {
    list.startOpen();
    checkRow(1, {gone(1), gone(2), gone(3)});
    list.endOfLoad();
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);

    list.rowClicked(1);
    EXPECT_EQ(list.rowColor(0), kWhite);
    EXPECT_EQ(list.rowColor(1), kRed);
    EXPECT_EQ(list.rowColor(2), kWhite);
    EXPECT_EQ(list.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), kRed);
    EXPECT_EQ(list.index(0, 1).data(Qt::BackgroundRole).value<QColor>(), kWhite);
    // One click is announced as one change.
    EXPECT_EQ(changed.count(), 1);

    // The red moves with the selection, so the row clicked before turns white again.
    list.rowClicked(2);
    EXPECT_EQ(list.rowColor(1), kWhite);
    EXPECT_EQ(list.rowColor(2), kRed);

    list.rowClicked(-1);  // no selection: every row red
    for (int r = 0; r < 3; ++r) EXPECT_EQ(list.rowColor(r), kRed);
}

TEST_F(MissingListTest, WindowLifecycle) {
    QSignalSpy spy(&list, &MissingVoiceList::windowStateChanged);
    EXPECT_EQ(list.windowState(), State::None);

    list.startOpen();
    checkRow(1, {gone(1)});
    list.endOfLoad();
    EXPECT_EQ(list.windowState(), State::Shown);

    // Closing by the user hides the window but does not end it: the state is Hidden, not None, and
    // later loads still refresh the rows.
    list.userClosed();
    EXPECT_EQ(list.windowState(), State::Hidden);
    // A reload while hidden refreshes the list and leaves the window hidden.
    checkRow(2, {gone(2)});
    list.endOfLoad();
    EXPECT_EQ(list.windowState(), State::Hidden);
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(cell(0, 0), gone(2));

    // The next Open starts a new, empty window; with nothing missing it goes away again.
    list.startOpen();
    // The window is up before any path has been checked, and the rows of the last load are already
    // gone.
    EXPECT_EQ(list.windowState(), State::Shown);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.rowCount(), 0);
    checkRow(1, {here()});
    list.endOfLoad();
    EXPECT_EQ(list.windowState(), State::None);

    // Loads while no window exists keep the list, shown nowhere.
    checkRow(1, {gone(1)});
    list.endOfLoad();
    EXPECT_EQ(list.windowState(), State::None);
    // Without a window the missing path is still held in the list, and no state change follows.
    EXPECT_EQ(list.count(), 1);

    QList<State> seen;
    for (const auto& args : spy) seen << args[0].value<State>();
    // Only real changes are signalled. The loads that left the window Shown, Hidden or None add
    // nothing, so four entries remain for the whole test.
    EXPECT_EQ(seen, QList<State>({State::Shown, State::Hidden, State::Shown, State::None}));
}

}  // namespace
}  // namespace zarvo
