/*
 * Holds the nine captions and converts between index order and write order. Changes go through
 * setCaption, which signals only real changes; the list functions take their order from
 * writeOrderIndexes, so reading out and setting back agree.
 */
#include "model/VoiceSlots.h"

namespace zarvo {

// Position is the slot index: indexOfButton(1031) gives 2, so reordering would attach buttons to
// other slots.
const std::array<int, VoiceSlots::kCount> VoiceSlots::kButtonIds = {1017, 1076, 1031, 1049, 1052,
                                                                    1022, 1024, 1028, 1037};

VoiceSlots::VoiceSlots(QObject* parent) : QObject(parent) {}

QString VoiceSlots::label(int index) {
    if (index < 0 || index >= kCount) return {};
    if (index == kNotice) return QStringLiteral("提示音");
    return QStringLiteral("语音%1").arg(index + 1);
}

QString VoiceSlots::shownLabel(int index) {
    if (index < 0 || index >= kCount) return {};
    if (index == kNotice) return tr("提示音");
    return tr("语音%1").arg(index + 1);
}

int VoiceSlots::indexOfButton(int id) {
    for (int i = 0; i < kCount; ++i) {
        if (kButtonIds[i] == id) return i;
    }
    return -1;
}

std::array<int, VoiceSlots::kCount> VoiceSlots::writeOrderIndexes() {
    return {kNotice, 0, 1, 2, 3, 4, 5, 6, 7};
}

QStringList VoiceSlots::labelsInWriteOrder() {
    QStringList out;
    for (int i : writeOrderIndexes()) out << label(i);
    return out;
}

QString VoiceSlots::caption(int index) const {
    if (index < 0 || index >= kCount) return {};
    return m_captions[index];
}

void VoiceSlots::setCaption(int index, const QString& text) {
    if (index < 0 || index >= kCount) return;
    // Stops a receiver that sets the same text again from causing endless signals.
    if (m_captions[index] == text) return;
    m_captions[index] = text;
    // Emitted after the store, so a receiver calling caption(index) sees the new text.
    Q_EMIT captionChanged(index, text);
}

void VoiceSlots::clear() {
    for (int i = 0; i < kCount; ++i) setCaption(i, QString());
}

bool VoiceSlots::anyFilled() const {
    for (const QString& c : m_captions) {
        if (!c.isEmpty()) return true;
    }
    return false;
}

QStringList VoiceSlots::inWriteOrder() const {
    QStringList out;
    for (int i : writeOrderIndexes()) out << m_captions[i];
    return out;
}

void VoiceSlots::setFromWriteOrder(const QStringList& captions) {
    const auto order = writeOrderIndexes();
    // Entry 0 goes to slot 8, entry 3 to slot 2. value(k) yields an empty string past the list's
    // end; entries beyond the ninth are ignored.
    for (int k = 0; k < kCount; ++k) setCaption(order[k], captions.value(k));
}

}  // namespace zarvo
