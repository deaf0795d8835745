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
#include "app/GridView.h"
#include "app/HelpWindow.h"
#include "app/ListLogSink.h"
#include "app/QtFilePicker.h"
#include "app/QtPrompter.h"
#include "app/SlotButton.h"
#include "app/TestAreaKeyFilter.h"
#include "app/UdevRemovalMonitor.h"
#include "common/DataFiles.h"
#include "common/SettingsKeys.h"
#include "model/CreateDialogLogic.h"
#include "operations/BackupUpload.h"
#include "operations/CallerDeletion.h"
#include "operations/CallerLearning.h"
#include "operations/ConfigFiles.h"
#include "operations/CorrespondenceSetter.h"
#include "operations/FrequencySearch.h"
#include "operations/HostMaintenance.h"
#include "operations/RowClick.h"
#include "operations/SaveCommands.h"
#include "operations/SerialNumbers.h"
#include "operations/TableDownload.h"
#include "operations/TableExport.h"
#include "operations/TableImport.h"
#include "operations/TransferStatus.h"
#include "operations/UnstoredEdits.h"
#include "operations/Workspace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace zarvo {

namespace {
// The window's layout is kept in dialog units as the desktop template gave it; one unit is
// 1.5 pixels for a 9-point font, so the template's 466 units are 699 pixels and the test area
// strip starts just below the 160 pixels that are cut off at start.
constexpr double kPixelsPerUnit = 1.5;
constexpr int kClientWidthUnits = 622;
constexpr int kClientHeightUnits = 466;

int px(double units) {
    return static_cast<int>(units * kPixelsPerUnit + 0.5);
}
QRect dlu(double x, double y, double w, double h) {
    return QRect(px(x), px(y), px(w), px(h));
}

struct SlotPlace {
    int index;  // VoiceSlots index
    double x, y;
};
// 提示音, 语音1, 语音2 / 语音3..5 / 语音6..8 in three rows of three.
constexpr std::array<SlotPlace, 9> kSlotPlaces{{
    {8, 174, 239},
    {0, 330, 239},
    {1, 484, 239},
    {2, 174, 258},
    {3, 330, 258},
    {4, 484, 258},
    {5, 174, 277},
    {6, 330, 277},
    {7, 484, 277},
}};

struct PreviewButton {
    int id;
    QStyle::StandardPixmap icon;
    const char* tip;
};
// Left to right: play, pause, forward, backward, stop.
constexpr std::array<PreviewButton, 5> kPreviewButtons{{
    {1006, QStyle::SP_MediaPlay, "播放"},
    {1008, QStyle::SP_MediaPause, "暂停"},
    {1009, QStyle::SP_MediaSeekForward, "快进"},
    {1010, QStyle::SP_MediaSeekBackward, "快退"},
    {1007, QStyle::SP_MediaStop, "停止"},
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
    : QDialog(parent), m_ws(ws), m_attachments(attachments) {
    setObjectName(QStringLiteral("102"));
    setWindowTitle(m_ws.file.caption());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);
    // The program's start-up has given the application the icon, which a window shows unless it
    // has one of its own; reading its pictures a second time would only delay the first paint.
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
    });
}

