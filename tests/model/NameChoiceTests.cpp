/*
 * Exercises the choice of a file name in its two modes, Open and New, against a real store in a
 * temporary program folder. The usual path is to list the stored names, fill the name box by
 * typing or clicking, then call check(), which returns a message to show or nothing when the name
 * is accepted. Open accepts only a listed name, New only an unlisted one that can serve as a
 * folder. The last tests run without a usable database, where listing reports a message but the
 * object can still be asked.
 */
#include "model/NameChoice.h"

#include "common/ProgramFolder.h"
#include "store/StoreFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace zarvo {
namespace {

using Mode = NameChoice::Mode;

const QString kEmptyName = QStringLiteral("请填写文件名称再进行操作！");
const QString kDuplicate = QStringLiteral("所起的文件名已存在，请重新设置！");
const QString kNotListed =
    QStringLiteral("要打开的文件在 已存在文件 列表中不存在，请核对后再打开！");
const QString kNoDatabase = QStringLiteral("无法找到数据库文件");

// A message of the dialog, as its caller is to show it.
std::optional<Notice> notice(const QString& text) {
    return Notice{text, kAppTitle, MsgIcon::None};
}

// The dialog's own connection reads what another connection stored.
class CreateDialogTest : public test::StoreFixture {
protected:
    // Stores three rows with two distinct names, so a listing has to fold the repeated one. The
    // rows share a code and differ in their key, which counts up from 1.
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        openStore(store);
        for (const char* file : {"病房", "b", "病房"}) {
            RelationRow r;
            r.code = QStringLiteral("0A3F7");
            r.key = QString::number(++keys);
            r.fileName = QString::fromUtf8(file);
            ASSERT_TRUE(store.InsertRow(r));
        }
    }
    // Builds the object without a shared connection, so it must open the database in the program
    // folder itself. The listing is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    std::unique_ptr<NameChoice> dialog(Mode mode) {
        auto d = std::make_unique<NameChoice>(mode, programFolder());
        EXPECT_EQ(d->listNames(), std::nullopt);
        return d;
    }
    QString programFolder() const { return m_home.path() + QLatin1Char('/'); }
    RelationStore store;
    int keys = 0;
};

// Given the window's open connection, the names come over it: a program folder without any
// database still lists them, and nothing is reported. A closed one is no help.
TEST_F(CreateDialogTest, ListsOverAnOpenConnectionGivenToIt) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString noDatabase = elsewhere.path() + QLatin1Char('/');
    // The folder given here holds no database, so names can only have come through the store
    // passed as the third argument.
    NameChoice shared(Mode::Open, noDatabase, &store);
    EXPECT_EQ(shared.listNames(), std::nullopt);
    EXPECT_TRUE(shared.databaseOpen());
    EXPECT_EQ(shared.items(), store.ListFileNames());

    // This store was never opened. The object then turns to the program folder, finds nothing
    // there and reports that, instead of listing through a dead connection.
    RelationStore closed;
    NameChoice fallback(Mode::Open, noDatabase, &closed);
    EXPECT_EQ(fallback.listNames(), notice(kNoDatabase));
    EXPECT_FALSE(fallback.databaseOpen());
    EXPECT_TRUE(fallback.items().isEmpty());
}

TEST_F(CreateDialogTest, TitleAndListingOfExistingNames) {
    auto open = dialog(Mode::Open);
    EXPECT_EQ(open->title(), QStringLiteral("打开语音主机文件"));
    EXPECT_TRUE(open->databaseOpen());
    EXPECT_EQ(open->items(), store.ListFileNames());
    EXPECT_EQ(open->items().size(), 2);
    EXPECT_TRUE(open->items().contains(QStringLiteral("病房")));
    EXPECT_EQ(dialog(Mode::New)->title(), QStringLiteral("新建语音主机文件"));
}

TEST_F(CreateDialogTest, EmptyNameIsRefusedInBothModes) {
    // The name box is left untouched, so check() sees an empty name. The emptiness message comes
    // before the mode's own rule: Open would otherwise say that the name is not listed.
    for (Mode mode : {Mode::Open, Mode::New}) EXPECT_EQ(dialog(mode)->check(), notice(kEmptyName));
}

