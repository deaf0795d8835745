/*
 * Shows a frameless progress window driven by the caller: start() resets and shows it,
 * setPosition() moves the bar, and the caller polls cancelFlag(). The button merely sets the flag
 * and hides the window, so ending the work is left to the caller, and the click arrives only while
 * events are processed.
 */
#include "app/CProgressDlg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zarvo {

namespace {
const QColor kBackground(10, 100, 120);
const QColor kText(200, 200, 200);
const QColor kBarPart(20, 20, 20);
}  // namespace

CProgressDlg::CProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("179"));
    setAttribute(Qt::WA_StyledBackground, false);

    m_label = new QLabel(tr("正在搜索频率........................................"), this);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("1054"));
    // Holds only until start() sets the caller's maximum.
    m_bar->setRange(0, 60000);
    m_bar->setTextVisible(false);
    m_cancelButton = new QPushButton(tr("取消搜索"), this);
    m_cancelButton->setAutoDefault(false);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    pal.setColor(QPalette::WindowText, kText);
    setPalette(pal);
    setAutoFillBackground(true);
    QPalette labelPal = m_label->palette();
    labelPal.setColor(QPalette::Window, kBackground);
    labelPal.setColor(QPalette::WindowText, kText);
    m_label->setPalette(labelPal);
    m_label->setAutoFillBackground(true);
    QPalette barPal = m_bar->palette();
    barPal.setColor(QPalette::Base, kBarPart);
    barPal.setColor(QPalette::Window, kBarPart);
    barPal.setColor(QPalette::Highlight, kText);
    m_bar->setPalette(barPal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_cancelButton);
    row->addStretch();
    layout->addLayout(row);
    setFixedSize(360, 110);

    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        m_cancel = 1;
        hide();
    });
}

void CProgressDlg::start(int maximum) {
    // Cleared before the window appears, so a cancel from an earlier run cannot stop the new one.
    m_cancel = 0;
    m_bar->setRange(0, maximum);
    m_bar->setValue(0);
    centre();
    show();
    raise();
    // repaint() draws immediately, whereas update() would wait for an event loop that a busy
    // caller may not reach.
    repaint();
}

void CProgressDlg::setPosition(int value) {
    m_bar->setValue(value);
    m_bar->repaint();
}

void CProgressDlg::centre() {
    QRect area;
    if (parentWidget() != nullptr && parentWidget()->isVisible())
        area = parentWidget()->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    // Aligns the two centres: a parent frame of 800 by 600 at (100, 100) puts this 360 by 110
    // window at (320, 345). With neither a visible parent nor a screen, the area is invalid and
    // the window stays put.
    if (area.isValid()) move(area.center() - rect().center());
}

void CProgressDlg::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    p.setPen(kText.darker(160));
    // A one-pixel pen draws the right and bottom edges just outside the given rectangle, so it is
    // shrunk by one to keep them visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QDialog::paintEvent(event);
}

}  // namespace zarvo
