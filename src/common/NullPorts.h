#pragma once

// Ports for fronts that have no dialogs and no sound: the command line and the benchmarks.

#include "common/AudioPlayer.h"
#include "common/FilePicker.h"

namespace zarvo {

// Every dialog is cancelled: file names come as arguments instead.
class NullFilePicker : public FilePicker {
public:
    QString openFile(const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
};

// Nothing can be opened, so the preview always reads length 0.
class NullAudioPlayer : public AudioPlayer {
public:
    bool open(const QString&) override { return false; }
    bool isOpen() const override { return false; }
    qint64 lengthMs() override { return 0; }
    qint64 positionMs() override { return 0; }
    void play() override {}
    void playFrom(qint64) override {}
    void pause() override {}
    void resume() override {}
    void stop() override {}
    void close() override {}
};

}  // namespace zarvo
