/*
 * Shows one simulated host at a time and lets the user act on it: press caller keys, arm faults,
 * plug and unplug, view its table. Changes go through the host file's update(), which hands the
 * callback the host to change, and the handlers then call refresh(). refresh() also runs on a
 * timer, because the host can change from outside the panel; it updates the host, reports an
 * unplug, expires calls and redraws. The calls live in the panel, in m_calls, and start empty when
 * showHost() switches hosts. m_host and m_file must switch together.
 */
#include "app/SimHostPanel.h"

#include "app/ContentScrollArea.h"

#include "model/CorrespondenceTable.h"
#include "operations/Workspace.h"
#include "protocol/TableRecord.h"
#include "simhost/CallerKeypad.h"
#include "simhost/EmulatedHost.h"
#include "simhost/FaultKinds.h"
#include "simhost/SharedHostFile.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarvo {

namespace {
// The two styles differ only in text colour, so a face keeps its size when it blinks.
const QString kLitStyle = QStringLiteral(
    "QLabel { background: #120404; color: #ff3a1a; border: 3px solid #333;"
    " border-radius: 4px; letter-spacing: 4px; }");
const QString kDarkStyle = QStringLiteral(
    "QLabel { background: #120404; color: #3a0d08; border: 3px solid #333;"
    " border-radius: 4px; letter-spacing: 4px; }");

// The named font may not be installed; the style hint then asks for a monospaced one. The colours
// come from refresh(), which styles a face that has no lit property yet.
QLabel* ledFace(QWidget* parent) {
    auto* face = new QLabel(parent);
    face->setAlignment(Qt::AlignCenter);
    face->setMinimumSize(260, 64);
    QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(36);
    font.setBold(true);
    face->setFont(font);
    return face;
}
}  // namespace

SimHostPanel::SimHostPanel(Workspace& ws, EmulatedHost& host, SharedHostFile& file,
                           AudioPlayer& audio, QWidget* parent)
    : SimHostPanel(ws, std::vector<Host>{{&host, &file}}, audio, parent) {}

