#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace zarvo {

// The nine voice slots of the row being edited. A slot's value is its button caption: the full
// path of an MP3 file, or empty for no voice. This class is the only copy of the captions; the
// window's buttons mirror it through captionChanged.
//
// Index 0..7 are "语音1".."语音8", index 8 is "提示音". Loops over all slots run in index order;
// anything written out (database columns, the joined voice file) takes the notice voice first.
class VoiceSlots : public QObject {
    Q_OBJECT
public:
    static constexpr int kCount = 9;
    static constexpr int kNotice = 8;
    // Button identifiers by index: 语音1..语音8, then 提示音.
    static const std::array<int, kCount> kButtonIds;

    explicit VoiceSlots(QObject* parent = nullptr);

    // "语音1".."语音8", "提示音"; empty for an index out of range.
    static QString label(int index);
    // The label in the program's language, for the window and its messages. label() stays the
    // name in table files and on the command line.
    static QString shownLabel(int index);
    // Slot index of a button identifier, -1 when the button is not a slot.
    static int indexOfButton(int id);
    // Slot indexes in write order: 8, 0, 1, ..., 7.
    static std::array<int, kCount> writeOrderIndexes();
    // Labels in write order: "提示音", "语音1", ..., "语音8".
    static QStringList labelsInWriteOrder();

    QString caption(int index) const;
    void setCaption(int index, const QString& text);
    // ClearVoiceSlots: every caption empty, the notice voice included.
    void clear();
    bool anyFilled() const;
    // Captions in write order: notice voice, then voices 1..8.
    QStringList inWriteOrder() const;
    // Sets all nine captions from a list in write order (missing entries become empty).
    void setFromWriteOrder(const QStringList& captions);

    // The grid row the slots were last filled for, -1 for none. Emptying the slots keeps it:
    // they still belong to that row.
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }

Q_SIGNALS:
    void captionChanged(int index, const QString& text);

private:
    std::array<QString, kCount> m_captions;
    int m_row = -1;
};

}  // namespace zarvo
