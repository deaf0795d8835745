#include "hidraw/HidrawFixture.h"
#include "link/Transact.h"
#include "operations/FrequencySearch.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace zarvo::test {
namespace {

const QString kClosingLine = QStringLiteral("列举HID设备完毕！\r\n");
const QString kReadTimeout = QStringLiteral("从设备读取数据超时，无法读取");
const QString kWriteTimeout = QStringLiteral("向设备写数据超时，无法写入");
const QString kOtherError = QStringLiteral("其他错误");
const QStringList kHostLines{QStringLiteral("Lumaro"), QStringLiteral("Voice Host"),
                             QStringLiteral("0X0483"), QStringLiteral("0X1234"),
                             QStringLiteral("512")};

QString hexOf(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// The "写:" line of a request as the link logs it: the report ID, 55 AA, the payload, zeros.
QString requestLine(const QByteArray& payload) {
    return QStringLiteral("写:0055AA") + hexOf(payload).leftJustified(124, QLatin1Char('0'));
}

// The calling thread gives up the capabilities that let root open any file, for as long as
// it lives; as an unprivileged user there is nothing to give up. Capabilities are per thread.
class WithoutFileOverride {
public:
    WithoutFileOverride() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &m_header, m_saved) != 0) return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, m_saved, sizeof reduced);
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutFileOverride() {
        if (m_dropped) syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

class HidrawLinkTest : public HidrawFixture {};

TEST_F(HidrawLinkTest, SearchLogsTheHostAsTheKernelDescribesIt) {
    EXPECT_EQ(ws->link.FindHost(), 1);
    // manufacturer, product and bcdDevice come from the USB device in sysfs.
    EXPECT_EQ(log.lines, kHostLines);
    EXPECT_TRUE(ws->link.readHandleOpen());
    // 64-byte reports in the node's report descriptor, plus the ID byte.
    EXPECT_EQ(ws->link.InputReportLength, 65);
    EXPECT_EQ(ws->link.OutputReportLength, 65);
    EXPECT_EQ(node().openClients(), 1);
    EXPECT_TRUE(node().unansweredIoctls().isEmpty())
        << node().unansweredIoctls().join(' ').toStdString();
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(HidrawLinkTest, TransactionGoesThroughTheNode) {
    node().withHost([](EmulatedHost& host) { host.setVersion(QStringLiteral("V2.7")); });
    const QByteArray request = makePayload(cmd::kReadVersion);

    EXPECT_EQ(Transact(ws->link, *ws, request, true), 1);

    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("数据发送成功！")});
    EXPECT_EQ(writtenTo(), std::vector<QByteArray>{request});
    ASSERT_EQ(log.lines.size(), 7);
    EXPECT_EQ(log.lines.mid(0, 5), kHostLines);
    EXPECT_EQ(log.lines[5], requestLine(request));
    // The reply came without its ID byte; the link's buffer has it at byte 0 again.
    const Report reply = makeReplyReport(cmd::kReadVersion, QByteArray("V2.7"));
    EXPECT_EQ(log.lines[6], QStringLiteral("读:") + hexBytes(reply.data(), kReportSize));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ws->link.ReplyReport.data()) + 6, 4),
              QByteArray("V2.7"));
}

TEST_F(HidrawLinkTest, SilentHostTimesOutAfterTheBackendsReadLimit) {
    hid->setTimeouts({300, kTimeouts.writeMs});
    node().withHost([](EmulatedHost& host) { host.armSilent(); });
    ASSERT_EQ(ws->link.FindHost(), 1);
    log.lines.clear();
    elapsed.restart();

    EXPECT_EQ(Transact(ws->link, *ws, makePayload(cmd::kReadVersion), true), 0);

    const qint64 took = elapsed.elapsed();
    EXPECT_GE(took, 300);
    EXPECT_LT(took, kTimeouts.readMs);
    EXPECT_EQ(log.lines, QStringList({requestLine(makePayload(cmd::kReadVersion)), kReadTimeout}));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("读取数据失败，请重新发送！")});
    EXPECT_FALSE(ws->link.readHandleOpen());
    EXPECT_EQ(ws->link.HostConnected(), 0);
}

// The frequency search polls the node with reads that must not wait.
class NoProgress : public SearchProgress {
public:
    void show() override {}
    void setElapsed(qint64) override {}
    bool cancelled() override { return false; }
    void close() override {}
};

TEST_F(HidrawLinkTest, SearchReplyIsPickedUpByReadsThatDoNotWait) {
    node().withHost([](EmulatedHost& host) { host.setSearchDelayMs(400); });
    ASSERT_TRUE(StartSearch(*ws, cmd::kSearchA));

    elapsed.restart();
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(ws->link.pollReport());
    EXPECT_LT(elapsed.elapsed(), 200);

    NoProgress progress;
    const std::optional<SearchResult> result = RunSearch(*ws, progress);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->pinlv, QStringLiteral("409.7500"));
    EXPECT_EQ(result->cdc1, QStringLiteral("D023N"));
    EXPECT_GE(elapsed.elapsed(), 400);
    EXPECT_LT(elapsed.elapsed(), kTimeouts.readMs);
    EXPECT_TRUE(log.lines.last().startsWith(QStringLiteral("读:0055AA025A07")));
}

