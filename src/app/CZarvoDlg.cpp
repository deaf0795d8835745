#include "app/CZarvoDlg.h"

#include "app/Artwork.h"
#include "app/CommandToolBar.h"
#include "app/EditCommands.h"
#include "app/FileCommands.h"
#include "app/GridView.h"
#include "app/HelpCommands.h"
#include "app/HostCommands.h"
#include "app/ListLogSink.h"
#include "app/PartControls.h"
#include "app/PreviewBar.h"
#include "app/QtFilePicker.h"
#include "app/QtPrompter.h"
#include "app/SlotButton.h"
#include "app/StatusRow.h"
#include "app/TableGroup.h"
#include "app/TestArea.h"
#include "app/TestAreaKeyFilter.h"
#include "app/UdevRemovalMonitor.h"
#include "app/WindowsOnScreen.h"
#include "model/FileDrop.h"
#include "model/SavedPlaces.h"
#include "operations/RowClick.h"
#include "operations/UnstoredEdits.h"
#include "operations/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace zarvo {

using parts::px;

namespace {
// The template's 466 units are 699 pixels, and the test area strip starts just below the 160
// pixels that are cut off at start.
constexpr int kClientWidthUnits = 622;
constexpr int kClientHeightUnits = 466;
// A file is read in steps of some 8 ms of reading each, so the window answers a scroll or
// a menu between two of them however big the file is.
constexpr Workspace::ReadSteps kReadSteps{20000, 8};

// The window's body under the menu bar: the client, the grid first, takes all of it but the
// test area's strip at the bottom, which lies below the lower edge while it is hidden.
class Body : public QWidget {
public:
    Body(QWidget* client, QWidget* testArea, const bool& testAreaShown)
        : m_client(client), m_testArea(testArea), m_shown(testAreaShown) {
        m_client->setParent(this);
        m_testArea->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const int strip = m_shown ? CZarvoDlg::kTestAreaGrowth : 0;
        m_client->setGeometry(0, 0, width(), std::max(0, height() - strip));
        m_testArea->setGeometry(0, height() - strip, width(), CZarvoDlg::kTestAreaGrowth);
    }

private:
    QWidget* m_client;
    QWidget* m_testArea;
    const bool& m_shown;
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
    : QMainWindow(parent),
      m_ws(ws),
      m_attachments(attachments),
      m_commands(ws, *this),
      m_side(*this, [this] { return slotsAndButtonsArea(); }),
      m_presence([&ws] { return ws.hostOperationRunning(); }),
      m_hostSelection(ws.link) {
    setObjectName(QStringLiteral("102"));
    setWindowTitle(m_ws.file.caption());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // This window and every one opened from it fit the screen they open on.
    WindowsOnScreen::install();
    // The program's start-up has given the application the icon, which a window shows unless it
    // has one of its own.
    if (QApplication::windowIcon().isNull()) setWindowIcon(artwork::programIcon());
    if (m_attachments.prompter != nullptr) m_attachments.prompter->setParent(this);
    if (m_attachments.files != nullptr) m_attachments.files->setParent(this);

    buildBody();
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    const CommandContext context{m_ws, *this, m_table->grid(), m_side, m_commands};
    m_fileCommands = new FileCommands(context, *bar);
    connect(m_fileCommands, &FileCommands::statusWord, m_status, &StatusRow::showWord);
    setAcceptDrops(true);
    new EditCommands(context, *bar);
    m_hostCommands = new HostCommands(context, *bar, m_hostSelection);
    connect(m_hostCommands, &HostCommands::hostChosen, this, [this] { m_status->showHosts(); });
    // With several hosts attached and none chosen, the first host command asks which.
    m_ws.chooseHost = [this] {
        const bool chosen =
            m_hostSelection.ensureChosen([this](const std::vector<NamedHost>& hosts, int current) {
                return HostCommands::askHost(this, hosts, current);
            });
        m_status->showHosts();
        return chosen;
    };
    new HelpCommands(context, *bar, m_attachments.helpFolder,
                     [this] { return m_testArea->lines(); });
    m_table->addCommands(m_commands);
    buildToolBar();
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        QAction* a = action(CmdHelp);
        if (a != nullptr && a->isEnabled()) a->trigger();
    });
    if (m_attachments.log != nullptr) m_attachments.log->setList(m_testArea->log());

