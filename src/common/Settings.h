#pragma once

#include <QString>
#include <QVariant>

#include <functional>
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

    // One read-modify-write of the profile, whole: `step` reads the profile's latest values
    // and writes what it changes, and no other program writes the profile in between. The
    // writes reach the file together when `step` ends. False when they did not (reported
    // with failureMessage()) or `step` returned false, which it does before writing anything.
    [[nodiscard]] virtual bool update(const std::function<bool(Settings&)>& step) {
        return step(*this);
    }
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
    // Under an flock(2) lock on "FILE.update-lock" beside the profile, held from the re-read
    // to the write; every single write goes this way too.
    bool update(const std::function<bool(Settings&)>& step) override;

    QString fileName() const;

private:
    bool write(const QString& key, const QVariant& value);
    // Writes what was set to the file; false with m_failure set when it did not get there.
    bool sync();

    std::unique_ptr<QSettings> m_settings;
    QString m_failure;
    bool m_inUpdate = false;
};

}  // namespace zarvo
