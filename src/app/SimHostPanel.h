#pragma once

#include "simhost/HostCalls.h"

#include <QTimer>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zarvo {

class AudioPlayer;
class EmulatedHost;
class SharedHostFile;
class Workspace;

// "模拟主机": the simulated host as a window beside the main one. A caller keypad (a press is
// learned while 获取特征码 waits, else it is a call; while a learn waits the panel counts its
// time down, takes the keyboard into 特征码 and offers a press of a caller no one has
// registered yet), the double-sided display with its queue of
// waiting calls, the host's state at a glance, and its faults. What a press does is decided
// in simhost/ (pressCallerKey, HostCalls); this window shows it and plays the call's voice
// through the workspace's audio port.
class SimHostPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTickMs = 250;

    SimHostPanel(Workspace& ws, EmulatedHost& host, SharedHostFile& file, AudioPlayer& audio,
                 QWidget* parent = nullptr);
    // One simulated host with its state file.
    struct Host {
        EmulatedHost* host;
        SharedHostFile* file;
    };
    // Several simulated hosts (at least one): the panel shows one at a time, at first the
    // first, then the one the window's commands go to or the one picked in its list.
    SimHostPanel(Workspace& ws, std::vector<Host> hosts, AudioPlayer& audio,
                 QWidget* parent = nullptr);

    // Which of the hosts is shown (from 0); shows another.
    int shownHost() const;
    void showHost(int index);

    // Presses the keypad's code and key, as the button "按下" and Enter do.
    void press();
    // Presses a caller that neither the open table nor the host holds (按下新呼叫器).
    void pressFreshCaller();
    void setCode(const QString& featureCode, const QString& key = {});
    // Puts the panel to the right of `main` where the screen has room.
    void placeBeside(const QWidget& main);

    // What the panel shows, for tests and screenshots.
    QString frontText() const;
    QString statusText() const;
    QStringList waitingTexts() const;
    // "主机等待呼叫器按键，还剩 N 秒" while a learn waits; empty otherwise.
    QString learnWaitText() const;
    const HostCalls& calls() const { return m_calls; }

public slots:
    // Re-reads the host and redraws (the timer does so every kTickMs).
    void refresh();

Q_SIGNALS:
    // The simulated host shown was unplugged (by this panel or another process), on its node:
    // the same news a udev removal brings for a real host.
    void hostRemoved(const QString& devnode);

private:
    void toggleFault();
    void togglePlug();
    void showTable();
    void playVoice(const QString& voiceFile);
    void showDisplay();
    void fillCodes();
    QStringList tableCodes() const;
    void showLearnWait();

    void followChosenHost();

    Workspace& m_ws;
    std::vector<Host> m_hosts;
    EmulatedHost* m_host;
    SharedHostFile* m_file;
    QString m_followed;  // the window's choice of host, as last followed
    AudioPlayer& m_audio;
    bool m_wasPlugged = true;
    HostCalls m_calls;
    QTimer m_tick;
    bool m_blinkOn = true;
    bool m_learnWasWaiting = false;

    QComboBox* m_hostChoice = nullptr;
    QComboBox* m_code = nullptr;
    QLineEdit* m_key = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_learnWait = nullptr;
    QPushButton* m_pressFresh = nullptr;
    QLabel* m_front = nullptr;
    QLabel* m_back = nullptr;
    QListWidget* m_waiting = nullptr;
    QLabel* m_state = nullptr;
    QComboBox* m_fault = nullptr;
    QLabel* m_faultEffect = nullptr;
};

}  // namespace zarvo