    // A line of a result list, or of the missing voices, selects its row in the grid.
    m_side.setRowChooser([this](int row) {
        if (m_ws.working() || !m_table->grid().commitOpenEditor()) return;
        if (!m_ws.table.validRow(row)) return;
        m_ws.table.setSelectedRow(row);
        GridClicked(m_ws);
        m_table->grid().setFocus();
    });
    followPresence();
    connect(&m_ws, &Workspace::workingChanged, this, &CZarvoDlg::showWorking);
    connect(&m_ws.jobs(), &HostJobRunner::busyChanged, this, &CZarvoDlg::showHostJob);
    m_ws.readSteps = kReadSteps;
    connect(&m_ws.preview, &PreviewController::stateChanged, this,
            [this] { setCursor(cursorShape(m_ws.preview.cursorId())); });
    setCursor(cursorShape(m_ws.preview.cursorId()));
    connect(&m_ws.file, &CurrentFile::captionChanged, this, &QWidget::setWindowTitle);
    connect(&m_ws.missing, &MissingVoiceList::windowStateChanged, this,
            [this] { m_side.showMissingVoices(m_ws.missing); });
    // The store opens after the window's first paint (paintEvent): opening it does not hold
    // the window back.

    m_table->grid().setColumnWidths(
        SavedPlaces(m_ws.settings).columnWidths(m_table->grid().model()->columnCount()));
    // The test area starts hidden, below the window's lower edge.
    m_toggle.initialise();
    updateMinimumSize();
    resize(px(kClientWidthUnits), hiddenTestAreaHeight());
    m_testArea->setLogShown(false);
    m_keyFilter = new TestAreaKeyFilter(this, m_toggle, this);
    qApp->installEventFilter(m_keyFilter);
    connect(m_keyFilter, &TestAreaKeyFilter::actionRequested, this,
            &CZarvoDlg::applyTestAreaAction);
    m_status->setMarkerShown(m_toggle.markerShown());
}

CZarvoDlg::~CZarvoDlg() {
    m_ws.chooseHost = nullptr;
    if (m_attachments.log != nullptr) m_attachments.log->setList(nullptr);
    if (m_attachments.prompter != nullptr) m_attachments.prompter->setParent(nullptr);
    if (m_attachments.files != nullptr) m_attachments.files->setParent(nullptr);
}

void CZarvoDlg::buildBody() {
    // The window is laid out, not placed: at the default size every control sits where the
    // dialog-unit positions of the first layout put it, and any other size goes to the grid.
    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("client"));
    m_table = new TableGroup(m_ws, m_client);
    m_preview = new PreviewBar(m_ws, m_client);
    m_status = new StatusRow(m_ws, m_presence, m_client);
    auto* client = new QVBoxLayout(m_client);
    client->setContentsMargins(px(2), px(2), px(5), px(3));
    client->setSpacing(px(2));
    client->addWidget(m_table, 1);
    client->addWidget(m_preview);
    client->addWidget(m_status);
    m_testArea = new TestArea(m_ws, nullptr);
    setCentralWidget(new Body(m_client, m_testArea, m_testAreaShown));
}

void CZarvoDlg::buildToolBar() {
    using artwork::Tool;
    const std::pair<int, Tool> icons[] = {
        {CmdNew, Tool::New},
        {CmdOpen, Tool::Open},
        {CmdLearnCaller, Tool::Learn},
        {CmdSetCorrespondence, Tool::SetRow},
        {CmdDownloadTable, Tool::ToHost},
        {CmdUploadBackup, Tool::FromHost},
        {CmdCheckTable, Tool::Check},
        {CmdUndo, Tool::Undo},
        {CmdRedo, Tool::Redo},
    };
    for (const auto& [command, tool] : icons)
        if (QAction* a = action(command)) a->setIcon(artwork::toolIcon(tool));
    m_toolBar =
        new CommandToolBar(m_commands,
                           {CmdNew, CmdOpen, 0, CmdLearnCaller, CmdSetCorrespondence, 0,
                            CmdDownloadTable, CmdUploadBackup, CmdCheckTable, 0, CmdUndo, CmdRedo},
                           this);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_toolBar->setVisible(CommandToolBar::shownInProfile(m_ws.settings));
    // The window grows or shrinks by the toolbar, so the grid keeps its rows.
    connect(m_toolBar->toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
        const int change = m_toolBar->sizeHint().height();
        updateMinimumSize();
        resize(width(), height() + (shown ? change : -change));
        if (!CommandToolBar::writeShown(m_ws.settings, shown))
            m_ws.prompter.show(m_ws.settings.failureMessage(), kAppTitle, MsgIcon::Error);
    });
}

int CZarvoDlg::toolBarHeight() const {
    return m_toolBar == nullptr || m_toolBar->isHidden() ? 0 : m_toolBar->sizeHint().height();
}

