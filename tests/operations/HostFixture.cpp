/*
 * Puts a named table through the store, the open file and the loader, and cuts the host's recorded
 * reports down to their payloads.
 */
#include "operations/HostFixture.h"

#include "operations/TableLoader.h"

namespace zarvo::test {

void HostFixture::openFileWith(const QString& name, std::vector<RelationRow> rows) {
    for (RelationRow& r : rows) {
        r.fileName = name;
        ASSERT_TRUE(ws->store.InsertRow(r));
    }
    ASSERT_TRUE(ws->file.open(name));
    LoadTable(*ws);
}

std::vector<QByteArray> HostFixture::writtenPayloads() const {
    std::vector<QByteArray> out;
    for (const Report& r : host->written()) {
        // The data length N. Three bytes before the data and one after it make N + 4: 01C001003D
        // has N = 1 and five bytes.
        const int n = r[5];
        out.push_back(QByteArray(reinterpret_cast<const char*>(r.data() + 3), n + 4));
    }
    return out;
}

}  // namespace zarvo::test
