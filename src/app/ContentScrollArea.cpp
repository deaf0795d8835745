#include "app/ContentScrollArea.h"

#include <QScrollBar>
#include <QStyle>

namespace zarvo {

ContentScrollArea::ContentScrollArea(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QSize ContentScrollArea::sizeHint() const {
    if (widget() == nullptr) return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
}

QSize ContentScrollArea::minimumSizeHint() const {
    // As wide as the contents (and a vertical scroll bar) need; as low as a few lines.
    if (widget() == nullptr) return QScrollArea::minimumSizeHint();
    const int frame = 2 * frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QSize(widget()->minimumSizeHint().width() + bar + frame,
                 4 * fontMetrics().height() + frame);
}

}  // namespace zarvo
