#include "AppFixture.h"
#include "support/Files.h"
#include "support/Mp3Bytes.h"

#include "app/CCreateDlg.h"
#include "common/KeyTypes.h"
#include "model/VoiceSlots.h"
#include "operations/ConfigFiles.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace zarvo::test {
namespace {

class FileDropWindow : public AppFixture {
protected:
    // Drags path over the window and drops it at `at` (the window's coordinates). True when
    // the window took the drag.
    bool drop(const QString& path, QPoint at) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window(), &dropped);
        return dropped.isAccepted();
    }
    QPoint centreOf(int id) {
        QWidget* w = window().control(id);
        return w->mapTo(&window(), w->rect().center());
    }
    QString statusText() { return window().controlAs<QLabel>(ids::kStatusText)->text(); }
};

// An MP3 file dropped on a voice slot fills that slot, as 浏览 does; dropped beside the slots,
// it is refused with a word.
TEST_F(FileDropWindow, AnMp3OnAVoiceSlotFillsIt) {
    shownWithStore();
    ASSERT_TRUE(NewFile(*ws, QStringLiteral("大厅")));
    const QString voice =
        writeAll(home.filePath(QStringLiteral("门铃.mp3")), mp3WithTail(QByteArray(200, 'm')));
    const int slot = 2;
    ASSERT_TRUE(drop(voice, centreOf(VoiceSlots::kButtonIds[slot])));
    EXPECT_EQ(ws->voiceSlots.caption(slot), voice);
    for (int i = 0; i < VoiceSlots::kCount; ++i) {
        if (i != slot) {
            EXPECT_TRUE(ws->voiceSlots.caption(i).isEmpty()) << i;
        }
    }

    ASSERT_TRUE(drop(voice, centreOf(ids::kGrid)));
    EXPECT_EQ(statusText(), QStringLiteral("请把 MP3 文件放到一个语音文件按钮上"));
    EXPECT_TRUE(prompter.shown.empty());
}

// A table file dropped on the window is offered for import: the name dialog of 导入表格…, the
// import's questions, and the file opened under the name given.
TEST_F(FileDropWindow, ATableFileIsOfferedForImport) {
    CZarvoDlg& w = shownWithStore();
    RelationRow r;
    r.code = QStringLiteral("0A3F7");
    r.key = QStringLiteral("1");
    r.type = kTypeCall;
    r.name = QStringLiteral("   a");
    r.display = kDisplaySteady;
    r.fileName = QStringLiteral("大厅");
    ASSERT_TRUE(ws->store.InsertRow(r));
    ASSERT_TRUE(OpenFile(*ws, r.fileName));
    const QString path = home.filePath(QStringLiteral("t.csv"));
    files.saveAnswers = {path};
    w.action(CZarvoDlg::CmdExportTable)->trigger();
    ASSERT_TRUE(QFileInfo::exists(path));

    prompter.answers = {MsgResult::No, MsgResult::No};  // no voices, keep the parameters
    bool asked = false;
    auto* answer = new QTimer(&w);
    QObject::connect(answer, &QTimer::timeout, &w, [answer, &asked] {
        if (auto* names = qobject_cast<CCreateDlg*>(QApplication::activeModalWidget())) {
            asked = true;
            answer->stop();
            names->nameEdit()->setText(QStringLiteral("二楼"));
            names->accept();
        }
    });
    answer->start(10);
    ASSERT_TRUE(drop(path, centreOf(ids::kGrid)));
    EXPECT_TRUE(QTest::qWaitFor([this] { return ws->currentName() == QStringLiteral("二楼"); }));
    EXPECT_TRUE(asked);
    r.fileName = QStringLiteral("二楼");
    EXPECT_EQ(ws->store.SelectFileRows(r.fileName), std::vector<RelationRow>{r});
    EXPECT_EQ(prompter.shown.back().text, QStringLiteral("表格导入成功！"));
}

// Any other file is refused with a word in the status row; nothing is asked or changed.
TEST_F(FileDropWindow, AnyOtherFileIsRefusedWithAWord) {
    shownWithStore();
    const QString text = writeAll(home.filePath(QStringLiteral("说明.txt")), QByteArray("x"));
    ASSERT_TRUE(drop(text, centreOf(ids::kGrid)));
    EXPECT_EQ(statusText(), QStringLiteral("不能放入此类文件：说明.txt"));
    ASSERT_TRUE(drop(text, centreOf(VoiceSlots::kButtonIds[0])));
    EXPECT_EQ(statusText(), QStringLiteral("语音文件只能是 MP3 文件：说明.txt"));
    for (int i = 0; i < VoiceSlots::kCount; ++i)
        EXPECT_TRUE(ws->voiceSlots.caption(i).isEmpty()) << i;
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(ws->store.ListFileNames().isEmpty());
}

}  // namespace
}  // namespace zarvo::test
