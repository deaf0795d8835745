#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

namespace zarvo {

class Workspace;

// The test area under the status row (Control+P): the test-data log, 清空测试数据, and the
// serial number's 修改呼叫器 and 跳转到对应表>>.
class TestArea : public QWidget {
    Q_OBJECT
public:
    TestArea(Workspace& ws, QWidget* parent);

    QListWidget* log() const { return m_log; }
    // The lines of the test-data log.
    QStringList lines() const;
    // The log and its clear button are shown with the area only.
    void setLogShown(bool shown);

private:
    QListWidget* m_log = nullptr;
    QPushButton* m_clearLog = nullptr;
};

}  // namespace zarvo