void CZarvoDlg::showTransfer(const TransferStatus& status) {
    if (status.running) {
        m_progress->setFormat(transferText(status));
        if (m_stopTransfer->isHidden()) {
            m_progress->setGeometry(dlu(303, 345, 260, 12));
            m_progress->setTextVisible(true);
            m_stopTransfer->show();
        }
    } else if (!m_stopTransfer->isHidden()) {
        m_stopTransfer->hide();
        m_progress->setTextVisible(false);
        m_progress->setGeometry(dlu(303, 345, 298, 12));
    }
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
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFixedSize(px(kClientWidthUnits), px(kClientHeightUnits));
    const auto put = [this](QWidget* w, int id, const QRect& r) {
        w->setGeometry(r);
        if (id != 0) {
            w->setObjectName(QString::number(id));
            m_controls.insert(id, w);
        }
        return w;
    };
    const auto label = [this](const QString& text, const QRect& r,
                              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(text, m_client);
        l->setGeometry(r);
        l->setAlignment(align);
        return l;
    };
    const auto button = [this, &put](const QString& text, int id, const QRect& r) {
        auto* b = new QPushButton(text, m_client);
        // Enter in the window never presses a button it did not land on.
        b->setAutoDefault(false);
        put(b, id, r);
        return b;
    };

    // Group boxes first, so that the controls inside them lie above.
    auto* tableGroup = new QGroupBox(QStringLiteral("呼叫器--呼叫--取消对应关系表"), m_client);
    tableGroup->setGeometry(dlu(3, 2, 611, 296));
    auto* slotGroup = new QGroupBox(QStringLiteral("语音文件设置"), m_client);
    slotGroup->setGeometry(dlu(133, 226, 481, 72));
    auto* previewGroup = new QGroupBox(QStringLiteral("语音试听"), m_client);
    previewGroup->setGeometry(dlu(0, 300, 615, 42));

    m_grid = new GridView(m_ws.table, m_ws.prompter, m_client);
    put(m_grid, 1064, dlu(8, 11, 602, 212));

    label(QStringLiteral("呼叫器键值个数:"), dlu(9, 233, 70, 13));
    m_keyCount = new QComboBox(m_client);
    m_keyCount->setEditable(true);
    m_keyCount->setInsertPolicy(QComboBox::NoInsert);
    m_keyCount->setCompleter(nullptr);
    m_keyCount->addItems({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"),
                          QStringLiteral("7"), QStringLiteral("9")});
    put(m_keyCount, 1069, dlu(79, 233, 37, 14));
    m_keyCount->installEventFilter(this);
    m_keyCount->lineEdit()->installEventFilter(this);

    QPushButton* learn = button(QStringLiteral("获取特征码"), 1066, dlu(77, 254, 48, 14));
    QPushButton* set = button(QStringLiteral("设置对应关系"), 1026, dlu(9, 278, 56, 16));
    QPushButton* reset = button(QStringLiteral("重置语音文件"), 1030, dlu(73, 278, 56, 16));
    learn->setEnabled(m_ws.file.commandsEnabled());
    set->setEnabled(m_ws.file.commandsEnabled());
    connect(learn, &QPushButton::clicked, this, &CZarvoDlg::onLearnCaller);
    connect(set, &QPushButton::clicked, this, &CZarvoDlg::onSetCorrespondence);
    connect(reset, &QPushButton::clicked, this, &CZarvoDlg::onResetVoiceFiles);

    for (const SlotPlace& place : kSlotPlaces) {
        auto* slot = new SlotButton(place.index, m_client);
        put(slot, VoiceSlots::kButtonIds[static_cast<std::size_t>(place.index)],
            dlu(place.x, place.y, 126, 17));
        label(VoiceSlots::label(place.index), dlu(place.x - 36, place.y, 34, 17),
              Qt::AlignRight | Qt::AlignVCenter);
        m_slotButtons[static_cast<std::size_t>(place.index)] = slot;
        connect(slot, &SlotButton::activated, this,
                [this](int index) { m_ws.preview.LoadSlotIntoPreview(index); });
        connect(slot, &SlotButton::doubleClicked, this, &CZarvoDlg::onSlotDoubleClicked);
        connect(slot, &SlotButton::menuRequested, this, &CZarvoDlg::onSlotMenu);
    }

    for (std::size_t i = 0; i < kPreviewButtons.size(); ++i) {
        const PreviewButton& pb = kPreviewButtons[i];
        auto* b = button(QString(), pb.id, dlu(63 + 17.75 * static_cast<double>(i), 317, 17, 17));
        b->setIcon(style()->standardIcon(pb.icon));
        b->setToolTip(QString::fromUtf8(pb.tip));
        b->setEnabled(false);
    }
    connect(controlAs<QPushButton>(1006), &QPushButton::clicked, this,
            [this] { m_ws.preview.play(); });
    connect(controlAs<QPushButton>(1008), &QPushButton::clicked, this,
            [this] { m_ws.preview.pause(); });
    connect(controlAs<QPushButton>(1009), &QPushButton::clicked, this,
            [this] { m_ws.preview.forward(); });
    connect(controlAs<QPushButton>(1010), &QPushButton::clicked, this,
            [this] { m_ws.preview.backward(); });
    connect(controlAs<QPushButton>(1007), &QPushButton::clicked, this,
            [this] { m_ws.preview.stop(); });

    m_trackbar = new QSlider(Qt::Horizontal, m_client);
    m_trackbar->setEnabled(false);
    m_trackbar->setRange(0, 0);
    put(m_trackbar, 1044, dlu(164, 313, 442, 22));
    m_trackbar->installEventFilter(this);

    m_status = label(QStringLiteral("待命"), dlu(4, 345, 229, 12));
    put(m_status, 1005, m_status->geometry());
    m_presenceText = label(QStringLiteral("没有找到设备"), dlu(234, 345, 54, 12), Qt::AlignCenter);
    put(m_presenceText, 1173, m_presenceText->geometry());
    m_presencePicture = new QLabel(m_client);
    m_presencePicture->setAlignment(Qt::AlignCenter);
    put(m_presencePicture, 1053, dlu(289, 345, 13, 12));
    m_progress = new QProgressBar(m_client);
    m_progress->setTextVisible(false);
    put(m_progress, 1051, dlu(303, 345, 298, 12));
    // While a transfer runs, the bar carries its figures and gives room to its 取消 button.
    m_stopTransfer = new QPushButton(QStringLiteral("取消"), m_client);
    m_stopTransfer->setAutoDefault(false);
    m_stopTransfer->setGeometry(dlu(565, 345, 36, 12));
    m_stopTransfer->hide();
    m_marker = label(QStringLiteral("专"), dlu(605, 345, 10, 12), Qt::AlignCenter);
    put(m_marker, 1057, m_marker->geometry());
    m_marker->hide();

    // The test area: below the status line, outside the window until Control+P.
    QPushButton* writeSerial = button(QStringLiteral("修改呼叫器"), 1045, dlu(229, 360, 55, 14));
    QPushButton* readSerial = button(QStringLiteral("跳转到对应表>>"), 1065, dlu(398, 360, 65, 14));
    m_clearLog = button(QStringLiteral("清空测试数据"), 1029, dlu(56, 361, 60, 13));
    label(QStringLiteral("测试数据窗口"), dlu(0, 362, 55, 12));
    m_log = new QListWidget(m_client);
    m_log->setSortingEnabled(false);
    m_log->setUniformItemSizes(true);
    put(m_log, 1033, dlu(1, 375, 616, 87));
    connect(writeSerial, &QPushButton::clicked, this, &CZarvoDlg::onWriteSerial);
    connect(readSerial, &QPushButton::clicked, this, &CZarvoDlg::onReadSerial);
    connect(m_clearLog, &QPushButton::clicked, this, &CZarvoDlg::onClearLog);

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
    connect(a, &QAction::triggered, this, handler);
    m_actions.insert(command, a);
    return a;
}

