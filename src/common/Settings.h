#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

namespace zarvo {

// The profile: integer and text values by section and name, read with a default at every use
// and written at the moment they change.
class Settings {
public:
    virtual ~Settings() = default;
    virtual int readInt(const QString& section, const QString& name, int def) = 0;
    virtual QString readText(const QString& section, const QString& name, const QString& def) = 0;
    // True when the value reached the profile's file. A caller reports a false result with
    // failureMessage().
    [[nodiscard]] virtual bool writeInt(const QString& section, const QString& name, int value) = 0;
    [[nodiscard]] virtual bool writeText(const QString& section, const QString& name,
                                         const QString& value) = 0;
    // What to tell the user after a write returned false: the file and the cause.
    virtual QString failureMessage() const = 0;
};

// QSettings in INI format. The default file is ~/.config/Lumaro/Zarvo.ini.
class IniSettings : public Settings {
public:
    IniSettings();                              // the user's profile
    explicit IniSettings(const QString& path);  // a given file (tests, --home)
    ~IniSettings() override;

    int readInt(const QString& section, const QString& name, int def) override;
    QString readText(const QString& section, const QString& name, const QString& def) override;
    bool writeInt(const QString& section, const QString& name, int value) override;
    bool writeText(const QString& section, const QString& name, const QString& value) override;
    QString failureMessage() const override { return m_failure; }

    QString fileName() const;

private:
    bool write(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> m_settings;
    QString m_failure;
};

}  // namespace zarvo