// The list must hold at least one host, as front() is read at once. Members are initialised in
// declaration order, so m_hosts has to be declared before m_host and m_file, and m_host before
// m_wasPlugged.
SimHostPanel::SimHostPanel(Workspace& ws, std::vector<Host> hosts, AudioPlayer& audio,
                           QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_ws(ws),
      m_hosts(std::move(hosts)),
      m_host(m_hosts.front().host),
      m_file(m_hosts.front().file),
      m_audio(audio),
      m_wasPlugged(m_host->isPlugged()) {
    setWindowTitle(tr("模拟主机"));
    setObjectName(QStringLiteral("SimHostPanel"));
    // The panel's parts scroll on a low screen.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new ContentScrollArea(this);
    auto* contents = new QWidget(scroll);
    auto* layout = new QVBoxLayout(contents);
    scroll->setWidget(contents);
    outer->addWidget(scroll);

    // Of several simulated hosts, the one shown: the one the window's commands go to, or
    // another picked here.
    m_hostChoice = new QComboBox(this);
    m_hostChoice->setObjectName(QStringLiteral("simulatedHostChoice"));
    for (const Host& h : m_hosts) {
        const HidDeviceInfo info = h.host->deviceInfo();
        m_hostChoice->addItem(
            tr("%1（节点 %2）")
                .arg(info.serialNumber.isEmpty() ? tr("无序列号") : info.serialNumber, info.path));
    }
    m_hostChoice->setVisible(m_hosts.size() > 1);
    layout->addWidget(m_hostChoice);
    // Connected after the items are in: adding the first one changes the current index, and
    // showHost() would call refresh() before the widgets it fills exist.
    connect(m_hostChoice, &QComboBox::currentIndexChanged, this, &SimHostPanel::showHost);

    // The caller keypad.
    auto* keypad = new QGroupBox(tr("呼叫器"), this);
    auto* keypadLayout = new QVBoxLayout(keypad);
    auto* keys = new QHBoxLayout;
    keypadLayout->addLayout(keys);
    m_code = new QComboBox(keypad);
    m_code->setObjectName(QStringLiteral("featureCode"));
    m_code->setEditable(true);
    m_code->setMinimumContentsLength(8);
    // The pattern accepts 0 to 6 digits, so a short code still passes the validator and Enter
    // still emits returnPressed. press() can then answer with a message.
    m_code->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,6}")), m_code));
    m_code->lineEdit()->setPlaceholderText(tr("特征码"));
    m_key = new QLineEdit(keypad);
    m_key->setMaxLength(1);
    m_key->setFixedWidth(36);
    m_key->setPlaceholderText(tr("键"));
    auto* pressButton = new QPushButton(tr("按下"), keypad);
    keys->addWidget(new QLabel(tr("特征码"), keypad));
    keys->addWidget(m_code, 1);
    keys->addWidget(new QLabel(tr("键"), keypad));
    keys->addWidget(m_key);
    keys->addWidget(pressButton);
    // While 获取特征码 waits: the time it has left, and a press of a caller no one holds.
    auto* learnRow = new QHBoxLayout;
    m_learnWait = new QLabel(keypad);
    m_learnWait->setObjectName(QStringLiteral("learnWait"));
    m_pressFresh = new QPushButton(tr("按下新呼叫器"), keypad);
    m_pressFresh->setObjectName(QStringLiteral("pressFresh"));
    m_pressFresh->setEnabled(false);
    learnRow->addWidget(m_learnWait, 1);
    learnRow->addWidget(m_pressFresh);
    keypadLayout->addLayout(learnRow);
    layout->addWidget(keypad);
    connect(m_pressFresh, &QPushButton::clicked, this, &SimHostPanel::pressFreshCaller);
    m_status = new QLabel(this);
    layout->addWidget(m_status);
    connect(pressButton, &QPushButton::clicked, this, &SimHostPanel::press);
    connect(m_code->lineEdit(), &QLineEdit::returnPressed, this, &SimHostPanel::press);
    connect(m_key, &QLineEdit::returnPressed, this, &SimHostPanel::press);

    // The double-sided display and the calls waiting.
    auto* display = new QGroupBox(tr("显示屏"), this);
    auto* faces = new QFormLayout(display);
    m_front = ledFace(display);
    m_back = ledFace(display);
    faces->addRow(tr("正面"), m_front);
    faces->addRow(tr("背面"), m_back);
    m_waiting = new QListWidget(display);
    m_waiting->setMaximumHeight(80);
    faces->addRow(tr("等待"), m_waiting);
    layout->addWidget(display);

    // The host at a glance.
    auto* state = new QGroupBox(tr("主机状态"), this);
    auto* stateLayout = new QVBoxLayout(state);
    m_state = new QLabel(state);
    m_state->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stateLayout->addWidget(m_state);
    auto* tableButton = new QPushButton(tr("主机数据表"), state);
    stateLayout->addWidget(tableButton, 0, Qt::AlignLeft);
    connect(tableButton, &QPushButton::clicked, this, &SimHostPanel::showTable);
    layout->addWidget(state);

    // Faults.
    auto* faults = new QGroupBox(tr("故障"), this);
    auto* faultLayout = new QGridLayout(faults);
    m_fault = new QComboBox(faults);
    for (const FaultKind& k : faultKinds()) m_fault->addItem(k.spelling, k.example);
    m_faultEffect = new QLabel(faults);
    m_faultEffect->setWordWrap(true);
    auto* arm = new QPushButton(tr("注入"), faults);
    auto* plug = new QPushButton(tr("拔出/插入"), faults);
    faultLayout->addWidget(m_fault, 0, 0);
    faultLayout->addWidget(arm, 0, 1);
    faultLayout->addWidget(plug, 0, 2);
    faultLayout->addWidget(m_faultEffect, 1, 0, 1, 3);
    layout->addWidget(faults);
    auto showEffect = [this](int i) {
        if (i >= 0 && i < static_cast<int>(faultKinds().size()))
            m_faultEffect->setText(faultKinds()[static_cast<std::size_t>(i)].effectText());
    };
    connect(m_fault, &QComboBox::currentIndexChanged, this, showEffect);
    // The first item was selected while the box was filled, before the connection, so its effect
    // is shown by hand.
    showEffect(0);
    connect(arm, &QPushButton::clicked, this, &SimHostPanel::toggleFault);
    connect(plug, &QPushButton::clicked, this, &SimHostPanel::togglePlug);

    // One flip per tick, so a full dark and light cycle takes two ticks.
    connect(&m_tick, &QTimer::timeout, this, [this] {
        m_blinkOn = !m_blinkOn;
        refresh();
    });
    m_tick.start(kTickMs);
    refresh();
}

void SimHostPanel::setCode(const QString& featureCode, const QString& key) {
    m_code->setEditText(featureCode);
    m_key->setText(key);
}

