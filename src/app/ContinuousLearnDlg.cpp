/*
 * Runs a continuous learning of callers from a small window and lists its progress. start() resets
 * the state, gathers the options and hands the run three callbacks: one that tells whether a stop
 * was asked, one for a learned caller and one for the end. These callbacks, the buttons and
 * closeEvent() meet in the flags m_running, m_stopAsked and m_closeAfterRun. A stop is only a
 * request: m_running stays true until finished() clears it, or until start() learns that no run
 * began.
 */
#include "app/ContinuousLearnDlg.h"

#include "model/GridRules.h"
#include "operations/ContinuousLearning.h"
#include "operations/TableChangeCommands.h"
#include "operations/Workspace.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarvo {

namespace {

QString countText(int callers) {
    return QCoreApplication::translate("zarvo::ContinuousLearnDlg", "已登记 %1 个呼叫器")
        .arg(callers);
}

}  // namespace

ContinuousLearnDlg::ContinuousLearnDlg(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setWindowTitle(tr("连续登记呼叫器"));

    m_keyCount = new QComboBox(this);
    m_keyCount->setEditable(true);
    m_keyCount->setInsertPolicy(QComboBox::NoInsert);
    for (int n = 1; n <= kMaxKeyCount; ++n) m_keyCount->addItem(QString::number(n));
    // The box is editable, so the text taken from the workspace is shown even if it is not one of
    // the listed numbers; only an empty text becomes 1.
    m_keyCount->setEditText(ws.keyCountText.isEmpty() ? QStringLiteral("1") : ws.keyCountText);
    m_names = new QLineEdit(this);
    m_names->setPlaceholderText(tr("不命名；如 A01 或 101"));

    auto* form = new QFormLayout;
    form->addRow(tr("呼叫器键值个数"), m_keyCount);
    form->addRow(tr("名称序列起始"), m_names);

    m_list = new QListWidget(this);
    m_list->setUniformItemSizes(true);
    m_count = new QLabel(countText(0), this);

    m_start = new QPushButton(tr("开始"), this);
    m_stop = new QPushButton(tr("停止"), this);
    // Push buttons in a dialog are auto-default, so Enter in the name field would otherwise click
    // one of them.
    m_start->setAutoDefault(false);
    m_stop->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_count, 1);
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(m_start, &QPushButton::clicked, this, &ContinuousLearnDlg::start);
    connect(m_stop, &QPushButton::clicked, this, &ContinuousLearnDlg::stop);
    connect(&m_ws.file, &CurrentFile::commandsEnabledChanged, this,
            &ContinuousLearnDlg::updateButtons);
    updateButtons();
}

void ContinuousLearnDlg::start() {
    if (m_running || !m_ws.file.commandsEnabled()) return;
    m_running = true;
    // finished() leaves this flag as it was, so a stop from the last run would end the new one at
    // once if it were not cleared here.
    m_stopAsked = false;
    m_callers = 0;
    m_count->setText(countText(0));
    m_list->clear();
    updateButtons();

    ContinuousLearnOptions options;
    options.keyCountText = m_keyCount->currentText();
    options.firstName = m_names->text().trimmed();
    // Asked on this window's thread; a window gone meanwhile stops the run.
    QPointer<ContinuousLearnDlg> guarded = this;
    options.stopRequested = [guarded] { return !guarded || guarded->m_stopAsked; };
    options.onCaller = [guarded](const LearnedCaller& caller) {
        if (guarded) guarded->showCaller(caller);
    };
    // The whole run is one step of the undo stack; it runs as a host job, and this window
    // follows it until finished() is called.
    const bool started = ContinuousLearnCommand::start(
        m_ws, options, [guarded](const ContinuousLearnResult& result) {
            if (guarded) guarded->finished(result);
        });
    if (!started) {
        // Left set, the flag would make start() refuse every later try, and Escape or a close
        // would wait for a run that does not exist.
        m_running = false;
        updateButtons();
    }
}

void ContinuousLearnDlg::finished(const ContinuousLearnResult& result) {
    if (!result.message.isEmpty()) m_list->addItem(result.message);
    m_list->scrollToBottom();

    m_running = false;
    updateButtons();
    // A close asked for during the run was ignored then and is carried out here. The flag is
    // cleared first, so that a later run in the same window does not close it.
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        QDialog::reject();
    }
}

void ContinuousLearnDlg::stop() {
    if (!m_running) return;
    m_stopAsked = true;
    updateButtons();
}

void ContinuousLearnDlg::reject() {
    // Escape during a run leaves the window open afterwards, unlike closeEvent(), which also notes
    // that it is to close.
    if (m_running) {
        stop();
        return;
    }
    QDialog::reject();
}

void ContinuousLearnDlg::closeEvent(QCloseEvent* event) {
    // The run is inside start(); the window closes once it has returned.
    if (m_running) {
        m_closeAfterRun = true;
        stop();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ContinuousLearnDlg::showCaller(const LearnedCaller& caller) {
    // A press that added nothing is still listed but not counted, so the list can hold more lines
    // than the count says.
    if (!caller.added.isEmpty()) ++m_callers;
    m_list->addItem(describeLearnedCaller(caller));
    m_list->scrollToBottom();
    m_count->setText(countText(m_callers));
}

void ContinuousLearnDlg::updateButtons() {
    m_start->setEnabled(!m_running && m_ws.file.commandsEnabled());
    // 停止 goes grey as soon as a stop is asked, while 开始 stays grey until the run has really ended,
    // so two runs cannot overlap.
    m_stop->setEnabled(m_running && !m_stopAsked);
    m_keyCount->setEnabled(!m_running);
    m_names->setEnabled(!m_running);
}

}  // namespace zarvo
