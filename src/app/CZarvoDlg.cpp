#include "app/CZarvoDlg.h"

#include "app/AboutDlg.h"
#include "app/Artwork.h"
#include "app/CBaseSetDlg.h"
#include "app/CCreateDlg.h"
#include "app/CErrorDlg.h"
#include "app/CProgressDlg.h"
#include "app/CSearchDlg.h"
#include "app/CUpdateDlg.h"
#include "app/ContinuousLearnDlg.h"
#include "app/CorrespondenceModel.h"
#include "app/FindDlg.h"
#include "app/GridView.h"
#include "app/HelpWindow.h"
#include "app/ListLogSink.h"
#include "app/ManageFilesDlg.h"
#include "app/QtFilePicker.h"
#include "app/QtPrompter.h"
#include "app/ResultListDlg.h"
#include "app/SetRowsDlg.h"
#include "app/SlotButton.h"
#include "app/TestAreaKeyFilter.h"
#include "app/UdevRemovalMonitor.h"
#include "app/WindowsOnScreen.h"
#include "common/DataFiles.h"
#include "common/SettingsKeys.h"
#include "model/SiteSheetPdf.h"
#include "model/WindowPlacement.h"
#include "operations/AllTablesBackup.h"
#include "operations/BackupUpload.h"
#include "operations/CallerDeletion.h"
#include "operations/CallerLearning.h"
#include "operations/ConfigFiles.h"
#include "operations/CorrespondenceSetter.h"
#include "operations/CreateDialogLogic.h"
#include "operations/FrequencySearch.h"
#include "operations/HostBackup.h"
#include "operations/HostComparison.h"
#include "operations/HostMaintenance.h"
#include "operations/ProgramLanguage.h"
#include "operations/RowClick.h"
#include "operations/SaveCommands.h"
#include "operations/SelectedRowsSetter.h"
#include "operations/SerialNumbers.h"
#include "operations/SiteSheetExport.h"
#include "operations/SupportLog.h"
#include "operations/TableChangeCommands.h"
#include "operations/TableDownload.h"
#include "operations/TableExport.h"
#include "operations/TableImport.h"
#include "operations/TableVerification.h"
#include "operations/TransferStatus.h"
#include "operations/UnstoredEdits.h"
#include "operations/Workspace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <utility>

namespace zarvo {

namespace {
// The window's layout is kept in dialog units as the desktop template gave it; one unit is
// 1.5 pixels for a 9-point font, so the template's 466 units are 699 pixels and the test area
// strip starts just below the 160 pixels that are cut off at start.
// The first view of a big file: more rows than the tallest screen shows, for files whose whole
// read takes long enough to be seen (some ten thousand rows take a tenth of a second).
constexpr int kFirstViewRows = 160;
constexpr int kFirstViewFromFileRows = 5000;

constexpr double kPixelsPerUnit = 1.5;
constexpr int kClientWidthUnits = 622;
constexpr int kClientHeightUnits = 466;

int px(double units) {
    return static_cast<int>(units * kPixelsPerUnit + 0.5);
}

struct SlotPlace {
    int index;  // VoiceSlots index
};
// 提示音, 语音1, 语音2 / 语音3..5 / 语音6..8 in three rows of three.
constexpr std::array<SlotPlace, 9> kSlotPlaces{{{8}, {0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}}};

struct PreviewButton {
    int id;
    artwork::Media icon;
    const char* tip;
};
// Left to right: play, pause, forward, backward, stop.
constexpr std::array<PreviewButton, 5> kPreviewButtons{{
    {ids::kPlayButton, artwork::Media::Play, QT_TRANSLATE_NOOP("zarvo::CZarvoDlg", "播放")},
    {ids::kPauseButton, artwork::Media::Pause, QT_TRANSLATE_NOOP("zarvo::CZarvoDlg", "暂停")},
    {ids::kForwardButton, artwork::Media::Forward, QT_TRANSLATE_NOOP("zarvo::CZarvoDlg", "快进")},
    {ids::kBackwardButton, artwork::Media::Backward, QT_TRANSLATE_NOOP("zarvo::CZarvoDlg", "快退")},
    {ids::kStopButton, artwork::Media::Stop, QT_TRANSLATE_NOOP("zarvo::CZarvoDlg", "停止")},
}};

// The search loop's view of the progress window.
class ProgressWindow : public SearchProgress {
public:
    ProgressWindow(CProgressDlg& dlg, QWidget& mainWindow) : m_dlg(dlg), m_main(mainWindow) {}
    void show() override { m_dlg.start(kSearchLimitMs); }
    void setElapsed(qint64 ms) override { m_dlg.setPosition(static_cast<int>(ms)); }
    bool cancelled() override { return m_dlg.cancelFlag() != 0; }
    void close() override {
        m_dlg.hide();
        m_main.setEnabled(true);
        m_main.activateWindow();
        m_main.setFocus();
    }

private:
    CProgressDlg& m_dlg;
    QWidget& m_main;
};

Qt::CursorShape cursorShape(int cursorId) {
    switch (cursorId) {
        case 132:
            return Qt::PointingHandCursor;
        case 138:
            return Qt::BusyCursor;
        default:
            return Qt::ArrowCursor;
    }
}
}  // namespace

CZarvoDlg::CZarvoDlg(Workspace& ws, QWidget* parent) : CZarvoDlg(ws, Attachments{}, parent) {}

CZarvoDlg::CZarvoDlg(Workspace& ws, const Attachments& attachments, QWidget* parent)
    : QDialog(parent),
      m_ws(ws),
      m_attachments(attachments),
      m_presence([&ws] { return ws.hostOperationRunning(); }) {
    setObjectName(QStringLiteral("102"));
    setWindowTitle(m_ws.file.caption());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    // This window and every one opened from it fit the screen they open on.
    WindowsOnScreen::install();
    // The program's start-up has given the application the icon, which a window shows unless it
    // has one of its own.
    if (QApplication::windowIcon().isNull()) setWindowIcon(artwork::programIcon());
    if (m_attachments.prompter != nullptr) m_attachments.prompter->setParent(this);
    if (m_attachments.files != nullptr) m_attachments.files->setParent(this);

    buildControls();
    buildMenus();
    buildShortcuts();
    if (m_attachments.log != nullptr) m_attachments.log->setList(m_log);
    initialise();
}

CZarvoDlg::~CZarvoDlg() {
    if (m_attachments.log != nullptr) m_attachments.log->setList(nullptr);
    if (m_attachments.prompter != nullptr) m_attachments.prompter->setParent(nullptr);
    if (m_attachments.files != nullptr) m_attachments.files->setParent(nullptr);
    // The modeless windows are children and go with the window; the model they show lives on.
    delete m_errorDlg;
}

QWidget* CZarvoDlg::control(int id) const {
    return m_controls.value(id);
}

void CZarvoDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (m_storeRequested) return;
    m_storeRequested = true;
    // Queued, so this paint reaches the screen first.
    QTimer::singleShot(0, this, [this] {
        if (!m_ws.store.isOpen()) m_ws.OpenStore();
        startRemovalMonitor();
    });
}