void CZarvoDlg::followPresence() {
    // Watching removals matters from the first host found on: the monitor starts with the
    // first search at the latest, a window that is never painted included.
    connect(&m_presence, &HostPresence::searchRequested, this, &CZarvoDlg::startRemovalMonitor);
    // The search is the link's work: it runs where the host jobs run, after any queued there.
    connect(&m_presence, &HostPresence::searchRequested, this, [this] {
        struct Found {
            bool opened = false;
            bool several = false;
            std::vector<HidDeviceInfo> hosts;
        };
        auto found = std::make_shared<Found>();
        QPointer<CZarvoDlg> self = this;
        m_ws.jobs().post(
            [&ws = m_ws, found] {
                found->opened = ws.link.FindHost() != 0;
                // Several hosts and none chosen yet: present all the same, the first host
                // command asks.
                found->several = ws.link.lastChoice().outcome == HostChoice::Outcome::Ambiguous;
                found->hosts = ws.link.lastHosts();
            },
            [self, found] {
                if (!self) return;
                self->m_hostSelection.follow(found->hosts);
                self->m_presence.searchFinished(found->opened || found->several);
            });
    });
    connect(&m_presence, &HostPresence::hostLost, this, [this] { m_ws.link.setHostConnected(0); });
    m_presence.start();
}

QWidget* CZarvoDlg::control(int id) const {
    return centralWidget()->findChild<QWidget*>(QString::number(id));
}

GridView* CZarvoDlg::grid() const {
    return &m_table->grid();
}

bool CZarvoDlg::searchTimerActive() const {
    return m_hostCommands->searchTimerActive();
}

void CZarvoDlg::searchTick() {
    m_hostCommands->searchTick();
}

QPushButton* CZarvoDlg::stopTransferButton() const {
    return m_status->stopButton();
}

void CZarvoDlg::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (m_storeRequested) return;
    m_storeRequested = true;
    // Queued, so this paint reaches the screen first.
    QTimer::singleShot(0, this, [this] {
        if (!m_ws.store.isOpen()) m_ws.OpenStore();
        startRemovalMonitor();
    });
}

void CZarvoDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Every drop of files is taken, so that one refused still gets its word.
    if (event->mimeData()->hasUrls() && !m_ws.working()) event->acceptProposedAction();
}

void CZarvoDlg::dropEvent(QDropEvent* event) {
    if (m_ws.working()) return;
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths << (url.isLocalFile() ? url.toLocalFile() : QString());
    int slot = -1;
    for (QWidget* w = childAt(event->position().toPoint()); w != nullptr && w != this;
         w = w->parentWidget()) {
        if (auto* button = qobject_cast<SlotButton*>(w)) {
            slot = button->index();
            break;
        }
    }
    const FileDrop drop = FileDrop::decide(paths, slot);
    event->acceptProposedAction();
    switch (drop.kind) {
        case FileDrop::Kind::ImportTable:
            // The name dialog is modal: it opens once the drop has ended.
            QTimer::singleShot(0, this,
                               [this, path = drop.path] { m_fileCommands->importTableFrom(path); });
            break;
        case FileDrop::Kind::FillSlot:
            m_ws.preview.fileChosen(drop.slot, drop.path);
            break;
        case FileDrop::Kind::Refuse:
            m_status->showWord(drop.word);
            break;
    }
}

void CZarvoDlg::startRemovalMonitor() {
    if (m_removalMonitor != nullptr) return;
    m_removalMonitor = new UdevRemovalMonitor(this);
    connect(m_removalMonitor, &UdevRemovalMonitor::deviceRemoved, this, &CZarvoDlg::nodeRemoved);
}

void CZarvoDlg::nodeRemoved(const QString& devnode) {
    if (removalConcernsHost(devnode, m_ws.link.openHost(), m_ws.link.lastHosts())) {
        deviceRemoved();
        return;
    }
    // Another host went: the work with the open one goes on; the one chosen by its node only
    // is asked for again if it was that one.
    std::vector<HidDeviceInfo> left = m_ws.link.lastHosts();
    std::erase_if(left, [&](const HidDeviceInfo& h) { return h.path == devnode; });
    m_hostSelection.follow(left);
}

void CZarvoDlg::showWorking(bool working) {
    // The menus, and the table's group (grid, key count, buttons, voice slots) and the preview
    // wait; the status line with 取消 and the test area stay as they are. Commands that come
    // by their keys are turned away where they arrive (CommandTable::add).
    QWidget* focus = QApplication::focusWidget();
    if (working) m_focusBeforeWork = focus != nullptr && focus->window() == this ? focus : nullptr;
    menuBar()->setEnabled(!working);
    m_toolBar->setEnabled(!working);
    m_table->setEnabled(!working);
    m_preview->setEnabled(!working);
    if (working) return;
    // A disabled control lost the keyboard: it gets it back (the grid's keys work again),
    // unless another window has it now.
    const QPointer<QWidget> before = std::exchange(m_focusBeforeWork, nullptr);
    if (before != nullptr && before->isEnabled() && before->isVisible() &&
        (focus == nullptr || focus->window() == this))
        before->setFocus();
}

