/*
 * Reads the screen's resolution for each axis, with one fallback for both when the pointer is
 * null.
 */
#include "layout/twips.h"

#include <QScreen>

namespace {

constexpr qreal fallbackDotsPerInch = 96.0;

}  // namespace

Twips::Twips(const QScreen* screen)
    : Twips(screen != nullptr ? screen->logicalDotsPerInchX() : fallbackDotsPerInch,
            screen != nullptr ? screen->logicalDotsPerInchY() : fallbackDotsPerInch) {}