void CZarvoDlg::showTransfer(const TransferStatus& status) {
    if (status.running) {
        m_progress->setFormat(transferText(status));
        if (m_stopTransfer->isHidden()) {
            m_progress->setTextVisible(true);
            m_stopTransfer->show();
        }
    } else if (!m_stopTransfer->isHidden()) {
        m_stopTransfer->hide();
        m_progress->setTextVisible(false);
    }
}

void CZarvoDlg::showWorking(bool working) {
    // The menus, and the table's group (grid, key count, buttons, voice slots) and the preview
    // wait; the status line with 取消 and the test area stay as they are. Commands that come
    // by their keys are turned away where they arrive (addCommand).
    QWidget* focus = QApplication::focusWidget();
    if (working) m_focusBeforeWork = focus != nullptr && focus->window() == this ? focus : nullptr;
    m_menuBar->setEnabled(!working);
    m_grid->parentWidget()->setEnabled(!working);
    m_previewGroup->setEnabled(!working);
    if (working) return;
    // A disabled control lost the keyboard: it gets it back (the grid's keys work again),
    // unless another window has it now.
    const QPointer<QWidget> before = std::exchange(m_focusBeforeWork, nullptr);
    if (before != nullptr && before->isEnabled() && before->isVisible() &&
        (focus == nullptr || focus->window() == this))
        before->setFocus();
}

void CZarvoDlg::startRemovalMonitor() {
    if (m_removalMonitor != nullptr) return;
    m_removalMonitor = new UdevRemovalMonitor(this);
    connect(m_removalMonitor, &UdevRemovalMonitor::deviceRemoved, this, &CZarvoDlg::deviceRemoved);
}

CErrorDlg* CZarvoDlg::missingVoiceWindow() const {
    return m_errorDlg;
}

CSearchDlg* CZarvoDlg::searchResultWindow() const {
    return m_searchDlg;
}

// ---------------------------------------------------------------------------------------------
// Controls

