#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

class QLabel;
class QListWidget;

namespace zarvo {

// A list window of results, one line each, under a one-line summary: the problems 检查对应关系表
// found, the changes 与主机比较 found. It only shows what it is given.
class ResultListDlg : public QDialog {
    Q_OBJECT
public:
    // rows: the grid row (from 0) each line is about, -1 for a line about none; missing ones
    // count as -1.
    ResultListDlg(const QString& title, const QString& summary, const QStringList& lines,
                  QWidget* parent = nullptr, const std::vector<int>& rows = {});

    QLabel* summaryLabel() const { return m_summary; }
    QListWidget* list() const { return m_list; }
    QStringList lines() const;

Q_SIGNALS:
    // A double-click or Enter on a line about a grid row.
    void rowChosen(int row);

private:
    QLabel* m_summary;
    QListWidget* m_list;
};

}  // namespace zarvo
