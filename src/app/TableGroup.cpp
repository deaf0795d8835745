/*
 * Builds the grid with the key count, the command buttons and the nine voice slots under it, and
 * passes what the user does there on to the workspace. Buttons and menus start commands that work
 * on the workspace's table, preview and settings; captions come back through the voice slots'
 * signal. Before a command that stores, deletes or reloads rows, an editor still open in the grid
 * is committed, so that its text is part of the table by then. The key count lives in two places:
 * the workspace's copy follows each edit, the settings are written when focus leaves.
 */
#include "app/TableGroup.h"

#include "app/Artwork.h"
#include "app/CommandTable.h"
#include "app/ControlIds.h"
#include "app/CorrespondenceModel.h"
#include "app/GridView.h"
#include "app/PartControls.h"
#include "app/SetRowsDlg.h"
#include "app/SlotButton.h"
#include "common/SettingsKeys.h"
#include "operations/RowClick.h"
#include "operations/TableChangeCommands.h"
#include "operations/Workspace.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace zarvo {

using parts::px;

namespace {
// 提示音, 语音1, 语音2 / 语音3..5 / 语音6..8 in three rows of three (VoiceSlots indexes).
constexpr std::array<int, 9> kSlotPlaces{8, 0, 1, 2, 3, 4, 5, 6, 7};
}  // namespace

TableGroup::TableGroup(Workspace& ws, QWidget* parent)
    : QGroupBox(tr("呼叫器--呼叫--取消对应关系表"), parent), m_ws(ws) {
    m_grid = parts::named(new GridView(m_ws.table, m_ws.prompter, this), ids::kGrid);
    m_grid->setMinimumHeight(px(60));
    m_grid->gridModel().setMarkerIcons(QIcon(artwork::markerTriangle(0)),
                                       QIcon(artwork::markerTriangle(1)));
    connect(m_grid, &GridView::gridClicked, this, [this] { GridClicked(m_ws); });
    // Every row is every row of the file: none while the rows are still coming.
    m_grid->setSelectAllGuard([this] { return m_ws.wholeTableReady(); });
    connect(m_grid, &GridView::rightClicked, this, &TableGroup::onGridRightClicked);

    auto* underGrid = new QHBoxLayout;
    underGrid->setSpacing(px(4));
    underGrid->addLayout(buildKeys());
    underGrid->addWidget(buildSlots(), 1);
    auto* table = new QVBoxLayout(this);
    table->setContentsMargins(px(4), px(2), px(3), 0);
    table->setSpacing(px(2));
    table->addWidget(m_grid, 1);
    table->addLayout(underGrid);
}

// Left of the voice slots: the key count, 获取特征码, and the two buttons under them.
QLayout* TableGroup::buildKeys() {
    auto* keyCountLabel = parts::label(tr("呼叫器键值个数:"), this);
    m_keyCount = parts::named(new QComboBox(this), ids::kKeyCount);
    m_keyCount->setEditable(true);
    m_keyCount->setInsertPolicy(QComboBox::NoInsert);
    m_keyCount->setCompleter(nullptr);
    // The list only offers common choices: the box is editable, and with NoInsert and no completer
    // a typed text is neither added to the list nor completed.
    m_keyCount->addItems({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"),
                          QStringLiteral("7"), QStringLiteral("9")});
    m_keyCount->setMinimumWidth(px(37));
    // An editable combo box has a line edit of its own that can hold the focus, so both objects
    // are watched.
    m_keyCount->installEventFilter(this);
    m_keyCount->lineEdit()->installEventFilter(this);
    const QString keyCount = profile::keyNum(m_ws.settings);
    // The text is set before editTextChanged is connected, so the workspace's copy has to be
    // filled by hand on the next line.
    m_keyCount->setEditText(keyCount);
    m_ws.keyCountText = keyCount;
    connect(m_keyCount, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_ws.keyCountText = text; });

    QPushButton* learn = m_learn = parts::button(tr("获取特征码"), ids::kLearnButton, this);
    QPushButton* set = m_set = parts::button(tr("设置对应关系"), ids::kSetButton, this);
    QPushButton* reset = parts::button(tr("重置语音文件"), ids::kResetVoicesButton, this);
    learn->setEnabled(m_ws.file.commandsEnabled());
    set->setEnabled(m_ws.file.commandsEnabled());
    // The buttons are captured by value as pointers, because the lambda outlives this method's
    // local variables. The two calls before it set the starting state, which the signal would not
    // report.
    connect(&m_ws.file, &CurrentFile::commandsEnabledChanged, this, [learn, set](bool on) {
        learn->setEnabled(on);
        set->setEnabled(on);
    });
    connect(learn, &QPushButton::clicked, this, [this] { LearnCallerCommand::start(m_ws); });
    connect(set, &QPushButton::clicked, this, &TableGroup::onSetCorrespondence);
    connect(reset, &QPushButton::clicked, this, [this] {
        m_ws.preview.ClosePreview();
        m_ws.voiceSlots.clear();
    });

    auto* keys = new QGridLayout;
    keys->setContentsMargins(px(3), px(4), 0, 0);
    keys->setHorizontalSpacing(px(5));
    keys->setVerticalSpacing(px(4));
    keys->addWidget(keyCountLabel, 0, 0);
    keys->addWidget(m_keyCount, 0, 1, Qt::AlignLeft);
    keys->addWidget(learn, 1, 1);
    keys->addWidget(set, 3, 0);
    keys->addWidget(reset, 3, 1);
    // Row 2 holds nothing and takes the spare height, which pushes the last two buttons to the
    // bottom.
    keys->setRowStretch(2, 1);
    return keys;
}