void CZarvoDlg::buildControls() {
    // The window is laid out, not placed: at the default size every control sits where the
    // dialog-unit positions of the first layout put it, and any other size goes to the grid.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    const auto put = [this](QWidget* w, int id) {
        w->setObjectName(QString::number(id));
        m_controls.insert(id, w);
        return w;
    };
    const auto label = [](const QString& text, QWidget* parent,
                          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(text, parent);
        l->setAlignment(align);
        return l;
    };
    const auto button = [&put](const QString& text, int id, QWidget* parent) {
        auto* b = new QPushButton(text, parent);
        // Enter in the window never presses a button it did not land on.
        b->setAutoDefault(false);
        put(b, id);
        return b;
    };
    // A widget whose text changes while the program runs: the room it gets comes from the
    // layout, never from its text, so a long path cannot widen the window.
    const auto elastic = [](QWidget* w, int minimumWidth) {
        w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
        w->setMinimumWidth(minimumWidth);
        return w;
    };

    auto* tableGroup = new QGroupBox(tr("呼叫器--呼叫--取消对应关系表"), m_client);
    auto* slotGroup = new QGroupBox(tr("语音文件设置"), tableGroup);
    auto* previewGroup = new QGroupBox(tr("语音试听"), m_client);
    m_slotGroup = slotGroup;
    m_previewGroup = previewGroup;

    m_grid = new GridView(m_ws.table, m_ws.prompter, tableGroup);
    put(m_grid, ids::kGrid);
    m_grid->setMinimumHeight(px(60));

    // Left of the voice slots: the key count, 获取特征码, and the two buttons under them.
    auto* keyCountLabel = label(tr("呼叫器键值个数:"), tableGroup);
    m_keyCount = new QComboBox(tableGroup);
    m_keyCount->setEditable(true);
    m_keyCount->setInsertPolicy(QComboBox::NoInsert);
    m_keyCount->setCompleter(nullptr);
    m_keyCount->addItems({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"),
                          QStringLiteral("7"), QStringLiteral("9")});
    put(m_keyCount, ids::kKeyCount);
    m_keyCount->setMinimumWidth(px(37));
    m_keyCount->installEventFilter(this);
    m_keyCount->lineEdit()->installEventFilter(this);

    QPushButton* learn = button(tr("获取特征码"), ids::kLearnButton, tableGroup);
    QPushButton* set = button(tr("设置对应关系"), ids::kSetButton, tableGroup);
    QPushButton* reset = button(tr("重置语音文件"), ids::kResetVoicesButton, tableGroup);
    learn->setEnabled(m_ws.file.commandsEnabled());
    set->setEnabled(m_ws.file.commandsEnabled());
    connect(learn, &QPushButton::clicked, this, &CZarvoDlg::onLearnCaller);
    connect(set, &QPushButton::clicked, this, &CZarvoDlg::onSetCorrespondence);
    connect(reset, &QPushButton::clicked, this, &CZarvoDlg::onResetVoiceFiles);

    auto* keys = new QGridLayout;
    keys->setContentsMargins(px(3), px(4), 0, 0);
    keys->setHorizontalSpacing(px(5));
    keys->setVerticalSpacing(px(4));
    keys->addWidget(keyCountLabel, 0, 0);
    keys->addWidget(m_keyCount, 0, 1, Qt::AlignLeft);
    keys->addWidget(learn, 1, 1);
    keys->addWidget(set, 3, 0);
    keys->addWidget(reset, 3, 1);
    keys->setRowStretch(2, 1);

    auto* slotGrid = new QGridLayout(slotGroup);
    slotGrid->setHorizontalSpacing(px(2));
    slotGrid->setVerticalSpacing(px(2));
    for (std::size_t i = 0; i < kSlotPlaces.size(); ++i) {
        const SlotPlace& place = kSlotPlaces[i];
        auto* slot = new SlotButton(place.index, slotGroup);
        put(slot, VoiceSlots::kButtonIds[static_cast<std::size_t>(place.index)]);
        elastic(slot, px(40));
        auto* name = label(VoiceSlots::shownLabel(place.index), slotGroup,
                           Qt::AlignRight | Qt::AlignVCenter);
        name->setMinimumWidth(px(30));
        const int row = static_cast<int>(i / 3);
        const int column = static_cast<int>(i % 3) * 2;
        slotGrid->addWidget(name, row, column);
        slotGrid->addWidget(slot, row, column + 1);
        slotGrid->setColumnStretch(column + 1, 1);
        m_slotButtons[static_cast<std::size_t>(place.index)] = slot;
        connect(slot, &SlotButton::activated, this,
                [this](int index) { m_ws.preview.LoadSlotIntoPreview(index); });
        connect(slot, &SlotButton::doubleClicked, this, &CZarvoDlg::onSlotDoubleClicked);
        connect(slot, &SlotButton::menuRequested, this, &CZarvoDlg::onSlotMenu);
    }

    auto* underGrid = new QHBoxLayout;
    underGrid->setSpacing(px(4));
    underGrid->addLayout(keys);
    underGrid->addWidget(slotGroup, 1);
    auto* table = new QVBoxLayout(tableGroup);
    table->setContentsMargins(px(4), px(2), px(3), 0);
    table->setSpacing(px(2));
    table->addWidget(m_grid, 1);
    table->addLayout(underGrid);

    // 语音试听: the five buttons, then the trackbar taking the rest of the row.
    auto* preview = new QHBoxLayout(previewGroup);
    preview->setContentsMargins(px(60), px(2), px(8), px(2));
    preview->setSpacing(px(0.75));
    for (const PreviewButton& pb : kPreviewButtons) {
        QPushButton* b = button(QString(), pb.id, previewGroup);
        b->setFixedSize(px(17), px(17));
        b->setIcon(artwork::mediaIcon(pb.icon));
        b->setToolTip(tr(pb.tip));
        b->setEnabled(false);
        preview->addWidget(b);
    }
    connect(controlAs<QPushButton>(ids::kPlayButton), &QPushButton::clicked, this,
            [this] { m_ws.preview.play(); });
    connect(controlAs<QPushButton>(ids::kPauseButton), &QPushButton::clicked, this,
            [this] { m_ws.preview.pause(); });
    connect(controlAs<QPushButton>(ids::kForwardButton), &QPushButton::clicked, this,
            [this] { m_ws.preview.forward(); });
    connect(controlAs<QPushButton>(ids::kBackwardButton), &QPushButton::clicked, this,
            [this] { m_ws.preview.backward(); });
    connect(controlAs<QPushButton>(ids::kStopButton), &QPushButton::clicked, this,
            [this] { m_ws.preview.stop(); });

    m_trackbar = new QSlider(Qt::Horizontal, previewGroup);
    m_trackbar->setEnabled(false);
    m_trackbar->setRange(0, 0);
    put(m_trackbar, ids::kTrackbar);
    elastic(m_trackbar, px(60));
    preview->addSpacing(px(8));
    preview->addWidget(m_trackbar, 1);
    m_trackbar->installEventFilter(this);

    // The status row: status text, presence, progress (with 取消 during a transfer), marker.
    m_status = label(tr("待命"), m_client);
    put(m_status, ids::kStatusText);
    elastic(m_status, px(60));
    m_presenceText = label(tr("没有找到设备"), m_client, Qt::AlignCenter);
    put(m_presenceText, ids::kPresenceText);
    m_presencePicture = new QLabel(m_client);
    m_presencePicture->setAlignment(Qt::AlignCenter);
    m_presencePicture->setFixedSize(px(13), px(12));
    put(m_presencePicture, ids::kPresencePicture);
    m_progress = new QProgressBar(m_client);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(px(12));
    put(m_progress, ids::kProgressBar);
    elastic(m_progress, px(60));
    // While a transfer runs, the bar carries its figures and gives room to its 取消 button.
    m_stopTransfer = new QPushButton(tr("取消"), m_client);
    m_stopTransfer->setAutoDefault(false);
    m_stopTransfer->setFixedHeight(px(12));
    m_stopTransfer->hide();
    m_marker = label(tr("专"), m_client, Qt::AlignCenter);
    m_marker->setFixedWidth(px(10));
    // The marker comes and goes without moving the bar.
    QSizePolicy markerPolicy = m_marker->sizePolicy();
    markerPolicy.setRetainSizeWhenHidden(true);
    m_marker->setSizePolicy(markerPolicy);
    put(m_marker, ids::kTestMarker);
    m_marker->hide();
    auto* status = new QHBoxLayout;
    status->setContentsMargins(px(4), 0, px(1), 0);
    status->setSpacing(px(1));
    status->addWidget(m_status, 229);
    status->addWidget(m_presenceText);
    status->addWidget(m_presencePicture);
    status->addWidget(m_progress, 298);
    status->addWidget(m_stopTransfer);
    status->addSpacing(px(3));
    status->addWidget(m_marker);

    auto* client = new QVBoxLayout(m_client);
    client->setContentsMargins(px(2), px(2), px(5), px(3));
    client->setSpacing(px(2));
    client->addWidget(tableGroup, 1);
    client->addWidget(previewGroup);
    client->addLayout(status);

    // The test area: below the status line, outside the window until Control+P.
    m_testArea = new QWidget(this);
    m_testArea->setObjectName(QStringLiteral("testArea"));
    QPushButton* writeSerial = button(tr("修改呼叫器"), ids::kWriteSerialButton, m_testArea);
    QPushButton* readSerial = button(tr("跳转到对应表>>"), ids::kReadSerialButton, m_testArea);
    m_clearLog = button(tr("清空测试数据"), ids::kClearLogButton, m_testArea);
    m_log = new QListWidget(m_testArea);
    m_log->setSortingEnabled(false);
    m_log->setUniformItemSizes(true);
    put(m_log, ids::kTestLog);
    connect(writeSerial, &QPushButton::clicked, this, &CZarvoDlg::onWriteSerial);
    connect(readSerial, &QPushButton::clicked, this, &CZarvoDlg::onReadSerial);
    connect(m_clearLog, &QPushButton::clicked, this, &CZarvoDlg::onClearLog);
    auto* strip = new QHBoxLayout;
    strip->setSpacing(px(1));
    strip->addWidget(label(tr("测试数据窗口"), m_testArea));
    strip->addWidget(m_clearLog);
    strip->addStretch(113);
    strip->addWidget(writeSerial);
    strip->addStretch(114);
    strip->addWidget(readSerial);
    strip->addStretch(154);
    auto* testArea = new QVBoxLayout(m_testArea);
    testArea->setContentsMargins(px(1), px(2), px(5), px(3));
    testArea->setSpacing(px(1));
    testArea->addLayout(strip);
    testArea->addWidget(m_log, 1);

    connect(m_grid, &GridView::gridClicked, this, &CZarvoDlg::onGridClicked);
    connect(m_grid, &GridView::rightClicked, this, &CZarvoDlg::onGridRightClicked);
}

