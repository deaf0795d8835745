#pragma once

#include <QDialog>

class QTableView;

namespace zarvo {

class MissingVoiceList;

// Dialog 177 "无法找到的语音文件列表": the voice paths of the loaded table that no longer exist.
// It only shows MissingVoiceList and forwards row clicks and its title-bar close.
class CErrorDlg : public QDialog {
    Q_OBJECT
public:
    CErrorDlg(MissingVoiceList& list, QWidget* parent = nullptr);

    QTableView* view() const { return m_view; }

Q_SIGNALS:
    // A double-click or Enter on a line: the grid row (from 0) of its path.
    void rowChosen(int row);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Its buttons are hidden on the desktop: Escape does not close it either.
    void reject() override {}

private:
    void fitColumns();

    MissingVoiceList& m_list;
    QTableView* m_view;
};

}  // namespace zarvo
