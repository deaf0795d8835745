/*
 * Lays out one row of status text, presence text and picture, progress bar, cancel button and
 * marker, and keeps it current through signals. The workspace drives the bar's value and the
 * transfer's figures, its preview drives the status text, and the presence object drives the
 * presence text and the picture by two separate signals. The constructor also fills in first
 * values, since a signal tells only of later changes.
 */
#include "app/StatusRow.h"

#include "app/Artwork.h"
#include "app/ControlIds.h"
#include "app/PartControls.h"
#include "operations/HostSelection.h"
#include "operations/TransferStatus.h"
#include "operations/Workspace.h"

#include <QHBoxLayout>
#include <QProgressBar>

namespace zarvo {

using parts::px;

StatusRow::StatusRow(Workspace& ws, HostPresence& presence, QWidget* parent)
    : QWidget(parent), m_ws(ws) {
    m_status = parts::named(parts::label(tr("待命"), this), ids::kStatusText);
    parts::elastic(m_status, px(60));
    m_presenceText =
        parts::named(parts::label(tr("没有找到设备"), this, Qt::AlignCenter), ids::kPresenceText);
    m_presencePicture = parts::named(new QLabel(this), ids::kPresencePicture);
    m_presencePicture->setAlignment(Qt::AlignCenter);
    m_presencePicture->setFixedSize(px(13), px(12));
    m_progress = parts::named(new QProgressBar(this), ids::kProgressBar);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(px(12));
    parts::elastic(m_progress, px(60));
    // While a transfer runs, the bar carries its figures and gives room to its 取消 button.
    m_stop = new QPushButton(tr("取消"), this);
    m_stop->setAutoDefault(false);
    m_stop->setFixedHeight(px(12));
    m_stop->hide();
    m_marker = parts::named(parts::label(tr("专"), this, Qt::AlignCenter), ids::kTestMarker);
    m_marker->setFixedWidth(px(10));
    // The marker comes and goes without moving the bar.
    QSizePolicy markerPolicy = m_marker->sizePolicy();
    markerPolicy.setRetainSizeWhenHidden(true);
    m_marker->setSizePolicy(markerPolicy);
    m_marker->hide();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(4), 0, px(1), 0);
    row->setSpacing(px(1));
    // The factors are relative weights: of 527 parts of shared width the text gets 229 and the bar
    // 298, while the widgets added without a factor do not compete for it.
    row->addWidget(m_status, 229);
    row->addWidget(m_presenceText);
    row->addWidget(m_presencePicture);
    row->addWidget(m_progress, 298);
    row->addWidget(m_stop);
    row->addSpacing(px(3));
    row->addWidget(m_marker);

    m_progress->setRange(0, 100);
    m_progress->setValue(m_ws.progress());
    connect(&m_ws, &Workspace::progressChanged, m_progress, &QProgressBar::setValue);
    connect(&m_ws, &Workspace::transferChanged, this, &StatusRow::showTransfer);
    connect(m_stop, &QPushButton::clicked, this, [this] { m_ws.requestCancel(); });
    // Once showStopping has set the flag, a change in the preview no longer replaces its text.
    connect(&m_ws.preview, &PreviewController::stateChanged, this, [this] {
        if (!m_stopping) m_status->setText(m_ws.preview.statusText());
    });
    m_status->setText(m_ws.preview.statusText());

    connect(&presence, &HostPresence::stateChanged, this, &StatusRow::showPresence);
    connect(&presence, &HostPresence::searched, this, [this](bool found) {
        showPresencePicture(found ? artwork::kHostFoundBitmap : artwork::kHostMissingBitmap);
    });
    showPresencePicture(artwork::kHostMissingBitmap);
}

void StatusRow::showStopping() {
    m_stopping = true;
    m_status->setText(tr("正在停止"));
}

// The host list and the choice are read only while showPresence runs, so the last state is shown
// again to pick up a change in them.
void StatusRow::showHosts() {
    showPresence(m_state);
}

void StatusRow::setMarkerShown(bool shown) {
    m_marker->setVisible(shown);
}

void StatusRow::showPresence(HostPresence::State state) {
    m_state = state;
    switch (state) {
        case HostPresence::State::NotFound:
            m_presenceText->setText(tr("没有找到设备"));
            break;
        case HostPresence::State::Connected: {
            // Of several hosts, the one the commands go to.
            const QString several =
                severalHostsText(m_ws.link.lastHosts(), m_ws.link.chosenDevice());
            // An empty text from severalHostsText means there is nothing to tell apart, and the
            // plain words are used.
            m_presenceText->setText(several.isEmpty() ? tr("设备已连接") : several);
            break;
        }
        case HostPresence::State::Disconnected:
            m_presenceText->setText(tr("设备已断开"));
            break;
    }
}

void StatusRow::showPresencePicture(int bitmapId) {
    m_presencePicture->setPixmap(artwork::presenceBitmap(bitmapId, m_presencePicture->size()));
    // The id stays readable on the label, since a pixmap does not tell which bitmap it was made
    // from.
    m_presencePicture->setProperty("bitmap", bitmapId);
}

// The button's hidden flag doubles as the record of whether a transfer is on display, so showing
// and hiding happen once per transfer while the format changes with each report. isHidden() is
// asked rather than isVisible(), which is also false while the window itself is not shown.
void StatusRow::showTransfer(const TransferStatus& status) {
    if (status.running) {
        m_progress->setFormat(transferText(status));
        if (m_stop->isHidden()) {
            m_progress->setTextVisible(true);
            m_stop->show();
        }
    } else if (!m_stop->isHidden()) {
        m_stop->hide();
        m_progress->setTextVisible(false);
    }
}

void StatusRow::showWord(const QString& word) {
    m_status->setText(word);
}

}  // namespace zarvo
