#pragma once

#include "common/LogSink.h"

class QListWidget;

namespace zarvo {

// The test-data log shown in list box 1033: lines appended unsorted, the newest selectable,
// the last kMaxLines kept.
class ListLogSink : public LogSink {
public:
    static constexpr int kMaxLines = 5000;

    ListLogSink() = default;
    explicit ListLogSink(QListWidget* list) : m_list(list) {}
    void setList(QListWidget* list) { m_list = list; }

    void append(const QString& line) override;
    void selectLast() override;

private:
    QListWidget* m_list = nullptr;
};

}  // namespace zarvo
