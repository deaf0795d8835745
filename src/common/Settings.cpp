#include "common/Settings.h"

#include <QSettings>

namespace zarvo {

namespace {
QString key(const QString& section, const QString& name) { return section + QLatin1Char('/') + name; }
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

void IniSettings::writeInt(const QString& section, const QString& name, int value) {
    m_settings->setValue(key(section, name), value);
    m_settings->sync();
}

void IniSettings::writeText(const QString& section, const QString& name, const QString& value) {
    m_settings->setValue(key(section, name), value);
    m_settings->sync();
}

QString IniSettings::fileName() const { return m_settings->fileName(); }

}  // namespace zarvo