void CZarvoDlg::showHostJob(bool running) {
    // The one rule while a host job runs: what uses the link or writes the open file waits;
    // find, the preview, help, the panel, the grid's scrolling and the status row stay.
    m_commands.setHostJobRunning(running);
    for (int id : {ids::kLearnButton, ids::kSetButton, ids::kResetVoicesButton,
                   ids::kWriteSerialButton, ids::kReadSerialButton}) {
        if (QWidget* button = control(id)) {
            const bool follows = id == ids::kLearnButton || id == ids::kSetButton;
            button->setEnabled(!running && (!follows || m_ws.file.commandsEnabled()));
        }
    }
    if (running || !m_closeAfterJob) return;
    // 是 to the question on closing: the job has ended, the window closes now.
    m_closeAfterJob = false;
    close();
}

int CZarvoDlg::hiddenTestAreaHeight() const {
    return menuBar()->sizeHint().height() + toolBarHeight() + px(kClientHeightUnits) -
           kTestAreaShortening;
}

QSize CZarvoDlg::defaultSize() const {
    return QSize(px(kClientWidthUnits), hiddenTestAreaHeight());
}

QRect CZarvoDlg::slotsAndButtonsArea() const {
    const int top = m_table->slotsTop(this);
    const int bottom = m_preview->mapTo(this, QPoint(0, m_preview->height())).y();
    return QRect(0, top, width(), bottom - top);
}

void CZarvoDlg::updateMinimumSize() {
    const QSize client = m_client->layout()->totalMinimumSize();
    const int strip = m_testAreaShown ? kTestAreaGrowth : 0;
    setMinimumSize(client.width(),
                   menuBar()->sizeHint().height() + toolBarHeight() + client.height() + strip);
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
        // Where the user left it, else the default size in the top left corner.
        const std::optional<placement::WindowGeometry> saved =
            SavedPlaces(m_ws.settings).mainWindow();
        const placement::WindowGeometry g =
            saved ? placement::restored(*saved, minimumSize(), frame, screen->availableGeometry(),
                                        copy)
                  : placement::mainWindow(defaultSize(), minimumSize(), frame,
                                          screen->availableGeometry(), copy);
        resize(g.size);
        move(g.framePosition);
    }
    show();
}

void CZarvoDlg::closeEvent(QCloseEvent* event) {
    // A host job would go on unseen, with the host looking idle: the user chooses to stop it
    // (after its current frame, as 取消 does; an upgrade warns first) and the window closes
    // when it has ended.
    if (m_ws.hostOperationRunning()) {
        event->ignore();
        if (m_closeAfterJob) return;
        if (m_ws.prompter.show(tr("正在与主机通信，要停止并关闭窗口吗？"), kAppTitle,
                               MsgIcon::Exclamation, MsgButtons::YesNo) != MsgResult::Yes)
            return;
        // The job may have ended while the question was open.
        if (!m_ws.hostOperationRunning()) {
            close();
            return;
        }
        m_closeAfterJob = true;
        m_status->showStopping();
        m_ws.requestCancel();
        return;
    }
    // Table work would go on unseen until its end. It ends first, by itself or by 取消.
    if (m_ws.working()) {
        m_ws.prompter.show(tr("操作正在进行，请等待它完成或按“取消”后再关闭窗口。"), kAppTitle,
                           MsgIcon::Exclamation);
        event->ignore();
        return;
    }
    // Settings are written when they change; grid edits not yet stored are asked about, an edit
    // still open in the grid included.
    if (!m_table->grid().commitOpenEditor() || !SettleUnstoredEdits(m_ws)) {
        event->ignore();
        return;
    }
    event->accept();
    savePlaces();
    Q_EMIT finished();
}

void CZarvoDlg::savePlaces() {
    // The test area opens hidden: the window is saved without it.
    const QSize size(width(), height() - (m_testAreaShown ? kTestAreaGrowth : 0));
    SavedPlaces places(m_ws.settings);
    if (!places.setMainWindow({WindowsOnScreen::placeOf(*this).framePosition, size}) ||
        !places.setColumnWidths(m_table->grid().columnWidths()))
        m_ws.prompter.show(m_ws.settings.failureMessage(), kAppTitle, MsgIcon::Error);
}

void CZarvoDlg::applyTestAreaAction(TestAreaToggle::Action action) {
    switch (action) {
        case TestAreaToggle::Action::ShowTestArea:
        case TestAreaToggle::Action::HideTestArea: {
            const bool show = action == TestAreaToggle::Action::ShowTestArea;
            m_testAreaShown = show;
            updateMinimumSize();
            resize(width(), height() + (show ? kTestAreaGrowth : -kTestAreaGrowth));
            m_testArea->setLogShown(show);
            break;
        }
        case TestAreaToggle::Action::ToggleMarker:
            m_status->setMarkerShown(m_toggle.markerShown());
            break;
        case TestAreaToggle::Action::None:
            break;
    }
}

}  // namespace zarvo