QAction* CZarvoDlg::addCommand(QMenu* menu, const QString& text, int command,
                               void (CZarvoDlg::*handler)()) {
    QAction* a = menu != nullptr ? menu->addAction(text) : new QAction(text, this);
    a->setData(command);
    // The keys a menu item shows after its tab are the keys that run it.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        a->setShortcut(QKeySequence(text.mid(tab + 1), QKeySequence::PortableText));
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // Nothing starts while work runs: it lets the window's events run, a key press included.
    connect(a, &QAction::triggered, this, [this, handler] {
        if (!m_ws.working()) (this->*handler)();
    });
    m_actions.insert(command, a);
    return a;
}

void CZarvoDlg::buildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    QMenu* file = m_menuBar->addMenu(tr("文件(&F)"));
    addCommand(file, tr("新建\tCtrl+N"), CmdNew, &CZarvoDlg::onNew);
    addCommand(file, tr("打开\tCtrl+O"), CmdOpen, &CZarvoDlg::onOpen);
    file->addSeparator();
    addCommand(file, tr("保存 zvc 文件\tCtrl+S"), CmdSave, &CZarvoDlg::onSave);
    addCommand(file, tr("zvc 文件另存为…\tCtrl+Shift+S"), CmdSaveAs, &CZarvoDlg::onSaveAs);
    file->addSeparator();
    addCommand(file, tr("导出表格…"), CmdExportTable, &CZarvoDlg::onExportTable);
    addCommand(file, tr("导入表格…"), CmdImportTable, &CZarvoDlg::onImportTable);
    addCommand(file, tr("打印对照表…"), CmdPrintSheet, &CZarvoDlg::onPrintSheet);
    addCommand(file, tr("管理配置文件…"), CmdManageFiles, &CZarvoDlg::onManageFiles);
    addCommand(file, tr("备份全部…"), CmdBackupAll, &CZarvoDlg::onBackupAll);
    addCommand(file, tr("恢复全部备份…"), CmdRestoreAll, &CZarvoDlg::onRestoreAll);
    addCommand(file, tr("恢复主机备份…"), CmdRestoreBackup, &CZarvoDlg::onRestoreBackup);
    file->addSeparator();
    // Ctrl+X is Cut in every text field of the window.
    addCommand(file, tr("退出\tCtrl+Q"), CmdExit, &CZarvoDlg::onExit);
    QMenu* edit = m_menuBar->addMenu(tr("编辑(&E)"));
    QAction* undo = addCommand(edit, tr("撤销\tCtrl+Z"), CmdUndo, &CZarvoDlg::onUndo);
    QAction* redo = addCommand(edit, tr("重做\tCtrl+Y"), CmdRedo, &CZarvoDlg::onRedo);
    undo->setEnabled(m_ws.undoStack.canUndo());
    redo->setEnabled(m_ws.undoStack.canRedo());
    connect(&m_ws.undoStack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&m_ws.undoStack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    edit->addSeparator();
    addCommand(edit, tr("查找…\tCtrl+F"), CmdFind, &CZarvoDlg::onFind);
    QMenu* host = m_menuBar->addMenu(tr("主机操作(&A)"));
    addCommand(host, tr("系统参数设置"), CmdSystemParameters, &CZarvoDlg::onSystemParameters);
    addCommand(host, tr("上传备份数据"), CmdUploadBackup, &CZarvoDlg::onUploadBackup);
    addCommand(host, tr("下载备份数据"), CmdDownloadTable, &CZarvoDlg::onDownloadTable);
    addCommand(host, tr("检查对应关系表"), CmdCheckTable, &CZarvoDlg::onCheckTable);
    addCommand(host, tr("与主机比较"), CmdCompareWithHost, &CZarvoDlg::onCompareWithHost);
    addCommand(host, tr("初始化主机"), CmdInitHost, &CZarvoDlg::onInitHost);
    addCommand(host, tr("读取程序版本号"), CmdReadVersion, &CZarvoDlg::onReadVersion);
    addCommand(host, tr("升级程序"), CmdUpgrade, &CZarvoDlg::onUpgrade);
    host->addSeparator();
    // Start codes 0x5A and 0x5B; the result window shows the last search's channel again.
    addCommand(host, tr("搜索频率"), CmdSearchA, &CZarvoDlg::onSearchA);
    addCommand(host, tr("搜索频率(5B)"), CmdSearchB, &CZarvoDlg::onSearchB);
    addCommand(host, tr("查看搜索结果"), CmdSearchResult, &CZarvoDlg::onSearchResult);
    host->addSeparator();
    addCommand(host, tr("连续登记呼叫器…"), CmdContinuousLearn, &CZarvoDlg::onContinuousLearn);
    QMenu* help = m_menuBar->addMenu(tr("帮助(&H)"));
    addCommand(help, tr("目录和索引....."), CmdHelp, &CZarvoDlg::onHelp);
    addCommand(help, tr("保存通信记录…"), CmdSaveSupportLog, &CZarvoDlg::onSaveSupportLog);
    addCommand(help, tr("关于无线语音..."), CmdAbout, &CZarvoDlg::onAbout);
    // The language menu keeps both names, and each language's own name, so that it can be
    // found whatever the window speaks.
    QMenu* language = help->addMenu(QStringLiteral("语言/Language"));
    for (const auto& [command, handler] :
         {std::pair{CmdLanguageAuto, &CZarvoDlg::onLanguageAuto},
          std::pair{CmdLanguageChinese, &CZarvoDlg::onLanguageChinese},
          std::pair{CmdLanguageEnglish, &CZarvoDlg::onLanguageEnglish}}) {
        const QString text = command == CmdLanguageAuto      ? tr("跟随系统")
                             : command == CmdLanguageChinese ? QStringLiteral("中文")
                                                             : QStringLiteral("English");
        addCommand(language, text, command, handler)->setCheckable(true);
    }
    markLanguage(languageSetting(m_ws.settings));

    // A command without a menu item.
    addCommand(nullptr, QStringLiteral("FindHost"), CmdFindHost, &CZarvoDlg::onFindHost);
}