void CZarvoDlg::buildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    QMenu* file = m_menuBar->addMenu(QStringLiteral("文件(&F)"));
    addCommand(file, QStringLiteral("新建\tCtrl+N"), CmdNew, &CZarvoDlg::onNew);
    addCommand(file, QStringLiteral("打开\tCtrl+O"), CmdOpen, &CZarvoDlg::onOpen);
    file->addSeparator();
    addCommand(file, QStringLiteral("保存 zvc 文件\tCtrl+S"), CmdSave, &CZarvoDlg::onSave);
    addCommand(file, QStringLiteral("zvc 文件另存为…\tCtrl+Shift+S"), CmdSaveAs,
               &CZarvoDlg::onSaveAs);
    file->addSeparator();
    addCommand(file, QStringLiteral("导出表格…"), CmdExportTable, &CZarvoDlg::onExportTable);
    addCommand(file, QStringLiteral("导入表格…"), CmdImportTable, &CZarvoDlg::onImportTable);
    file->addSeparator();
    // Ctrl+X is Cut in every text field of the window.
    addCommand(file, QStringLiteral("退出\tCtrl+Q"), CmdExit, &CZarvoDlg::onExit);
    QMenu* host = m_menuBar->addMenu(QStringLiteral("主机操作(&A)"));
    addCommand(host, QStringLiteral("系统参数设置"), CmdSystemParameters,
               &CZarvoDlg::onSystemParameters);
    addCommand(host, QStringLiteral("上传备份数据"), CmdUploadBackup, &CZarvoDlg::onUploadBackup);
    addCommand(host, QStringLiteral("下载备份数据"), CmdDownloadTable, &CZarvoDlg::onDownloadTable);
    addCommand(host, QStringLiteral("初始化主机"), CmdInitHost, &CZarvoDlg::onInitHost);
    addCommand(host, QStringLiteral("读取程序版本号"), CmdReadVersion, &CZarvoDlg::onReadVersion);
    addCommand(host, QStringLiteral("升级程序"), CmdUpgrade, &CZarvoDlg::onUpgrade);
    host->addSeparator();
    // Start codes 0x5A and 0x5B; the result window shows the last search's channel again.
    addCommand(host, QStringLiteral("搜索频率"), CmdSearchA, &CZarvoDlg::onSearchA);
    addCommand(host, QStringLiteral("搜索频率(5B)"), CmdSearchB, &CZarvoDlg::onSearchB);
    addCommand(host, QStringLiteral("查看搜索结果"), CmdSearchResult, &CZarvoDlg::onSearchResult);
    host->addSeparator();
    addCommand(host, QStringLiteral("连续登记呼叫器…"), CmdContinuousLearn,
               &CZarvoDlg::onContinuousLearn);
    QMenu* help = m_menuBar->addMenu(QStringLiteral("帮助(&H)"));
    addCommand(help, QStringLiteral("目录和索引....."), CmdHelp, &CZarvoDlg::onHelp);
    addCommand(help, QStringLiteral("关于无线语音..."), CmdAbout, &CZarvoDlg::onAbout);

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
    m_presenceTimer.setInterval(kPresencePeriodMs);
    connect(&m_presenceTimer, &QTimer::timeout, this, &CZarvoDlg::presenceTick);
    m_removalTimer.setInterval(kRemovalFollowUpMs);
    connect(&m_removalTimer, &QTimer::timeout, this, &CZarvoDlg::removalTick);
    m_presenceTimer.start();
    m_searchTimer.setSingleShot(true);
    connect(&m_searchTimer, &QTimer::timeout, this, &CZarvoDlg::searchTick);

    m_progress->setRange(0, 100);
    m_progress->setValue(m_ws.progress());
    connect(&m_ws, &Workspace::progressChanged, m_progress, &QProgressBar::setValue);
    connect(&m_ws, &Workspace::transferChanged, this, &CZarvoDlg::showTransfer);
    connect(m_stopTransfer, &QPushButton::clicked, this, [this] { m_ws.requestCancel(); });

    connect(&m_ws.voiceSlots, &VoiceSlots::captionChanged, this, &CZarvoDlg::showSlotCaption);
    m_ws.voiceSlots.clear();
    for (int i = 0; i < VoiceSlots::kCount; ++i) showSlotCaption(i, m_ws.voiceSlots.caption(i));
    connect(&m_ws.preview, &PreviewController::stateChanged, this, &CZarvoDlg::showPreviewState);
    showPreviewState();

    // The store opens after the window's first paint (paintEvent): the key derivation that
    // opening it costs does not hold the window back.

    // The test area starts hidden: the window is cut 160 pixels short.
    m_toggle.initialise();
    setFixedClientHeight(hiddenTestAreaHeight());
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
        control(1066)->setEnabled(on);
        control(1026)->setEnabled(on);
    });
    connect(&m_ws.missing, &MissingVoiceList::windowStateChanged, this,
            &CZarvoDlg::showMissingVoiceWindow);

    showPresencePicture(artwork::kHostMissingBitmap);
    m_removalMonitor = new UdevRemovalMonitor(this);
    connect(m_removalMonitor, &UdevRemovalMonitor::deviceRemoved, this, &CZarvoDlg::deviceRemoved);
}

