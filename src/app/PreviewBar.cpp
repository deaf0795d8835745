/*
 * Builds the row of preview buttons and the trackbar, and keeps both in step with the preview
 * controller. Clicks and releases on the trackbar go to the controller; its stateChanged signal
 * brings the new state back, and showPreviewState copies that to the widgets. The bar keeps no
 * playback state of its own.
 */
#include "app/PreviewBar.h"

#include "app/Artwork.h"
#include "app/ControlIds.h"
#include "app/PartControls.h"
#include "operations/Workspace.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSlider>

#include <algorithm>
#include <array>
#include <limits>

namespace zarvo {

using parts::px;

namespace {
// One row of the button table: the control number, the icon, the untranslated tooltip and the
// controller method a click calls.
struct PreviewButton {
    int id;
    artwork::Media icon;
    const char* tip;
    void (PreviewController::*click)();
};
// Left to right: play, pause, forward, backward, stop.
const std::array<PreviewButton, 5> kPreviewButtons{{
    {ids::kPlayButton, artwork::Media::Play, QT_TRANSLATE_NOOP("zarvo::PreviewBar", "播放"),
     &PreviewController::play},
    {ids::kPauseButton, artwork::Media::Pause, QT_TRANSLATE_NOOP("zarvo::PreviewBar", "暂停"),
     &PreviewController::pause},
    {ids::kForwardButton, artwork::Media::Forward, QT_TRANSLATE_NOOP("zarvo::PreviewBar", "快进"),
     &PreviewController::forward},
    {ids::kBackwardButton, artwork::Media::Backward, QT_TRANSLATE_NOOP("zarvo::PreviewBar", "快退"),
     &PreviewController::backward},
    {ids::kStopButton, artwork::Media::Stop, QT_TRANSLATE_NOOP("zarvo::PreviewBar", "停止"),
     &PreviewController::stop},
}};
}  // namespace

PreviewBar::PreviewBar(Workspace& ws, QWidget* parent)
    : QGroupBox(tr("语音试听"), parent), m_ws(ws) {
    // The five buttons, then the trackbar taking the rest of the row.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(60), px(2), px(8), px(2));
    row->setSpacing(px(0.75));
    for (const PreviewButton& pb : kPreviewButtons) {
        QPushButton* b = parts::button(QString(), pb.id, this);
        b->setFixedSize(px(17), px(17));
        b->setIcon(artwork::mediaIcon(pb.icon));
        // The table holds only marked source texts; the lookup happens here, when the bar is
        // built, and needs the same context, zarvo::PreviewBar, as the marks.
        b->setToolTip(tr(pb.tip));
        b->setEnabled(false);
        row->addWidget(b);
        // The method pointer is copied into the lambda, which then calls it on the workspace's
        // preview at click time.
        connect(b, &QPushButton::clicked, this,
                [this, click = pb.click] { (m_ws.preview.*click)(); });
    }
    m_trackbar = parts::named(new QSlider(Qt::Horizontal, this), ids::kTrackbar);
    m_trackbar->setEnabled(false);
    m_trackbar->setRange(0, 0);
    parts::elastic(m_trackbar, px(60));
    row->addSpacing(px(8));
    row->addWidget(m_trackbar, 1);
    m_trackbar->installEventFilter(this);

    connect(&m_ws.preview, &PreviewController::stateChanged, this, &PreviewBar::showPreviewState);
    showPreviewState();
}

void PreviewBar::showPreviewState() {
    const PreviewController& p = m_ws.preview;
    const PreviewController::Buttons b = p.buttons();
    findChild<QWidget*>(QString::number(ids::kPlayButton))->setEnabled(b.play);
    findChild<QWidget*>(QString::number(ids::kPauseButton))->setEnabled(b.pause);
    findChild<QWidget*>(QString::number(ids::kStopButton))->setEnabled(b.stop);
    findChild<QWidget*>(QString::number(ids::kForwardButton))->setEnabled(b.forward);
    findChild<QWidget*>(QString::number(ids::kBackwardButton))->setEnabled(b.backward);
    m_trackbar->setEnabled(p.trackbarEnabled());
    // Moving the thumb from code must not look like a change made by the user, so the slider's
    // signals are held back until the function returns.
    const QSignalBlocker block(m_trackbar);
    constexpr qint64 low = std::numeric_limits<int>::min();
    constexpr qint64 high = std::numeric_limits<int>::max();
    // The controller counts in 64 bits and the slider in int: a maximum of 3000000000 becomes
    // 2147483647, and a negative one becomes 0. The range must be set before the value, because
    // the slider clips a value to its present range: with 0 to 0 still in force, position 500
    // would end at 0.
    m_trackbar->setRange(0, static_cast<int>(std::clamp<qint64>(p.trackbarMaximum(), 0, high)));
    m_trackbar->setValue(static_cast<int>(std::clamp(p.trackbarPosition(), low, high)));
}

bool PreviewBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_trackbar && event->type() == QEvent::MouseButtonRelease &&
        m_trackbar->isEnabled()) {
        // After the slider's own handling, so that the preview has the last word on the thumb.
        const int x = qRound(static_cast<QMouseEvent*>(event)->globalPosition().x());
        // The event is gone by the time the queued call runs, so only its x is carried over. The
        // slider's edges are read in the call itself, in the same global coordinates, which lets
        // the controller work out the proportion.
        QMetaObject::invokeMethod(
            this,
            [this, x] {
                const QPoint left = m_trackbar->mapToGlobal(QPoint(0, 0));
                const QPoint right = m_trackbar->mapToGlobal(QPoint(m_trackbar->width(), 0));
                m_ws.preview.seek(x, left.x(), right.x());
            },
            Qt::QueuedConnection);
    }
    return QGroupBox::eventFilter(watched, event);
}

}  // namespace zarvo
