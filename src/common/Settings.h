#pragma once

#include <QString>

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
    virtual void writeInt(const QString& section, const QString& name, int value) = 0;
    virtual void writeText(const QString& section, const QString& name, const QString& value) = 0;
};

// QSettings in INI format. The default file is ~/.config/Lumaro/Zarvo.ini.
class IniSettings : public Settings {
public:
    IniSettings();                              // the user's profile
    explicit IniSettings(const QString& path);  // a given file (tests, --home)
    ~IniSettings() override;

    int readInt(const QString& section, const QString& name, int def) override;
    QString readText(const QString& section, const QString& name, const QString& def) override;
    void writeInt(const QString& section, const QString& name, int value) override;
    void writeText(const QString& section, const QString& name, const QString& value) override;

    QString fileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
};

}  // namespace zarvo