void CZarvoDlg::buildShortcuts() {
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        QAction* a = action(CmdHelp);
        if (a != nullptr && a->isEnabled()) a->trigger();
    });
}

// ---------------------------------------------------------------------------------------------
// Initialisation

void CZarvoDlg::initialise() {
    // Watching removals matters from the first host found on: the monitor starts with the
    // first search at the latest, a window that is never painted included.
    connect(&m_presence, &HostPresence::searchRequested, this, &CZarvoDlg::startRemovalMonitor);
    connect(&m_presence, &HostPresence::searchRequested, this,
            [this] { m_presence.searchFinished(m_ws.link.FindHost() != 0); });
    connect(&m_presence, &HostPresence::hostLost, this, [this] { m_ws.link.setHostConnected(0); });
    connect(&m_presence, &HostPresence::searched, this, [this](bool found) {
        showPresencePicture(found ? artwork::kHostFoundBitmap : artwork::kHostMissingBitmap);
    });
    connect(&m_presence, &HostPresence::stateChanged, this, &CZarvoDlg::showPresence);
    m_presence.start();
    m_searchTimer.setSingleShot(true);
    connect(&m_searchTimer, &QTimer::timeout, this, &CZarvoDlg::searchTick);

    m_progress->setRange(0, 100);
    m_progress->setValue(m_ws.progress());
    connect(&m_ws, &Workspace::progressChanged, m_progress, &QProgressBar::setValue);
    connect(&m_ws, &Workspace::transferChanged, this, &CZarvoDlg::showTransfer);
    connect(&m_ws, &Workspace::workingChanged, this, &CZarvoDlg::showWorking);
    // A big file shows the rows the grid opens on while the rest of it is read.
    m_ws.firstView = {kFirstViewRows, kFirstViewFromFileRows};
    connect(&m_ws, &Workspace::firstViewReady, this, [this] {
        m_grid->layOutNow();
        repaint();
    });
    connect(m_stopTransfer, &QPushButton::clicked, this, [this] { m_ws.requestCancel(); });

    connect(&m_ws.voiceSlots, &VoiceSlots::captionChanged, this, &CZarvoDlg::showSlotCaption);
    m_ws.voiceSlots.clear();
    for (int i = 0; i < VoiceSlots::kCount; ++i) showSlotCaption(i, m_ws.voiceSlots.caption(i));
    connect(&m_ws.preview, &PreviewController::stateChanged, this, &CZarvoDlg::showPreviewState);
    showPreviewState();

    // The store opens after the window's first paint (paintEvent): the key derivation that
    // opening it costs does not hold the window back.

    // The test area starts hidden, below the window's lower edge.
    m_toggle.initialise();
    m_testAreaShown = false;
    updateMinimumSize();
    resize(px(kClientWidthUnits), hiddenTestAreaHeight());
    m_log->hide();
    m_clearLog->hide();
    m_keyFilter = new TestAreaKeyFilter(this, m_toggle, this);
    qApp->installEventFilter(m_keyFilter);
    connect(m_keyFilter, &TestAreaKeyFilter::actionRequested, this,
            &CZarvoDlg::applyTestAreaAction);

    m_marker->setVisible(m_toggle.markerShown());

    const QString keyCount = profile::keyNum(m_ws.settings);
    m_keyCount->setEditText(keyCount);
    m_ws.keyCountText = keyCount;
    connect(m_keyCount, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_ws.keyCountText = text; });

    m_grid->gridModel().setMarkerIcons(QIcon(artwork::markerTriangle(0)),
                                       QIcon(artwork::markerTriangle(1)));

    connect(&m_ws.file, &CurrentFile::captionChanged, this, &QWidget::setWindowTitle);
    connect(&m_ws.file, &CurrentFile::commandsEnabledChanged, this, [this](bool on) {
        control(ids::kLearnButton)->setEnabled(on);
        control(ids::kSetButton)->setEnabled(on);
    });
    connect(&m_ws.missing, &MissingVoiceList::windowStateChanged, this,
            &CZarvoDlg::showMissingVoiceWindow);

    showPresencePicture(artwork::kHostMissingBitmap);
}

int CZarvoDlg::hiddenTestAreaHeight() const {
    return m_menuBar->sizeHint().height() + px(kClientHeightUnits) - kTestAreaShortening;
}

QSize CZarvoDlg::defaultSize() const {
    return QSize(px(kClientWidthUnits), hiddenTestAreaHeight());
}

QRect CZarvoDlg::slotsAndButtonsArea() const {
    const int top = std::min(m_keyCount->mapTo(this, QPoint(0, 0)).y(),
                             m_slotGroup->mapTo(this, QPoint(0, 0)).y());
    const int bottom = m_previewGroup->mapTo(this, QPoint(0, m_previewGroup->height())).y();
    return QRect(0, top, width(), bottom - top);
}

void CZarvoDlg::updateMinimumSize() {
    const QSize client = m_client->layout()->totalMinimumSize();
    const int strip = m_testAreaShown ? kTestAreaGrowth : 0;
    setMinimumSize(client.width(), m_menuBar->sizeHint().height() + client.height() + strip);
}

void CZarvoDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Menu bar on top, the test area's strip at the bottom (below the lower edge while it is
    // hidden), and everything else, the grid first, takes what lies between.
    const int menuHeight = m_menuBar->sizeHint().height();
    const int strip = m_testAreaShown ? kTestAreaGrowth : 0;
    m_menuBar->setGeometry(0, 0, width(), menuHeight);
    m_client->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight - strip));
    m_testArea->setGeometry(0, height() - strip, width(), kTestAreaGrowth);
}

// ---------------------------------------------------------------------------------------------
// Presence display

void CZarvoDlg::showPresencePicture(int bitmapId) {
    m_presencePicture->setPixmap(artwork::presenceBitmap(bitmapId, m_presencePicture->size()));
    m_presencePicture->setProperty("bitmap", bitmapId);
}

