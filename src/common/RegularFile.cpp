/*
 * Reads a regular file through a POSIX descriptor and refuses to open any other kind. open fixes
 * the size, and seek, read and readRest then work on one position within that size. read moves the
 * position on, and readRest calls read until the end is reached.
 */
#include "common/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zarvo {

RegularFile::~RegularFile() {
    close();
}

RegularFile::Status RegularFile::open(const QString& path) {
    close();
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO without a writer would wait for one.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Status::CannotOpen;
    struct stat st {};
    // Asked of the descriptor, not the path, so that the file checked is the one that was opened.
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return Status::CannotOpen;
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Status::CannotOpen;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Status::NotRegular;
    }
    m_fd = fd;
    m_size = st.st_size;
    m_pos = 0;
    return Status::Ok;
}

void RegularFile::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_pos = 0;
}

bool RegularFile::seek(qint64 pos) {
    // pos may equal the size; read then returns 0.
    if (m_fd < 0 || pos < 0 || pos > m_size) return false;
    m_pos = pos;
    return true;
}

qint64 RegularFile::read(char* data, qint64 max) {
    if (m_fd < 0) return -1;
    // Bytes appended after open are not read: with size 10 and position 8, a request for 4 gets at
    // most 2.
    const qint64 want = std::min(max, m_size - m_pos);
    if (want <= 0) return 0;
    ssize_t n;
    do {
        n = ::pread(m_fd, data, static_cast<size_t>(want), static_cast<off_t>(m_pos));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return -1;
    m_pos += n;
    return n;
}

std::optional<QByteArray> RegularFile::readRest() {
    if (m_fd < 0) return std::nullopt;
    QByteArray bytes(m_size - m_pos, Qt::Uninitialized);
    qint64 got = 0;
    // One read may return fewer bytes than asked for.
    while (got < bytes.size()) {
        const qint64 n = read(bytes.data() + got, bytes.size() - got);
        if (n <= 0) return std::nullopt;  // an error, or the file was cut short meanwhile
        got += n;
    }
    return bytes;
}

}  // namespace zarvo
