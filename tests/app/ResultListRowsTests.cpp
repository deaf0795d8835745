#include "AppFixture.h"

#include "app/CErrorDlg.h"
#include "app/GridView.h"
#include "app/ResultListDlg.h"
#include "common/KeyTypes.h"
#include "model/VoiceSlots.h"
#include "operations/ConfigFiles.h"
#include "protocol/TableImage.h"

#include <QListWidget>
#include <QTableView>
#include <QTest>

namespace zarvo::test {
namespace {

// The file 大厅 with three rows: a call row, a row without a type, and a call row whose display
// text is too short; the grid open on it with the last row selected.
class ResultListRows : public AppFixture {
protected:
    CZarvoDlg& withThreeRows() {
        CZarvoDlg& w = shownWithStore();
        auto row = [](const char* code, const QString& type, const char* name) {
            RelationRow r;
            r.code = QString::fromLatin1(code);
            r.key = QStringLiteral("1");
            r.type = type;
            r.name = QString::fromLatin1(name);
            r.display = type == kTypeCall ? kDisplaySteady : QString();
            r.fileName = QStringLiteral("大厅");
            return r;
        };
        for (const RelationRow& r :
             {row("0A3F7", kTypeCall, "ABCD"), row("0A3F8", {}, ""), row("0A3F9", kTypeCall, "AB")})
            EXPECT_TRUE(ws->store.InsertRow(r));
        EXPECT_TRUE(OpenFile(*ws, QStringLiteral("大厅")));
        return w;
    }
    std::vector<int> selected() { return window().grid()->selectedRowIndexes(); }
};

// A double-click on a line of 检查对应关系表's list, or Enter on it, selects the row the line is
// about; the row number comes with the line.
TEST_F(ResultListRows, ACheckLineSelectsItsRow) {
    CZarvoDlg& w = withThreeRows();
    w.action(CZarvoDlg::CmdCheckTable)->trigger();
    ResultListDlg* list = w.resultListWindow();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list()->count(), 2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));

    ws->table.setSelectedRow(0);
    QListWidget* lines = list->list();
    const QRect second = lines->visualItemRect(lines->item(1));
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(ws->table.selectedRow(), 2);
    EXPECT_EQ(selected(), std::vector<int>{2});

    lines->setCurrentRow(0);
    QTest::keyClick(lines, Qt::Key_Return);
    EXPECT_EQ(ws->table.selectedRow(), 1);
    EXPECT_EQ(selected(), std::vector<int>{1});
}

// 与主机比较: a line about a record of the file selects its row; a line about a record only the
// host holds leads nowhere.
TEST_F(ResultListRows, ACompareLineSelectsTheRowOfItsRecord) {
    CZarvoDlg& w = withThreeRows();
    RelationRow onHostOnly;
    onHostOnly.code = QStringLiteral("0B000");
    onHostOnly.key = QStringLiteral("1");
    onHostOnly.type = kTypeCall;
    onHostOnly.name = QStringLiteral("B01");
    onHostOnly.display = kDisplaySteady;
    host.setTableImage(TableImage::build(SystemParameters{}, {onHostOnly}).bytes);
    w.action(CZarvoDlg::CmdCompareWithHost)->trigger();
    ResultListDlg* list = w.resultListWindow();
    ASSERT_NE(list, nullptr);
    const QStringList texts = list->lines();
    auto lineOf = [&texts](const QString& start) {
        for (int i = 0; i < texts.size(); ++i)
            if (texts[i].startsWith(start)) return i;
        return -1;
    };
    const int added = lineOf(QStringLiteral("新增 特征码 0A3F71"));
    const int removed = lineOf(QStringLiteral("删除 特征码 0B0001"));
    ASSERT_GE(added, 0) << texts.join('\n').toStdString();
    ASSERT_GE(removed, 0) << texts.join('\n').toStdString();

    ws->table.setSelectedRow(2);
    QListWidget* lines = list->list();
    lines->setCurrentRow(removed);
    QTest::keyClick(lines, Qt::Key_Return);
    EXPECT_EQ(ws->table.selectedRow(), 2);
    lines->setCurrentRow(added);
    QTest::keyClick(lines, Qt::Key_Return);
    EXPECT_EQ(ws->table.selectedRow(), 0);
    EXPECT_EQ(selected(), std::vector<int>{0});
}

// A line of the missing-voice list selects the row whose voice is missing.
TEST_F(ResultListRows, AMissingVoiceLineSelectsItsRow) {
    CZarvoDlg& w = withThreeRows();
    ws->missing.startOpen();
    ws->missing.CheckVoiceFile(QStringLiteral("/nowhere/a.mp3"), 2, VoiceSlots::kNotice);
    ws->missing.endOfLoad();
    CErrorDlg* missing = w.missingVoiceWindow();
    ASSERT_NE(missing, nullptr);
    ws->table.setSelectedRow(0);
    QTableView* view = missing->view();
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(ws->table.selectedRow(), 1);
    EXPECT_EQ(selected(), std::vector<int>{1});
}

}  // namespace
}  // namespace zarvo::test