void CZarvoDlg::showPresence(HostPresence::State state) {
    switch (state) {
        case HostPresence::State::NotFound:
            m_presenceText->setText(tr("没有找到设备"));
            break;
        case HostPresence::State::Connected:
            m_presenceText->setText(tr("设备已连接"));
            break;
        case HostPresence::State::Disconnected:
            m_presenceText->setText(tr("设备已断开"));
            break;
    }
}

void CZarvoDlg::onFindHost() {
    m_ws.link.FindHost();
}

// ---------------------------------------------------------------------------------------------
// Keys, test area, closing

void CZarvoDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CZarvoDlg::closeEvent(QCloseEvent* event) {
    // The work would go on unseen until its end: an upgrade for minutes, with the host looking
    // idle. It ends first, by itself or by 取消.
    if (m_ws.working()) {
        m_ws.prompter.show(tr("操作正在进行，请等待它完成或按“取消”后再关闭窗口。"), kAppTitle,
                           MsgIcon::Exclamation);
        event->ignore();
        return;
    }
    // Settings are written when they change; grid edits not yet stored are asked about, an edit
    // still open in the grid included.
    if (!m_grid->commitOpenEditor() || !SettleUnstoredEdits(m_ws)) {
        event->ignore();
        return;
    }
    event->accept();
    done(QDialog::Accepted);
}

void CZarvoDlg::onExit() {
    close();
}

void CZarvoDlg::applyTestAreaAction(TestAreaToggle::Action action) {
    switch (action) {
        case TestAreaToggle::Action::ShowTestArea:
            m_testAreaShown = true;
            updateMinimumSize();
            resize(width(), height() + kTestAreaGrowth);
            m_log->show();
            m_clearLog->show();
            break;
        case TestAreaToggle::Action::HideTestArea:
            m_testAreaShown = false;
            updateMinimumSize();
            resize(width(), height() - kTestAreaGrowth);
            m_log->hide();
            m_clearLog->hide();
            break;
        case TestAreaToggle::Action::ToggleMarker:
            m_marker->setVisible(m_toggle.markerShown());
            break;
        case TestAreaToggle::Action::None:
            break;
    }
}

void CZarvoDlg::onClearLog() {
    m_log->clear();
}