QWidget* TableGroup::buildSlots() {
    m_slotGroup = new QGroupBox(tr("语音文件设置"), this);
    auto* slotGrid = new QGridLayout(m_slotGroup);
    slotGrid->setHorizontalSpacing(px(2));
    slotGrid->setVerticalSpacing(px(2));
    // Here i is the place on screen and index the slot shown there. For i = 4, kSlotPlaces gives
    // index 3, in row 4 / 3 = 1; the label goes to column (4 % 3) * 2 = 2 and the button to column
    // 3.
    for (std::size_t i = 0; i < kSlotPlaces.size(); ++i) {
        const int index = kSlotPlaces[i];
        auto* slot = new SlotButton(index, m_slotGroup);
        parts::named(slot, VoiceSlots::kButtonIds[static_cast<std::size_t>(index)]);
        parts::elastic(slot, px(40));
        auto* name = parts::label(VoiceSlots::shownLabel(index), m_slotGroup,
                                  Qt::AlignRight | Qt::AlignVCenter);
        name->setMinimumWidth(px(30));
        const int row = static_cast<int>(i / 3);
        const int column = static_cast<int>(i % 3) * 2;
        slotGrid->addWidget(name, row, column);
        slotGrid->addWidget(slot, row, column + 1);
        slotGrid->setColumnStretch(column + 1, 1);
        // Filed under the slot's index, not its place, since showSlotCaption looks buttons up by
        // index.
        m_slotButtons[static_cast<std::size_t>(index)] = slot;
        connect(slot, &SlotButton::activated, this,
                [this](int at) { m_ws.preview.LoadSlotIntoPreview(at); });
        connect(slot, &SlotButton::doubleClicked, this, [this](int at) {
            m_ws.preview.fileChosen(at, m_ws.files.openFile(kMp3Filter, kMp3Suffix));
        });
        connect(slot, &SlotButton::menuRequested, this, &TableGroup::onSlotMenu);
    }
    connect(&m_ws.voiceSlots, &VoiceSlots::captionChanged, this, &TableGroup::showSlotCaption);
    m_ws.voiceSlots.clear();
    // Each caption is also read once directly, so the buttons do not depend on clear() having sent
    // a signal for each slot.
    for (int i = 0; i < VoiceSlots::kCount; ++i) showSlotCaption(i, m_ws.voiceSlots.caption(i));
    return m_slotGroup;
}

// Needs the buttons that buildKeys made. Each action clicks its button, so both ways run the same
// handler, and click() does nothing on a disabled button. The action copies the button's enabled
// state now and then follows the same signal.
void TableGroup::addCommands(CommandTable& commands) {
    for (const auto& [shown, command] :
         {std::pair{m_learn, CmdLearnCaller}, {m_set, CmdSetCorrespondence}}) {
        QPushButton* button = shown;  // a lambda captures a variable, not a structured binding
        QAction* a = commands.add(nullptr, button->text(), command, [button] { button->click(); });
        a->setEnabled(button->isEnabled());
        connect(&m_ws.file, &CurrentFile::commandsEnabledChanged, a, &QAction::setEnabled);
    }
}

// The smaller y is the higher edge: tops at 412 and 405 give 405. mapTo needs `to` to be an
// ancestor of both widgets.
int TableGroup::slotsTop(const QWidget* to) const {
    return std::min(m_keyCount->mapTo(to, QPoint(0, 0)).y(),
                    m_slotGroup->mapTo(to, QPoint(0, 0)).y());
}

