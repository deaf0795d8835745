#include "common/Settings.h"

#include "common/WriteFailure.h"

#include <QCoreApplication>
#include <QSettings>

namespace zarvo {

namespace {
QString key(const QString& section, const QString& name) {
    return section + QLatin1Char('/') + name;
}
}  // namespace

IniSettings::IniSettings()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Lumaro"), QStringLiteral("Zarvo"))) {}

IniSettings::IniSettings(const QString& path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

IniSettings::~IniSettings() = default;

int IniSettings::readInt(const QString& section, const QString& name, int def) {
    const QVariant v = m_settings->value(key(section, name));
    if (!v.isValid()) return def;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : def;
}

QString IniSettings::readText(const QString& section, const QString& name, const QString& def) {
    const QVariant v = m_settings->value(key(section, name));
    return v.isValid() ? v.toString() : def;
}

bool IniSettings::writeInt(const QString& section, const QString& name, int value) {
    return write(key(section, name), value);
}

bool IniSettings::writeText(const QString& section, const QString& name, const QString& value) {
    return write(key(section, name), value);
}

bool IniSettings::write(const QString& key, const QVariant& value) {
    // QSettings keeps its first error for good, so after a failure a fresh object (which reads
    // the file again) tells whether this write gets through. Values that did not reach the
    // file stay in Qt's cache of it and go with the next sync that succeeds.
    if (m_settings->status() != QSettings::NoError)
        m_settings = std::make_unique<QSettings>(m_settings->fileName(), QSettings::IniFormat);
    m_settings->setValue(key, value);
    m_settings->sync();
    // A format error is about what was read; the file was written all the same.
    if (m_settings->status() != QSettings::AccessError) return true;
    const QString path = m_settings->fileName();
    m_failure =
        QCoreApplication::translate("Settings", "设置文件 %1 无法写入（%2），设置没有保存！")
            .arg(path, writeFailureCause(path));
    return false;
}

QString IniSettings::fileName() const {
    return m_settings->fileName();
}

}  // namespace zarvo