// Presses the entered key on the shown host. pressCallerKey() works on the host that update()
// hands over and leaves its verdict in k, which the switch turns into the status line. The closing
// refresh() shows the outcome at once instead of at the next tick.
void SimHostPanel::press() {
    KeypadPress k;
    const QString code = m_code->currentText();
    const QString key = m_key->text();
    const qint64 now = m_ws.clock.nowMs();
    m_file->update([&](EmulatedHost& host) { k = pressCallerKey(host, m_calls, code, key, now); });
    switch (k.result) {
        case KeypadPress::Result::BadCode:
            m_status->setText(tr("特征码为六位十六进制数"));
            break;
        case KeypadPress::Result::Learned:
            m_status->setText(tr("%1 已按下（获取特征码）").arg(code.toUpper()));
            break;
        case KeypadPress::Result::Acted:
            switch (k.press.outcome) {
                case HostCalls::Outcome::Unregistered:
                    m_status->setText(tr("未登记"));
                    break;
                case HostCalls::Outcome::Call:
                    m_status->setText(tr("呼叫 %1").arg(k.press.text));
                    // playVoice() adds to the status text, so the call has to be written first.
                    playVoice(k.press.voiceFile);
                    break;
                case HostCalls::Outcome::CancelOwn:
                case HostCalls::Outcome::CancelOthers:
                    m_status->setText(tr("取消 %1 个呼叫").arg(k.press.removed));
                    break;
            }
            break;
    }
    refresh();
}

// Presses a caller with a code that freshFeatureCode() picks from the host and the codes in the
// window's table. The host is updated first so that the choice rests on its present state; when no
// code comes back, nothing is pressed.
void SimHostPanel::pressFreshCaller() {
    m_file->update();
    const QString code = freshFeatureCode(*m_host, tableCodes());
    if (code.isEmpty()) return;
    setCode(code);
    press();
}

// Appends the voice to the status line and plays it if it can. Without a folder on the host, or
// without the file in it, the reason is added instead: a call A01 with voice a.mp3 and no folder
// reads 呼叫 A01  ♪ a.mp3（未下载语音）.
void SimHostPanel::playVoice(const QString& voiceFile) {
    if (voiceFile.isEmpty()) return;
    // The host plays the voices of the configuration last downloaded to it, whichever file
    // the window has open now.
    const QString folder = m_host->voiceFolder();
    if (folder.isEmpty()) {
        m_status->setText(m_status->text() + tr("  ♪ %1（未下载语音）").arg(voiceFile));
        return;
    }
    const QString path = QDir(folder).filePath(voiceFile);
    if (!QFile::exists(path)) {
        m_status->setText(m_status->text() + tr("  ♪ %1（无此文件）").arg(voiceFile));
        return;
    }
    m_status->setText(m_status->text() + QStringLiteral("  ♪ %1").arg(voiceFile));
    if (m_audio.open(path)) m_audio.play();
}

void SimHostPanel::toggleFault() {
    const QString spec = m_fault->currentData().toString();
    QString error;
    bool ok = false;
    // ok and error are set inside the callback and read right after, so update() must run it
    // before it returns.
    m_file->update([&](EmulatedHost& host) { ok = host.armFault(spec, &error); });
    m_status->setText(ok ? tr("故障 %1").arg(spec) : error);
    refresh();
}

// Sends no signal itself: refresh() compares the plug state with m_wasPlugged and reports the
// removal.
void SimHostPanel::togglePlug() {
    m_file->update([](EmulatedHost& host) {
        if (host.isPlugged())
            host.unplug();
        else
            host.plug();
    });
    refresh();
}

