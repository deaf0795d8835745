/*
 * Builds a strip of buttons above a log list and gives the log back as plain text. The two serial
 * buttons pass their work to the workspace's runHostJob instead of calling it directly; clearing
 * touches only the list.
 */
#include "app/TestArea.h"

#include "app/ControlIds.h"
#include "app/PartControls.h"
#include "operations/SerialNumbers.h"
#include "operations/Workspace.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace zarvo {

using parts::px;

TestArea::TestArea(Workspace& ws, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("testArea"));
    QPushButton* writeSerial = parts::button(tr("修改呼叫器"), ids::kWriteSerialButton, this);
    QPushButton* readSerial = parts::button(tr("跳转到对应表>>"), ids::kReadSerialButton, this);
    m_clearLog = parts::button(tr("清空测试数据"), ids::kClearLogButton, this);
    m_log = parts::named(new QListWidget(this), ids::kTestLog);
    m_log->setSortingEnabled(false);
    // The view may then measure one item and use its height for all, which holds while each line
    // has the same height.
    m_log->setUniformItemSizes(true);
    // Both lambdas refer to the workspace itself, not to the constructor's parameter, so it must
    // outlive this widget.
    connect(writeSerial, &QPushButton::clicked, this,
            [&ws] { ws.runHostJob([&ws] { WriteSerial(ws); }); });
    connect(readSerial, &QPushButton::clicked, this,
            [&ws] { ws.runHostJob([&ws] { ReadSerial(ws); }); });
    connect(m_clearLog, &QPushButton::clicked, m_log, &QListWidget::clear);
    auto* strip = new QHBoxLayout;
    strip->setSpacing(px(1));
    strip->addWidget(parts::label(tr("测试数据窗口"), this));
    strip->addWidget(m_clearLog);
    strip->addStretch(113);
    strip->addWidget(writeSerial);
    strip->addStretch(114);
    strip->addWidget(readSerial);
    strip->addStretch(154);
    auto* area = new QVBoxLayout(this);
    area->setContentsMargins(px(1), px(2), px(5), px(3));
    area->setSpacing(px(1));
    area->addLayout(strip);
    area->addWidget(m_log, 1);
}

QStringList TestArea::lines() const {
    QStringList lines;
    for (int i = 0; i < m_log->count(); ++i) lines << m_log->item(i)->text();
    return lines;
}

// Hiding keeps the items, so lines() still returns them and they are there when the log is shown
// again.
void TestArea::setLogShown(bool shown) {
    m_log->setVisible(shown);
    m_clearLog->setVisible(shown);
}

}  // namespace zarvo