TEST_F(CreateDialogTest, NewRefusesAnExistingNameButNotAnotherCase) {
    auto d = dialog(Mode::New);
    d->setNameBox(QStringLiteral("b"));
    EXPECT_EQ(d->check(), notice(kDuplicate));
    // A refused duplicate also clears the box, so the user starts over with an empty one.
    EXPECT_TRUE(d->nameBox().isEmpty());

    // The comparison is case-sensitive: "B" is a new name although "b" is stored.
    d->setNameBox(QStringLiteral("B"));
    EXPECT_EQ(d->check(), std::nullopt);
    EXPECT_EQ(d->name(), QStringLiteral("B"));
}

TEST_F(CreateDialogTest, OpenRefusesANameThatIsNotListed) {
    auto d = dialog(Mode::Open);
    d->setNameBox(QStringLiteral("B"));
    EXPECT_EQ(d->check(), notice(kNotListed));
    EXPECT_TRUE(d->nameBox().isEmpty());

    d->setNameBox(QStringLiteral("b"));
    EXPECT_EQ(d->check(), std::nullopt);
    EXPECT_EQ(d->name(), QStringLiteral("b"));
}

TEST_F(CreateDialogTest, NewRefusesANameThatCannotBeAFolder) {
    auto d = dialog(Mode::New);
    d->setNameBox(QStringLiteral("../上级"));
    EXPECT_EQ(d->check(),
              notice(QStringLiteral("文件名称不能包含 / \\ 或控制字符，也不能是 . 或 ..！")));
    // Unlike a duplicate, an unusable name stays in the box.
    EXPECT_EQ(d->nameBox(), QStringLiteral("../上级"));  // left for the user to correct
}

TEST_F(CreateDialogTest, ClickRule) {
    auto open = dialog(Mode::Open);
    open->setNameBox(QStringLiteral("typed"));
    // In Open mode a click copies the clicked entry over whatever was typed.
    open->itemClicked(1);
    EXPECT_EQ(open->nameBox(), open->items()[1]);

    auto fresh = dialog(Mode::New);
    fresh->setNameBox(QStringLiteral("typed"));
    // In New mode a click does not take the clicked entry: it puts back the name kept by the last
    // check(), which is still empty here.
    fresh->itemClicked(0);
    EXPECT_EQ(fresh->nameBox(), QString());  // nothing stored yet
    fresh->setNameBox(QStringLiteral("b"));
    // The check refuses "b" as a duplicate and clears the box, yet keeps the name, which is what
    // the next click brings back.
    EXPECT_NE(fresh->check(), std::nullopt);
    fresh->setNameBox(QStringLiteral("typed again"));
    fresh->itemClicked(0);
    EXPECT_EQ(fresh->nameBox(), QStringLiteral("b"));  // the name stored by that attempt
}

TEST_F(CreateDialogTest, NewNameIsNotListedUntilARowIsStored) {
    auto d = dialog(Mode::Open);
    d->setNameBox(QStringLiteral("新名"));  // made current by New, but never stored
    EXPECT_EQ(d->check(), notice(kNotListed));
}

TEST(CreateDialogWithoutDatabase, ReturnsItsMessageAndCreatesNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString programFolder = folder.path() + QLatin1Char('/');

    NameChoice open(Mode::Open, programFolder);
    EXPECT_EQ(open.listNames(), notice(kNoDatabase));
    EXPECT_TRUE(open.items().isEmpty());
    // Looking for names must not leave a new database file behind.
    EXPECT_FALSE(QFile::exists(databasePath(programFolder)));
    open.setNameBox(QStringLiteral("任何"));
    // With an empty list no name can be found, so Open refuses whatever is typed.
    EXPECT_EQ(open.check(), notice(kNotListed));

    NameChoice fresh(Mode::New, programFolder);
    EXPECT_EQ(fresh.listNames(), notice(kNoDatabase));
    fresh.setNameBox(QStringLiteral("任何"));
    // New has nothing to collide with, so the failed listing does not block it.
    EXPECT_EQ(fresh.check(), std::nullopt);
}

TEST(CreateDialogWithoutDatabase, FileThatIsNotADatabaseIsReported) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString programFolder = folder.path() + QLatin1Char('/');
    const QString db = databasePath(programFolder);
    // The database path may lie in a subfolder, which has to exist before the file can be created.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(db).path()));
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();

    NameChoice open(Mode::Open, programFolder);
    // A file is present but its 4096 bytes are no database, so the message is the same as for a
    // missing one.
    EXPECT_EQ(open.listNames(), notice(kNoDatabase));
    EXPECT_FALSE(open.databaseOpen());
    EXPECT_TRUE(open.items().isEmpty());
}

}  // namespace
}  // namespace zarvo