void TableGroup::showSlotCaption(int index, const QString& text) {
    // The index arrives with a signal and is used on a plain array, so one outside the range is
    // dropped here.
    if (index < 0 || index >= VoiceSlots::kCount) return;
    SlotButton* b = m_slotButtons[static_cast<std::size_t>(index)];
    b->setText(text);
    b->setToolTip(text);
}

void TableGroup::onSlotMenu(int index, const QPoint& globalPos) {
    QMenu menu(this);
    QAction* remove = menu.addAction(tr("删除mp3"));
    remove->setData(int(CmdDeleteMp3));
    menu.addAction(tr("取消"))->setData(int(CmdDeleteMp3Cancel));
    // exec() blocks until the menu closes and returns null when it is dismissed, so only the
    // delete entry itself leads to a deletion.
    if (menu.exec(globalPos) == remove) m_ws.preview.deleteMp3(index);
}

void TableGroup::onGridRightClicked(const QPoint& globalPos) {
    // With no row selected the entry for the selected caller would have no target, so no menu
    // opens.
    if (m_ws.table.selectedRow() < 0) return;
    QMenu menu(this);
    QAction* one = menu.addAction(tr("删除选中呼叫器"));
    one->setData(int(CmdDeleteSelectedCaller));
    QAction* all = menu.addAction(tr("删除全部呼叫器"));
    all->setData(int(CmdDeleteAllCallers));
    QAction* many = menu.addAction(tr("设置所选行…"));
    many->setData(int(CmdSetSelectedRows));
    menu.addSeparator();
    menu.addAction(tr("取消"))->setData(int(CmdRowMenuCancel));
    // Right-aligned to the pointer.
    const QPoint at(globalPos.x() - menu.sizeHint().width(), globalPos.y());
    QAction* chosen = menu.exec(at);
    // The reload after a deletion keeps the grid's edits, an edit still open included.
    if (chosen == one || chosen == all) m_grid->commitOpenEditor();
    // The selected row is read after the menu has closed and the editor is committed, not kept
    // from before.
    if (chosen == one) DeleteCallerCommand::run(m_ws, m_ws.table.selectedRow());
    if (chosen == all) DeleteAllCallersCommand::run(m_ws);
    // This entry is not greyed out in the menu, so whether the command may run is asked once it is
    // chosen.
    if (chosen == many && CommandTable::mayRun(m_ws, CmdSetSelectedRows)) setSelectedRows();
}

void TableGroup::setSelectedRows() {
    // The row numbers are taken before the dialog opens, and the edit goes to exactly these rows;
    // their count is what the dialog is given.
    const std::vector<int> rows = m_grid->selectedRowIndexes();
    if (rows.empty()) return;
    SetRowsDlg dlg(static_cast<int>(rows.size()), m_ws.table.cancelItems(), m_ws.files, window());
    if (dlg.exec() != QDialog::Accepted) return;
    // The rows are stored as the user sees them, an edit still open included.
    if (!m_grid->commitOpenEditor()) return;
    // The reload that follows selects the last row; the user goes on with the rows just set.
    const GridView::Place place = m_grid->place();
    SetSelectedRowsCommand::run(m_ws, rows, dlg.edit());
    m_grid->restorePlace(place);
    // The selected row is read again, because the reload and restorePlace have both moved the
    // selection since the rows were taken.
    ShowRowVoices(m_ws, m_ws.table.selectedRow());
}

void TableGroup::onSetCorrespondence() {
    // The row is stored as the user sees it, so an edit still open ends first; a text the
    // display-text rule refused stores nothing.
    if (!m_grid->commitOpenEditor()) return;
    SetCorrespondenceCommand::run(m_ws, m_ws.table.selectedRow());
}

bool TableGroup::eventFilter(QObject* watched, QEvent* event) {
    // The list dropping down is no loss of focus for the key count.
    if ((watched == m_keyCount || watched == m_keyCount->lineEdit()) &&
        event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        writeKeyCount();
    // The event is only observed: the base class's answer is returned, so the combo box and its
    // line edit still handle their loss of focus.
    return QGroupBox::eventFilter(watched, event);
}

// Called on loss of focus, so a count still being typed is not written at each key. A failed write
// is reported, and the text stays in the box and in the workspace's copy.
void TableGroup::writeKeyCount() {
    if (!m_ws.settings.writeText(keys::kScreen, keys::kKeyNum, m_keyCount->currentText()))
        m_ws.prompter.show(m_ws.settings.failureMessage(), kAppTitle, MsgIcon::Error);
}

}  // namespace zarvo
