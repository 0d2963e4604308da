// The code editor's face: monospaced whatever fonts the system has. A font counts as monospaced
// when "i" and "W" advance alike, not by Qt's fixed-pitch flag: fontconfig calls some monospaced
// faces dual-width (Noto Sans Mono, for its wide symbols), and Qt then reports them as not
// fixed-pitch.
#pragma once

#include <QFont>

// Whether "i" and "W" advance alike in the font as this system draws it.
bool IsMonospaced(const QFont& font);

// The font as asked when this system has its face (monospaced or not: the user chose it) or
// when what stands in for the face is monospaced; else the same font in the system's
// monospaced face, else in the first monospaced family found.
QFont WithMonospacedFace(const QFont& font);