int CZarvoDlg::hiddenTestAreaHeight() const {
    return m_menuBar->sizeHint().height() + px(kClientHeightUnits) - kTestAreaShortening;
}

void CZarvoDlg::setFixedClientHeight(int height) {
    setFixedSize(px(kClientWidthUnits), height);
}

void CZarvoDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int menuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width(), menuHeight);
    m_client->move(0, menuHeight);
}

// ---------------------------------------------------------------------------------------------
// Presence display

void CZarvoDlg::showPresencePicture(int bitmapId) {
    m_presencePicture->setPixmap(artwork::presenceBitmap(bitmapId, m_presencePicture->size()));
    m_presencePicture->setProperty("bitmap", bitmapId);
}

void CZarvoDlg::presenceTick() {
    // A transfer in progress owns the device; the search waits for the next tick.
    if (m_ws.hostOperationRunning()) return;
    int bitmap = artwork::kHostMissingBitmap;
    if (m_ws.link.FindHost() != 0) {
        m_presenceTimer.stop();
        bitmap = artwork::kHostFoundBitmap;
        m_presenceText->setText(QStringLiteral("设备已连接"));
        m_hostPresent = 1;
    }
    showPresencePicture(bitmap);
}

void CZarvoDlg::deviceRemoved() {
    m_hostPresent = 0;
    m_removalTimer.start(kRemovalFollowUpMs);
}

