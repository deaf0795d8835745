#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

// How the main window's parts build their controls. The layout is kept in dialog units as the
// desktop template gave it; one unit is 1.5 pixels for a 9-point font.
namespace zarvo::parts {

inline constexpr double kPixelsPerUnit = 1.5;

inline int px(double units) {
    return static_cast<int>(units * kPixelsPerUnit + 0.5);
}

// Names a control by its resource number (ids::...), by which CZarvoDlg::control finds it.
template <typename W>
W* named(W* w, int id) {
    w->setObjectName(QString::number(id));
    return w;
}

inline QLabel* label(const QString& text, QWidget* parent,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(align);
    return l;
}

inline QPushButton* button(const QString& text, int id, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    // Enter in the window never presses a button it did not land on.
    b->setAutoDefault(false);
    return named(b, id);
}

// A widget whose text changes while the program runs: the room it gets comes from the layout,
// never from its text, so a long path cannot widen the window.
template <typename W>
W* elastic(W* w, int minimumWidth) {
    w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
    w->setMinimumWidth(minimumWidth);
    return w;
}

}  // namespace zarvo::parts
