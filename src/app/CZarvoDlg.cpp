#include "app/CZarvoDlg.h"

#include "app/Artwork.h"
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
#include "app/StatusRow.h"
#include "app/TableGroup.h"
#include "app/TestArea.h"
#include "app/TestAreaKeyFilter.h"
#include "app/UdevRemovalMonitor.h"
#include "app/WindowsOnScreen.h"
#include "operations/UnstoredEdits.h"
#include "operations/Workspace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace zarvo {

using parts::px;

namespace {
// The template's 466 units are 699 pixels, and the test area strip starts just below the 160
// pixels that are cut off at start.
constexpr int kClientWidthUnits = 622;
constexpr int kClientHeightUnits = 466;
// The first view of a big file: more rows than the tallest screen shows, for files whose whole
// read takes long enough to be seen (some ten thousand rows take a tenth of a second).
constexpr int kFirstViewRows = 160;
constexpr int kFirstViewFromFileRows = 5000;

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
    new FileCommands(context, *bar);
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
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        QAction* a = action(CmdHelp);
        if (a != nullptr && a->isEnabled()) a->trigger();
    });
    if (m_attachments.log != nullptr) m_attachments.log->setList(m_testArea->log());

    followPresence();
    connect(&m_ws, &Workspace::workingChanged, this, &CZarvoDlg::showWorking);
    // A big file shows the rows the grid opens on while the rest of it is read.
    m_ws.firstView = {kFirstViewRows, kFirstViewFromFileRows};
    connect(&m_ws, &Workspace::firstViewReady, this, [this] {
        m_table->grid().layOutNow();
        repaint();
    });
    connect(&m_ws.preview, &PreviewController::stateChanged, this,
            [this] { setCursor(cursorShape(m_ws.preview.cursorId())); });
    setCursor(cursorShape(m_ws.preview.cursorId()));
    connect(&m_ws.file, &CurrentFile::captionChanged, this, &QWidget::setWindowTitle);
    connect(&m_ws.missing, &MissingVoiceList::windowStateChanged, this,
            [this] { m_side.showMissingVoices(m_ws.missing); });
    // The store opens after the window's first paint (paintEvent): opening it does not hold
    // the window back.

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

void CZarvoDlg::followPresence() {
    // Watching removals matters from the first host found on: the monitor starts with the
    // first search at the latest, a window that is never painted included.
    connect(&m_presence, &HostPresence::searchRequested, this, &CZarvoDlg::startRemovalMonitor);
    connect(&m_presence, &HostPresence::searchRequested, this, [this] {
        const bool opened = m_ws.link.FindHost() != 0;
        // Several hosts and none chosen yet: present all the same, the first host command asks.
        const bool several = m_ws.link.lastChoice().outcome == HostChoice::Outcome::Ambiguous;
        m_hostSelection.follow(m_ws.link.lastHosts());
        m_presence.searchFinished(opened || several);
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

int CZarvoDlg::hiddenTestAreaHeight() const {
    return menuBar()->sizeHint().height() + px(kClientHeightUnits) - kTestAreaShortening;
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
    setMinimumSize(client.width(), menuBar()->sizeHint().height() + client.height() + strip);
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
    if (!m_table->grid().commitOpenEditor() || !SettleUnstoredEdits(m_ws)) {
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT finished();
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
