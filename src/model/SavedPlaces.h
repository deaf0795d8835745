#pragma once

#include "model/WindowPlacement.h"

#include <QString>

#include <optional>
#include <vector>

namespace zarvo {

class Settings;

// Where the user left the windows: the main window's frame position and size, the grid's
// column widths and the simulated host's panel, kept in the profile's section "Zarvo" and
// restored on the next start (fitted to the screen then, placement::restored).
class SavedPlaces {
public:
    explicit SavedPlaces(Settings& settings) : m_settings(settings) {}

    std::optional<placement::WindowGeometry> mainWindow() const;
    [[nodiscard]] bool setMainWindow(const placement::WindowGeometry& g);
    std::optional<placement::WindowGeometry> simHostPanel() const;
    [[nodiscard]] bool setSimHostPanel(const placement::WindowGeometry& g);
    // The widths of the grid's columns in their own order, `count` of them, each above 0;
    // empty when none were saved or they do not fit `count`.
    std::vector<int> columnWidths(int count) const;
    [[nodiscard]] bool setColumnWidths(const std::vector<int>& widths);

    // "x,y,width,height" of a frame position and a size; nullopt for a text that is not one
    // (an empty size included).
    static QString text(const placement::WindowGeometry& g);
    static std::optional<placement::WindowGeometry> parse(const QString& text);

private:
    Settings& m_settings;
};

}  // namespace zarvo