bool CZarvoDlg::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_keyCount || watched == m_keyCount->lineEdit()) &&
        event->type() == QEvent::FocusOut) {
        // The list dropping down is no loss of focus for the key count.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) writeKeyCount();
    }
    if (watched == m_trackbar && event->type() == QEvent::MouseButtonRelease &&
        m_trackbar->isEnabled()) {
        // After the slider's own handling, so that the preview has the last word on the thumb.
        const int x = qRound(static_cast<QMouseEvent*>(event)->globalPosition().x());
        QMetaObject::invokeMethod(
            this, [this, x] { onTrackbarReleased(x); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void CZarvoDlg::writeKeyCount() {
    if (!m_ws.settings.writeText(keys::kScreen, keys::kKeyNum, m_keyCount->currentText()))
        m_ws.prompter.show(m_ws.settings.failureMessage(), kAppTitle, MsgIcon::Error);
}

// ---------------------------------------------------------------------------------------------
// Voice slots and preview

void CZarvoDlg::showSlotCaption(int index, const QString& text) {
    if (index < 0 || index >= VoiceSlots::kCount) return;
    SlotButton* b = m_slotButtons[static_cast<std::size_t>(index)];
    b->setText(text);
    b->setToolTip(text);
}

void CZarvoDlg::showPreviewState() {
    const PreviewController& p = m_ws.preview;
    const PreviewController::Buttons b = p.buttons();
    control(ids::kPlayButton)->setEnabled(b.play);
    control(ids::kPauseButton)->setEnabled(b.pause);
    control(ids::kStopButton)->setEnabled(b.stop);
    control(ids::kForwardButton)->setEnabled(b.forward);
    control(ids::kBackwardButton)->setEnabled(b.backward);
    m_trackbar->setEnabled(p.trackbarEnabled());
    {
        const QSignalBlocker block(m_trackbar);
        constexpr qint64 low = std::numeric_limits<int>::min();
        constexpr qint64 high = std::numeric_limits<int>::max();
        m_trackbar->setRange(0, static_cast<int>(std::clamp<qint64>(p.trackbarMaximum(), 0, high)));
        m_trackbar->setValue(static_cast<int>(std::clamp(p.trackbarPosition(), low, high)));
    }
    m_status->setText(p.statusText());
    setCursor(cursorShape(p.cursorId()));
}

void CZarvoDlg::onSlotDoubleClicked(int index) {
    const QString path = m_ws.files.openFile(kMp3Filter, kMp3Suffix);
    m_ws.preview.fileChosen(index, path);
}

void CZarvoDlg::onSlotMenu(int index, const QPoint& globalPos) {
    QMenu menu(this);
    QAction* remove = menu.addAction(tr("删除mp3"));
    remove->setData(int(CmdDeleteMp3));
    menu.addAction(tr("取消"))->setData(int(CmdDeleteMp3Cancel));
    if (menu.exec(globalPos) == remove) m_ws.preview.deleteMp3(index);
}

void CZarvoDlg::onResetVoiceFiles() {
    m_ws.preview.ClosePreview();
    m_ws.voiceSlots.clear();
}

void CZarvoDlg::onTrackbarReleased(int pointerX) {
    const QPoint left = m_trackbar->mapToGlobal(QPoint(0, 0));
    const QPoint right = m_trackbar->mapToGlobal(QPoint(m_trackbar->width(), 0));
    m_ws.preview.seek(pointerX, left.x(), right.x());
}

// ---------------------------------------------------------------------------------------------
// Grid

void CZarvoDlg::onGridClicked() {
    GridClicked(m_ws);
}

void CZarvoDlg::onGridRightClicked(const QPoint& globalPos) {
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
    if (chosen == one) DeleteCallerCommand::run(m_ws, m_ws.table.selectedRow());
    if (chosen == all) DeleteAllCallersCommand::run(m_ws);
    if (chosen == many) setSelectedRows();
}

void CZarvoDlg::setSelectedRows() {
    const std::vector<int> rows = m_grid->selectedRowIndexes();
    if (rows.empty()) return;
    SetRowsDlg dlg(static_cast<int>(rows.size()), m_ws.table.cancelItems(), m_ws.files, this);
    if (dlg.exec() != QDialog::Accepted) return;
    // The rows are stored as the user sees them, an edit still open included.
    if (!m_grid->commitOpenEditor()) return;
    SetSelectedRowsCommand::run(m_ws, rows, dlg.edit());
}

void CZarvoDlg::onLearnCaller() {
    LearnCallerCommand::run(m_ws);
}

void CZarvoDlg::onSetCorrespondence() {
    // The row is stored as the user sees it, so an edit still open ends first; a text the
    // display-text rule refused stores nothing.
    if (!m_grid->commitOpenEditor()) return;
    SetCorrespondenceCommand::run(m_ws, m_ws.table.selectedRow());
}

void CZarvoDlg::onUndo() {
    // A reload puts the grid's edits back; one still open is ended first, so it is kept too.
    if (!m_grid->commitOpenEditor()) return;
    UndoTableChange(m_ws);
}

void CZarvoDlg::onRedo() {
    if (!m_grid->commitOpenEditor()) return;
    RedoTableChange(m_ws);
}

void CZarvoDlg::onFind() {
    if (m_findDlg == nullptr) {
        m_findDlg = new FindDlg(m_ws, *m_grid, this);
        placeBeside(m_findDlg);
    }
    m_findDlg->show();
    m_findDlg->raise();
    m_findDlg->activateWindow();
    m_findDlg->focusText();
}

// ---------------------------------------------------------------------------------------------
// Missing-voice window

void CZarvoDlg::showMissingVoiceWindow() {
    switch (m_ws.missing.windowState()) {
        case MissingVoiceList::WindowState::Shown:
            // Recreated on every Open.
            delete m_errorDlg;
            m_errorDlg = new CErrorDlg(m_ws.missing, this);
            placeBeside(m_errorDlg);
            m_errorDlg->show();
            break;
        case MissingVoiceList::WindowState::Hidden:
            if (m_errorDlg != nullptr) m_errorDlg->hide();
            break;
        case MissingVoiceList::WindowState::None:
            delete m_errorDlg;
            break;
    }
}

void CZarvoDlg::placeBeside(QWidget* window) const {
    // Next to the main window where the screen has room, away from the simulated host's
    // panel; else where it hides the least, never the voice slots and their buttons. The
    // window manager's frame is taken to be this window's.
    const QScreen* screen = this->screen();
    if (screen == nullptr || !isVisible()) return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QRect area = slotsAndButtonsArea();
    const QRect keepClear(mapToGlobal(area.topLeft()), area.size());
    // A list of a few rows is still of use.
    constexpr int kLeastListHeight = 120;
    const int leastHeight = std::max(window->minimumSizeHint().height(), kLeastListHeight) +
                            margins.top() + margins.bottom();
    const QRect placed =
        placement::besideMainWindow({frame, keepClear, window->size().grownBy(margins), leastHeight,
                                     screen->availableGeometry(), m_reservedSide});
    window->resize(placed.size().shrunkBy(margins));
    window->move(placed.topLeft());
}

void CZarvoDlg::showOnScreen(int copy) {
    const QScreen* screen = this->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        // Until the window manager has framed the window its frame is not known: a usual one
        // is assumed.
        const QMargins frame = windowHandle() != nullptr && !windowHandle()->frameMargins().isNull()
                                   ? windowHandle()->frameMargins()
                                   : QMargins(4, 32, 4, 4);
        const placement::WindowGeometry g = placement::mainWindow(
            defaultSize(), minimumSize(), frame, screen->availableGeometry(), copy);
        resize(g.size);
        move(g.framePosition);
    }
    show();
}

// ---------------------------------------------------------------------------------------------
// Menu commands

void CZarvoDlg::onNew() {
    if (!m_grid->commitOpenEditor()) return;
    if (const std::optional<QString> name = CCreateDlg::askName(m_ws, NameChoice::Mode::New, this))
        NewFile(m_ws, *name);
}

void CZarvoDlg::onOpen() {
    if (!m_grid->commitOpenEditor()) return;
    if (const std::optional<QString> name = CCreateDlg::askName(m_ws, NameChoice::Mode::Open, this))
        OpenFile(m_ws, *name);
}

void CZarvoDlg::onSystemParameters() {
    CBaseSetDlg dlg(m_ws.settings, m_ws.prompter, m_ws.clock, this);
    dlg.exec();
}

void CZarvoDlg::onUploadBackup() {
    if (const std::optional<QString> name = CCreateDlg::askName(m_ws, NameChoice::Mode::New, this))
        UploadBackup(m_ws, *name);
}

void CZarvoDlg::onDownloadTable() {
    DownloadTable(m_ws);
}

void CZarvoDlg::onCheckTable() {
    const QString name = m_ws.currentName();
    if (name.isEmpty()) {
        m_ws.prompter.show(tr("请先打开配置文件。"), kAppTitle, MsgIcon::Exclamation);
        return;
    }
    const TableCheckResult result = CheckStoredTable(m_ws, name);
    QStringList lines;
    for (const TableCheckProblem& p : result.problems) lines << p.message();
    showResultList(tableCheckTitle(), result.summary(), lines);
}

void CZarvoDlg::onCompareWithHost() {
    const QString name = m_ws.currentName();
    if (name.isEmpty()) {
        m_ws.prompter.show(tr("请先打开配置文件。"), kAppTitle, MsgIcon::Exclamation);
        return;
    }
    if (const std::optional<TableDiff> diff = CompareWithHost(m_ws, name))
        showResultList(hostComparisonTitle(), diff->summary(), diff->lines());
}

ResultListDlg* CZarvoDlg::resultListWindow() const {
    return m_resultList;
}

void CZarvoDlg::showResultList(const QString& title, const QString& summary,
                               const QStringList& lines) {
    if (m_resultList) m_resultList->close();
    m_resultList = new ResultListDlg(title, summary, lines, this);
    m_resultList->setAttribute(Qt::WA_DeleteOnClose);
    m_resultList->show();
}

void CZarvoDlg::onInitHost() {
    InitHost(m_ws);
}

void CZarvoDlg::onReadVersion() {
    ReadVersion(m_ws);
}

void CZarvoDlg::onUpgrade() {
    CUpdateDlg dlg(m_ws.files, this);
    if (dlg.exec() == QDialog::Accepted) Upgrade(m_ws, dlg.path());
}

void CZarvoDlg::onSave() {
    Save(m_ws);
}

void CZarvoDlg::onSaveAs() {
    SaveAs(m_ws);
}

void CZarvoDlg::onExportTable() {
    if (!m_grid->commitOpenEditor()) return;
    ExportCurrentTable(m_ws);
}

void CZarvoDlg::onPrintSheet() {
    if (!HasSheetToPrint(m_ws)) return;
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        const MsgResult where =
            m_ws.prompter.show(tr("是否用打印机打印对照表？选择“否”则保存为 PDF 文件。"), kAppTitle,
                               MsgIcon::Information, MsgButtons::YesNoCancel);
        if (where == MsgResult::Cancel) return;
        if (where == MsgResult::Yes) {
            QPrinter printer;
            QPrintDialog print(&printer, this);
            if (print.exec() == QDialog::Accepted)
                paintSiteSheet(siteSheetOf(m_ws, m_ws.currentName()), printer);
            return;
        }
    }
    WriteCurrentSiteSheet(m_ws);
}

void CZarvoDlg::onImportTable() {
    if (!m_grid->commitOpenEditor()) return;
    const QString path = AskTableImportPath(m_ws);
    if (path.isEmpty()) return;
    const std::optional<QString> name = CCreateDlg::askName(m_ws, NameChoice::Mode::New, this);
    if (!name) return;
    if (const std::optional<ImportOptions> options = AskImportOptions(m_ws, path))
        ImportTable(m_ws, path, *name, *options);
}

void CZarvoDlg::onManageFiles() {
    if (!m_grid->commitOpenEditor()) return;
    ManageFilesDlg dlg(m_ws, this);
    dlg.exec();
}

void CZarvoDlg::onBackupAll() {
    if (!m_grid->commitOpenEditor()) return;
    ExportAllTables(m_ws, AskAllTablesPath(m_ws, true));
}

void CZarvoDlg::onRestoreAll() {
    if (!m_grid->commitOpenEditor()) return;
    ImportAllTables(m_ws, AskAllTablesPath(m_ws, false));
}

void CZarvoDlg::onRestoreBackup() {
    if (!m_grid->commitOpenEditor()) return;
    const QStringList backups = ListHostBackups(m_ws.programFolder);
    if (backups.isEmpty()) {
        m_ws.prompter.show(tr("没有主机备份。"), kAppTitle, MsgIcon::Information);
        return;
    }
    bool chosen = false;
    const QString backup =
        QInputDialog::getItem(this, tr("恢复主机备份"), tr("选择一个主机备份（最新的在前）："),
                              backups, 0, false, &chosen);
    if (!chosen || backup.isEmpty()) return;
    const std::optional<QString> name = CCreateDlg::askName(m_ws, NameChoice::Mode::New, this);
    if (!name) return;
    const QString path = hostBackupPath(m_ws.programFolder, backup);
    if (const std::optional<ImportOptions> options = AskImportOptions(m_ws, path))
        ImportTable(m_ws, path, *name, *options);
}

void CZarvoDlg::onSearchA() {
    if (StartSearch(m_ws, cmd::kSearchA)) m_searchTimer.start(kSearchTimerDelayMs);
}

void CZarvoDlg::onSearchB() {
    if (StartSearch(m_ws, cmd::kSearchB)) m_searchTimer.start(kSearchTimerDelayMs);
}

void CZarvoDlg::searchTick() {
    m_searchTimer.stop();
    if (m_progressDlg == nullptr) m_progressDlg = new CProgressDlg(this);
    ProgressWindow progress(*m_progressDlg, *this);
    if (RunSearch(m_ws, progress)) onSearchResult();
}

void CZarvoDlg::onSearchResult() {
    delete m_searchDlg;
    m_searchDlg = new CSearchDlg(m_ws.settings, this);
    m_searchDlg->setAttribute(Qt::WA_DeleteOnClose);
    m_searchDlg->show();
}

void CZarvoDlg::onContinuousLearn() {
    auto* learn = new ContinuousLearnDlg(m_ws, this);
    learn->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to this window only: the callers are pressed on the simulated host's panel, a
    // window of its own, while the run waits.
    learn->setWindowModality(Qt::WindowModal);
    learn->show();
}

void CZarvoDlg::onWriteSerial() {
    WriteSerial(m_ws);
}

void CZarvoDlg::onReadSerial() {
    ReadSerial(m_ws);
}

void CZarvoDlg::onHelp() {
    QDir::setCurrent(m_ws.programFolder);
    QString folder = m_attachments.helpFolder;
    if (folder.isEmpty())
        folder = findHelpFolder(DataLayout::forExecutable(QCoreApplication::applicationDirPath()));
    const QString document = helpDocument(folder, QLocale());
    if (!document.isEmpty()) {
        if (m_help == nullptr) m_help = new HelpWindow(this);
        if (m_help->showDocument(document)) {
            m_help->show();
            m_help->raise();
            m_help->activateWindow();
            return;
        }
    }
    m_ws.prompter.show(tr("无法打开帮助文档！"), kAppTitle);
}

void CZarvoDlg::onSaveSupportLog() {
    QStringList lines;
    for (int i = 0; i < m_log->count(); ++i) lines << m_log->item(i)->text();
    SaveSupportLog(m_ws, lines);
}

void CZarvoDlg::onAbout() {
    AboutDlg dlg(this);
    dlg.exec();
}

void CZarvoDlg::onLanguageAuto() {
    chooseLanguage(kLanguageAuto);
}

void CZarvoDlg::onLanguageChinese() {
    chooseLanguage(kLanguageChinese);
}

void CZarvoDlg::onLanguageEnglish() {
    chooseLanguage(kLanguageEnglish);
}

// The check mark stays on the language the profile holds.
void CZarvoDlg::chooseLanguage(const QString& value) {
    const QString before = languageSetting(m_ws.settings);
    markLanguage(ChooseLanguage(m_ws.settings, m_ws.prompter, value) ? value : before);
}

void CZarvoDlg::markLanguage(const QString& setting) {
    const int chosen = setting == kLanguageChinese   ? CmdLanguageChinese
                       : setting == kLanguageEnglish ? CmdLanguageEnglish
                                                     : CmdLanguageAuto;
    for (const int c : {CmdLanguageAuto, CmdLanguageChinese, CmdLanguageEnglish})
        if (QAction* a = action(c)) a->setChecked(c == chosen);
}

}  // namespace zarvo
