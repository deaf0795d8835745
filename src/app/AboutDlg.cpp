/*
 * Builds a small about box entirely in its constructor: an information icon beside three lines of
 * text, and below them a default button that accepts the dialog.
 */
#include "app/AboutDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zarvo {

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("100"));
    setWindowTitle(tr("关于 Zarvo"));

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* lines = new QVBoxLayout;
    for (const QString& line : {tr("Lumaro 无线语音呼叫系统"), tr("Zarvo语音主机设置软件 1.0版"),
                                tr("版权所有 (C) Lumaro")})
        lines->addWidget(new QLabel(line, this));
    auto* ok = new QPushButton(tr("确定"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(10);
    top->addLayout(lines);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    // The hint is read only after both layouts are filled, so the fixed size fits the translated
    // texts. expandedTo takes the larger of each dimension, giving a width of at least 320 and the
    // hint's own height.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

}  // namespace zarvo