void CZarvoDlg::removalTick() {
    if (m_hostPresent != 0) return;
    m_ws.link.setHostConnected(0);
    m_presenceText->setText(QStringLiteral("设备已断开"));
    m_presenceTimer.start(kPresencePeriodMs);
    m_removalTimer.stop();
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
            setFixedClientHeight(height() + kTestAreaGrowth);
            m_log->show();
            m_clearLog->show();
            break;
        case TestAreaToggle::Action::HideTestArea:
            setFixedClientHeight(height() - kTestAreaGrowth);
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
    control(1006)->setEnabled(b.play);
    control(1008)->setEnabled(b.pause);
    control(1007)->setEnabled(b.stop);
    control(1009)->setEnabled(b.forward);
    control(1010)->setEnabled(b.backward);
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
    QAction* remove = menu.addAction(QStringLiteral("删除mp3"));
    remove->setData(int(CmdDeleteMp3));
    menu.addAction(QStringLiteral("取消"))->setData(int(CmdDeleteMp3Cancel));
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
    QAction* one = menu.addAction(QStringLiteral("删除选中呼叫器"));
    one->setData(int(CmdDeleteSelectedCaller));
    QAction* all = menu.addAction(QStringLiteral("删除全部呼叫器"));
    all->setData(int(CmdDeleteAllCallers));
    menu.addSeparator();
    menu.addAction(QStringLiteral("取消"))->setData(int(CmdRowMenuCancel));
    // Right-aligned to the pointer.
    const QPoint at(globalPos.x() - menu.sizeHint().width(), globalPos.y());
    QAction* chosen = menu.exec(at);
    // The reload after a deletion keeps the grid's edits, an edit still open included.
    if (chosen == one || chosen == all) m_grid->commitOpenEditor();
    if (chosen == one) DeleteCaller(m_ws, m_ws.table.selectedRow());
    if (chosen == all) DeleteAllCallers(m_ws);
}

void CZarvoDlg::onLearnCaller() {
    LearnCaller(m_ws);
}

void CZarvoDlg::onSetCorrespondence() {
    // The row is stored as the user sees it, so an edit still open ends first; a text the
    // display-text rule refused stores nothing.
    if (!m_grid->commitOpenEditor()) return;
    SetCorrespondence(m_ws, m_ws.table.selectedRow());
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
    // Next to the main window where the screen has room: right of it, else below it; the grid
    // stays readable either way.
    const QScreen* screen = this->screen();
    if (screen == nullptr || !isVisible()) return;
    const QRect free = screen->availableGeometry();
    const QRect main = frameGeometry();
    const QSize size = window->size();
    if (main.right() + 8 + size.width() <= free.right())
        window->move(main.right() + 8, main.top());
    else if (main.bottom() + 8 + size.height() <= free.bottom())
        window->move(main.left(), main.bottom() + 8);
    else
        window->move(main.left() + 40, main.bottom() - size.height());
}

// ---------------------------------------------------------------------------------------------
// Menu commands

void CZarvoDlg::onNew() {
    if (!m_grid->commitOpenEditor()) return;
    CreateDialogLogic logic(CreateDialogLogic::Mode::New, m_ws.programFolder, m_ws.prompter);
    CCreateDlg dlg(logic, this);
    if (dlg.exec() == QDialog::Accepted) NewFile(m_ws, logic.name());
}

void CZarvoDlg::onOpen() {
    if (!m_grid->commitOpenEditor()) return;
    CreateDialogLogic logic(CreateDialogLogic::Mode::Open, m_ws.programFolder, m_ws.prompter);
    CCreateDlg dlg(logic, this);
    if (dlg.exec() == QDialog::Accepted) OpenFile(m_ws, logic.name());
}

void CZarvoDlg::onSystemParameters() {
    CBaseSetDlg dlg(m_ws.settings, m_ws.prompter, m_ws.clock, this);
    dlg.exec();
}

void CZarvoDlg::onUploadBackup() {
    CreateDialogLogic logic(CreateDialogLogic::Mode::New, m_ws.programFolder, m_ws.prompter);
    CCreateDlg dlg(logic, this);
    if (dlg.exec() == QDialog::Accepted) UploadBackup(m_ws, logic.name());
}

void CZarvoDlg::onDownloadTable() {
    DownloadTable(m_ws);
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

void CZarvoDlg::onImportTable() {
    if (!m_grid->commitOpenEditor()) return;
    const QString path = AskTableImportPath(m_ws);
    if (path.isEmpty()) return;
    CreateDialogLogic logic(CreateDialogLogic::Mode::New, m_ws.programFolder, m_ws.prompter);
    CCreateDlg dlg(logic, this);
    if (dlg.exec() != QDialog::Accepted) return;
    if (const std::optional<ImportOptions> options = AskImportOptions(m_ws, path))
        ImportTable(m_ws, path, logic.name(), *options);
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
    learn->setModal(true);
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
    m_ws.prompter.show(QStringLiteral("无法打开帮助文档！"), kAppTitle);
}

void CZarvoDlg::onAbout() {
    AboutDlg dlg(this);
    dlg.exec();
}

}  // namespace zarvo
