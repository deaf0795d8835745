#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zarvo {

// A file read only when it is a regular file. A FIFO would block the open or the reads, and a
// device such as /dev/zero never ends, so both are refused before a byte is read. The size is
// taken once, when opening, and no read goes past it: a file that grows meanwhile is read as
// it was.
class RegularFile {
public:
    enum class Status {
        Ok,
        CannotOpen,  // missing, no permission, a folder
        NotRegular,  // a FIFO, a device, a socket (also behind a symbolic link)
    };

    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    Status open(const QString& path);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // The size when it was opened.
    qint64 size() const { return m_size; }
    qint64 pos() const { return m_pos; }
    bool seek(qint64 pos);
    // Up to max bytes from pos(), never past size(); 0 at the end, -1 on a read error.
    qint64 read(char* data, qint64 max);
    // The bytes from pos() to size(); nothing on a read error or when the file ends early.
    std::optional<QByteArray> readRest();

private:
    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_pos = 0;
};

}  // namespace zarvo
