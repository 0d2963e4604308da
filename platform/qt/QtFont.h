// Fonts between their platform description (CFontSpec) and Qt. Heights are logical pixels of
// the screen's resolution (negative: character height), Qt sizes are points.
#pragma once

#include "platform/FontSpec.h"

#include <QFont>

QFont ToQFont(const CFontSpec& spec);
// The description of a Qt font; the character set is not a Qt notion and is passed through.
CFontSpec FromQFont(const QFont& font, uint8_t charSet = 0);
