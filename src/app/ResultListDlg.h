#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

namespace zarvo {

// A list window of results, one line each, under a one-line summary: the problems 检查对应关系表
// found, the changes 与主机比较 found. It only shows what it is given.
class ResultListDlg : public QDialog {
    Q_OBJECT
public:
    ResultListDlg(const QString& title, const QString& summary, const QStringList& lines,
                  QWidget* parent = nullptr);

    QLabel* summaryLabel() const { return m_summary; }
    QListWidget* list() const { return m_list; }
    QStringList lines() const;

private:
    QLabel* m_summary;
    QListWidget* m_list;
};

}  // namespace zarvo
