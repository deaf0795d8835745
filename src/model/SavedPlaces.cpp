/*
 * Stores window places and column widths as comma-separated whole numbers in the settings and
 * reads them back. Reading is all or nothing: a missing, malformed or unusable text gives no value
 * instead of a partly filled one, and the caller then has to use its own default.
 */
#include "model/SavedPlaces.h"

#include "common/Settings.h"
#include "common/SettingsKeys.h"

#include <QStringList>

namespace zarvo {

namespace {
// Whole numbers separated by commas, `count` of them (any count when count is negative).
std::optional<std::vector<int>> numbers(const QString& text, int count) {
    const QStringList parts = text.split(QLatin1Char(','));
    // Splitting an empty text still gives one empty part, so emptiness is tested by itself. An
    // empty part such as the third in "1,2,,4" fails in toInt below.
    if (text.isEmpty() || (count >= 0 && parts.size() != count)) return std::nullopt;
    std::vector<int> out;
    for (const QString& p : parts) {
        bool ok = false;
        const int n = p.trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
        out.push_back(n);
    }
    return out;
}

QString joined(const std::vector<int>& values) {
    QStringList parts;
    for (int v : values) parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}
}  // namespace

QString SavedPlaces::text(const placement::WindowGeometry& g) {
    return joined({g.framePosition.x(), g.framePosition.y(), g.size.width(), g.size.height()});
}

std::optional<placement::WindowGeometry> SavedPlaces::parse(const QString& text) {
    const std::optional<std::vector<int>> n = numbers(text, 4);
    // The position may be negative, as on a screen left of the main one, but the size may not:
    // "-8,0,800,600" is taken, "0,0,0,600" is not.
    if (!n || (*n)[2] <= 0 || (*n)[3] <= 0) return std::nullopt;
    return placement::WindowGeometry{QPoint((*n)[0], (*n)[1]), QSize((*n)[2], (*n)[3])};
}

std::optional<placement::WindowGeometry> SavedPlaces::mainWindow() const {
    return parse(m_settings.readText(keys::kZarvo, keys::kMainWindowPlace, QString()));
}

bool SavedPlaces::setMainWindow(const placement::WindowGeometry& g) {
    return m_settings.writeText(keys::kZarvo, keys::kMainWindowPlace, text(g));
}

std::optional<placement::WindowGeometry> SavedPlaces::simHostPanel() const {
    return parse(m_settings.readText(keys::kZarvo, keys::kSimHostPanelPlace, QString()));
}

bool SavedPlaces::setSimHostPanel(const placement::WindowGeometry& g) {
    return m_settings.writeText(keys::kZarvo, keys::kSimHostPanelPlace, text(g));
}

std::vector<int> SavedPlaces::columnWidths(int count) const {
    const std::optional<std::vector<int>> widths =
        numbers(m_settings.readText(keys::kZarvo, keys::kGridColumnWidths, QString()), count);
    // Widths saved for another number of columns are dropped whole, since they could not be
    // matched to the columns. One width of 0 or less discards the rest too.
    if (!widths) return {};
    for (int w : *widths)
        if (w <= 0) return {};
    return *widths;
}

bool SavedPlaces::setColumnWidths(const std::vector<int>& widths) {
    return m_settings.writeText(keys::kZarvo, keys::kGridColumnWidths, joined(widths));
}

}  // namespace zarvo
