#pragma once
// A writable copy of the delivered data, for window tests that save into it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace varenzo {

// Copies every delivered file into `dir`, over what is there, readable and writable by its
// owner; false when a copy fails.
inline bool copyDeliveredData(const QTemporaryDir& dir) {
    const QDir data(QStringLiteral(VARENZO_DATA_DIR));
    for (const QString& name : data.entryList(QDir::Files)) {
        QFile::remove(dir.filePath(name));
        if (!QFile::copy(data.filePath(name), dir.filePath(name))) {
            return false;
        }
        QFile(dir.filePath(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

} // namespace varenzo
