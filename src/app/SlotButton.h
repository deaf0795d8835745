#pragma once

#include <QPushButton>

namespace zarvo {

// A voice slot: a push button whose caption is the full path of its MP3 file. The caption is
// drawn shortened at the front so that the file name stays readable; text() is the full path.
class SlotButton : public QPushButton {
    Q_OBJECT
public:
    SlotButton(int index, QWidget* parent = nullptr);
    int index() const { return m_index; }

Q_SIGNALS:
    // Left button down or a key down: the slot goes into the preview.
    void activated(int index);
    void doubleClicked(int index);
    void menuRequested(int index, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index;
};

}  // namespace zarvo
