#pragma once

#include <QGroupBox>

class QSlider;

namespace zarvo {

class Workspace;

// 语音试听: play, pause, forward, backward and stop, and the trackbar, as the preview allows them.
class PreviewBar : public QGroupBox {
    Q_OBJECT
public:
    PreviewBar(Workspace& ws, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPreviewState();

    Workspace& m_ws;
    QSlider* m_trackbar = nullptr;
};

}  // namespace zarvo