// A write the node does not finish: cut short, or held until USB gives up on it.
struct WriteFailureCase {
    const char* name;
    int shortWriteBytes;  // 0: the host does not take the report in time
    const char* firstLine;
    const char* reason;  // the device's own words on the line after it; "" for none
};

class HidrawWriteFailureTest : public HidrawFixture,
                               public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(HidrawWriteFailureTest, EndsTheTransactionAsNotConnected) {
    const WriteFailureCase& c = GetParam();
    hid->setTimeouts({kTimeouts.readMs, 100});
    ASSERT_EQ(ws->link.FindHost(), 1);
    log.lines.clear();
    if (c.shortWriteBytes > 0) {
        node().setShortWrites(c.shortWriteBytes);
    } else {
        node().withHost([](EmulatedHost& host) { host.armSlowWrite(); });
    }
    const QByteArray request = makePayload(cmd::kReadSerial);

    EXPECT_EQ(Transact(ws->link, *ws, request, true), 0);

    QStringList expected{QString::fromUtf8(c.firstLine)};
    if (*c.reason) expected << QString::fromUtf8(c.reason);
    expected << requestLine(request);
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("设备未连接，请连接设备！")});
    EXPECT_EQ(ws->link.HostConnected(), 0);
    EXPECT_FALSE(ws->link.readHandleOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Writes, HidrawWriteFailureTest,
    ::testing::Values(WriteFailureCase{"Short", 20, "其他错误", "short write: 20 of 65 bytes"},
                      WriteFailureCase{"ReportIdOnly", 1, "其他错误", "short write: 1 of 65 bytes"},
                      WriteFailureCase{"Stalled", 0, "向设备写数据超时，无法写入", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HidrawLinkTest, NodeThatRefusesToOpenGetsThePermissionMessageOnce) {
    node().withHost([](EmulatedHost& host) { host.setOpenRefused(true); });
    ws->link.setUdevRule(QStringLiteral("/opt/zarvo/lib/udev/rules.d/70-zarvo-host.rules"));
    {
        WithoutFileOverride unprivileged;
        // What hidapi meets: the kernel's own refusal.
        errno = 0;
        EXPECT_EQ(::open("/dev/hidraw0", O_RDWR | O_CLOEXEC), -1);
        EXPECT_EQ(errno, EACCES);
        EXPECT_EQ(ws->link.FindHost(), 0);
        EXPECT_EQ(ws->link.FindHost(), 0);
    }
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral("无法打开通信端口\n没有权限访问设备 /dev/hidraw0。\n"
                             "请安装随程序提供的 udev 规则 "
                             "/opt/zarvo/lib/udev/rules.d/70-zarvo-host.rules，然后重新插入主机：\n"
                             "sudo install -m 644 /opt/zarvo/lib/udev/rules.d/70-zarvo-host.rules "
                             "/etc/udev/rules.d/\n"
                             "sudo udevadm control --reload-rules && sudo udevadm trigger"));
    EXPECT_EQ(prompter.shown[0].title, kAppTitle);
    EXPECT_EQ(ws->link.lastOpenFailureNode(), QStringLiteral("/dev/hidraw0"));
    EXPECT_EQ(log.lines, kHostLines + kHostLines);

    // With the rule in place the next search opens it.
    node().withHost([](EmulatedHost& host) { host.setOpenRefused(false); });
    WithoutFileOverride unprivileged;
    EXPECT_EQ(ws->link.FindHost(), 1);
    EXPECT_TRUE(ws->link.lastOpenFailureNode().isEmpty());
}

TEST_F(HidrawLinkTest, NodeGoneBetweenListingAndOpenIsNotAPermissionProblem) {
    node().removeNodeFile();
    EXPECT_EQ(ws->link.FindHost(), 0);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(ws->link.lastOpenFailureNode().isEmpty());
    const QString reason = QStringLiteral(
        "Failed to open a device with path '/dev/hidraw0': No such file or directory");
    EXPECT_EQ(log.lines, kHostLines + QStringList({reason, kClosingLine}));
}

TEST_F(HidrawLinkTest, ReportsLongerThanTheBuffersAreNotTaken) {
    node().withHost([](EmulatedHost& host) { host.setReportLengths(129, 129); });
    EXPECT_EQ(ws->link.FindHost(), 0);
    const QString refusal = QStringLiteral(
        "设备 /dev/hidraw0 的报告长度（输入 129 字节，输出 129 字节）超出 65 字节的报告缓冲区，"
        "不予连接");
    EXPECT_EQ(log.lines, kHostLines + QStringList({refusal, kClosingLine}));
    EXPECT_FALSE(ws->link.readHandleOpen());
}

// Two hosts of different serials (0001 and 0002): none is taken until one is named, by its
// serial or its node; once the other is gone, the one left is taken as a lone host is.
TEST_F(HidrawLinkTest, OfTwoHostsOnlyTheOneNamedIsTaken) {
    addHost();
    node(1).withHost([](EmulatedHost& host) { host.setVersion(QStringLiteral("V9.9")); });
    const QByteArray request = makePayload(cmd::kReadVersion);
    const auto version = [&] {
        return QByteArray(reinterpret_cast<const char*>(ws->link.ReplyReport.data()) + 6, 4);
    };

    // None named: both are listed, with the serials the kernel reads from USB, none opened.
    EXPECT_EQ(Transact(ws->link, *ws, request, true), 0);
    EXPECT_EQ(ws->link.lastChoice().outcome, HostChoice::Outcome::Ambiguous);
    ASSERT_EQ(ws->link.lastHosts().size(), 2u);
    EXPECT_EQ(ws->link.lastHosts()[0].serialNumber, QStringLiteral("0001"));
    EXPECT_EQ(ws->link.lastHosts()[1].serialNumber, QStringLiteral("0002"));
    EXPECT_EQ(log.lines, kHostLines + kHostLines + QStringList{kClosingLine});
    EXPECT_TRUE(writtenTo(0).empty());
    EXPECT_TRUE(writtenTo(1).empty());
    EXPECT_EQ(node(0).openClients(), 0);
    EXPECT_EQ(node(1).openClients(), 0);

    // By serial: the second one alone hears the request.
    ws->link.chooseDevice(QStringLiteral("0002"));
    log.lines.clear();
    EXPECT_EQ(Transact(ws->link, *ws, request, true), 1);
    EXPECT_EQ(writtenTo(1), std::vector<QByteArray>{request});
    EXPECT_TRUE(writtenTo(0).empty());
    EXPECT_EQ(version(), QByteArray("V9.9"));
    EXPECT_EQ(ws->link.hostSerialNumber(), QStringLiteral("0002"));

    // By node: the first one.
    ws->link.chooseDevice(QStringLiteral("/dev/hidraw0"));
    ws->link.setHostConnected(0);
    EXPECT_EQ(Transact(ws->link, *ws, request, true), 1);
    EXPECT_EQ(writtenTo(0), std::vector<QByteArray>{request});
    EXPECT_EQ(version(), QByteArray("V1.0"));

    // The one named goes: the other is not taken in its place.
    node(0).unplug();
    EXPECT_EQ(Transact(ws->link, *ws, request, true), 0);
    EXPECT_EQ(Transact(ws->link, *ws, request, true), 0);
    EXPECT_EQ(ws->link.lastChoice().outcome, HostChoice::Outcome::NotFound);
    EXPECT_EQ(writtenTo(1).size(), 1u);
    // With none named, the one left is a lone host.
    ws->link.chooseDevice(QString());
    EXPECT_EQ(Transact(ws->link, *ws, request, true), 1);
    EXPECT_EQ(writtenTo(1).size(), 2u);
}

// The node itself, as hidapi and other programs may ask it: its ioctls answer as hidraw's.
TEST_F(HidrawLinkTest, NodeAnswersTheHidrawIoctls) {
    const int fd = ::open("/dev/hidraw0", O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    int size = 0;
    EXPECT_EQ(::ioctl(fd, HIDIOCGRDESCSIZE, &size), 0);
    EXPECT_EQ(size, node().reportDescriptor().size());
    hidraw_report_descriptor descriptor{};
    descriptor.size = static_cast<__u32>(size);
    EXPECT_EQ(::ioctl(fd, HIDIOCGRDESC, &descriptor), 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(descriptor.value), size),
              node().reportDescriptor());
    hidraw_devinfo info{};
    EXPECT_EQ(::ioctl(fd, HIDIOCGRAWINFO, &info), 0);
    EXPECT_EQ(info.bustype, 3u);
    EXPECT_EQ(static_cast<quint16>(info.vendor), 0x0483);
    EXPECT_EQ(static_cast<quint16>(info.product), 0x1234);
    char name[64] = {};
    EXPECT_EQ(::ioctl(fd, HIDIOCGRAWNAME(sizeof name), name), 18);
    EXPECT_STREQ(name, "Lumaro Voice Host");
    // No such hidraw request.
    EXPECT_EQ(::ioctl(fd, _IOR('H', 0x7F, int), &size), -1);
    EXPECT_EQ(errno, ENOTTY);
    ::close(fd);
    EXPECT_EQ(node().unansweredIoctls().size(), 1);
}

}  // namespace
}  // namespace zarvo::test
