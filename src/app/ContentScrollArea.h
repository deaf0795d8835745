#pragma once

#include <QScrollArea>

namespace zarvo {

// A scroll area that asks for room for the whole of its contents, so a window around it opens
// at its full size where the screen has room and scrolls only where it has not (a window is
// kept on its screen by WindowsOnScreen). The contents take the area's width.
class ContentScrollArea : public QScrollArea {
public:
    explicit ContentScrollArea(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

}  // namespace zarvo
