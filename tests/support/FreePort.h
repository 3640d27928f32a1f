#pragma once

#include <QRandomGenerator>
#include <QTcpServer>

#include <cstdint>

// A port nobody uses on this machine that fits the game's 16-bit Port. Each process starts at a
// random place, so that programs run side by side seldom try the same ports.
inline std::int16_t FreePort() {
    static int next = 20000 + static_cast<int>(QRandomGenerator::global()->bounded(10000));
    for (int tries = 0; tries < 5000; ++tries) {
        const int port = next;
        next = next >= 32000 ? 20000 : next + 1;
        QTcpServer probe;
        if (probe.listen(QHostAddress::AnyIPv4, static_cast<quint16>(port)))
            return static_cast<std::int16_t>(port);
    }
    return 0;
}