void SimHostPanel::showTable() {
    // The records the host holds, decoded as an upload decodes them; read only.
    QDialog dialog(this);
    dialog.setWindowTitle(tr("主机数据表"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QTableWidget(&dialog);
    const QStringList headers = {tr("特征码"),   tr("类型"),     tr("显示内容"), tr("显示方式"),
                                 tr("语音目录"), tr("语音文件"), tr("取消")};
    list->setColumnCount(static_cast<int>(headers.size()));
    list->setHorizontalHeaderLabels(headers);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The dialog is a snapshot: the timer keeps ticking under exec(), but this table is not filled
    // again.
    const QByteArray image = m_host->tableImage();
    const auto* b = reinterpret_cast<const quint8*>(image.constData());
    // The first record's place gives no row and is skipped, and a last piece shorter than a record
    // is ignored. An image of three records gives rows at kSize and 2 * kSize; an empty image
    // gives none.
    for (qsizetype at = TableRecord::kSize; at + TableRecord::kSize <= image.size();
         at += TableRecord::kSize) {
        const RelationRow r = TableRecord::decode(b + at, QString());
        QStringList cancels;
        for (const QString& c : r.cancels)
            if (!c.isEmpty()) cancels << c;
        const QStringList cells = {
            TableRecord::featureCode(r),   r.type, r.name, r.display, r.folder, r.mp3Name,
            cancels.join(QLatin1Char(','))};
        const int row = list->rowCount();
        list->insertRow(row);
        for (int c = 0; c < cells.size(); ++c)
            list->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    list->resizeColumnsToContents();
    layout->addWidget(list);
    dialog.resize(640, 320);
    dialog.exec();
}

// Joins the code and key cells of each row in the window's table and keeps only results of six
// characters, so unfinished rows are left out. Duplicates stay in.
QStringList SimHostPanel::tableCodes() const {
    QStringList codes;
    for (int r = 0; r < m_ws.table.rows(); ++r) {
        const QString c = m_ws.table.cell(r, ColCode) + m_ws.table.cell(r, ColKey);
        if (c.size() == 6) codes << c;
    }
    return codes;
}

// Shows the time left in whole seconds, rounded up: 1 ms reads 1, 1000 ms reads 1 and 1001 ms
// reads 2. A negative value means that the host is not waiting, which clears the text and disables
// the button.
void SimHostPanel::showLearnWait() {
    const qint64 left = m_host->learnWaitLeftMs();
    const bool waiting = left >= 0;
    m_learnWait->setText(waiting ? tr("主机等待呼叫器按键，还剩 %1 秒").arg((left + 999) / 1000)
                                 : QString());
    m_pressFresh->setEnabled(waiting);
    // The person who clicked 获取特征码 types the caller's code next.
    if (waiting && !m_learnWasWaiting) {
        // Only the change to waiting takes the focus. Doing it on every tick would select the text
        // again while the user types.
        raise();
        activateWindow();
        m_code->setFocus(Qt::OtherFocusReason);
        m_code->lineEdit()->selectAll();
    }
    m_learnWasWaiting = waiting;
}

void SimHostPanel::fillCodes() {
    QStringList codes = tableCodes();
    const QByteArray image = m_host->tableImage();
    const auto* b = reinterpret_cast<const quint8*>(image.constData());
    for (qsizetype at = TableRecord::kSize; at + TableRecord::kSize <= image.size();
         at += TableRecord::kSize)
        codes << TableRecord::featureCode(TableRecord::decode(b + at, QString()));
    codes.removeDuplicates();
    QStringList have;
    for (int i = 0; i < m_code->count(); ++i) have << m_code->itemText(i);
    // The usual case on a tick. Rebuilding the box each time would disturb someone who has its
    // list open.
    if (have == codes) return;
    // clear() empties the edit field too and addItems() selects the first item, so the typed text
    // is kept aside and put back last.
    const QString text = m_code->currentText();
    m_code->clear();
    m_code->addItems(codes);
    m_code->setEditText(text);
}

int SimHostPanel::shownHost() const {
    return m_hostChoice->currentIndex();
}

// Reached from the combo box's signal and from followChosenHost(). When the index differs, setting
// it on the box emits the signal, and the nested call does the switch, so box and host stay in
// step.
void SimHostPanel::showHost(int index) {
    if (index < 0 || index >= static_cast<int>(m_hosts.size())) return;
    if (m_hostChoice->currentIndex() != index) {
        m_hostChoice->setCurrentIndex(index);  // comes back here
        return;
    }
    m_host = m_hosts[static_cast<std::size_t>(index)].host;
    m_file = m_hosts[static_cast<std::size_t>(index)].file;
    m_calls = HostCalls();
    // Taking the new host's state as the starting point keeps a switch to an unplugged host from
    // looking like a removal.
    m_wasPlugged = m_host->isPlugged();
    refresh();
}

void SimHostPanel::followChosenHost() {
    // The window chose another host: the panel shows it.
    const QString chosen = m_ws.link.chosenDevice();
    // Acts only when the window's choice changes, so a host picked in the panel's box stays shown
    // until then.
    if (chosen == m_followed) return;
    // Noted before showHost(), whose refresh() comes back here; without this the two would call
    // each other without end.
    m_followed = chosen;
    for (std::size_t i = 0; i < m_hosts.size(); ++i) {
        const HidDeviceInfo info = m_hosts[i].host->deviceInfo();
        // The choice may be given as a path or as a serial number; without a match the shown host
        // stays.
        if (info.path == chosen || info.serialNumber == chosen) {
            showHost(static_cast<int>(i));
            return;
        }
    }
}

// Brings the panel in line with the host. The order matters: the host to show is settled first,
// then updated, and calls are expired before the one to display is picked.
void SimHostPanel::refresh() {
    if (m_hosts.size() > 1) followChosenHost();
    m_file->update();
    // An unplug from this panel or from zarvo-cli reaches the window as a removal, by the
    // path a real host's removal takes.
    const bool plugged = m_host->isPlugged();
    // Emitted once per unplug, on the change from plugged to unplugged.
    if (m_wasPlugged && !plugged) Q_EMIT hostRemoved(m_host->deviceInfo().path);
    m_wasPlugged = plugged;
    showLearnWait();
    const QByteArray image = m_host->tableImage();
    const qint64 now = m_ws.clock.nowMs();
    m_calls.expire(image, now);
    const std::optional<HostCall> shown = m_calls.shown(image, now);
    const QString text = shown ? shown->text : QString();
    // 闪烁: the dots go dark and light again, as the LEDs do; 静止 stays lit.
    const bool lit = !shown || !shown->blinking || m_blinkOn;
    for (QLabel* face : {m_front, m_back}) {
        face->setText(text);
        // The style sheet is set only when the state changes, as setting one makes Qt style the
        // widget anew. On the first pass the property is not valid, so both faces get a style.
        if (!face->property("lit").isValid() || face->property("lit").toBool() != lit) {
            face->setProperty("lit", lit);
            face->setStyleSheet(lit ? kLitStyle : kDarkStyle);
        }
    }
    m_front->setProperty("callText", text);
    m_waiting->clear();
    for (const HostCall& c : m_calls.calls()) {
        if (shown && c == *shown) continue;
        m_waiting->addItem(QStringLiteral("%1  %2%3").arg(c.text, c.code, c.key));
    }

    const SystemParameters p = HostCalls::parameters(image);
    const RadioChannel ch = m_host->channel();
    const QByteArray fw = m_host->firmware();
    // Each arg() call fills the lowest numbers left, the first one three at once, so the calls
    // must stay in the order of the placeholders. The record count leaves out the first place:
    // three records in the image read 2, and an empty image reads 0 instead of -1. Only the first
    // 16 hex digits of the hash are shown.
    m_state->setText(
        tr("%1  版本 %2  序列号 %3\n"
           "频率 %4 ×100 Hz  DCS %5  周期 %6 µs\n"
           "SOUND %7  TIME %8  NUM %9  PAUSE %10  VOICE %11  记录 %12 条\n"
           "固件 %13 字节  SHA-256 %14")
            .arg(m_host->isPlugged() ? tr("已插入") : tr("已拔出"), m_host->version(),
                 QString::fromLatin1(m_host->serial().toHex().toUpper()))
            .arg(ch.frequency)
            .arg(ch.dcs)
            .arg(ch.ctcssPeriodUs)
            .arg(p.sound)
            .arg(p.time)
            .arg(p.num)
            .arg(p.pause)
            .arg(p.voice)
            .arg(image.isEmpty() ? 0 : image.size() / TableRecord::kSize - 1)
            .arg(fw.size())
            .arg(QString::fromLatin1(
                     QCryptographicHash::hash(fw, QCryptographicHash::Sha256).toHex().left(16)) +
                 QStringLiteral("…")));
    fillCodes();
}

QString SimHostPanel::frontText() const {
    return m_front->property("callText").toString();
}
QString SimHostPanel::statusText() const {
    return m_status->text();
}
QString SimHostPanel::learnWaitText() const {
    return m_learnWait->text();
}
QStringList SimHostPanel::waitingTexts() const {
    QStringList out;
    for (int i = 0; i < m_waiting->count(); ++i) out << m_waiting->item(i)->text();
    return out;
}

// Puts the panel 8 pixels right of the main window if it fits there, and otherwise leaves it where
// it is. adjustSize() comes first because the test needs the final width. With the frame ending at
// 999 and a width of 300, x is 1007 and the sum 1307: that fits when the screen's room ends at
// 1365, but not at 1279.
void SimHostPanel::placeBeside(const QWidget& main) {
    adjustSize();
    const QRect frame = main.frameGeometry();
    const QScreen* screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect room = screen->availableGeometry();
    const int x = frame.right() + 8;
    if (x + width() <= room.right()) move(x, frame.top());
}

}  // namespace zarvo
