// Stands in for a second running copy of the program: takes the lock of one configuration
// name, says "locked" or "busy", and keeps the lock until its standard input ends.

#include "model/ConfigFileLock.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: voice_lock_helper PROGRAM_FOLDER NAME\n");
        return 2;
    }
    zarvo::ConfigFileLock lock(QString::fromLocal8Bit(argv[1]));
    const bool ok = lock.acquire(QString::fromUtf8(argv[2]));
    std::printf("%s\n", ok ? "locked" : "busy");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return ok ? 0 : 1;
}
